#pragma once

#include <string_view>

// How the platform shows an error to the user.
namespace platform {

// Shows the text in a message box with the error sign and the given title,
// and waits until the user closes it. The text is shown as it stands.
void showErrorBox(std::string_view title, std::string_view text);

// Tells the user why the program cannot start: on standard error, and where a
// program started from the desktop has no terminal to show it (Windows), in
// a message box too.
void reportStartFailure(std::string_view title, std::string_view text);

} // namespace platform
