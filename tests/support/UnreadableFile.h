#pragma once
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

// Runs `write` while the file at `path` can be written but not read (mode
// 0200): the case where a writer that starts afresh on a failed read loses
// the file.  Root reads such a file all the same, so as root the file and
// its folder go to an unprivileged user and `write` runs in a child as that
// user.  Gives what `write` returned; the file's mode is restored after.
inline bool RunWithUnreadableFile(const std::string& path, const std::function<bool()>& write) {
    if (::geteuid() != 0) {
        ::chmod(path.c_str(), 0200);
        const bool result = write();
        ::chmod(path.c_str(), 0600);
        return result;
    }
    constexpr uid_t kNobody = 65534;
    const std::string folder = std::filesystem::path(path).parent_path().string();
    struct stat before {};
    ::stat(folder.c_str(), &before);
    if (::chown(path.c_str(), kNobody, kNobody) != 0 || ::chmod(path.c_str(), 0200) != 0 ||
        ::chmod(folder.c_str(), 0777) != 0) {
        return true;  // reported as a write that went through
    }
    const pid_t child = ::fork();
    if (child == 0) {
        if (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) {
            std::_Exit(3);
        }
        std::_Exit(write() ? 1 : 0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ::chmod(folder.c_str(), before.st_mode & 07777);
    ::chown(path.c_str(), 0, 0);
    ::chmod(path.c_str(), 0600);
    return !WIFEXITED(status) || WEXITSTATUS(status) != 0;
}
