// The screen-reader server's calls without a process between: what a screen
// reader asks in a whole run (names, descriptions, states, places, children,
// the focus, and default actions and focus moves) asked of the server in its
// own process, round after round, on a form of the bench's own. Prints,
// after each round, the working set and the bytes in use in the process's
// heaps (each block counted, so the figure moves by what was allocated, not
// by the pages the heap took): flat here and growing across processes says
// the growth is in the marshalling between them, not in the server's objects.
//   msaa_in_process.exe [ROUNDS [CALLS]]   (10 and 100,000)
//   LIMIT_BYTES=N: exit 1 when the bytes in use after the last round exceed
//   those after the second by more than N. The first two rounds warm up: the
//   first actions run make the queue's blocks, once.
#include "app/accessibility/msaa_server.h"
#include "tests/support/fake_form.h"

#include <FL/Fl.H>
// windows.h first: the others need its types.
#include <windows.h>

#include <oleacc.h>
#include <psapi.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

std::size_t workingSetKib() {
    PROCESS_MEMORY_COUNTERS memory{};
    memory.cb = sizeof(memory);
    GetProcessMemoryInfo(GetCurrentProcess(), &memory, sizeof(memory));
    return memory.WorkingSetSize / 1024;
}

// The bytes of every block in use in every heap of the process.
unsigned long long heapBytesInUse() {
    std::vector<HANDLE> heaps(GetProcessHeaps(0, nullptr) + 16);
    heaps.resize(GetProcessHeaps(static_cast<DWORD>(heaps.size()), heaps.data()));
    unsigned long long bytes = 0;
    for (HANDLE heap : heaps) {
        if (!HeapLock(heap)) {
            continue;
        }
        PROCESS_HEAP_ENTRY entry{};
        while (HeapWalk(heap, &entry)) {
            if ((entry.wFlags & PROCESS_HEAP_ENTRY_BUSY) != 0) {
                bytes += entry.cbData;
            }
        }
        HeapUnlock(heap);
    }
    return bytes;
}

// A form whose actions change nothing and keep no record: what grows is
// the server's.
class StillForm : public FakeForm {
  public:
    void clickButton(int) noexcept override {}
    void chooseAnswer(int) noexcept override {}
    void focusOn(accessibility::Part) noexcept override {}
};

VARIANT part(long id) {
    VARIANT v;
    v.vt = VT_I4;
    v.lVal = id;
    return v;
}

// One round of a screen reader's calls on a part of the form and on the
// client area.
void calls(IAccessible* client, int i) {
    const VARIANT child = part(1 + i % 5);
    BSTR text = nullptr;
    client->get_accName(child, &text);
    SysFreeString(text);
    client->get_accDescription(child, &text);
    SysFreeString(text);
    VARIANT out;
    VariantInit(&out);
    client->get_accState(child, &out);
    client->get_accRole(child, &out);
    long x = 0, y = 0, w = 0, h = 0;
    client->accLocation(&x, &y, &w, &h, child);
    IDispatch* object = nullptr;
    if (client->get_accChild(child, &object) == S_OK) {
        object->Release();
    }
    client->get_accFocus(&out);
    VariantClear(&out);
    if (i % 50 == 0) {
        client->accDoDefaultAction(part(4));
        client->accSelect(SELFLAG_TAKEFOCUS, part(5));
    }
}

} // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 10;
    const int perRound = argc > 2 ? std::atoi(argv[2]) : 100000;
    const char* limit = std::getenv("LIMIT_BYTES");
    CoInitialize(nullptr);
    HWND window = CreateWindowW(L"STATIC", L"Лорвента", 0, 0, 0, 10, 10, HWND_MESSAGE, nullptr,
                                nullptr, nullptr);
    StillForm form;
    auto server = accessibility::msaa::Server::start(form, window);
    IAccessible* client = nullptr;
    if (server == nullptr || ObjectFromLresult(server->answerClient(0), IID_IAccessible, 0,
                                               reinterpret_cast<void**>(&client)) != S_OK) {
        std::puts("msaa_in_process: no server");
        return 1;
    }
    unsigned long long warm = 0;
    unsigned long long now = 0;
    for (int round = 1; round <= rounds; ++round) {
        for (int i = 0; i < perRound; ++i) {
            calls(client, i);
        }
        Fl::wait(0); // the server's turn, as the program's loop gives it
        now = heapBytesInUse();
        warm = round <= 2 ? now : warm;
        std::printf("in process: %d rounds, working set %zu KiB, heap in use %llu bytes\n",
                    round * perRound, workingSetKib(), now);
        std::fflush(stdout);
    }
    client->Release();
    server.reset();
    DestroyWindow(window);
    CoUninitialize();
    const long long growth = static_cast<long long>(now) - static_cast<long long>(warm);
    std::printf("in process: heap in use grew by %lld bytes after the second round\n", growth);
    if (limit != nullptr && growth > std::atoll(limit)) {
        std::printf("failed: the server's heap grew by %lld bytes (limit %s)\n", growth, limit);
        return 1;
    }
    return 0;
}
