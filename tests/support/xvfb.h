#pragma once

#include <string>
#include <sys/types.h>

// A private X server for one test process, on a display number it picks.
class XvfbServer {
  public:
    struct Options {
        int depth = 24;
        int dpi = 96;
        int width = 1280;
        int height = 1024;
        int visualClass = -1; // the default visual's class (X.h's numbers); -1: the server's choice
    };

    explicit XvfbServer(Options options);
    ~XvfbServer();
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;

    bool running() const { return !display_.empty(); }
    // Such as ":3"; empty when the server did not start.
    const std::string& display() const { return display_; }

  private:
    pid_t pid_ = -1;
    std::string display_;
};
