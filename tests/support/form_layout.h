#pragma once

#include "tests/support/test_facts.h"

// Where the form's controls lie at 96 dots per inch, in the client area, for
// the tests that click them from outside the program.
namespace layout {

constexpr int ButtonX = 240 + 37; // the buttons' middle
constexpr int StartY = 152 + 12; // mainButton: Старт, Далее, Результат, Сначала
constexpr int ExitY = 184 + 12; // exitButton: Выход

// The intro's, statement's or verdict's text: its box and its lines.
constexpr int TextX = 8;
constexpr int TextY = 24;
constexpr int TextWidth = facts::ClientWidth - TextX;
constexpr int TextLines = 6; // the room above the answer group
constexpr int LineHeight = 13;

// The middle of an answer's round mark, item 0 to 3.
constexpr int answerY(int item) {
    return 112 + 15 + 21 * item + 10;
}

} // namespace layout
