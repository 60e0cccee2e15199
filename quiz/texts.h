#pragma once

#include <array>
#include <string_view>

// Every text the quiz shows, in UTF-8. A line break inside a text is a single
// carriage return; the labels start a new line at each one.
namespace quiz::texts {

inline constexpr int StatementCount = 25;

extern const std::string_view Intro;
extern const std::array<std::string_view, StatementCount> Statements;
// By band: totals 0 to 49, 50 to 75, 76 and above.
extern const std::array<std::string_view, 3> Verdicts;

inline constexpr std::string_view QuestionPrefix = "Ворос №";

inline constexpr std::string_view CaptionStart = "Старт";
inline constexpr std::string_view CaptionNext = "Далее";
inline constexpr std::string_view CaptionResult = "Результат";
inline constexpr std::string_view CaptionRestart = "Сначала";
inline constexpr std::string_view CaptionExit = "Выход";

inline constexpr std::string_view WindowTitle = "Лорвента";
inline constexpr std::string_view AnswerGroupCaption = "  Вариант ответа  ";
inline constexpr std::array<std::string_view, 4> AnswerItems{
    "полностью согласен (на) ",
    "частично согласен (на)",
    "скорее не согласен (на)",
    "категорически не согласен (на)",
};

// The labels' captions as created, before the quiz puts its own texts in.
inline constexpr std::string_view StatementDesignCaption = "Label1";
inline constexpr std::string_view QuestionNumberDesignCaption = "Label2";

} // namespace quiz::texts
