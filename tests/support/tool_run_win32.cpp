/*
 * Runs a program with CreateProcessW, its input and errors on files and its output on a pipe read
 * to the end, then takes its exit code. Handle closes what it holds on each way out of run(), and
 * a run that fails before the process starts leaves the status at -1.
 */
#include "tests/support/tool_run.h"

#include <windows.h>

namespace toolrun {

namespace {

// A handle the child inherits.
HANDLE openInherited(const std::filesystem::path& path, bool write) {
    SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    return CreateFileW(path.wstring().c_str(), write ? GENERIC_WRITE : GENERIC_READ,
                       FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                       write ? CREATE_ALWAYS : OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

// Closes its handle when it goes.
struct Handle {
    HANDLE h = INVALID_HANDLE_VALUE;
    Handle() = default;
    explicit Handle(HANDLE handle) : h(handle) {}
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    ~Handle() { close(); }
    void close() {
        // CreateFileW reports failure as INVALID_HANDLE_VALUE, while other calls use null, so
        // neither is closed.
        if (h != INVALID_HANDLE_VALUE && h != nullptr) {
            CloseHandle(h);
        }
        // Lets the destructor run after an early close() without closing the handle twice.
        h = INVALID_HANDLE_VALUE;
    }
};

} // namespace

Output run(const std::filesystem::path& program, const std::filesystem::path& input,
           const std::filesystem::path& errors) {
    Output result;
    Handle in{openInherited(input, false)};
    Handle err{openInherited(errors, true)};
    Handle readEnd;
    Handle writeEnd;
    SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    if (in.h == INVALID_HANDLE_VALUE || err.h == INVALID_HANDLE_VALUE ||
        !CreatePipe(&readEnd.h, &writeEnd.h, &inherit, 0)) {
        return result;
    }
    // CreatePipe made both ends inheritable, but the child needs only the write end.
    SetHandleInformation(readEnd.h, HANDLE_FLAG_INHERIT, 0);

    STARTUPINFOW start{};
    start.cb = sizeof start;
    start.dwFlags = STARTF_USESTDHANDLES;
    start.hStdInput = in.h;
    start.hStdOutput = writeEnd.h;
    start.hStdError = err.h;
    // CreateProcessW may write to this buffer, so it cannot be a constant; the quotes keep a path
    // with spaces in one piece.
    std::wstring commandLine = L"\"" + program.wstring() + L"\"";
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(program.wstring().c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0,
                        nullptr, nullptr, &start, &process)) {
        return result;
    }
    Handle child{process.hProcess};
    Handle thread{process.hThread};
    writeEnd.close(); // the child's copy stays: the pipe ends when the child ends
    char buffer[4096];
    DWORD n = 0;
    while (ReadFile(readEnd.h, buffer, sizeof buffer, &n, nullptr) && n > 0) {
        result.out.append(buffer, n);
    }
    // The pipe can end before the process does, and a process still running gives STILL_ACTIVE as
    // its exit code.
    WaitForSingleObject(child.h, INFINITE);
    DWORD code = 0;
    if (GetExitCodeProcess(child.h, &code)) {
        result.status = static_cast<int>(code);
    }
    return result;
}

long processId() {
    return static_cast<long>(GetCurrentProcessId());
}

} // namespace toolrun
