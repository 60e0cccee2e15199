#include "app/accessibility/glib_pump.h"

#include "app/accessibility/contained.h"

#include <FL/Fl.H>

#include <algorithm>

namespace accessibility::atspi {

GlibPump::GlibPump() : owned_(g_main_context_acquire(g_main_context_default()) != 0) {}

GlibPump::~GlibPump() {
    Fl::remove_timeout(onTimer, this);
    for (const GPollFD& fd : watched_) {
        Fl::remove_fd(fd.fd);
    }
    if (owned_) {
        g_main_context_release(g_main_context_default());
    }
}

void GlibPump::onReady(int, void* self) noexcept {
    contained("GLib's loop", [self] { static_cast<GlibPump*>(self)->turn(); });
}

void GlibPump::onTimer(void* self) noexcept {
    contained("GLib's loop", [self] { static_cast<GlibPump*>(self)->turn(); });
}

// GLib's rounds are prepare, query, wait, check, dispatch. FLTK's loop does
// the waiting: a round is begun here and left waiting on FLTK's descriptors,
// and finished when FLTK wakes. GLib's own threads wake the context only
// while a round waits, so one always does.
void GlibPump::turn() {
    if (turning_ || !owned_) {
        return; // a dispatch that runs FLTK's loop comes back here
    }
    turning_ = true;
    GMainContext* context = g_main_context_default();
    if (waiting_) {
        finishRound(context);
    }
    gint timeout = -1;
    // What is ready at once is dispatched now, a bounded number of times.
    for (int round = 0;; ++round) {
        const bool ready = g_main_context_prepare(context, &priority_) != 0;
        for (;;) {
            const gint count = g_main_context_query(context, priority_, &timeout, fds_.data(),
                                                    static_cast<gint>(fds_.size()));
            const bool fitted = count <= static_cast<gint>(fds_.size());
            fds_.resize(static_cast<std::size_t>(count));
            if (fitted) {
                break;
            }
        }
        waiting_ = true;
        if ((!ready && timeout != 0) || round == 16) {
            break;
        }
        finishRound(context);
    }
    watch(fds_);
    Fl::remove_timeout(onTimer, this);
    if (timeout >= 0) {
        Fl::add_timeout(timeout / 1000.0, onTimer, this);
    }
    turning_ = false;
}

void GlibPump::finishRound(GMainContext* context) {
    if (!fds_.empty()) {
        g_poll(fds_.data(), static_cast<guint>(fds_.size()), 0);
    }
    waiting_ = false;
    if (g_main_context_check(context, priority_, fds_.data(), static_cast<gint>(fds_.size()))) {
        g_main_context_dispatch(context);
    }
}

void GlibPump::watch(const std::vector<GPollFD>& wanted) {
    auto same = [](const GPollFD& a, const GPollFD& b) {
        return a.fd == b.fd && a.events == b.events;
    };
    if (std::equal(wanted.begin(), wanted.end(), watched_.begin(), watched_.end(), same)) {
        return;
    }
    for (const GPollFD& fd : watched_) {
        Fl::remove_fd(fd.fd);
    }
    watched_.clear();
    for (const GPollFD& fd : wanted) {
        int when = 0;
        when |= (fd.events & (G_IO_IN | G_IO_HUP | G_IO_ERR)) != 0 ? FL_READ : 0;
        when |= (fd.events & G_IO_OUT) != 0 ? FL_WRITE : 0;
        when |= (fd.events & G_IO_PRI) != 0 ? FL_EXCEPT : 0;
        if (when != 0) {
            Fl::add_fd(fd.fd, when, onReady, this);
            watched_.push_back(fd);
        }
    }
}

} // namespace accessibility::atspi
