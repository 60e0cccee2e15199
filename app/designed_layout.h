#pragma once

// The form as it was designed, at 96 pixels per inch: where the window goes
// on screen, its client area, and each control's place and size in client
// pixels. The window lays its widgets out from these (scaled to the screen's
// density), and the texts are measured against the same room.
namespace window::layout {

struct Box {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

inline constexpr int WindowLeft = 489;
inline constexpr int WindowTop = 291;
inline constexpr Box Client{0, 0, 333, 233};

// The labels size themselves to their text: their corner alone is designed.
inline constexpr Box QuestionNumber{8, 8, 0, 0};
inline constexpr Box Statement{8, 24, 0, 0};
inline constexpr Box Answers{8, 112, 201, 105};
inline constexpr int AnswerMarkSize = 13; // the round marks' diameter
inline constexpr Box MainButton{240, 152, 75, 25};
inline constexpr Box ExitButton{240, 184, 75, 25};

} // namespace window::layout
