#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace window {

// Errors from FLTK, and any exception that escapes an event, are shown to the
// user in a message box; the program then goes on. FLTK's errors wait for the
// event loop, since they may be raised inside an Xlib callback; warnings go to
// standard error only, and so does an error raised while a box is up.

// The text as shown: a full stop is added unless the message already ends in
// a character at or below it (such as '.', '!' or ',').
std::string errorMessageText(std::string_view message);

// Shows the message box and waits for OK. Used while the window runs.
// While a box is up, a further message goes to standard error instead.
void showErrorMessage(std::string_view message);

// Runs one event's work; anything it throws is shown with showErrorMessage
// and the program goes on.
void runReportingErrors(const std::function<void()>& work);

// Routes FLTK's errors to showErrorMessage (from the event loop) and its
// warnings to standard error.
void installErrorHooks();

} // namespace window
