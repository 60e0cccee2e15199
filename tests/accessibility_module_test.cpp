// The screen-reader module in this process, against a form of the test's
// own and without any bus: the tree a screen reader walks, what each object
// says, what the module emits as the form changes and in which order, the
// actions, and objects held after the module is gone.
#include "app/accessibility/action_queue.h"
#include "app/accessible_form.h"
#include "tests/support/fake_form.h"
#include "tests/support/test_facts.h"

#include <gtest/gtest.h>

#include <FL/Fl.H>
#include <atk/atk.h>

#include <algorithm>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

extern "C" void* lorventa_accessibility_start(accessibility::AccessibleForm* form,
                                              const char* busAddress);
extern "C" void lorventa_accessibility_stop(void* handle);

namespace {

using accessibility::Part;

// Turns FLTK's loop a few times: the module looks at the form once a turn,
// and actions run from a timeout.
void turnTheLoop() {
    for (int i = 0; i < 5; ++i) {
        Fl::wait(0.01);
    }
}

std::string nameOf(AtkObject* object) {
    const char* name = atk_object_get_name(object);
    return name != nullptr ? name : "";
}

std::string descriptionOf(AtkObject* object) {
    const char* text = atk_object_get_description(object);
    return text != nullptr ? text : "";
}

bool has(AtkObject* object, AtkStateType state) {
    AtkStateSet* states = atk_object_ref_state_set(object);
    const bool found = atk_state_set_contains_state(states, state);
    g_object_unref(states);
    return found;
}

class AccessibilityModule : public ::testing::Test {
  protected:
    // On intro: the intro text, Старт focused, the answers hidden.
    void SetUp() override {
        // No bus to find: the module builds its tree and never bridges it.
        setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/lorventa-test", 1);
        unsetenv("AT_SPI_BUS_ADDRESS");
        unsetenv("DISPLAY");
        showIntro();
        handle = lorventa_accessibility_start(&form, "");
        ASSERT_NE(handle, nullptr);
        AtkObject* root = atk_get_root();
        ASSERT_NE(root, nullptr);
        ASSERT_EQ(atk_object_get_n_accessible_children(root), 1);
        frame = atk_object_ref_accessible_child(root, 0);
        for (int i = 0; i < atk_object_get_n_accessible_children(frame); ++i) {
            children.push_back(atk_object_ref_accessible_child(frame, i));
        }
        ASSERT_EQ(children.size(), 5u);
        for (int i = 0; i < 4; ++i) {
            answers.push_back(atk_object_ref_accessible_child(group(), i));
        }
        for (AtkObject* object : all()) {
            g_signal_connect(object, "state-change", G_CALLBACK(onState), this);
            g_signal_connect(object, "property-change::accessible-description",
                             G_CALLBACK(onDescription), this);
            if (ATK_IS_TEXT(object)) {
                g_signal_connect(object, "text-changed::insert", G_CALLBACK(onText), this);
            }
        }
    }

    void TearDown() override {
        if (handle != nullptr) {
            lorventa_accessibility_stop(handle);
        }
        for (AtkObject* object : all()) {
            g_object_unref(object);
        }
    }

    void showIntro() {
        auto& s = form.state_;
        s.statement.text = "Чтобы узнать свой психологический возраст,\nчестно ответьте.";
        s.questionNumber.showing = false;
        s.group.showing = false;
        for (auto& answer : s.answers) {
            answer.showing = false;
            answer.checked = false;
        }
        s.window.focused = false;
        s.mainButton = {quiz::texts::CaptionStart, true, true, false, true, 340, 352, 75, 25};
    }

    // Statement 1 as Старт leaves it: the focus handed to the form.
    void showStatementOne() {
        auto& s = form.state_;
        s.statement.text = "У меня хорошее чувство юмора.";
        s.questionNumber = {"Ворос №1", true, true, false, false, 110, 245, 60, 16};
        s.group.showing = true;
        for (auto& answer : s.answers) {
            answer.showing = true;
        }
        s.mainButton.text = quiz::texts::CaptionNext;
        s.mainButton.enabled = false;
        s.mainButton.focused = false;
        s.window.focused = true;
    }

    AtkObject* statement() const { return children[0]; }
    AtkObject* group() const { return children[2]; }
    AtkObject* mainButton() const { return children[3]; }
    AtkObject* exitButton() const { return children[4]; }
    std::vector<AtkObject*> all() const {
        std::vector<AtkObject*> out{frame};
        out.insert(out.end(), children.begin(), children.end());
        out.insert(out.end(), answers.begin(), answers.end());
        return out;
    }
    std::string who(gpointer object) const {
        if (object == frame) {
            return "frame";
        }
        for (std::size_t i = 0; i < answers.size(); ++i) {
            if (object == answers[i]) {
                return "answer" + std::to_string(i + 1);
            }
        }
        const char* names[] = {"statement", "questionNumber", "group", "mainButton", "exitButton"};
        for (std::size_t i = 0; i < children.size(); ++i) {
            if (object == children[i]) {
                return names[i];
            }
        }
        return "?";
    }

