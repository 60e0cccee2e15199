/*
 * Turns the raw bytes of a file descriptor into lines and back. next drains a buffer that fill
 * refills, so a line may be pieced together from several reads, and the bytes after its '\n' stay
 * buffered for the next call. write loops over short writes until the line is out.
 */
#include "tools/line_io.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace trace {

bool LineReader::fill() {
    begin_ = 0;
    end_ = 0;
    for (;;) {
        const ssize_t n = ::read(fd_, buffer_, sizeof buffer_);
        if (n > 0) {
            end_ = static_cast<std::size_t>(n);
            return true;
        }
        if (n == 0) {
            eof_ = true;
            return false;
        }
        if (errno != EINTR) {
            error_ = errno;
            return false;
        }
    }
}

LineReader::Result LineReader::next(std::string& line) {
    line.clear();
    for (;;) {
        // Buffered bytes are used up first. Once eof_ or error_ is set, fill is not called again,
        // so the same end result repeats on later calls.
        if (begin_ == end_ && (eof_ || error_ != 0 || !fill())) {
            if (error_ != 0) {
                return Result::ReadError;
            }
            // A last line without '\n' still counts.
            return line.empty() ? Result::End : Result::Line;
        }
        const char* start = buffer_ + begin_;
        const auto* newline = static_cast<const char*>(std::memchr(start, '\n', end_ - begin_));
        const std::size_t take =
            newline != nullptr ? static_cast<std::size_t>(newline - start) : end_ - begin_;
        // Tested before appending, so line never outgrows maxLength_. The '\n' is not counted.
        if (line.size() + take > maxLength_) {
            return Result::TooLong;
        }
        line.append(start, take);
        begin_ += take;
        if (newline != nullptr) {
            ++begin_;
            return Result::Line;
        }
    }
}

bool LineWriter::write(const std::string& text) {
    const std::string line = text + '\n';
    struct stat info {};
    const bool regular = ::fstat(fd_, &info) == 0 && S_ISREG(info.st_mode);
    // -1 marks output that cannot be cut back, such as a pipe.
    const off_t start = regular ? ::lseek(fd_, 0, SEEK_CUR) : -1;
    std::size_t done = 0;
    while (done < line.size()) {
        const ssize_t n = ::write(fd_, line.data() + done, line.size() - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else {
            // A write that returns 0 sets no errno, hence the fixed ENOSPC.
            error_ = n < 0 ? errno : ENOSPC;
            // ftruncate leaves the file offset alone, so it is moved back too.
            if (done > 0 && start >= 0 && ::ftruncate(fd_, start) == 0) {
                ::lseek(fd_, start, SEEK_SET);
            }
            return false;
        }
    }
    return true;
}

} // namespace trace
