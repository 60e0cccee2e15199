#pragma once

#include "quiz/controls.h"
#include "quiz/score_keeper.h"

#include <string>
#include <string_view>

namespace trace {

// One line of JSON: the event, whether it was delivered, and the state of
// every control and of the score afterwards.
std::string stateJson(std::string_view event, bool delivered, const quiz::Controls& controls,
                      const quiz::ScoreKeeper& score);

} // namespace trace
