#include "knclient/shell/LoginToken.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "core/diagnostics/Log.h"
#include "knclient/shell/CommandLine.h"

namespace login_token {

namespace {
namespace FILE_LOCAL {

// Volatile stores, so the compiler keeps writes to memory read no more.
void Zero(char* bytes, size_t length) {
    volatile char* target = bytes;
    for (size_t i = 0; i < length; ++i) {
        target[i] = 0;
    }
}

void Overwrite(char* text, size_t length) {
    volatile char* target = text;
    for (size_t i = 0; i < length; ++i) {
        target[i] = '*';
    }
}

// Closes the descriptor when it goes out of scope.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Get() const { return fd_; }

private:
    int fd_;
};

}  // namespace FILE_LOCAL
}  // namespace

FileResult ReadFile(const std::string& path, std::string& token) {
    token.clear();
    // No following of links and no waiting on a pipe: the checks below are
    // made on what was opened, never on a name that could change meanwhile.
    FILE_LOCAL::Descriptor fd(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (fd.Get() < 0) {
        return FileResult::kMissing;
    }
    struct stat info {};
    if (::fstat(fd.Get(), &info) != 0) {
        return FileResult::kUnreadable;
    }
    if (!S_ISREG(info.st_mode)) {
        return FileResult::kNotRegular;
    }
    if (info.st_uid != ::geteuid()) {
        return FileResult::kNotOwned;
    }
    if ((info.st_mode & (S_IRWXG | S_IRWXO)) != 0) {
        return FileResult::kOpenToOthers;
    }
    if (info.st_size <= 0 || static_cast<uint64_t>(info.st_size) > kMaxFileSize) {
        return FileResult::kUnreadable;
    }
    char buffer[kMaxFileSize];
    size_t length = 0;
    while (length < sizeof buffer) {
        const ssize_t got = ::read(fd.Get(), buffer + length, sizeof buffer - length);
        if (got < 0) {
            FILE_LOCAL::Zero(buffer, sizeof buffer);
            return FileResult::kUnreadable;
        }
        if (got == 0) {
            break;
        }
        length += static_cast<size_t>(got);
    }
    if (length > 0 && buffer[length - 1] == '\n') {
        --length;
    }
    if (length > 0 && buffer[length - 1] == '\r') {
        --length;
    }
    token.assign(buffer, length);
    FILE_LOCAL::Zero(buffer, sizeof buffer);
    return token.empty() ? FileResult::kUnreadable : FileResult::kRead;
}

const char* DescribeFileResult(FileResult result) {
    switch (result) {
        case FileResult::kRead:
            return "read";
        case FileResult::kMissing:
            return "cannot be opened (or is a symbolic link)";
        case FileResult::kNotRegular:
            return "is not a regular file";
        case FileResult::kNotOwned:
            return "belongs to another user";
        case FileResult::kOpenToOthers:
            return "may be read or written by others (make it mode 0600)";
        case FileResult::kUnreadable:
            return "cannot be read, is empty or is too long";
    }
    return "?";
}

Resolved Resolve(const std::optional<std::string>& fromCommandLine) {
    Resolved resolved;
    if (fromCommandLine) {
        resolved.source = Source::kCommandLine;
        resolved.token = *fromCommandLine;
    } else if (const char* value = std::getenv(kVariable); value != nullptr && *value != '\0') {
        resolved.source = Source::kEnvironment;
        resolved.token = value;
    } else if (const char* path = std::getenv(kFileVariable); path != nullptr && *path != '\0') {
        const FileResult result = ReadFile(path, resolved.token);
        if (result == FileResult::kRead) {
            resolved.source = Source::kFile;
        } else {
            // The name of the file is no secret; its contents never reach a log.
            klog::Error("LoginToken", "Resolve", "The token file %s %s; no token is used", path,
                        DescribeFileResult(result));
            std::fprintf(stderr, "The login token file %s %s; no token is used.\n", path,
                         DescribeFileResult(result));
            WipeText(resolved.token);
        }
    }
    WipeVariable(kVariable);
    ::unsetenv(kFileVariable);
    return resolved;
}

void MaskSecretArguments(int argc, char** argv, const std::vector<int>& secretArguments) {
    if (argv == nullptr || argc <= 0) {
        return;
    }
    // Each argument's text once masked; a secret is the whole argument or
    // what follows a "K:" switch's colon.
    std::vector<std::string> masked;
    bool anySecret = false;
    for (int i = 0; i < argc; ++i) {
        std::string text = argv[i] != nullptr ? argv[i] : "";
        bool secret = false;
        for (int index : secretArguments) {
            secret = secret || index == i;
        }
        if (secret && !text.empty()) {
            FILE_LOCAL::Zero(text.data(), text.size());
            text = kArgumentMask;
            anySecret = true;
        } else if (i > 0) {
            const std::optional<std::string> sw = CommandLineSwitches::SwitchText(text);
            if (sw && sw->size() >= 2 && (((*sw)[0] | 0x20) == 'k') && (*sw)[1] == ':') {
                const size_t colon = text.find(':');
                FILE_LOCAL::Zero(text.data() + colon + 1, text.size() - colon - 1);
                text = text.substr(0, colon + 1) + kArgumentMask;
                anySecret = true;
            }
        }
        masked.push_back(std::move(text));
    }
    if (!anySecret) {
        return;
    }
    // The block the arguments came in, when they came in one.
    bool block = true;
    size_t blockSize = 0;
    for (int i = 0; i < argc; ++i) {
        if (argv[i] == nullptr ||
            (i > 0 && argv[i] != argv[i - 1] + std::strlen(argv[i - 1]) + 1)) {
            block = false;
            break;
        }
    }
    if (block) {
        blockSize = static_cast<size_t>(argv[argc - 1] + std::strlen(argv[argc - 1]) + 1 - argv[0]);
    }
    size_t needed = 0;
    for (const std::string& text : masked) {
        needed += text.size() + 1;
    }
    if (block && needed <= blockSize) {
        char* start = argv[0];
        char* at = start;
        for (int i = 0; i < argc; ++i) {
            // The texts come from the copies, so moving an argument over
            // the old place of the next one loses nothing.
            std::memcpy(at, masked[static_cast<size_t>(i)].c_str(),
                        masked[static_cast<size_t>(i)].size() + 1);
            argv[i] = at;
            at += masked[static_cast<size_t>(i)].size() + 1;
        }
        FILE_LOCAL::Zero(at, blockSize - static_cast<size_t>(at - start));
    } else {
        // In place: as much of the mask as fits, the rest zeroed.
        for (int i = 0; i < argc; ++i) {
            const std::string& text = masked[static_cast<size_t>(i)];
            const size_t length = std::strlen(argv[i]);
            if (text == argv[i]) {
                continue;
            }
            const size_t keep = std::min(text.size(), length);
            FILE_LOCAL::Zero(argv[i], length);
            std::memcpy(argv[i], text.data(), keep);
        }
    }
    for (std::string& text : masked) {
        FILE_LOCAL::Zero(text.data(), text.size());
    }
}

void WipeVariable(const char* name) {
    // getenv gives the variable's own bytes, which for the variables the
    // process began with are what /proc/<pid>/environ shows.
    if (char* value = std::getenv(name); value != nullptr) {
        FILE_LOCAL::Overwrite(value, std::strlen(value));
    }
    ::unsetenv(name);
}

void WipeText(std::string& text) {
    FILE_LOCAL::Zero(text.data(), text.size());
    text.clear();
}

}  // namespace login_token
