#include "app/accessibility/focus_hold.h"

#include <algorithm>
#include <cctype>

namespace accessibility::atspi {

void FocusHold::keyHandled(bool echoed) {
    if (!held_) {
        held_ = true;
        echoedKeys_ = 0;
        looks_.clear();
    }
    if (echoed) {
        ++echoedKeys_;
    }
}

// Event names as the registry gives them ("object:state-changed:focused",
// "focus:", "object::" for all of a kind), in either spelling of a part.
bool FocusHold::isFocusEvent(const std::string& event) {
    std::string plain;
    for (const char c : event) {
        if (c != '-' && c != '_') {
            plain += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
    }
    std::vector<std::string> parts{""};
    for (const char c : plain) {
        if (c == ':') {
            parts.emplace_back();
        } else {
            parts.back() += c;
        }
    }
    parts.resize(std::max<std::size_t>(parts.size(), 3));
    const std::string& kind = parts[0];
    const std::string& member = parts[1];
    const std::string& detail = parts[2];
    return kind.empty() || kind == "focus" ||
           (kind == "object" && (member.empty() || (member == "statechanged" &&
                                                    (detail.empty() || detail == "focused"))));
}

void FocusHold::registryAnswered(const std::vector<std::pair<std::string, std::string>>& events,
                                 const std::vector<std::string>& keystrokeListeners) {
    readers_.clear();
    for (const auto& [client, event] : events) {
        if (isFocusEvent(event)) {
            readers_.insert(client);
        }
    }
    readerReadsKeys_ = std::any_of(keystrokeListeners.begin(), keystrokeListeners.end(),
                                   [this](const std::string& c) { return readers_.contains(c); });
    answered_ = true;
    settle();
}

void FocusHold::lookedForTheFocus(const std::string& client) {
    if (held_) {
        ++looks_[client];
        settle();
    }
}

void FocusHold::boundPassed() {
    if (held_) {
        release(false);
    }
}

void FocusHold::release(bool bySign) {
    held_ = false;
    signShown_ = signShown_ || bySign;
}

void FocusHold::settle() {
    if (!held_ || !answered_) {
        return; // who the screen readers are is not known yet (the answer
                // before the last is kept: the last refreshes it)
    }
    if (readers_.empty()) {
        release(false); // nobody is told the focus: nobody to wait for
        return;
    }
    if (readerReadsKeys_) {
        release(true);
        return;
    }
    for (const auto& [client, looks] : looks_) {
        if (looks >= echoedKeys_ && readers_.contains(client)) {
            release(true);
            return;
        }
    }
}

} // namespace accessibility::atspi
