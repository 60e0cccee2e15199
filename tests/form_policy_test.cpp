// What every screen-reader bridge is told of the form, without a bus or
// Wine: what each part says on each screen, its states, and, for each step
// a user takes, whose focus is told and what the window announces.
#include "app/accessibility/form_policy.h"
#include "quiz/texts.h"
#include "tests/support/test_facts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

using accessibility::FormSnapshot;
using accessibility::Part;

const std::string Intro = "Чтобы узнать свой психологический возраст,\nчестно ответьте.";
const std::string Verdict = "Вы молоды,\nкаким бы ни был год вашего рождения.";

FormSnapshot screen(const std::string& text, const std::string& number, bool answers,
                    const std::string& mainButton, bool mainButtonEnabled, Part focus) {
    FormSnapshot s;
    s.active = true;
    s.window = {quiz::texts::WindowTitle, true, true, false, false, 100, 200, facts::ClientWidth,
                facts::ClientHeight};
    s.statement = {text, true, true, false, false, 110, 210, 200, 30};
    s.questionNumber = {number, !number.empty(), true, false, false, 110, 245, 60, 16};
    s.group = {facts::GroupName, answers, true, false, false, 110, 300, 200, 100};
    for (std::size_t i = 0; i < s.answers.size(); ++i) {
        s.answers[i] = {facts::AnswerNames[i], answers, true, false, false, 118, 315, 180, 20};
    }
    s.mainButton = {mainButton, true, mainButtonEnabled, false, false, 340, 352, 75, 25};
    s.exitButton = {quiz::texts::CaptionExit, true, true, false, false, 340, 384, 75, 25};
    accessibility::stateOf(s, focus).focused = true;
    return s;
}

FormSnapshot intro(Part focus = Part::mainButton) {
    return screen(Intro, "", false, "Старт", true, focus);
}

std::string statementText(int n) {
    return n == 1 ? "У меня хорошее чувство юмора." : "Я хорошо чувствую людей.";
}

FormSnapshot statement(int n, Part focus = Part::form) {
    return screen(statementText(n), facts::numberOf(n), true, "Далее", false, focus);
}

// What the form says on arriving at statement n.
std::string arrivalAt(int n) {
    return facts::arrival(facts::numberOf(n), statementText(n));
}

FormSnapshot verdict(Part focus = Part::form) {
    return screen(Verdict, "", false, "Сначала", true, focus);
}

FormSnapshot inactive(FormSnapshot s) {
    s.active = false;
    return s;
}

FormSnapshot chosen(FormSnapshot s, int item) {
    s.answers[static_cast<std::size_t>(item)].checked = true;
    s.mainButton.enabled = true;
    return s;
}

// What a part says beside its name, on each screen: the arrival text on the
// form, nothing on a button or an answer (an arrow among the answers reads
// the answer alone).
TEST(FormPolicy, WhatEachPartSaysOnEachScreen) {
    const std::string first = arrivalAt(1);
    const struct {
        const char* screen;
        FormSnapshot state;
        std::string form;
    } screens[] = {
        {"intro", intro(), Intro},
        {"statement", statement(1), first},
        {"statement, the focus on an answer", statement(1, Part::answer2), first},
        {"verdict", verdict(), Verdict},
    };
    for (const auto& s : screens) {
        SCOPED_TRACE(s.screen);
        EXPECT_EQ(accessibility::descriptionOf(s.state, Part::form), s.form);
        EXPECT_EQ(accessibility::arrivalText(s.state), s.form);
        for (const Part part : {Part::statement, Part::questionNumber, Part::group, Part::answer1,
                                Part::answer2, Part::answer4, Part::mainButton, Part::exitButton}) {
            EXPECT_EQ(accessibility::descriptionOf(s.state, part), "")
                << "part " << static_cast<int>(part);
        }
    }
}

