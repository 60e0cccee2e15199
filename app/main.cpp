// Lorventa: a quiz that estimates the user's psychological age.
#include "app/error_report.h"
#include "app/form_metrics.h"
#include "app/resources.h"
#include "app/tform1.h"
#include "quiz/score_keeper.h"

#include <FL/Fl.H>
#include <FL/Fl_Pixmap.H>
#include <FL/Fl_RGB_Image.H>
#include <FL/x.H>

int main() {
    quiz::ScoreKeeper score; // lives as long as the program
    {
        fl_open_display();
        installErrorHooks();
        Fl::scheme("base"); // the classic look, whatever the desktop asks for
        Fl::background(212, 208, 200);
        Fl::visible_focus(1);

        const picture::Colours colours =
            fl_visual->depth <= 8 ? picture::Colours::Palette236 : picture::Colours::Full;
        const FormMetrics metrics = formMetricsFor(screenDensity());
        quiz::QuizFlow flow(score);
        TForm1 form(flow, metrics, resources::backgroundJpeg(), colours);

        const Fl_Pixmap iconPixmap(resources::iconXpm());
        const Fl_RGB_Image icon(&iconPixmap);
        form.icon(&icon);

        form.show();
        Fl::run();
    }
    score.release();
    return 0;
}
