// Runs the window tests on a private Xvfb server. Options: --depth N (bits
// per pixel of the screen), --dpi N (its density) and --class N (the class of
// its default visual, as X.h numbers them), for the screens that the form
// must also start on.
#include "app/platform/display.h"
#include "app/toolkit_setup.h"
#include "tests/support/form_fixture.h"
#include "tests/support/xvfb.h"

#include <cstdlib>
#include <cstring>
#include <iostream>
#include <optional>

namespace {
TestScreen screen;
}

const TestScreen& testScreen() {
    return screen;
}

int main(int argc, char** argv) {
    platform::useTheLocalesTextEncoding(); // as the program does, before any thread
    ::testing::InitGoogleTest(&argc, argv);
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--depth") == 0) {
            screen.depth = std::atoi(argv[i + 1]);
        } else if (std::strcmp(argv[i], "--dpi") == 0) {
            screen.dpi = std::atoi(argv[i + 1]);
        } else if (std::strcmp(argv[i], "--class") == 0) {
            screen.visualClass = std::atoi(argv[i + 1]);
        }
    }
    // Listing tests needs no server.
    if (::testing::GTEST_FLAG(list_tests)) {
        return RUN_ALL_TESTS();
    }
    XvfbServer server(
        {.depth = screen.depth, .dpi = screen.dpi, .visualClass = screen.visualClass});
    if (!server.running()) {
        std::cerr << "could not start Xvfb\n";
        return 1;
    }
    setenv("DISPLAY", server.display().c_str(), 1);
    unsetenv("XAUTHORITY");
    if (const auto problem = window::setUpToolkit()) {
        std::cerr << *problem << '\n';
        return 1;
    }
    return RUN_ALL_TESTS();
}
