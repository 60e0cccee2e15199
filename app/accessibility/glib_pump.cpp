#include "app/accessibility/glib_pump.h"

#include <FL/Fl.H>

#include <algorithm>

namespace a11y {

GlibPump::GlibPump() = default;

GlibPump::~GlibPump() {
    Fl::remove_timeout(onTimer, this);
    for (const GPollFD& fd : watched_) {
        Fl::remove_fd(fd.fd);
    }
}

void GlibPump::onReady(int, void* self) {
    static_cast<GlibPump*>(self)->turn();
}

void GlibPump::onTimer(void* self) {
    static_cast<GlibPump*>(self)->turn();
}

void GlibPump::turn() {
    if (turning_) {
        return; // a dispatch that runs FLTK's loop comes back here
    }
    turning_ = true;
    GMainContext* context = g_main_context_default();
    if (!g_main_context_acquire(context)) {
        turning_ = false;
        return;
    }
    std::vector<GPollFD> fds(8);
    gint timeout = -1;
    // A bounded number of rounds: each dispatches what is ready now.
    for (int round = 0; round < 16; ++round) {
        gint priority = 0;
        g_main_context_prepare(context, &priority);
        gint count = 0;
        while ((count = g_main_context_query(context, priority, &timeout, fds.data(),
                                             static_cast<gint>(fds.size()))) >
               static_cast<gint>(fds.size())) {
            fds.resize(static_cast<std::size_t>(count));
        }
        fds.resize(static_cast<std::size_t>(count));
        if (count > 0) {
            g_poll(fds.data(), static_cast<guint>(count), 0);
        }
        if (!g_main_context_check(context, priority, fds.data(), count)) {
            break;
        }
        g_main_context_dispatch(context);
        fds.resize(std::max<std::size_t>(fds.size(), 8));
    }
    g_main_context_release(context);
    watch(fds);
    Fl::remove_timeout(onTimer, this);
    if (timeout >= 0) {
        Fl::add_timeout(timeout / 1000.0, onTimer, this);
    }
    turning_ = false;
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

} // namespace a11y
