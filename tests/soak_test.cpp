// A soak of the real window: thousands of random clicks, key presses and
// resizes through XTest, checking after each that the widgets still show
// the quiz's state, then that memory has not grown and a run still ends in a
// verdict. LORVENTA_SOAK_EVENTS and LORVENTA_SEED change the count and seed.
#include "app/answer_group.h"
#include "app/caption_label.h"
#include "app/form_button.h"
#include "app/picture_box.h"
#include "tests/support/form_fixture.h"
#include "tests/support/test_facts.h"

#include <FL/Fl.H>
#include <X11/keysym.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>

namespace {

long residentKiB() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmRSS:", 0) == 0) {
            return std::strtol(line.c_str() + 6, nullptr, 10);
        }
    }
    return -1;
}

long fromEnvironment(const char* name, long fallback) {
    const char* value = std::getenv(name);
    return value != nullptr ? std::strtol(value, nullptr, 10) : fallback;
}

class Soak : public FormTest {
  protected:
    ::testing::AssertionResult widgetsShowTheModel() {
        const quiz::Controls& c = flow.controls();
        std::string statement = c.statement.caption;
        std::replace(statement.begin(), statement.end(), '\r', '\n');
        if (form->statement->caption() != statement ||
            form->questionNumber->visible() != static_cast<unsigned>(c.questionNumber.visible) ||
            form->answers->visible() != static_cast<unsigned>(c.answers.visible) ||
            form->answers->selection() != c.answers.chosen ||
            form->mainButton->active() != static_cast<unsigned>(c.mainButton.enabled) ||
            c.mainButton.caption != form->mainButton->label() || c.form.step != c.mainButton.step) {
            return ::testing::AssertionFailure()
                   << "widgets and quiz disagree at step " << c.form.step;
        }
        return ::testing::AssertionSuccess();
    }

    // One random user action; Выход is left alone so that the soak goes on.
    void randomAction(std::mt19937& random) {
        auto roll = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
        const int kind = roll(100);
        if (kind < 55) {
            int x = 0;
            int y = 0;
            const Fl_Widget* exit = form->exitButton;
            do {
                x = roll(form->w());
                y = roll(form->h());
            } while (x >= exit->x() - 2 && x < exit->x() + exit->w() + 2 && y >= exit->y() - 2 &&
                     y < exit->y() + exit->h() + 2);
            clickAt(x, y);
        } else if (kind < 90) {
            static constexpr unsigned long keys[] = {XK_Tab,  XK_Tab,  XK_space, XK_Return, XK_Up,
                                                     XK_Down, XK_Left, XK_Right, XK_Escape};
            const unsigned long k = keys[roll(static_cast<int>(std::size(keys)))];
            if ((k == XK_space || k == XK_Return) && Fl::focus() == form->exitButton) {
                key(XK_Tab);
                return;
            }
            key(k, k == XK_Tab && roll(3) == 0);
        } else {
            resizeWindow(60 + roll(600), 50 + roll(450));
        }
    }
};

TEST_F(Soak, RandomInputForThousandsOfEvents) {
    const long events = fromEnvironment("LORVENTA_SOAK_EVENTS", 3000);
    const auto seed =
        static_cast<unsigned>(fromEnvironment("LORVENTA_SEED", std::random_device{}()));
    SCOPED_TRACE("seed " + std::to_string(seed));
    // Printed before the run, so that a crash part-way can still be replayed.
    std::printf("soak: seed %u (LORVENTA_SEED=%u replays it)\n", seed, seed);
    std::fflush(stdout);
    std::mt19937 random(seed);
    const auto started = std::chrono::steady_clock::now();
    const auto limit = std::chrono::seconds(fromEnvironment("LORVENTA_SOAK_SECONDS", 240));

    long done = 0;
    long warmKiB = 0;
    int verdicts = 0;
    int furthest = 0;
    const long startKiB = residentKiB();
    for (; done < events && std::chrono::steady_clock::now() - started < limit; ++done) {
        if (done == 300) {
            warmKiB = residentKiB(); // fonts, pixmaps and caches are in by now
        }
        const int before = flow.controls().form.step;
        randomAction(random);
        const int step = flow.controls().form.step;
        verdicts +=
            (step == facts::StepPastTheVerdict && before != facts::StepPastTheVerdict) ? 1 : 0;
        furthest = std::max(furthest, step);
        ASSERT_TRUE(form->shown()) << "after event " << done;
        ASSERT_TRUE(widgetsShowTheModel()) << "after event " << done;
    }
    const long endKiB = residentKiB();
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("soak: %ld events in %.1f s, seed %u, furthest step %d, %d verdicts; resident "
                "%ld KiB at start, %ld KiB after warm-up, %ld KiB at end\n",
                done, seconds, seed, furthest, verdicts, startKiB, warmKiB, endKiB);
    EXPECT_GE(done, std::min(events, 1000L)) << "too few events in the time allowed";
#if defined(__SANITIZE_ADDRESS__)
    // AddressSanitizer holds freed memory back on purpose, so resident size
    // says nothing there; LeakSanitizer checks for leaks instead.
    constexpr bool residentMeaningful = false;
#else
    constexpr bool residentMeaningful = true;
#endif
    if (residentMeaningful && warmKiB > 0) {
        EXPECT_LT(endKiB - warmKiB, 2048) << "resident memory grew by more than 2 MiB";
    }

    // Back to the designed size, then a scripted run from wherever the soak left off.
    resizeWindow(facts::ClientWidth, facts::ClientHeight);
    form->scroller()->scroll_to(0, 0);
    settle();
    if (form->answers->visible() == 0) {
        click(form->mainButton); // from the intro or a verdict to statement 1
    }
    for (int n = 0; n <= facts::StatementCount && form->answers->visible() != 0; ++n) {
        click(form->answers->item(n % 4));
        if (form->answers->selection() < 0) {
            click(form->answers->item((n + 1) % 4)); // that item was already chosen
        }
        click(form->mainButton);
    }
    EXPECT_STREQ(form->mainButton->label(), "Сначала");
    EXPECT_EQ(flow.controls().form.step, facts::StepPastTheVerdict);
    EXPECT_TRUE(widgetsShowTheModel());
}

} // namespace
