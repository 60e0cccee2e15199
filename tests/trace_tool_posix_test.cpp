// The trace tool on the descriptors a shell redirection cannot set up: a full
// device, a closed pipe, a file size limit, endless input.
#include "tests/support/launch.h"
#include "tests/support/tool_run.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

namespace {

using toolrun::scratch;
using toolrun::slurp;

bool has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// The tool run with standard input and output on given descriptors.
struct ToolRun {
    int status = -1; // -1: still running after the deadline, then killed
    std::string errors;
    long maxRssKiB = 0;
};

// Runs the tool with its errors sent to a scratch file and polls until it exits or 20 seconds
// pass. A file, unlike a pipe, cannot fill up and block the tool while nobody reads. The in and
// out descriptors stay open here and are the caller's to close.
ToolRun runTool(
    int in, int out, const std::function<void()>& inChild = [] {}) {
    const auto errPath = scratch(".err");
    const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    launch::Options options;
    options.in = in;
    options.out = out;
    options.err = err;
    options.beforeRun = inChild;
    const pid_t pid = launch::start({LORVENTA_TRACE}, options);
    close(err);
    ToolRun run;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    int raw = 0;
    rusage usage{};
    // wait4 returns 0 while the child still runs; once it has ended, the same call collects its
    // status and its resource usage.
    while (wait4(pid, &raw, WNOHANG, &usage) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            wait4(pid, &raw, 0, &usage);
            // Marks the timeout, so that the line below reports -1. A tool ended by a signal also
            // gives -1, as only a normal exit has an exit code.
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
        // If the writer kept its own reading end, its writes would block forever on a full pipe
        // instead of failing once the test closes the other one.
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

// SIGKILL ends the writer even while it is blocked in a write, and waitpid then clears its process
// entry.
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
        // Must hold before reap is called: if the pipe failed, writer is still -1, and kill would
        // take that as every process it may signal.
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
            // Without this, SIGPIPE would kill the tool before it could report the failed write.
            // An ignored signal stays ignored across exec.
            inChild = [] { signal(SIGPIPE, SIG_IGN); };
        } else {
            out = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            inChild = [] {
                // Going over the limit raises SIGXFSZ, which kills by default; when it is ignored,
                // the write fails with "File too large" instead.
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
            // Two and a half lines in 1500 bytes make about 600 bytes a line, so more than 1000
            // means that both whole lines are still there and only the cut third one is gone.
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
        // Opening a directory for reading works; it is the first read that fails, which is the
        // error wanted here.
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
        // Malformed input ends with 2, while the failed reads and writes above end with 1.
        EXPECT_EQ(r.status, 2);
        EXPECT_TRUE(has(r.errors, "line 2: the line is longer than 1024 bytes")) << r.errors;
        // The value is in KiB on Linux, so the limit is 64 MiB; a tool that stored the whole line
        // would keep growing for as long as it read.
        EXPECT_LT(r.maxRssKiB, 64 * 1024) << "bounded memory";
    }
    close(out);
}

} // namespace
