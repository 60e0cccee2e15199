#pragma once

#include "app/form_metrics.h"
#include "app/quiz_window.h"
#include "quiz/quiz_flow.h"
#include "tests/support/x_screen.h"

#include <gtest/gtest.h>

#include <memory>
#include <span>
#include <string>

// The screen the window tests run on; main() picks it from the command line.
struct TestScreen {
    int depth = 24;
    int dpi = 96;
    int visualClass = -1; // -1: the server's default for the depth
};
const TestScreen& testScreen();

// A real main window on the test's X server, driven by XTest input.
class FormTest : public ::testing::Test {
  public:
    // The pixels of another of the program's windows, such as a message box.
    static xscreen::Shot shotOf(Fl_Window* window);

  protected:
    void SetUp() override;
    void TearDown() override;

    void open(std::span<const unsigned char> jpeg);
    // Lets the X server and FLTK finish handling what was sent.
    void settle();
    // Clicks the middle of a widget, or a point in window coordinates.
    void click(const Fl_Widget* widget);
    void clickAt(int x, int y);
    void key(unsigned long keysym, bool shift = false);
    // Resizes the window from outside, as a window manager does for the user.
    void resizeWindow(int w, int h);
    xscreen::Shot shot();

    // The height of a line of text in the form's font.
    int lineHeight() const;
    // The program's own connection to the X server, and the form's window.
    static xscreen::Display* display();
    xscreen::Window formWindow() const;
    // Saves a screenshot as a test artefact and returns its path.
    std::string keepShot(const xscreen::Shot& shot, const std::string& name);

    quiz::ScoreKeeper score;
    quiz::QuizFlow flow{score};
    window::FormMetrics metrics;
    std::unique_ptr<window::QuizWindow> form;
};
