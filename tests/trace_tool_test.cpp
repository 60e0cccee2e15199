// End-to-end runs of the lorventa-trace tool on script files.
#include "quiz/texts.h"
#include "tests/support/test_facts.h"
#include "tests/support/tool_run.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// What one run of the tool left behind: its standard output cut into lines without their line
// feeds, its error text whole, and its exit status, which stays -1 until runTrace fills it in.
struct TraceResult {
    std::vector<std::string> lines;
    std::string errors;
    int status = -1;
};

using toolrun::scratch;

// Error text travels through a scratch file that is removed once read. The two output checks are
// EXPECTs, so a failure is recorded and the caller still gets its result.
TraceResult runTrace(const std::filesystem::path& script) {
    const auto errPath = scratch(".err");
    const toolrun::Output run = toolrun::run(LORVENTA_TRACE, script, errPath);
    TraceResult result;
    result.status = run.status;
    std::istringstream split(run.out);
    // getline drops each line feed and gives no empty line after the last one. "a\nb" and "a\nb\n"
    // both split into two lines, so the unsplit output is checked below for its final line feed.
    for (std::string line; std::getline(split, line);) {
        result.lines.push_back(line);
    }
    EXPECT_TRUE(run.out.empty() || run.out.back() == '\n') << "output ends in half a line";
    EXPECT_EQ(run.out.find('\r'), std::string::npos) << "lines end in a bare line feed";
    result.errors = toolrun::slurp(errPath);
    std::filesystem::remove(errPath);
    return result;
}

std::filesystem::path traceFile(const char* name) {
    return std::filesystem::path(TRACE_DIR) / name;
}

// A plain substring search: the expected fragments rely on the tool's exact key order and on JSON
// without spaces.
bool has(const std::string& line, const std::string& part) {
    return line.find(part) != std::string::npos;
}

