/*
 * Builds a 54-byte header in memory, then writes it and the pixel rows to a newly created file.
 * Bad arguments and failed writes are logged and give kFailed, while a name already taken gives
 * kExists without a log line. After a failed write the partial file is removed.
 */
#include "game_engine/textures/BmpWriter.h"

#include <cerrno>
#include <cstdio>
#include <vector>

#include "core/diagnostics/Log.h"

namespace engine3d {

namespace {
void Put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}
void Put32(std::vector<uint8_t>& out, uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}
}  // namespace

BmpResult WriteBmp32(const std::string& path, uint32_t width, uint32_t height,
                     const uint8_t* texels, int32_t pitch) {
    // width is bounded before it is multiplied, so width * 4 fits an int32_t and the cast is
    // exact. A zero or negative pitch fails the same test.
    if (texels == nullptr || width == 0 || height == 0 || width > 32768 || height > 32768 ||
        pitch < static_cast<int32_t>(width * 4)) {
        klog::Error("BmpWriter", "WriteBmp32", "Bad image %ux%u pitch %d for %s", width, height,
                    pitch, path.c_str());
        return BmpResult::kFailed;
    }
    const uint32_t imageBytes = width * height * 4;
    std::vector<uint8_t> header;
    header.reserve(54);
    header.push_back('B');
    header.push_back('M');
    Put32(header, 54 + imageBytes);
    Put32(header, 0);
    Put32(header, 54);
    Put32(header, 40);  // BITMAPINFOHEADER
    Put32(header, width);
    Put32(header, height);  // positive: bottom row first
    Put16(header, 1);
    Put16(header, 32);
    Put32(header, 0);  // BI_RGB
    Put32(header, imageBytes);
    Put32(header, 2835);  // 72 dpi
    Put32(header, 2835);
    Put32(header, 0);
    Put32(header, 0);

    // "x": exclusive creation, so two screenshots never share a name.
    std::FILE* file = std::fopen(path.c_str(), "wbx");
    if (file == nullptr) {
        if (errno == EEXIST) {
            return BmpResult::kExists;
        }
        klog::Error("BmpWriter", "WriteBmp32", "Unable to create %s", path.c_str());
        return BmpResult::kFailed;
    }
    bool ok = std::fwrite(header.data(), 1, header.size(), file) == header.size();
    // Going from the last row to the first matches the positive height in the header: with height
    // 2, row 1 is written before row 0. Only width * 4 bytes of each row go out, so pitch padding
    // stays behind.
    for (uint32_t row = height; ok && row-- > 0;) {
        // A8R8G8B8 in memory is B, G, R, A: the byte order of a 32-bit BMP.
        ok = std::fwrite(texels + static_cast<size_t>(row) * static_cast<size_t>(pitch), 1,
                         width * 4, file) == width * 4;
    }
    // fclose stands first so that it runs even after a failed write. It also flushes buffered
    // bytes, so its own failure counts as a failed write.
    ok = std::fclose(file) == 0 && ok;
    if (!ok) {
        klog::Error("BmpWriter", "WriteBmp32", "Unable to write %s", path.c_str());
        std::remove(path.c_str());
        return BmpResult::kFailed;
    }
    return BmpResult::kWritten;
}

}  // namespace engine3d
