// The calls answered in front of at-spi2's bridge, and the ones left to it.
#include "app/accessibility/bus_guard.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace {

DBusMessage* call(const char* interface, const char* method) {
    DBusMessage* message = dbus_message_new_method_call(
        "org.example", "/org/a11y/atspi/accessible/2", interface, method);
    dbus_message_set_serial(message, 7); // as if it had come over the bus
    return message;
}

DBusMessage* textCall(const char* method, dbus_int32_t a, dbus_int32_t b, bool withCoordinates) {
    DBusMessage* message = call("org.a11y.atspi.Text", method);
    if (withCoordinates) {
        const dbus_uint32_t coordinates = 0;
        dbus_message_append_args(message, DBUS_TYPE_INT32, &a, DBUS_TYPE_INT32, &b,
                                 DBUS_TYPE_UINT32, &coordinates, DBUS_TYPE_INVALID);
    } else {
        const auto unit = static_cast<dbus_uint32_t>(b);
        dbus_message_append_args(message, DBUS_TYPE_INT32, &a, DBUS_TYPE_UINT32, &unit,
                                 DBUS_TYPE_INVALID);
    }
    return message;
}

// GetMatches' arguments: a rule with nothing in it, the order, a count and
// whether to go down the tree.
DBusMessage* matches(dbus_uint32_t order) {
    DBusMessage* message = call("org.a11y.atspi.Collection", "GetMatches");
    DBusMessageIter out;
    DBusMessageIter rule;
    DBusMessageIter inner;
    dbus_message_iter_init_append(message, &out);
    dbus_message_iter_open_container(&out, DBUS_TYPE_STRUCT, nullptr, &rule);
    const dbus_int32_t zero = 0;
    const dbus_bool_t no = FALSE;
    // The rule is (ai i a{ss} i ai i as i b): its arrays empty.
    const char* fields[] = {"ai", "i", "a{ss}", "i", "ai", "i", "as", "i", "b"};
    for (const char* field : fields) {
        const std::string kind(field);
        if (kind[0] == 'a') {
            dbus_message_iter_open_container(&rule, DBUS_TYPE_ARRAY, field + 1, &inner);
            dbus_message_iter_close_container(&rule, &inner);
        } else if (kind == "b") {
            dbus_message_iter_append_basic(&rule, DBUS_TYPE_BOOLEAN, &no);
        } else {
            dbus_message_iter_append_basic(&rule, DBUS_TYPE_INT32, &zero);
        }
    }
    dbus_message_iter_close_container(&out, &rule);
    dbus_message_iter_append_basic(&out, DBUS_TYPE_UINT32, &order);
    dbus_message_iter_append_basic(&out, DBUS_TYPE_INT32, &zero);
    dbus_message_iter_append_basic(&out, DBUS_TYPE_BOOLEAN, &no);
    return message;
}

// What the guard answers: "" for nothing (the bridge answers), else the
// error's name or the reply's signature.
std::string answerTo(DBusMessage* message) {
    DBusMessage* answer = accessibility::atspi::answerInFrontOfTheBridge(message);
    dbus_message_unref(message);
    if (answer == nullptr) {
        return "";
    }
    std::string what = dbus_message_get_type(answer) == DBUS_MESSAGE_TYPE_ERROR
                           ? dbus_message_get_error_name(answer)
                           : std::string("reply ") + dbus_message_get_signature(answer);
    dbus_message_unref(answer);
    return what;
}

TEST(BusGuard, AnswersWhatTheBridgeWouldMishandleAndLeavesTheRest) {
    const std::string refused = DBUS_ERROR_INVALID_ARGS;
    struct Case {
        DBusMessage* message;
        std::string answer;
    } cases[] = {
        {textCall("GetStringAtOffset", -1, 5, false), refused},
        {textCall("GetStringAtOffset", INT_MIN, -1, false), refused},
        {textCall("GetStringAtOffset", -1, 4, false), ""}, // a paragraph: ATK's to refuse
        {textCall("GetStringAtOffset", 3, 0, false), ""},
        {textCall("GetRangeExtents", 0, 0, true), "reply iiii"},
        {textCall("GetRangeExtents", 5, 2, true), "reply iiii"},
        {textCall("GetRangeExtents", -1, 2, true), "reply iiii"},
        {textCall("GetRangeExtents", 0, INT_MAX, true), ""}, // the label answers it
        {matches(0), "reply a(so)"},
        {matches(2), "reply a(so)"},
        {matches(UINT_MAX), "reply a(so)"},
        {matches(1), ""},
        {matches(3), ""},
        {call("org.a11y.atspi.Socket", "Embedded"), DBUS_ERROR_NOT_SUPPORTED},
        {call("org.a11y.atspi.Text", "GetStringAtOffset"), ""}, // no arguments: the bridge refuses
        {call("org.a11y.atspi.Accessible", "GetChildren"), ""},
    };
    int row = 0;
    for (Case& c : cases) {
        EXPECT_EQ(answerTo(c.message), c.answer) << "row " << row;
        ++row;
    }
}

// The callers the guard took on, as the bridge's own step would.
std::string takenOn;
void takeOn(const char* busName) {
    takenOn += std::string(busName) + " ";
}

// No private address, so a client stays on the bus in front of the bridge;
// the caller is taken on all the same, as the bridge's answer would.
TEST(BusGuard, GivesNoAddressButTakesTheCallerOn) {
    struct Case {
        const char* sender;
        const char* taken;
    } cases[] = {{":1.42", ":1.42 "}, {nullptr, ""}};
    for (const Case& c : cases) {
        takenOn.clear();
        DBusMessage* message = call("org.a11y.atspi.Application", "GetApplicationBusAddress");
        if (c.sender != nullptr) {
            dbus_message_set_sender(message, c.sender);
        }
        DBusMessage* answer = accessibility::atspi::answerInFrontOfTheBridge(message, takeOn);
        dbus_message_unref(message);
        ASSERT_NE(answer, nullptr);
        const char* address = nullptr;
        EXPECT_TRUE(
            dbus_message_get_args(answer, nullptr, DBUS_TYPE_STRING, &address, DBUS_TYPE_INVALID));
        EXPECT_STREQ(address, "");
        dbus_message_unref(answer);
        EXPECT_EQ(takenOn, c.taken) << (c.sender != nullptr ? c.sender : "no sender");
    }
    // Without the bridge's step the call is still answered.
    DBusMessage* message = call("org.a11y.atspi.Application", "GetApplicationBusAddress");
    EXPECT_EQ(answerTo(message), "reply s");
}

} // namespace
