#include "tests/support/xvfb.h"

#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

XvfbServer::XvfbServer(Options o) {
    int fds[2];
    if (pipe(fds) != 0) {
        return;
    }
    const std::string screen =
        std::to_string(o.width) + "x" + std::to_string(o.height) + "x" + std::to_string(o.depth);
    const std::string dpi = std::to_string(o.dpi);
    const std::string fd = std::to_string(fds[1]);
    pid_ = fork();
    if (pid_ == 0) {
        close(fds[0]);
        prctl(PR_SET_PDEATHSIG, SIGTERM); // never outlive a test that crashed
        // Quiet: it reports each display number it finds taken on the way.
        const int null = open("/dev/null", O_WRONLY);
        if (null >= 0) {
            dup2(null, STDERR_FILENO);
            close(null);
        }
        const std::string visualClass = std::to_string(o.visualClass);
        if (o.visualClass >= 0) {
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-dpi",
                   dpi.c_str(), "-cc", visualClass.c_str(), "-nolisten", "tcp", "-noreset",
                   static_cast<char*>(nullptr));
        }
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-dpi",
               dpi.c_str(), "-nolisten", "tcp", "-noreset", static_cast<char*>(nullptr));
        // Reached only when exec failed. _exit skips the exit handlers and stdio buffers copied
        // from the test process.
        _exit(127);
    }
    // With this end open here, a server that dies early would never show up as end of file below.
    close(fds[1]);
    if (pid_ < 0) {
        close(fds[0]);
        return;
    }
    // The server writes its display number once it accepts connections.
    std::string number;
    pollfd wait{fds[0], POLLIN, 0};
    // Waits up to 20 seconds for each byte.
    while (poll(&wait, 1, 20000) > 0) {
        char ch = 0;
        if (read(fds[0], &ch, 1) != 1 || ch == '\n') {
            break;
        }
        number += ch;
    }
    close(fds[0]);
    if (!number.empty()) {
        display_ = ":" + number;
    }
}

// Xvfb can miss a SIGTERM that comes just before it sleeps: it then sleeps on
// until a client wakes it, and none will. Told again until it has gone (a
// later one finds it asleep and ends it), and killed should it still be
// there after a few seconds.
XvfbServer::~XvfbServer() {
    if (pid_ <= 0) {
        return;
    }
    for (int tenths = 0; tenths < 50; ++tenths) {
        kill(pid_, SIGTERM);
        for (int i = 0; i < 10; ++i) {
            if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
                return;
            }
            usleep(10000);
        }
    }
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
}
