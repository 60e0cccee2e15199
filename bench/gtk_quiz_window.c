/* A GTK 3 window with the quiz's six controls and texts, for the screen
 * reader's waits to be compared with a toolkit's own (bench/screen_reader_wait.sh):
 * the intro's text, the question number, the answer group "Вариант ответа"
 * with its four answers, and two buttons, "Старт" (focused as the window
 * opens) and "Выход". No quiz behind it: Выход ends it, Старт does nothing. */
#include <gtk/gtk.h>

static const char* const Answers[] = {"полностью согласен (на)", "частично согласен (на)",
                                      "скорее не согласен (на)", "категорически не согласен (на)"};

int main(int argc, char** argv) {
    gtk_init(&argc, &argv);
    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_title(GTK_WINDOW(window), "Лорвента");
    gtk_window_set_default_size(GTK_WINDOW(window), 333, 233);
    g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), NULL);

    GtkWidget* grid = gtk_grid_new();
    gtk_container_add(GTK_CONTAINER(window), grid);
    GtkWidget* number = gtk_label_new("Ворос №1");
    GtkWidget* text = gtk_label_new("Чтобы узнать свой психологический возраст,\n"
                                    "честно ответьте на 25 вопросов.");
    gtk_grid_attach(GTK_GRID(grid), number, 0, 0, 2, 1);
    gtk_grid_attach(GTK_GRID(grid), text, 0, 1, 2, 1);

    GtkWidget* frame = gtk_frame_new("Вариант ответа");
    GtkWidget* answers = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
    gtk_container_add(GTK_CONTAINER(frame), answers);
    GtkWidget* first = NULL;
    for (int i = 0; i < 4; ++i) {
        GtkWidget* answer = gtk_radio_button_new_with_label_from_widget(
            first != NULL ? GTK_RADIO_BUTTON(first) : NULL, Answers[i]);
        first = first != NULL ? first : answer;
        gtk_box_pack_start(GTK_BOX(answers), answer, FALSE, FALSE, 0);
    }
    gtk_grid_attach(GTK_GRID(grid), frame, 0, 2, 1, 2);

    GtkWidget* start = gtk_button_new_with_label("Старт");
    GtkWidget* leave = gtk_button_new_with_label("Выход");
    g_signal_connect_swapped(leave, "clicked", G_CALLBACK(gtk_widget_destroy), window);
    gtk_grid_attach(GTK_GRID(grid), start, 1, 2, 1, 1);
    gtk_grid_attach(GTK_GRID(grid), leave, 1, 3, 1, 1);

    gtk_widget_show_all(window);
    gtk_widget_grab_focus(start);
    gtk_main();
    return 0;
}
