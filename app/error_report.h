#pragma once

#include <functional>
#include <string>
#include <string_view>

// Errors from FLTK, and any exception that escapes an event, are shown to the
// user in a message box; the program then goes on.

// The text as shown: a full stop is added unless the message already ends in
// a character at or below it (such as '.', '!' or ',').
std::string errorMessageText(std::string_view message);

// Shows the message box and waits for OK. Used while the window runs.
void showErrorMessage(std::string_view message);

// Runs one event's work; anything it throws is shown with showErrorMessage
// and the program goes on.
void runReportingErrors(const std::function<void()>& work);

// Routes FLTK's error and warning messages to showErrorMessage.
void installErrorHooks();
