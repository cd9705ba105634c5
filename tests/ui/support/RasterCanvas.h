#pragma once
#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "ui/support/RecordingCanvas.h"

namespace uitest {

// A recording canvas that also paints what it is given into an ARGB
// picture the size of the canvas, so tests look at the screen as a player
// would: each quad fills the pixels its corners span with the colour the
// test gave its image (glyphs and unnamed images take the canvas colour).
// Textures are not sampled; the colours tell the pieces apart.
class RasterCanvas : public RecordingCanvas {
public:
    explicit RasterCanvas(UIPoint size, uint32_t background = 0xFF000000)
        : RecordingCanvas(size),
          width(size.x),
          height(size.y),
          pixels(static_cast<size_t>(size.x) * static_cast<size_t>(size.y), background) {}

    bool DrawQuad(UICanvas* image, const UIFloatPoint positions[4],
                  const UIFloatPoint texCoords[4]) override {
        (void)RecordingCanvas::DrawQuad(image, positions, texCoords);
        const std::string name = image != nullptr ? image->GetName() : "";
        const auto found = colours.find(name);
        const UIColor tint = GetState().color;
        const uint32_t argb = found != colours.end() ? found->second
                                                     : 0xFF000000u | (uint32_t{tint.r} << 16) |
                                                           (uint32_t{tint.g} << 8) | tint.b;
        float left = positions[0].x, right = left, top = positions[0].y, bottom = top;
        for (int i = 1; i < 4; ++i) {
            left = std::min(left, positions[i].x);
            right = std::max(right, positions[i].x);
            top = std::min(top, positions[i].y);
            bottom = std::max(bottom, positions[i].y);
        }
        const int x0 = std::max(0, static_cast<int>(std::lround(left)));
        const int x1 = std::min(width, static_cast<int>(std::lround(right)));
        const int y0 = std::max(0, static_cast<int>(std::lround(top)));
        const int y1 = std::min(height, static_cast<int>(std::lround(bottom)));
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                pixels[static_cast<size_t>(y) * width + x] = argb;
            }
        }
        return true;
    }

    uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }

    int width;
    int height;
    std::vector<uint32_t> pixels;
    // Image name to ARGB colour.
    std::map<std::string, uint32_t> colours;
};

}  // namespace uitest
