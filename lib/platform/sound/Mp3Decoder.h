#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/sound/PcmSound.h"

namespace platform::sound {

// Decodes a whole MPEG audio file held in memory to 16-bit PCM with
// libmpg123.  False with the reason in error when no frame decodes.
[[nodiscard]] bool DecodeMp3(const uint8_t* data, size_t size, PcmSound& out, std::string& error);

}  // namespace platform::sound
