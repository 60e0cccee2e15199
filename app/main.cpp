// Lorventa: a quiz that estimates the user's psychological age.
#include "app/form_metrics.h"
#include "app/platform/display.h"
#include "app/platform/error_box.h"
#include "app/platform/library_search.h"
#include "app/platform/memory.h"
#include "app/platform/screen_reader.h"
#include "app/quiz_window.h"
#include "app/resources.h"
#include "app/toolkit_setup.h"
#include "app/widget_form.h"
#include "quiz/score_keeper.h"
#include "quiz/texts.h"

#include <FL/Fl.H>
#include <FL/Fl_Pixmap.H>
#include <FL/Fl_RGB_Image.H>

int main() {
    platform::loadLibrariesFromTheSystemOnly();
    platform::keepLargeBlocksApart();
    platform::useTheLocalesTextEncoding(); // before any thread (the screen reader's come later)
    quiz::ScoreKeeper score;               // lives as long as the program
    {
        if (const auto problem = window::setUpToolkit()) {
            platform::reportStartFailure(quiz::texts::WindowTitle, *problem);
            return 1;
        }
        quiz::QuizFlow flow(score);
        window::QuizWindow form(flow, window::formMetricsFor(platform::screenDensity()),
                                window::backgroundJpeg(), window::pictureColoursForScreen());

        const Fl_Pixmap iconPixmap(window::iconXpm());
        const Fl_RGB_Image icon(&iconPixmap);
        form.icon(&icon);

        // Serves screen readers: on the desktop's accessibility bus (Linux),
        // or when one asks the window (Windows).
        window::WidgetForm accessible(form);
        const auto screenReader = platform::startScreenReaderSupport(accessible);

        form.show();
        Fl::run();
    }
    score.release();
    return 0;
}