TEST(TraceTool, FirstAnswerEndsOnStatementTwo) {
    const auto r = runTrace(traceFile("first_answer.trace"));
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(r.errors.empty());
    // Fatal, because back() and front() below must not be called on an empty vector.
    ASSERT_EQ(r.lines.size(), 4u);
    const std::string& last = r.lines.back();
    EXPECT_TRUE(has(last, R"("event":"click Button1","delivered":true)"));
    EXPECT_TRUE(has(last, R"("Label2":{"Caption":"Ворос №2","Visible":true})"));
    EXPECT_TRUE(has(last, R"("ScoreSum":{"type":"double","value":3.0})"));
    // In a raw string \r is a backslash and an r, the escaped form. The fragment stops there, so
    // the rest of the caption is not compared.
    EXPECT_TRUE(has(last, R"("Label1":{"Caption":"Я хорошо чувствую людей и понимаю, что они\r)"))
        << "a CR in a caption is written \\r";
    EXPECT_TRUE(has(r.lines.front(), R"("ScoreSum":{"type":"empty","value":null})"));
}

TEST(TraceTool, UndeliveredEventsChangeNothing) {
    const auto r = runTrace(traceFile("not_delivered.trace"));
    EXPECT_EQ(r.status, 0);
    const char* expected[][2] = {
        {"create", "true"},        {"click frame", "false"},  {"select 0", "false"},
        {"click Button1", "true"}, {"click frame", "false"},  {"select 2", "true"},
        {"select 2", "false"},     {"click Button2", "true"}, {"click Button1", "false"},
        {"close", "false"},
    };
    // One output line for each event, refused ones included. Fatal, since the loop indexes the
    // table by line.
    ASSERT_EQ(r.lines.size(), std::size(expected));
    for (std::size_t i = 0; i < r.lines.size(); ++i) {
        EXPECT_TRUE(has(r.lines[i], std::string(R"({"event":")") + expected[i][0] +
                                        R"(","delivered":)" + expected[i][1]))
            << r.lines[i];
    }
    // After a refused event the state is the one before it (apart from the event itself).
    auto stateOf = [](const std::string& line) { return line.substr(line.find("\"closed\"")); };
    EXPECT_EQ(stateOf(r.lines[6]), stateOf(r.lines[5]));
    EXPECT_TRUE(has(r.lines.back(), R"("closed":true)"));
}

TEST(TraceTool, BadInputStopsWithTheLineNumber) {
    struct Case {
        const char* file;
        std::size_t printed;
        const char* message;
    };
    const Case cases[] = {
        {"bad_item.trace", 2, "line 3: item 4 is outside 0 to 3"},
        {"bad_number.trace", 2, "line 3: item \"two\" is not a number"},
        {"bad_event.trace", 1, "line 2: unknown event \"click Button3\""},
        {"before_create.trace", 0, "line 1: no window yet"},
        {"second_create.trace", 2, "line 3: the window is already created"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const auto r = runTrace(traceFile(c.file));
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.lines.size(), c.printed);
        EXPECT_TRUE(has(r.errors, c.message)) << r.errors;
    }
}

TEST(TraceTool, ScriptedRunsReachTheirVerdicts) {
    for (const int target : facts::TotalsToCheck) {
        const int band = facts::verdictFor(target);
        SCOPED_TRACE("total " + std::to_string(target));
        const auto script = scratch(".trace");
        {
            std::ofstream out(script);
            out << "create\nclick Button1\n";
            // Answers 0 and 2, say, add "select 0", "click Button1", "select 2", "click Button1".
            for (const int item : facts::answersTo(target)) {
                out << "select " << item << "\nclick Button1\n";
            }
        }
        const auto r = runTrace(script);
        // Removed ahead of the fatal checks, which would otherwise leave the script behind.
        std::filesystem::remove(script);
        ASSERT_EQ(r.status, 0);
        ASSERT_FALSE(r.lines.empty());
        std::string verdict;
        // The verdict texts hold real CRs while the tool writes them escaped, so each CR becomes
        // two characters here before comparing.
        for (const char ch : quiz::texts::Verdicts[static_cast<std::size_t>(band)]) {
            verdict += ch == '\r' ? std::string("\\r") : std::string(1, ch);
        }
        EXPECT_TRUE(has(r.lines.back(), R"("Label1":{"Caption":")" + verdict + "\""));
        // The closing brace after the tag makes the number match whole: a 5 would not pass for 51.
        EXPECT_TRUE(has(r.lines.back(),
                        R"("Button1":{"Caption":"Сначала","Visible":true,"Enabled":true,"Tag":)" +
                            std::to_string(facts::StepPastTheVerdict) + "}"));
    }
}

TEST(TraceTool, BadInputIsQuotedSafely) {
    struct Case {
        const char* name;
        std::string input;
        const char* message;
    };
    const std::string longCyrillic = "щ" + std::string(60, 'x');
    std::string cutInside(39, 'a'); // the 40th character is two bytes long
    // In all 45 characters in 46 bytes: a cut after 40 bytes would split the ж, while the expected
    // one keeps it whole and replaces the b's with dots.
    cutInside += "ж" + std::string(5, 'b');
    // Some inputs are split into adjacent literals because a \x escape takes in every hex digit
    // that follows: the c of "create" or the 2 of "2J" would join it.
    const Case cases[] = {
        {"byte-order mark",
         "\xef\xbb\xbf"
         "create\n",
         "line 1: the line starts with a UTF-8 byte-order mark"},
        {"control bytes", "create\nclick \x1b[2J\x07\n",
         "line 2: unknown event \"click \\x1b[2J\\x07\""},
        {"not UTF-8", "create\nsel\xff\xd0\n", "line 2: unknown event \"sel\\xff\\xd0\""},
        // A C1 control (CSI, which terminals read as ESC [), an overlong
        // slash, a surrogate half and a code point past U+10FFFF.
        {"C1 control",
         "create\nx\xc2\x9b"
         "2J\n",
         "line 2: unknown event \"x\\xc2\\x9b2J\""},
        {"overlong", "create\nx\xe0\x80\xaf\n", "line 2: unknown event \"x\\xe0\\x80\\xaf\""},
        {"surrogate", "create\nx\xed\xa0\x80\n", "line 2: unknown event \"x\\xed\\xa0\\x80\""},
        {"past U+10FFFF", "create\nx\xf4\x90\x80\x80\n",
         "line 2: unknown event \"x\\xf4\\x90\\x80\\x80\""},
        {"cut at a character", "create\n" + cutInside + "\n",
         "line 2: unknown event \"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaж...\""},
        {"long text", longCyrillic + "\n", "line 1: unknown event \"щxxxxxxx"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto script = scratch(".trace");
        { std::ofstream(script, std::ios::binary) << c.input; }
        const auto r = runTrace(script);
        std::filesystem::remove(script);
        EXPECT_EQ(r.status, 2);
        EXPECT_TRUE(has(r.errors, c.message)) << r.errors;
        for (const char ch : r.errors) {
            // Where char is signed, bytes from 0x80 up are negative and would fail the comparison,
            // though a quoted щ contains such bytes.
            const auto byte = static_cast<unsigned char>(ch);
            EXPECT_TRUE(byte >= 0x20 || ch == '\n') << "raw control byte in the message";
        }
    }
}

} // namespace
