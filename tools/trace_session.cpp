/*
 * Lets a single create event through first, then hands each later event to the matching
 * quiz::deliver call and reports that call's result as delivered.
 */
#include "tools/trace_session.h"

#include "quiz/delivery.h"

namespace trace {

TraceSession::Outcome TraceSession::play(const ParsedLine& event) {
    namespace deliver = quiz::deliver;
    if (event.kind == EventKind::Create) {
        // A second create is refused before showIntro runs, so flow_ stays as it was.
        if (created_) {
            return {false, "the window is already created"};
        }
        created_ = true;
        flow_.showIntro();
        return {true, {}};
    }
    if (!created_) {
        return {false, "no window yet: the script must start with create"};
    }
    switch (event.kind) {
    case EventKind::Select:
        return {deliver::selectItem(flow_, event.item), {}};
    case EventKind::ClickButton1:
        return {deliver::clickMainButton(flow_), {}};
    case EventKind::ClickButton2:
        return {deliver::clickExitButton(flow_), {}};
    case EventKind::ClickFrame:
        return {deliver::clickFrame(flow_), {}};
    case EventKind::Close:
        return {deliver::closeWindow(flow_), {}};
    case EventKind::Create:
    case EventKind::Skip:
        break;
    }
    // Skip ends here, neither delivered nor an error; Create has already returned above.
    return {false, {}};
}

} // namespace trace
