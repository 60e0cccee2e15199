/*
 * Builds a real window over the fixture's quiz and drives it through the X server, so input
 * reaches the widgets as events. Each input helper sends its request and then calls settle(),
 * which gives FLTK several turns to handle it.
 */
#include "tests/support/form_fixture.h"

#include "app/platform/display.h"
#include "app/resources.h"
#include "app/toolkit_setup.h"

#include <FL/Fl.H>
#include <FL/fl_draw.H>
#include <FL/x.H>

#include <chrono>
#include <filesystem>
#include <thread>

void FormTest::SetUp() {
    open(window::backgroundJpeg());
}

void FormTest::TearDown() {
    if (form) {
        form->hide();
        form.reset();
        // The closing still has to be handled; settle() needs only the display connection, so it
        // works with the form gone.
        settle();
    }
}

void FormTest::open(std::span<const unsigned char> jpeg) {
    // A test may open again with another picture: the old window goes first, but the state in flow
    // carries over.
    if (form) {
        form->hide();
        form.reset();
    }
    metrics = window::formMetricsFor(platform::screenDensity());
    form = std::make_unique<window::QuizWindow>(flow, metrics, jpeg,
                                                window::pictureColoursForScreen());
    form->show();
    // Waits about 2 seconds at most (200 times 0.01 s); running out is not reported here.
    for (int i = 0; i < 200 && !form->visible(); ++i) {
        Fl::wait(0.01);
    }
    settle();
}

void FormTest::settle() {
    // Handling one event can cause further requests and events, so a single pass could miss the
    // later ones.
    for (int round = 0; round < 4; ++round) {
        XSync(fl_display, False);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        Fl::check();
        Fl::flush();
    }
    XSync(fl_display, False);
}

void FormTest::click(const Fl_Widget* widget) {
    // A button at x 240 and 75 wide is clicked at 240 + 37 = 277.
    clickAt(widget->x() + widget->w() / 2, widget->y() + widget->h() / 2);
}

void FormTest::clickAt(int x, int y) {
    const auto origin = xscreen::rootOrigin(fl_display, fl_xid(form.get()));
    xscreen::clickAt(fl_display, origin[0] + x, origin[1] + y);
    settle();
}

void FormTest::key(unsigned long keysym, bool shift) {
    xscreen::pressKey(fl_display, keysym, shift);
    settle();
}

void FormTest::resizeWindow(int w, int h) {
    // Asks the server, not the widget, so FLTK learns the size from an event. Both sizes must be
    // above 0.
    XResizeWindow(fl_display, fl_xid(form.get()), static_cast<unsigned>(w),
                  static_cast<unsigned>(h));
    settle();
}

int FormTest::lineHeight() const {
    fl_font(metrics.font, metrics.fontSize);
    return fl_height();
}

xscreen::Display* FormTest::display() {
    return fl_display;
}

xscreen::Shot FormTest::shotOf(Fl_Window* window) {
    // Unlike shot(), this runs no FLTK events before the capture.
    XSync(fl_display, False);
    return xscreen::captureWindow(fl_display, fl_xid(window));
}

xscreen::Window FormTest::formWindow() const {
    return fl_xid(form.get());
}

xscreen::Shot FormTest::shot() {
    settle();
    return xscreen::captureWindow(fl_display, fl_xid(form.get()));
}

std::string FormTest::keepShot(const xscreen::Shot& s, const std::string& name) {
    const std::filesystem::path dir(SCREENSHOT_DIR);
    std::filesystem::create_directories(dir);
    const auto path = (dir / (name + ".png")).string();
    EXPECT_TRUE(s.writePng(path)) << path;
    return path;
}
