#include "app/accessibility/msaa_server.h"

#include "app/accessibility/action_queue.h"
#include "app/accessibility/form_policy.h"
#include "app/accessibility/msaa_node.h"

#include <FL/Fl.H>

#include <functional>
#include <optional>
#include <string>
#include <utility>

namespace accessibility::msaa {

class Server::Tree {
  public:
    explicit Tree(std::shared_ptr<Link> link) : link_(std::move(link)) {
        for (int index = 0; index < PartCount; ++index) {
            auto& node = nodes_[static_cast<std::size_t>(index)];
            node = Node::create(link_, static_cast<Part>(index));
            link_->nodes[static_cast<std::size_t>(index)] = node.get();
        }
        announcement_ = Node::createAnnouncement(link_);
        link_->announcement = announcement_.get();
        link_->later = [this](std::function<void()> action) { actions_.push(std::move(action)); };
        last_ = link_->form->state();
        // The screen reader has just arrived: what the window announces is
        // said once it has its objects, on the first turn.
        arrival_ = announcementOf(last_);
        Fl::add_check(everyTurn, this);
    }

    ~Tree() {
        Fl::remove_check(everyTurn, this);
        link_->form = nullptr;
        link_->later = nullptr;
        link_->nodes = {};
        link_->announcement = nullptr;
        CoDisconnectObject(announcement_.get(), 0);
        announcement_.reset();
        for (auto& node : nodes_) {
            // Screen readers holding an object get CO_E_OBJNOTCONNECTED from
            // it from now on; the proxies in their process are cut off.
            CoDisconnectObject(node.get(), 0);
            node.reset();
        }
    }

    Tree(const Tree&) = delete;
    Tree& operator=(const Tree&) = delete;

    LRESULT answer(WPARAM flags) const {
        return link_->ole.resultFromObject(IID_IAccessible, flags, nodes_.front().get());
    }

  private:
    static void everyTurn(void* self) { static_cast<Tree*>(self)->report(); }

    void notify(DWORD event, Part part) const {
        NotifyWinEvent(event, link_->window, OBJID_CLIENT, Node::eventId(part));
    }

    // What changed since the last turn, as WinEvents, in the policy's order:
    // the parts' own changes, then descriptions, then the focus, then what
    // the window announces. Windows' conventions:
    // - the window's own changes (shown, activated) are Windows' to tell;
    // - only the focus gained is told, never the focus lost;
    // - a label's new text is a name change.
    void report() {
        if (arrival_) {
            announcement_->say(*std::exchange(arrival_, std::nullopt));
        }
        const FormSnapshot now = link_->form->state();
        const Changes changes = changesBetween(last_, now);
        for (const Part part : AllParts) {
            const PartChange& change = changes[part];
            if (part == Part::form) {
                continue;
            }
            if (change.shown) {
                notify(stateOf(now, part).showing ? EVENT_OBJECT_SHOW : EVENT_OBJECT_HIDE, part);
            }
            if (change.text) {
                notify(EVENT_OBJECT_NAMECHANGE, part);
            }
            if (change.enabled || change.checked) {
                notify(EVENT_OBJECT_STATECHANGE, part);
            }
        }
        for (const Part part : AllParts) {
            if (changes[part].description) {
                notify(EVENT_OBJECT_DESCRIPTIONCHANGE, part);
            }
        }
        if (changes.focusTold) {
            notify(EVENT_OBJECT_FOCUS, *changes.focusTold);
        }
        if (changes.announcement) {
            announcement_->say(*changes.announcement);
        }
        last_ = now;
    }

    std::shared_ptr<Link> link_;
    std::array<ComRef<Node>, PartCount> nodes_;
    ComRef<Node> announcement_;
    ActionQueue actions_;
    FormSnapshot last_;
    std::optional<std::string> arrival_;
};

std::unique_ptr<Server> Server::start(AccessibleForm& form, HWND window) {
    auto link = std::make_shared<Link>();
    if (!link->ole.load()) {
        return nullptr;
    }
    // The toolkit's thread is single-threaded; one that joined the
    // multithreaded apartment before serves from there.
    const HRESULT joined = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    if (FAILED(joined) && joined != RPC_E_CHANGED_MODE) {
        return nullptr;
    }
    link->form = &form;
    link->window = window;
    return std::unique_ptr<Server>(
        new Server(std::make_unique<Tree>(std::move(link)), SUCCEEDED(joined)));
}

Server::Server(std::unique_ptr<Tree> tree, bool joinedApartment)
    : joinedApartment_(joinedApartment), tree_(std::move(tree)) {}

Server::~Server() {
    tree_.reset(); // its objects are cut off from their clients first
    if (joinedApartment_) {
        CoUninitialize();
    }
}

LRESULT Server::answerClient(WPARAM flags) const {
    return tree_->answer(flags);
}

} // namespace accessibility::msaa
