#pragma once

#include "quiz/quiz_flow.h"

// What reaches the form's handlers from the user. Like any desktop toolkit,
// these drop clicks on hidden or disabled controls, a selection of the item
// that is already selected, clicks on the answer group's frame, and anything
// after the window has closed. Each returns whether the event was delivered.
namespace quiz::deliver {

bool selectItem(QuizFlow& flow, int item);
bool clickMainButton(QuizFlow& flow);
bool clickExitButton(QuizFlow& flow);
// A click on the answer group's frame or caption, outside its items.
bool clickFrame(QuizFlow& flow);
// The window's close box.
bool closeWindow(QuizFlow& flow);

} // namespace quiz::deliver