    static void onState(AtkObject* object, const gchar* state, gboolean value, gpointer self) {
        auto* test = static_cast<AccessibilityModule*>(self);
        test->heard.push_back(test->who(object) + " " + state + (value ? " on" : " off"));
    }
    static void onDescription(AtkObject* object, gpointer, gpointer self) {
        auto* test = static_cast<AccessibilityModule*>(self);
        test->heard.push_back(test->who(object) + " description");
    }
    static void onText(AtkObject* object, gint, gint, gpointer self) {
        auto* test = static_cast<AccessibilityModule*>(self);
        test->heard.push_back(test->who(object) + " text");
    }

    // Where an event is in what was heard; -1 when it is not there.
    int at(const std::string& event) const {
        for (std::size_t i = 0; i < heard.size(); ++i) {
            if (heard[i] == event) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }

    FakeForm form;
    void* handle = nullptr;
    AtkObject* frame = nullptr;
    std::vector<AtkObject*> children;
    std::vector<AtkObject*> answers;
    std::vector<std::string> heard;
};

TEST_F(AccessibilityModule, TreeRolesStatesAndTextsOfTheIntro) {
    EXPECT_EQ(atk_object_get_role(frame), ATK_ROLE_FRAME);
    EXPECT_EQ(nameOf(frame), quiz::texts::WindowTitle);
    const struct {
        int child;
        AtkRole role;
        std::string_view name;
    } expected[] = {
        {0, ATK_ROLE_LABEL, "Чтобы узнать свой психологический возраст,\nчестно ответьте."},
        {1, ATK_ROLE_LABEL, "Ворос №3"},
        {2, ATK_ROLE_FILLER, facts::GroupName},
        {3, ATK_ROLE_PUSH_BUTTON, quiz::texts::CaptionStart},
        {4, ATK_ROLE_PUSH_BUTTON, quiz::texts::CaptionExit}};
    for (const auto& e : expected) {
        AtkObject* child = children[static_cast<std::size_t>(e.child)];
        EXPECT_EQ(atk_object_get_role(child), e.role) << e.name;
        EXPECT_EQ(nameOf(child), e.name);
        EXPECT_EQ(atk_object_get_parent(child), frame) << e.name;
    }
    // A label's text, whole and in characters.
    gchar* text = atk_text_get_text(ATK_TEXT(statement()), 0, 5);
    EXPECT_STREQ(text, "Чтобы");
    g_free(text);

    EXPECT_EQ(atk_object_get_attributes(mainButton()), nullptr) << "a button has no place in a set";
    EXPECT_TRUE(has(statement(), ATK_STATE_MULTI_LINE));
    EXPECT_FALSE(has(statement(), ATK_STATE_FOCUSABLE));
    EXPECT_FALSE(has(children[1], ATK_STATE_SHOWING)) << "no question number on the intro";
    EXPECT_TRUE(has(mainButton(), ATK_STATE_FOCUSED));
    EXPECT_TRUE(has(mainButton(), ATK_STATE_FOCUSABLE));
    EXPECT_TRUE(has(frame, ATK_STATE_ACTIVE));
    for (AtkObject* answer : answers) {
        EXPECT_EQ(atk_object_get_role(answer), ATK_ROLE_RADIO_BUTTON);
        EXPECT_TRUE(has(answer, ATK_STATE_CHECKABLE));
        EXPECT_FALSE(has(answer, ATK_STATE_SHOWING));
        AtkRelationSet* relations = atk_object_ref_relation_set(answer);
        AtkRelation* members =
            atk_relation_set_get_relation_by_type(relations, ATK_RELATION_MEMBER_OF);
        ASSERT_NE(members, nullptr);
        ASSERT_EQ(atk_relation_get_target(members)->len, 4u) << "one of four";
        // Last first, as GTK lists them: Orca 43 counts the place from the end.
        for (guint i = 0; i < 4; ++i) {
            EXPECT_EQ(g_ptr_array_index(atk_relation_get_target(members), i), answers[3 - i]);
        }
        // And the place itself, as ARIA names it, which Orca 48 reads.
        const auto place =
            std::to_string(std::find(answers.begin(), answers.end(), answer) - answers.begin() + 1);
        AtkAttributeSet* attributes = atk_object_get_attributes(answer);
        std::vector<std::string> named;
        for (GSList* a = attributes; a != nullptr; a = a->next) {
            const auto* attribute = static_cast<AtkAttribute*>(a->data);
            named.push_back(std::string(attribute->name) + "=" + attribute->value);
        }
        atk_attribute_set_free(attributes);
        EXPECT_EQ(named, (std::vector<std::string>{"posinset=" + place, "setsize=4"}));
        // Labelled by the group alone: its name is read on entering it.
        AtkRelation* label =
            atk_relation_set_get_relation_by_type(relations, ATK_RELATION_LABELLED_BY);
        ASSERT_NE(label, nullptr);
        ASSERT_EQ(atk_relation_get_target(label)->len, 1u);
        EXPECT_EQ(g_ptr_array_index(atk_relation_get_target(label), 0), group());
        g_object_unref(relations);
    }

    // The intro is what a user needs on arrival; a button is read by its
    // name alone, and the hidden answers have no statement.
    EXPECT_EQ(descriptionOf(frame), form.state_.statement.text);
    EXPECT_EQ(descriptionOf(mainButton()), "");
    EXPECT_EQ(descriptionOf(exitButton()), "");
    EXPECT_EQ(descriptionOf(answers[0]), "");
}

// Старт pressed: everything the statement changes is told before the focus
// moves to the form, so that what is read with the focus is already new.
TEST_F(AccessibilityModule, AnAdvanceIsToldPartsFirstThenDescriptionsThenTheFocus) {
    showStatementOne();
    turnTheLoop();
    EXPECT_EQ(descriptionOf(frame), facts::arrival("Ворос №1", "У меня хорошее чувство юмора."));
    EXPECT_EQ(descriptionOf(answers[1]), "") << "an arrow among the answers reads the answer alone";
    EXPECT_EQ(descriptionOf(mainButton()), "") << "a statement's buttons carry no message";
    EXPECT_EQ(nameOf(mainButton()), "Далее");

    const int shown = at("group showing on");
    const int text = at("statement text");
    const int disabled = at("mainButton enabled off");
    const int description = at("frame description");
    const int lost = at("mainButton focused off");
    const int gained = at("frame focused on");
    for (const int index : {shown, text, disabled, description, lost, gained}) {
        ASSERT_GE(index, 0) << ::testing::PrintToString(heard);
    }
    EXPECT_LT(std::max({shown, text, disabled}), description) << ::testing::PrintToString(heard);
    EXPECT_LT(description, lost);
    EXPECT_LT(lost, gained);
    EXPECT_EQ(at("frame focused off"), -1) << "the frame's focus is said once";
}

// A screen reader chose an answer and pressed Далее by its actions: the
// focus stays on the answer, which is told nothing (the news is the
// window's announcement, once the bridge is there to tell it); the focus is
// not told again (Orca 43 would read the answer again).
TEST_F(AccessibilityModule, FocusKeptThroughAnAdvanceTellsTheAnswerNothing) {
    showStatementOne();
    form.state_.window.focused = false;
    form.state_.answers[1].focused = true;
    form.state_.answers[1].checked = true;
    turnTheLoop();
    heard.clear();
    form.state_.statement.text = "Я хорошо чувствую людей.";
    form.state_.questionNumber.text = "Ворос №2";
    form.state_.answers[1].checked = false;
    turnTheLoop();
    EXPECT_GE(at("statement text"), 0) << ::testing::PrintToString(heard);
    EXPECT_GE(at("frame description"), 0) << ::testing::PrintToString(heard);
    EXPECT_EQ(at("answer2 description"), -1) << ::testing::PrintToString(heard);
    EXPECT_EQ(at("answer2 focused off"), -1) << ::testing::PrintToString(heard);
    EXPECT_EQ(at("answer2 focused on"), -1);
    EXPECT_EQ(descriptionOf(answers[1]), "");

    // Nothing changed: nothing is said.
    heard.clear();
    turnTheLoop();
    EXPECT_TRUE(heard.empty()) << ::testing::PrintToString(heard);
}

// Where a label's characters are, as the form draws them, in each kind of
// coordinates: the screen's, the window's (the frame is at 100,200) and
// the parent's (the frame again).
TEST_F(AccessibilityModule, ALabelsCharactersWhereTheFormDrawsThem) {
    form.boxes_ = {{110, 210, 7, 13}, {117, 210, 6, 13}, {123, 210, 0, 13}, {110, 223, 8, 13}};
    AtkText* text = ATK_TEXT(statement());
    const struct {
        AtkCoordType type;
        int x, y;
    } origins[] = {{ATK_XY_SCREEN, 0, 0}, {ATK_XY_WINDOW, 100, 200}, {ATK_XY_PARENT, 100, 200}};
    for (const auto& o : origins) {
        SCOPED_TRACE(o.type);
        gint x = 0, y = 0, w = 0, h = 0;
        atk_text_get_character_extents(text, 1, &x, &y, &w, &h, o.type);
        EXPECT_EQ((std::vector<int>{x, y, w, h}), (std::vector<int>{117 - o.x, 210 - o.y, 6, 13}));
        AtkTextRectangle range{};
        atk_text_get_range_extents(text, 0, 4, o.type, &range);
        EXPECT_EQ((std::vector<int>{range.x, range.y, range.width, range.height}),
                  (std::vector<int>{110 - o.x, 210 - o.y, 13, 26}));
        EXPECT_EQ(atk_text_get_offset_at_point(text, 112 - o.x, 230 - o.y, o.type), 3);
        EXPECT_EQ(atk_text_get_offset_at_point(text, 140 - o.x, 215 - o.y, o.type), -1);
    }
    // Outside the text, or for a label with nothing drawn: no place.
    gint x = 0, y = 0, w = 0, h = 0;
    atk_text_get_character_extents(text, 4, &x, &y, &w, &h, ATK_XY_SCREEN);
    EXPECT_EQ((std::vector<int>{x, y, w, h}), (std::vector<int>{-1, -1, 0, 0}));
    atk_text_get_character_extents(ATK_TEXT(children[1]), 0, &x, &y, &w, &h, ATK_XY_SCREEN);
    EXPECT_EQ((std::vector<int>{x, y, w, h}), (std::vector<int>{-1, -1, 0, 0}));
    EXPECT_EQ(atk_text_get_offset_at_point(text, G_MAXINT, G_MAXINT, ATK_XY_WINDOW), -1);
}

TEST_F(AccessibilityModule, ActionsRunLaterFromTheLoop) {
    showStatementOne();
    turnTheLoop();
    EXPECT_FALSE(ATK_IS_ACTION(statement())) << "a label has no action";
    ASSERT_TRUE(ATK_IS_ACTION(answers[1]));
    EXPECT_EQ(atk_action_get_n_actions(ATK_ACTION(answers[1])), 1);
    EXPECT_STREQ(atk_action_get_name(ATK_ACTION(answers[1]), 0), "click");
    EXPECT_TRUE(atk_action_do_action(ATK_ACTION(answers[1]), 0));
    EXPECT_TRUE(atk_action_do_action(ATK_ACTION(exitButton()), 0));
    EXPECT_FALSE(atk_action_do_action(ATK_ACTION(exitButton()), 1)) << "there is one action";
    EXPECT_TRUE(form.done.empty()) << "nothing runs inside the screen reader's call";
    turnTheLoop();
    EXPECT_EQ(form.done, (std::vector<std::string>{"choose 1", "click 2"}));
}

TEST_F(AccessibilityModule, ObjectsHeldAfterTheModuleIsGoneReadAsEmpty) {
    EXPECT_TRUE(atk_action_do_action(ATK_ACTION(exitButton()), 0)); // pending when it goes
    lorventa_accessibility_stop(handle);
    handle = nullptr;
    turnTheLoop();
    EXPECT_TRUE(form.done.empty()) << "an action asked for before the end ran after it";
    EXPECT_EQ(atk_object_get_n_accessible_children(frame), 0);
    EXPECT_EQ(atk_action_get_n_actions(ATK_ACTION(exitButton())), 0);
    EXPECT_FALSE(atk_action_do_action(ATK_ACTION(exitButton()), 0));
    EXPECT_FALSE(has(mainButton(), ATK_STATE_SHOWING));
    gchar* text = atk_text_get_text(ATK_TEXT(statement()), 0, -1);
    EXPECT_STREQ(text, "");
    g_free(text);
}

} // namespace

// A request that fails is said on standard error; the ones after it still
// run, and so do those asked for later.
TEST(ScreenReaderRequests, AFailingOneIsReportedAndTheRestRun) {
    accessibility::ActionQueue queue;
    std::vector<int> ran;
    queue.push([&ran] { ran.push_back(1); });
    queue.push([] { throw std::runtime_error("the form is gone"); });
    queue.push([&ran] { ran.push_back(3); });
    testing::internal::CaptureStderr();
    turnTheLoop();
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(ran, (std::vector<int>{1, 3}));
    EXPECT_NE(said.find("request failed: the form is gone"), std::string::npos) << said;
    queue.push([&ran] { ran.push_back(4); });
    turnTheLoop();
    EXPECT_EQ(ran, (std::vector<int>{1, 3, 4}));
}
