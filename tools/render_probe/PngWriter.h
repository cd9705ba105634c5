#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Writes 8-bit RGB PNG files from ARGB words (top row first), for render
// probes and image comparisons in tests.
namespace render_probe {

[[nodiscard]] bool WritePng(const std::string& path, uint32_t width, uint32_t height,
                            const std::vector<uint32_t>& argb);

}  // namespace render_probe
