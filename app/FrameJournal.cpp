#include "FrameJournal.h"

#include <cstdio>
#include <cstdlib>

namespace frame_journal {

namespace {

// Opened at the first use and kept for the process: the journal is read
// after the program ends, and each line is flushed so that a stopped run
// keeps what it did.
std::FILE* File() {
    static std::FILE* const file = [] {
        const char* path = std::getenv("KORVANE_FRAME_JOURNAL");
        return path != nullptr && *path != '\0' ? std::fopen(path, "w") : nullptr;
    }();
    return file;
}

}  // namespace

bool IsOpen() {
    return File() != nullptr;
}

void Note(const char* step) {
    if (std::FILE* file = File()) {
        std::fputs(step, file);
        std::fputc('\n', file);
        std::fflush(file);
    }
}

}  // namespace frame_journal
