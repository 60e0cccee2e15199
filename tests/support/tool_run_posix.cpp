/*
 * Runs a program in a forked child, collects its standard output through a pipe until the pipe
 * ends, then reaps the child for its exit status.
 */
#include "tests/support/tool_run.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace toolrun {

Output run(const std::filesystem::path& program, const std::filesystem::path& input,
           const std::filesystem::path& errors) {
    Output result;
    int fds[2];
    if (pipe(fds) != 0) {
        return result;
    }
    const pid_t pid = fork();
    if (pid == 0) {
        const int in = open(input.c_str(), O_RDONLY);
        const int err = open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (in < 0 || err < 0) {
            _exit(127);
        }
        dup2(in, STDIN_FILENO);
        dup2(fds[1], STDOUT_FILENO);
        dup2(err, STDERR_FILENO);
        close(fds[0]);
        execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    // If this end stayed open here, read() would never return 0 and the loop below would not
    // finish.
    close(fds[1]);
    if (pid < 0) {
        close(fds[0]);
        return result;
    }
    char buffer[4096];
    for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) != 0;) {
        if (n > 0) {
            result.out.append(buffer, static_cast<std::size_t>(n));
        } else if (errno != EINTR) {
            break;
        }
    }
    close(fds[0]);
    int raw = 0;
    while (waitpid(pid, &raw, 0) < 0 && errno == EINTR) {
    }
    // The child exits with 127 when a file or the program cannot be opened, so that becomes -1, as
    // does death by a signal; an exit with 3 stays 3.
    result.status = WIFEXITED(raw) && WEXITSTATUS(raw) != 127 ? WEXITSTATUS(raw) : -1;
    return result;
}

long processId() {
    return static_cast<long>(getpid());
}

} // namespace toolrun
