#include "app/accessibility/msaa_server.h"

#include "app/accessibility/msaa_node.h"

#include <FL/Fl.H>

#include <deque>
#include <functional>
#include <optional>
#include <utility>

namespace accessibility::msaa {

namespace {

// Where the keyboard focus is, as a screen reader should hear it: nowhere
// while another window is active.
std::optional<Part> focusOf(const FormState& state) {
    if (!state.active) {
        return std::nullopt;
    }
    for (int index = 0; index < PartCount; ++index) {
        if (stateOf(state, static_cast<Part>(index)).focused) {
            return static_cast<Part>(index);
        }
    }
    return std::nullopt;
}

} // namespace

class Server::Tree {
  public:
    explicit Tree(std::shared_ptr<Link> link) : link_(std::move(link)) {
        for (int index = 0; index < PartCount; ++index) {
            auto& node = nodes_[static_cast<std::size_t>(index)];
            node = Node::create(link_, static_cast<Part>(index));
            link_->nodes[static_cast<std::size_t>(index)] = node.get();
        }
        mailbox_ = makeMailbox();
        link_->later = [this](std::function<void()> action) {
            if (pending_.empty() && mailbox_ != nullptr) {
                PostMessageW(mailbox_, RunPending, 0, 0);
            }
            pending_.push_back(std::move(action));
        };
        last_ = link_->form->state();
        Fl::add_check(everyTurn, this);
    }

    ~Tree() {
        Fl::remove_check(everyTurn, this);
        if (mailbox_ != nullptr) {
            DestroyWindow(mailbox_); // and with it what was posted to it
        }
        link_->form = nullptr;
        link_->later = nullptr;
        link_->nodes = {};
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
    static constexpr UINT RunPending = WM_APP;
    static constexpr const wchar_t* MailboxClass = L"lorventa.accessibility";

    // A message-only window of the server's own: what is posted to it runs
    // from the thread's message loop, FLTK's, after the current call.
    HWND makeMailbox() {
        WNDCLASSW type{};
        type.lpfnWndProc = mailboxProcedure;
        type.hInstance = GetModuleHandleW(nullptr);
        type.lpszClassName = MailboxClass;
        RegisterClassW(&type); // fails harmlessly when registered before
        HWND mailbox = CreateWindowW(MailboxClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                     type.hInstance, nullptr);
        if (mailbox != nullptr) {
            SetWindowLongPtrW(mailbox, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
        }
        return mailbox;
    }

    static LRESULT CALLBACK mailboxProcedure(HWND window, UINT message, WPARAM w, LPARAM l) {
        auto* tree = reinterpret_cast<Tree*>(GetWindowLongPtrW(window, GWLP_USERDATA));
        if (message != RunPending || tree == nullptr) {
            return DefWindowProcW(window, message, w, l);
        }
        // An action may ask for more; those wait for the next message.
        auto actions = std::exchange(tree->pending_, {});
        for (auto& action : actions) {
            action();
        }
        return 0;
    }

    static void everyTurn(void* self) { static_cast<Tree*>(self)->report(); }

    void notify(DWORD event, Part part) const {
        NotifyWinEvent(event, link_->window, OBJID_CLIENT, Node::eventId(part));
    }

    // What changed since the last turn, as WinEvents: the parts' own changes
    // first, then the form's description, then the focus, so that what a
    // screen reader reads on the focus is already new.
    void report() {
        const FormState now = link_->form->state();
        for (int index = 1; index < PartCount; ++index) {
            const auto part = static_cast<Part>(index);
            const ControlState& before = stateOf(last_, part);
            const ControlState& after = stateOf(now, part);
            if (after.showing != before.showing) {
                notify(after.showing ? EVENT_OBJECT_SHOW : EVENT_OBJECT_HIDE, part);
            }
            if (after.text != before.text) {
                notify(EVENT_OBJECT_NAMECHANGE, part);
            }
            if (after.enabled != before.enabled || after.checked != before.checked) {
                notify(EVENT_OBJECT_STATECHANGE, part);
            }
        }
        const bool news = arrivalText(now) != arrivalText(last_);
        if (news) {
            notify(EVENT_OBJECT_DESCRIPTIONCHANGE, Part::form);
        }
        const auto focus = focusOf(now);
        // The focus stayed through an advance (on the form, or on an answer
        // chosen by a screen reader's action): it is given again, so that
        // the new statement or the verdict, its description, is read.
        if (focus && (focus != focusOf(last_) || news)) {
            notify(EVENT_OBJECT_FOCUS, *focus);
        }
        last_ = now;
    }

    std::shared_ptr<Link> link_;
    std::array<ComRef<Node>, PartCount> nodes_;
    std::deque<std::function<void()>> pending_;
    HWND mailbox_ = nullptr;
    FormState last_;
};

std::unique_ptr<Server> Server::start(AccessibleForm& form, HWND window) {
    auto link = std::make_shared<Link>();
    if (!link->ole.load()) {
        return nullptr;
    }
    link->form = &form;
    link->window = window;
    return std::unique_ptr<Server>(new Server(std::make_unique<Tree>(std::move(link))));
}

Server::Server(std::unique_ptr<Tree> tree) : tree_(std::move(tree)) {}
Server::~Server() = default;

LRESULT Server::answerClient(WPARAM flags) const {
    return tree_->answer(flags);
}

} // namespace accessibility::msaa
