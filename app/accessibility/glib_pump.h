#pragma once

#include <glib.h>

#include <vector>

namespace accessibility::atspi {

// GLib's default main context, driven from FLTK's event loop: on each turn
// of the loop, what is ready is dispatched, round after round while more
// is ready at once (17 rounds at most, so that a busy bus cannot hold the
// window), and GLib's descriptors and next
// timer become FLTK descriptors and a timeout, so that an idle program
// sleeps in FLTK's wait and GLib wakes it only when it has work.
class GlibPump {
  public:
    GlibPump();
    ~GlibPump();
    GlibPump(const GlibPump&) = delete;
    GlibPump& operator=(const GlibPump&) = delete;

    // Dispatches what is ready and re-arms the descriptors and the timer.
    void turn();

  private:
    static void onReady(int fd, void* self) noexcept;
    static void onTimer(void* self) noexcept;
    void finishRound(GMainContext* context);
    void watch(const std::vector<GPollFD>& wanted);

    bool owned_;               // the context belongs to FLTK's thread
    std::vector<GPollFD> fds_; // what the round under way waits on
    gint priority_ = 0;
    bool waiting_ = false; // a round is under way
    std::vector<GPollFD> watched_;
    bool turning_ = false;
};

} // namespace accessibility::atspi