// The states a bridge maps: what a control can do, what it can do now, and
// where the focus is (nowhere while another window is active).
TEST(FormPolicy, StatesOfParts) {
    const FormSnapshot s = statement(1, Part::answer2);
    const struct {
        Part part;
        bool showing, enabled, focusable, takesFocus, focused, checkable, readOnly;
    } rows[] = {
        {Part::form, true, true, true, true, false, false, false},
        {Part::statement, true, true, false, false, false, false, true},
        {Part::group, true, true, false, false, false, false, false},
        {Part::answer2, true, true, true, true, true, true, false},
        {Part::mainButton, true, false, true, false, false, false, false}, // Далее before an answer
        {Part::exitButton, true, true, true, true, false, false, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(static_cast<int>(row.part));
        const auto states = accessibility::statesOf(row.part, accessibility::stateOf(s, row.part));
        EXPECT_EQ(states.showing, row.showing);
        EXPECT_EQ(states.enabled, row.enabled);
        EXPECT_EQ(states.focusable, row.focusable);
        EXPECT_EQ(states.takesFocus, row.takesFocus);
        EXPECT_EQ(states.focused, row.focused);
        EXPECT_EQ(states.checkable, row.checkable);
        EXPECT_EQ(states.readOnly, row.readOnly);
    }
    const auto hidden = accessibility::statesOf(Part::answer1, intro().answers[0]);
    EXPECT_TRUE(hidden.focusable) << "a hidden answer is still a control that takes the focus";
    EXPECT_FALSE(hidden.takesFocus);

    EXPECT_EQ(accessibility::focusOf(s), Part::answer2);
    EXPECT_EQ(accessibility::focusOf(inactive(s)), std::nullopt);
}

// Each step a user takes: whose focus is told (and whether it is told
// again, having had it already), and what the window announces. Every
// arrival's text is heard once: with the focus moved to the form, with the
// form; with the focus kept on the form, in its description's change; with
// it on a button or kept on an answer, by the announcement.
TEST(FormPolicy, WhatIsToldForEachStep) {
    const struct {
        const char* step;
        FormSnapshot before;
        FormSnapshot now;
        std::optional<Part> left;
        std::optional<Part> told;
        bool again;
        std::optional<std::string> announcement;
        bool activeChanged = false; // the window taken or left
    } steps[] = {
        // clang-format off
        {"the window opens on the intro", inactive(intro()), intro(),
         {}, Part::mainButton, true, Intro, true},
        {"Tab on the intro", intro(), intro(Part::exitButton),
         Part::mainButton, Part::exitButton, false, {}},
        {"Старт", intro(), statement(1),
         Part::mainButton, Part::form, false, {}},
        {"an answer chosen", statement(1, Part::answer1), chosen(statement(1, Part::answer1), 0),
         {}, {}, false, {}},
        {"Далее, the focus left on the form", chosen(statement(1), 0), statement(2),
         {}, {}, false, {}},
        {"Далее by a screen reader's action, the focus on an answer",
         chosen(statement(1, Part::answer2), 1), statement(2, Part::answer2),
         {}, {}, false, arrivalAt(2)},
        {"an arrow to the next answer", chosen(statement(4, Part::answer1), 0),
         chosen(statement(4, Part::answer2), 1), Part::answer1, Part::answer2, false, {}},
        {"Результат", chosen(statement(facts::StatementCount, Part::mainButton), 0), verdict(),
         Part::mainButton, Part::form, false, {}},
        {"Tab from the verdict to Сначала", verdict(), verdict(Part::mainButton),
         Part::form, Part::mainButton, false, {}},
        {"Tab from Сначала to Выход", verdict(Part::mainButton), verdict(Part::exitButton),
         Part::mainButton, Part::exitButton, false, {}},
        {"Сначала", verdict(Part::mainButton), statement(1),
         Part::mainButton, Part::form, false, {}},
        {"Сначала by a screen reader's action, the focus on Выход", verdict(Part::exitButton),
         statement(1, Part::exitButton), {}, {}, false, arrivalAt(1)},
        {"another window taken", statement(3), inactive(statement(3)),
         {}, {}, false, {}, true},
        {"back at a statement", inactive(statement(3)), statement(3),
         {}, Part::form, true, {}, true},
        {"back at the verdict on Выход", inactive(verdict(Part::exitButton)), verdict(Part::exitButton),
         {}, Part::exitButton, true, Verdict, true},
        // clang-format on
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.step);
        const auto changes = accessibility::changesBetween(s.before, s.now);
        EXPECT_EQ(changes.focusLeft, s.left);
        EXPECT_EQ(changes.focusTold, s.told);
        if (s.told) {
            EXPECT_EQ(changes.focusToldAgain, s.again);
        }
        EXPECT_EQ(changes.announcement, s.announcement);
        EXPECT_EQ(changes.activeChanged, s.activeChanged);
    }
}

