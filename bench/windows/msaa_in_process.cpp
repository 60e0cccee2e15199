// The screen-reader server's calls without a process between: the calls a
// screen reader makes most (a part's name, its state, a child) asked of the
// server in its own process, a million rounds, on a form of the tests' own.
// Prints the working set after every 100,000: flat here and growing across
// processes says the growth is in the marshalling between them, not in the
// server's objects.
#include "app/accessibility/msaa_server.h"
#include "tests/support/fake_form.h"

#include <FL/Fl.H>
// windows.h first: the others need its types.
#include <windows.h>

#include <oleacc.h>
#include <psapi.h>

#include <cstdio>

namespace {

std::size_t workingSetKib() {
    PROCESS_MEMORY_COUNTERS memory{};
    memory.cb = sizeof(memory);
    GetProcessMemoryInfo(GetCurrentProcess(), &memory, sizeof(memory));
    return memory.WorkingSetSize / 1024;
}

} // namespace

int main() {
    CoInitialize(nullptr);
    HWND window = CreateWindowW(L"STATIC", L"Лорвента", 0, 0, 0, 10, 10, HWND_MESSAGE, nullptr,
                                nullptr, nullptr);
    FakeForm form;
    auto server = accessibility::msaa::Server::start(form, window);
    IAccessible* client = nullptr;
    if (server == nullptr || ObjectFromLresult(server->answerClient(0), IID_IAccessible, 0,
                                               reinterpret_cast<void**>(&client)) != S_OK) {
        std::puts("msaa_in_process: no server");
        return 1;
    }
    for (int round = 1; round <= 10; ++round) {
        for (int i = 0; i < 100000; ++i) {
            VARIANT part;
            part.vt = VT_I4;
            part.lVal = 1 + i % 5;
            BSTR name = nullptr;
            client->get_accName(part, &name);
            SysFreeString(name);
            VARIANT state;
            VariantInit(&state);
            client->get_accState(part, &state);
            IDispatch* child = nullptr;
            if (client->get_accChild(part, &child) == S_OK) {
                child->Release();
            }
        }
        Fl::wait(0); // the server's turn, as the program's loop gives it
        std::printf("in process: %d rounds, working set %zu KiB\n", round * 100000,
                    workingSetKib());
        std::fflush(stdout);
    }
    client->Release();
    server.reset();
    DestroyWindow(window);
    CoUninitialize();
    return 0;
}
