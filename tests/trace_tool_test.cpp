// End-to-end runs of the lorventa-trace tool on script files.
#include "quiz/texts.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <functional>
#include <thread>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct TraceResult {
    std::vector<std::string> lines;
    std::string errors;
    int status = -1;
};

std::string slurp(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A scratch file of this test process alone: tests run side by side.
std::filesystem::path scratch(const std::string& suffix) {
    return std::filesystem::path(::testing::TempDir()) /
           ("lorventa-trace-" + std::to_string(getpid()) + suffix);
}

TraceResult runTrace(const std::filesystem::path& script) {
    const auto errPath = scratch(".err");
    const std::string command =
        "'" LORVENTA_TRACE "' < '" + script.string() + "' 2> '" + errPath.string() + "'";
    TraceResult result;
    FILE* out = popen(command.c_str(), "r");
    if (out == nullptr) {
        return result;
    }
    std::string all;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, out)) > 0;) {
        all.append(buffer, n);
    }
    const int raw = pclose(out);
    result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    std::istringstream split(all);
    for (std::string line; std::getline(split, line);) {
        result.lines.push_back(line);
    }
    EXPECT_TRUE(all.empty() || all.back() == '\n') << "output ends in half a line";
    result.errors = slurp(errPath);
    std::filesystem::remove(errPath);
    return result;
}

std::filesystem::path traceFile(const char* name) {
    return std::filesystem::path(TRACE_DIR) / name;
}

bool has(const std::string& line, const std::string& part) {
    return line.find(part) != std::string::npos;
}

TEST(TraceTool, FirstAnswerEndsOnStatementTwo) {
    const auto r = runTrace(traceFile("first_answer.trace"));
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(r.errors.empty());
    ASSERT_EQ(r.lines.size(), 4u);
    const std::string& last = r.lines.back();
    EXPECT_TRUE(has(last, R"("event":"click Button1","delivered":true)"));
    EXPECT_TRUE(has(last, R"("Label2":{"Caption":"Ворос №2","Visible":true})"));
    EXPECT_TRUE(has(last, R"("ScoreSum":{"type":"double","value":3.0})"));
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
    const std::pair<int, int> cases[] = {{25, 0}, {49, 0}, {50, 1}, {75, 1}, {76, 2}, {100, 2}};
    for (const auto& [target, band] : cases) {
        SCOPED_TRACE("total " + std::to_string(target));
        const auto script = scratch(".trace");
        {
            std::ofstream out(script);
            out << "create\nclick Button1\n";
            int extra = target - 25;
            for (int n = 0; n < 25; ++n) {
                const int step = std::min(extra, 3);
                extra -= step;
                out << "select " << 3 - step << "\nclick Button1\n";
            }
        }
        const auto r = runTrace(script);
        ASSERT_EQ(r.status, 0);
        ASSERT_FALSE(r.lines.empty());
        std::string verdict;
        for (const char ch : quiz::texts::Verdicts[static_cast<std::size_t>(band)]) {
            verdict += ch == '\r' ? std::string("\\r") : std::string(1, ch);
        }
        EXPECT_TRUE(has(r.lines.back(), R"("Label1":{"Caption":")" + verdict + "\""));
        EXPECT_TRUE(
            has(r.lines.back(),
                R"("Button1":{"Caption":"Сначала","Visible":true,"Enabled":true,"Tag":27})"));
    }
}

// The tool run with standard input and output on given descriptors, for the
// cases a shell redirection cannot set up.
struct ToolRun {
    int status = -1; // -1: still running after the deadline, then killed
    std::string errors;
    long maxRssKiB = 0;
};

