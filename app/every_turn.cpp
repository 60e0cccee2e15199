/*
 * Registers run with FLTK as a check, with this object as its argument, until stop() or
 * destruction.
 */
#include "app/every_turn.h"

#include <FL/Fl.H>

#include <utility>

EveryTurn::EveryTurn(std::function<void()> action) : action_(std::move(action)) {
    Fl::add_check(run, this);
}

EveryTurn::~EveryTurn() {
    stop();
}

void EveryTurn::stop() {
    Fl::remove_check(run, this);
}

void EveryTurn::run(void* self) {
    static_cast<EveryTurn*>(self)->action_();
}
