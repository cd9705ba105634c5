#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/sound/PcmSound.h"

namespace platform::sound {

// Reads a RIFF "WAVE" file in memory: PCM (format tag 1), 8 or 16 bits, one
// or two channels, a positive rate.  Chunks other than "fmt " and "data" are
// skipped.  Anything else, and a chunk that runs past the end of the bytes, is
// refused with the reason in error.
[[nodiscard]] bool ReadWav(const uint8_t* data, size_t size, PcmSound& out, std::string& error);

}  // namespace platform::sound
