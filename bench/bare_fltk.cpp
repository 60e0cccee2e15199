// The floor for an FLTK window like Lorventa's: the same six controls and
// texts, laid out the same, built from stock widgets, with no picture. Its
// first button shows the answers and a statement, like Lorventa's does.
#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Group.H>
#include <FL/Fl_Round_Button.H>

#include <initializer_list>

int main() {
    Fl::scheme("base");
    Fl::background(212, 208, 200);
    // The first character of the name is the style, not part of the family: a space for plain, B
    // for bold.
    Fl::set_font(FL_FREE_FONT, " Liberation Sans");
    Fl::set_font(FL_FREE_FONT + 1, "BLiberation Sans");
    const Fl_Font font = FL_FREE_FONT;

    // The constructor makes the window the current group, so the widgets built before window.end()
    // become its children. Declared first, it is destroyed after them.
    Fl_Double_Window window(489, 291, 333, 233, "Лорвента");
    window.xclass("bare-fltk");
    Fl_Box image(0, 0, 333, 233); // where the picture would be
    Fl_Box label1(8, 24, 300, 30,
                  "Чтобы узнать свой психологический возраст,\n"
                  "честно ответьте на 25 вопросов.");
    label1.align(FL_ALIGN_TOP_LEFT | FL_ALIGN_INSIDE);
    label1.labelfont(font);
    label1.labelsize(11);
    Fl_Box label2(8, 8, 60, 14, "Ворос №1");
    label2.align(FL_ALIGN_TOP_LEFT | FL_ALIGN_INSIDE);
    label2.labelfont(FL_FREE_FONT + 1);
    label2.labelsize(11);
    label2.labelcolor(FL_RED);
    label2.hide();
    // The group now takes the new widgets; it must end before the two buttons, or they would be
    // hidden along with it.
    Fl_Group group(8, 112, 201, 105, "  Вариант ответа  ");
    group.box(FL_ENGRAVED_FRAME);
    group.labelfont(font);
    group.labelsize(11);
    group.align(FL_ALIGN_TOP_LEFT | FL_ALIGN_INSIDE);
    const char* items[] = {"полностью согласен (на) ", "частично согласен (на)",
                           "скорее не согласен (на)", "категорически не согласен (на)"};
    Fl_Round_Button* buttons[4] = {};
    for (int i = 0; i < 4; ++i) {
        // The rows start at 127, 148, 169 and 190; the last ends at 211, inside the frame's lower
        // edge at 217.
        buttons[i] = new Fl_Round_Button(16, 127 + 21 * i, 185, 21, items[i]); // owned by group
        buttons[i]->type(FL_RADIO_BUTTON);
        buttons[i]->labelfont(font);
        buttons[i]->labelsize(11);
    }
    group.end();
    group.hide();
    Fl_Button button1(240, 152, 75, 25, "Старт");
    Fl_Button button2(240, 184, 75, 25, "Выход");
    for (Fl_Button* b : {&button1, &button2}) {
        b->labelfont(font);
        b->labelsize(11);
    }
    // A callback is a plain function pointer and its lambda can capture nothing, so the widgets
    // reach it through this struct, which lives in main until Fl::run returns.
    struct Parts {
        Fl_Box* label1;
        Fl_Box* label2;
        Fl_Group* group;
    } parts{&label1, &label2, &group};
    button1.callback(
        [](Fl_Widget*, void* data) {
            auto* p = static_cast<Parts*>(data);
            // label() keeps the pointer and copies nothing; a literal lasts long enough.
            p->label1->label("У меня хорошее чувство юмора.");
            p->label2->show();
            p->group->show();
            // The labels draw no background, so the whole window is repainted beneath them.
            p->label1->window()->redraw();
        },
        &parts);
    // Fl::run returns once no window is shown, so hiding this one ends the program.
    button2.callback([](Fl_Widget* w, void*) { w->window()->hide(); });
    window.end();
    window.show();
    return Fl::run();
}
