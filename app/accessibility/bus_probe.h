#pragma once

#include <gio/gio.h>

#include <functional>
#include <string>

namespace accessibility::atspi {

// Finds the accessibility bus and makes sure it answers before the bridge is
// started: the bridge itself would wait up to 25 seconds for each step, and
// a bus that never answers must cost the window nothing. Each step is taken
// without waiting, from GLib's loop; after `patience` seconds without an
// answer the probe gives up for good. The bridge then finds the bus as
// every toolkit's does (the environment, the X root window, else the
// session bus, which has just answered the probe): the address is not put
// into the environment, which other threads may be reading by then.
class BusProbe {
  public:
    explicit BusProbe(std::function<void()> onAnswer);
    ~BusProbe();
    BusProbe(const BusProbe&) = delete;
    BusProbe& operator=(const BusProbe&) = delete;

    // address: the bus to ask, or empty to have the session bus name it.
    void start(const std::string& address, double patience);

  private:
    void askBus(const char* address);
    static void sessionBusReady(GObject* source, GAsyncResult* result, gpointer self);
    static void addressGiven(GObject* source, GAsyncResult* result, gpointer self);
    static void busAnswered(GObject* source, GAsyncResult* result, gpointer self);
    static void giveUp(void* self);

    std::function<void()> onAnswer_;
    GCancellable* cancellable_ = nullptr; // while the bus is asked
};

} // namespace accessibility::atspi
