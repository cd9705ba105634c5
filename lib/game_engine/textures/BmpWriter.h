#pragma once
#include <cstdint>
#include <string>

namespace engine3d {

enum class BmpResult { kWritten, kExists, kFailed };

// Writes a 32-bit uncompressed BMP from rows of A8R8G8B8 texels (pitch bytes
// apart, top row first).  The file is created exclusively: an existing file is
// never overwritten (kExists).
[[nodiscard]] BmpResult WriteBmp32(const std::string& path, uint32_t width, uint32_t height,
                                   const uint8_t* texels, int32_t pitch);

}  // namespace engine3d