ToolRun runTool(
    int in, int out, const std::function<void()>& inChild = [] {}) {
    const auto errPath = scratch(".err");
    const pid_t pid = fork();
    if (pid == 0) {
        const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(in, STDIN_FILENO);
        dup2(out, STDOUT_FILENO);
        dup2(err, STDERR_FILENO);
        inChild();
        execl(LORVENTA_TRACE, LORVENTA_TRACE, static_cast<char*>(nullptr));
        _exit(127);
    }
    ToolRun run;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    int raw = 0;
    rusage usage{};
    while (wait4(pid, &raw, WNOHANG, &usage) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            wait4(pid, &raw, 0, &usage);
            raw = -1;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    run.status = raw != -1 && WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    run.maxRssKiB = usage.ru_maxrss;
    run.errors = slurp(errPath);
    std::filesystem::remove(errPath);
    return run;
}

// A child process that writes `head` and then `tail` over and over, until the
// reader goes away; returns the reading end of its pipe.
int endlessInput(const std::string& head, const std::string& tail, pid_t& writer) {
    int fds[2];
    if (pipe(fds) != 0) {
        return -1;
    }
    writer = fork();
    if (writer == 0) {
        close(fds[0]);
        if (write(fds[1], head.data(), head.size()) < 0) {
            _exit(0);
        }
        while (write(fds[1], tail.data(), tail.size()) > 0) {
        }
        _exit(0);
    }
    close(fds[1]);
    return fds[0];
}

void reap(pid_t writer, int fd) {
    close(fd);
    kill(writer, SIGKILL);
    waitpid(writer, nullptr, 0);
}

TEST(TraceTool, FailedWriteStopsAtOnceWithoutHalfALine) {
    struct Case {
        const char* name;
        const char* message;
    };
    const Case cases[] = {
        {"full device", "cannot write standard output: No space left on device"},
        {"closed pipe", "cannot write standard output: Broken pipe"},
        {"file size limit", "cannot write standard output: File too large"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        pid_t writer = -1;
        const int in = endlessInput("create\n", "click frame\n", writer);
        ASSERT_GE(in, 0);
        const auto file = scratch(".out");
        int out = -1;
        std::function<void()> inChild = [] {};
        const std::string name = c.name;
        if (name == "full device") {
            out = open("/dev/full", O_WRONLY);
        } else if (name == "closed pipe") {
            int fds[2];
            ASSERT_EQ(pipe(fds), 0);
            close(fds[0]);
            out = fds[1];
            inChild = [] { signal(SIGPIPE, SIG_IGN); };
        } else {
            out = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            inChild = [] {
                signal(SIGXFSZ, SIG_IGN);
                const rlimit limit{1500, 1500}; // room for two lines and a half
                setrlimit(RLIMIT_FSIZE, &limit);
            };
        }
        ASSERT_GE(out, 0);
        const ToolRun r = runTool(in, out, inChild);
        close(out);
        reap(writer, in);
        EXPECT_EQ(r.status, 1) << "stops at the first failed write, with endless input";
        EXPECT_TRUE(has(r.errors, c.message)) << r.errors;
        if (name == "file size limit") {
            const std::string written = slurp(file);
            EXPECT_GT(written.size(), 1000u);
            EXPECT_TRUE(!written.empty() && written.back() == '\n') << "no half line is left";
            std::filesystem::remove(file);
        }
    }
}

TEST(TraceTool, UnreadableOrOverlongInputIsAnError) {
    const int out = open("/dev/null", O_WRONLY);
    ASSERT_GE(out, 0);
    {
        SCOPED_TRACE("a directory as input");
        const int in = open(std::filesystem::temp_directory_path().c_str(), O_RDONLY);
        ASSERT_GE(in, 0);
        const ToolRun r = runTool(in, out);
        close(in);
        EXPECT_EQ(r.status, 1);
        EXPECT_TRUE(has(r.errors, "cannot read standard input: Is a directory")) << r.errors;
    }
    {
        SCOPED_TRACE("an endless line");
        pid_t writer = -1;
        const int in = endlessInput("create\nclick ", std::string(1 << 16, 'x'), writer);
        ASSERT_GE(in, 0);
        const ToolRun r = runTool(in, out);
        reap(writer, in);
        EXPECT_EQ(r.status, 2);
        EXPECT_TRUE(has(r.errors, "line 2: the line is longer than 1024 bytes")) << r.errors;
        EXPECT_LT(r.maxRssKiB, 64 * 1024) << "bounded memory";
    }
    close(out);
}

TEST(TraceTool, BadInputIsQuotedSafely) {
    struct Case {
        const char* name;
        std::string input;
        const char* message;
    };
    const std::string longCyrillic = "щ" + std::string(60, 'x');
    std::string cutInside(39, 'a'); // the 40th character is two bytes long
    cutInside += "ж" + std::string(5, 'b');
    const Case cases[] = {
        {"byte-order mark",
         "\xef\xbb\xbf"
         "create\n",
         "line 1: the line starts with a UTF-8 byte-order mark"},
        {"control bytes", "create\nclick \x1b[2J\x07\n",
         "line 2: unknown event \"click \\x1b[2J\\x07\""},
        {"not UTF-8", "create\nsel\xff\xd0\n", "line 2: unknown event \"sel\\xff\\xd0\""},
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
            const auto byte = static_cast<unsigned char>(ch);
            EXPECT_TRUE(byte >= 0x20 || ch == '\n') << "raw control byte in the message";
        }
    }
}

} // namespace
