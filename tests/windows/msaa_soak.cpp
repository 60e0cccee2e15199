// Whole runs of the quiz, one after another in one program, taken through
// its screen-reader server from another process by default actions alone
// (Старт or Сначала, an answer and Далее for each statement, Результат), as a blind
// user taking the quiz again and again would have a screen reader do. After
// the warm-up runs and at the end it prints what Windows says of the
// program: working set, private bytes, GDI and USER objects, handles. Wine
// reports some of these as 0; after each "measure" line the soak waits for a
// line on its input, so that a caller on the Linux side can read the
// process from there.
//   msaa_soak.exe RUNS WARMUP            the program's window ("Лорвента")
//   msaa_soak.exe RUNS WARMUP --walk     any window of that title: the same
//                                        reads and actions on whatever it has
//                                        (Windows' own controls, for a floor)
//   msaa_soak.exe RUNS WARMUP --read     the program's window: a whole run's
//                                        reads without its actions (what the
//                                        calls alone cost)
// windows.h first: the others need its types.
#include <windows.h>

#include <oleacc.h>
#include <psapi.h>

#include "tests/support/test_facts.h"
#include "tests/windows/accessible_object.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;
using accessible::Object;

// Lets messages through until the condition holds, or 10 s pass.
bool waitUntil(const std::function<bool()>& condition) {
    const auto giveUp = std::chrono::steady_clock::now() + 10s;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > giveUp) {
            return false;
        }
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            DispatchMessageW(&message);
        }
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
    }
    return true;
}

// One whole run of the quiz, from the intro or the verdict to the verdict.
bool wholeRun(const Object& client) {
    const std::vector<Object> parts = client.children(); // labels, group, buttons
    if (parts.size() != 5) {
        return false;
    }
    const Object& number = parts[1];
    const Object& mainButton = parts[3];
    const std::vector<Object> answers = parts[2].children();
    if (answers.size() != 4) {
        return false;
    }
    mainButton.press(); // Старт or Сначала
    if (!waitUntil([&] { return (number.state() & STATE_SYSTEM_INVISIBLE) == 0; })) {
        return false;
    }
    for (int n = 1; n <= facts::StatementCount; ++n) {
        const std::string shown = number.name();
        const Object& answer = answers[static_cast<std::size_t>((n - 1) % 4)];
        answer.press();
        if (!waitUntil([&] {
                return (answer.state() & STATE_SYSTEM_CHECKED) != 0 &&
                       (mainButton.state() & STATE_SYSTEM_UNAVAILABLE) == 0;
            })) {
            return false;
        }
        mainButton.press(); // Далее, or Результат
        if (!waitUntil([&] {
                return n == facts::StatementCount ? (number.state() & STATE_SYSTEM_INVISIBLE) != 0
                                                  : number.name() != shown;
            })) {
            return false;
        }
    }
    return true;
}

// A whole run's reads, about as many as it makes, and no action.
bool readOnly(const Object& client) {
    const std::vector<Object> parts = client.children();
    if (parts.size() != 5) {
        return false;
    }
    const std::vector<Object> answers = parts[2].children();
    if (answers.size() != 4) {
        return false;
    }
    for (int n = 1; n <= 26; ++n) {
        for (int poll = 0; poll < 4; ++poll) {
            answers[static_cast<std::size_t>((n - 1) % 4)].state();
            parts[3].state();
            parts[1].name();
            parts[1].state();
        }
    }
    return true;
}

// The same reads and actions on any window: the tree walked and its texts,
// roles and states read, a radio button and the first push button pressed,
// 26 times, as a whole run does.
bool walk(const Object& client) {
    for (int n = 0; n < 26; ++n) {
        bool radioPressed = false;
        bool buttonPressed = false;
        for (const Object& part : client.children()) {
            for (const Object& inner : part.children()) {
                inner.name();
                inner.state();
                const long role = inner.role();
                if (role == ROLE_SYSTEM_RADIOBUTTON && !radioPressed) {
                    inner.press();
                    radioPressed = true;
                } else if (role == ROLE_SYSTEM_PUSHBUTTON && !buttonPressed) {
                    inner.press();
                    buttonPressed = true;
                }
            }
            part.name();
            part.state();
        }
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            DispatchMessageW(&message);
        }
    }
    return true;
}

void measure(const char* label, DWORD process, int runs, double seconds) {
    HANDLE handle = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, process);
    PROCESS_MEMORY_COUNTERS_EX memory{};
    memory.cb = sizeof(memory);
    DWORD handles = 0;
    DWORD gdi = 0;
    DWORD user = 0;
    if (handle != nullptr) {
        GetProcessMemoryInfo(handle, reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&memory),
                             sizeof(memory));
        GetProcessHandleCount(handle, &handles);
        gdi = GetGuiResources(handle, GR_GDIOBJECTS);
        user = GetGuiResources(handle, GR_USEROBJECTS);
        CloseHandle(handle);
    }
    std::printf("measure %s runs=%d seconds=%.1f working_set_kib=%zu private_kib=%zu gdi=%lu "
                "user=%lu handles=%lu\n",
                label, runs, seconds, memory.WorkingSetSize / 1024, memory.PrivateUsage / 1024, gdi,
                user, handles);
    std::fflush(stdout);
    char line[16];
    if (std::fgets(line, sizeof line, stdin) == nullptr) {
        // No caller listening: nothing to wait for.
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: msaa_soak RUNS WARMUP [--walk | --read]\n");
        return 2;
    }
    const int runs = std::atoi(argv[1]);
    const int warmup = std::atoi(argv[2]);
    const std::string mode = argc > 3 ? argv[3] : "";
    if (runs <= warmup || warmup < 0) {
        std::fprintf(stderr, "msaa_soak: RUNS must be more than WARMUP\n");
        return 2;
    }
    CoInitialize(nullptr);
    HWND window = nullptr;
    waitUntil([&] { return (window = FindWindowW(nullptr, L"Лорвента")) != nullptr; });
    if (window == nullptr) {
        std::puts("failed: no window");
        return 1;
    }
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    IAccessible* found = nullptr;
    if (AccessibleObjectFromWindow(window, static_cast<DWORD>(OBJID_CLIENT), IID_IAccessible,
                                   reinterpret_cast<void**>(&found)) != S_OK) {
        std::puts("failed: no client object");
        return 1;
    }
    const Object client(found);
    const auto start = std::chrono::steady_clock::now();
    auto seconds = [&] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    for (int run = 1; run <= runs; ++run) {
        const bool served = mode == "--walk"   ? walk(client)
                            : mode == "--read" ? readOnly(client)
                                               : wholeRun(client);
        if (!served) {
            std::printf("failed: run %d\n", run);
            return 1;
        }
        if (run == warmup) {
            measure("warm", process, run, seconds());
        }
    }
    measure("end", process, runs, seconds());
    std::puts("done");
    return 0;
}