// An answer chosen, then Tab to Далее and Enter handled in one turn of the
// loop (a busy machine): the focus goes from the answer to the form, and the
// news is heard there once, not first on the answer it leaves.
TEST(FormPolicy, TheNewsIsNotToldOnThePartTheFocusLeaves) {
    const auto changes =
        accessibility::changesBetween(chosen(statement(7, Part::answer1), 0), statement(8));
    EXPECT_EQ(changes.focusLeft, Part::answer1);
    EXPECT_EQ(changes.focusTold, Part::form);
    EXPECT_FALSE(changes[Part::answer1].description) << "the answer the focus leaves";
    EXPECT_TRUE(changes[Part::form].description) << "read with the focus that comes";
    EXPECT_FALSE(changes.announcement) << "the form's description carries it";
}

// What changed, part by part, for Старт: a bridge tells these before the
// focus, so that the focus reads what is new.
TEST(FormPolicy, PartChangesOfAnAdvance) {
    const auto changes = accessibility::changesBetween(intro(), statement(1));
    EXPECT_TRUE(changes[Part::group].shown);
    EXPECT_TRUE(changes[Part::answer3].shown);
    EXPECT_TRUE(changes[Part::questionNumber].shown);
    EXPECT_TRUE(changes[Part::statement].text);
    EXPECT_TRUE(changes[Part::mainButton].text);
    EXPECT_TRUE(changes[Part::mainButton].enabled);
    EXPECT_TRUE(changes[Part::form].description);
    EXPECT_FALSE(changes[Part::answer1].description) << "an answer says nothing beside its name";
    EXPECT_FALSE(changes[Part::mainButton].description) << "a button says nothing beside its name";
    EXPECT_FALSE(changes[Part::exitButton].text);

    const auto none = accessibility::changesBetween(statement(2), statement(2));
    EXPECT_FALSE(none.focusTold);
    EXPECT_FALSE(none.announcement);
    EXPECT_FALSE(none[Part::form].description);

    const auto next = accessibility::changesBetween(chosen(statement(1), 0), statement(2));
    EXPECT_TRUE(next[Part::form].description) << "the news for a focus kept on the form";
    EXPECT_FALSE(next[Part::answer2].description) << "an answer's says nothing of it";
}

// Texts cross to the module held in place: each text the quiz shows whole,
// a longer one cut where a character starts, never inside one.
TEST(FormContract, TextsCrossWholeOrCutWhereACharacterStarts) {
    using accessibility::Text;
    using accessibility::TextCapacity;
    EXPECT_EQ(Text(quiz::texts::Intro).view(), quiz::texts::Intro);
    for (const std::string_view text : quiz::texts::Statements) {
        EXPECT_EQ(Text(text).view(), text);
    }
    for (const std::string_view text : quiz::texts::Verdicts) {
        EXPECT_EQ(Text(text).view(), text);
    }
    const std::string fits(TextCapacity - 1, 'a');
    EXPECT_EQ(Text(fits).view(), fits) << "as many bytes as there is room for";
    const std::string ascii(TextCapacity - 2, 'a');
    EXPECT_EQ(Text(ascii + "ёж").view(), ascii) << "a two-byte letter with one byte of room";
    EXPECT_EQ(Text(ascii.substr(1) + "ёж").view(), ascii.substr(1) + "ё");
    EXPECT_TRUE(Text("").empty());
}

// The stamp tells apart contracts that differ in any one of the version,
// the sizes of the types that cross, or the part count.
TEST(FormContract, TheStampChangesWithAnyOfItsParts) {
    using accessibility::stampOf;
    const std::uint64_t today[] = {3, 1024, 1044, 16, 10444, 10};
    const auto stamp = [](const std::uint64_t(&values)[6]) {
        return stampOf({values[0], values[1], values[2], values[3], values[4], values[5]});
    };
    EXPECT_EQ(stamp(today), accessibility::InterfaceStamp) << "today's contract";
    for (std::size_t changed = 0; changed < 6; ++changed) {
        std::uint64_t other[6];
        std::copy(std::begin(today), std::end(today), other);
        other[changed] += 1;
        EXPECT_NE(stamp(other), stamp(today)) << "value " << changed << " changed";
    }
}

} // namespace
