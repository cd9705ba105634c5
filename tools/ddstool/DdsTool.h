#pragma once
#include <cstdint>
#include <string>
#include <vector>

// DDS files as the engine reads them, made by our own code.
namespace ddstool {

// A whole DDS file: header for format (device format number or DXT
// four-character code) and size, then the given bytes (every level, and
// for a cube map every face with its levels, one after another).  levels is
// the chain length the header announces.
std::vector<uint8_t> BuildDds(uint32_t format, uint32_t width, uint32_t height, uint32_t levels,
                              const std::vector<uint8_t>& body, bool cubeMap = false);
// An A8R8G8B8 DDS of one level from RGBA8 pixels (R, G, B, A bytes).
std::vector<uint8_t> BuildArgbDds(uint32_t width, uint32_t height,
                                  const std::vector<uint8_t>& rgba);
// The same with the whole mip chain down to 1 x 1, each level the box
// average of the one above.  The engine makes a texture of a file's kind
// with every smaller level and fills each from the file: a level the file
// lacks stays empty (transparent black), which a texture drawn small shows.
std::vector<uint8_t> BuildMippedArgbDds(uint32_t width, uint32_t height,
                                        const std::vector<uint8_t>& rgba);

// PNG through libpng, always as RGBA8.
bool ReadPng(const std::string& path, uint32_t& width, uint32_t& height,
             std::vector<uint8_t>& rgba);
bool WritePng(const std::string& path, uint32_t width, uint32_t height,
              const std::vector<uint8_t>& rgba);

// "format <name> size <w> x <h> levels <n> kind <k>" (kind 0 when the engine
// has none for it), or an error line.
std::string DescribeDds(const std::vector<uint8_t>& file);
// Decodes the top level of any supported DDS file to a PNG.
bool DecodeDdsToPng(const std::vector<uint8_t>& file, const std::string& pngPath);

bool ReadFile(const std::string& path, std::vector<uint8_t>& bytes);
bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes);

}  // namespace ddstool
