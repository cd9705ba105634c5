#pragma once
// Writing a whole line to a log file opened for appending: a short write
// goes on with the rest, an interrupted one is retried, anything else fails.
#include <cerrno>
#include <string>

#include <unistd.h>

namespace appendfile {

inline bool WriteAll(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

}  // namespace appendfile
