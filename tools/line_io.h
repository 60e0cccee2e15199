#pragma once

#include <cstddef>
#include <string>

// Whole-line input and output on file descriptors, for a tool whose input is
// untrusted and whose output may go anywhere (a pipe, a file, a full disk).
namespace trace {

// Reads lines of at most a given length, in memory bounded by that length.
class LineReader {
  public:
    enum class Result { Line, End, TooLong, ReadError };

    LineReader(int fd, std::size_t maxLength) : fd_(fd), maxLength_(maxLength) {}

    // The next line without its '\n'. TooLong once a line passes the limit
    // (the rest of it is not read); ReadError with error() set.
    Result next(std::string& line);
    int error() const { return error_; }

  private:
    bool fill();

    int fd_;
    std::size_t maxLength_;
    char buffer_[4096];
    std::size_t begin_ = 0;
    std::size_t end_ = 0;
    bool eof_ = false;
    int error_ = 0;
};

// Writes each line whole or not at all: a failed write into a regular file
// is cut back to the last complete line.
class LineWriter {
  public:
    explicit LineWriter(int fd) : fd_(fd) {}

    // Appends '\n'. False on failure, with error() set; nothing more should
    // be written after a failure.
    bool write(const std::string& line);
    int error() const { return error_; }

  private:
    int fd_;
    int error_ = 0;
};

} // namespace trace
