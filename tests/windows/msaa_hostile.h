#pragma once

// windows.h first: the others need its types.
#include <windows.h>

#include "tests/windows/accessible_object.h"

// Calls every method of every object of the window's client area with
// extreme and wrong arguments, and asks the window for objects no part is;
// prints "hostile N calls ... slowest answer M ms (call)", and a "failed:"
// line where a call took longer than a screen reader can wait or the window
// stopped answering. True when every call was answered in time.
bool hostileCalls(HWND window, const accessible::Object& client);
