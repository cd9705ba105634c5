#include "FrameJournal.h"

#include <cstdio>
#include <cstdlib>

namespace frame_journal {

void Note(const char* step) {
    // Opened at the first step and kept for the process: the journal is read
    // after the program ends, and each line is flushed so that a stopped run
    // keeps what it did.
    static std::FILE* const file = [] {
        const char* path = std::getenv("KORVANE_FRAME_JOURNAL");
        return path != nullptr && *path != '\0' ? std::fopen(path, "w") : nullptr;
    }();
    if (file != nullptr) {
        std::fputs(step, file);
        std::fputc('\n', file);
        std::fflush(file);
    }
}

}  // namespace frame_journal
