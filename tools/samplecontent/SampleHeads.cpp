// The character creation page's head pictures: one atlas per sex, a small
// painted face per cell of the page's head grid.  A cell's column is the
// skin (five tones), its row the hair (colour and cut); the page writes the
// row into the head number's low four bits and the column into the next four.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "ddstool/DdsTool.h"
#include "samplecontent/SampleContent.h"

namespace samplecontent {

namespace {

struct HeadColour {
    uint8_t r, g, b;
};

constexpr HeadColour kHeadSkins[kHeadColumns] = {
    {241, 204, 170}, {224, 176, 134}, {196, 140, 98}, {150, 100, 66}, {104, 68, 44}};
// Dark brown, brown, blond, red, grey and black, each clear of the backdrop.
constexpr HeadColour kHeadHairs[] = {{72, 46, 28},  {124, 82, 44},   {200, 160, 84},
                                     {168, 66, 32}, {214, 214, 208}, {14, 14, 16}};
constexpr HeadColour kHeadBackdrop = {58, 64, 84};
constexpr HeadColour kHeadEyes = {24, 24, 32};
constexpr HeadColour kHeadMouth = {140, 60, 60};

void PutHeadTexel(std::vector<uint8_t>& rgba, int32_t x, int32_t y, HeadColour c) {
    if (x < 0 || y < 0 || x >= static_cast<int32_t>(kHeadAtlasWidth) ||
        y >= static_cast<int32_t>(kHeadAtlasHeight)) {
        return;
    }
    uint8_t* p = &rgba[(static_cast<size_t>(y) * kHeadAtlasWidth + static_cast<size_t>(x)) * 4];
    p[0] = c.r;
    p[1] = c.g;
    p[2] = c.b;
    p[3] = 255;
}

// Whether (x, y) lies in the ellipse of centre (cx, cy) and radii (rx, ry).
bool InHeadEllipse(float x, float y, float cx, float cy, float rx, float ry) {
    const float dx = (x - cx) / rx, dy = (y - cy) / ry;
    return dx * dx + dy * dy <= 1.0f;
}

// One face in the cell whose top-left texel is (left, top).  Rows of a
// colour share the cut: the first six rows short hair, the rest cropped
// (men) or tied up (women); women's hair falls to the jaw.
void PaintHead(std::vector<uint8_t>& rgba, int32_t left, int32_t top, int32_t column, int32_t row,
               bool male) {
    const HeadColour skin = kHeadSkins[column];
    const HeadColour hair = kHeadHairs[static_cast<size_t>(row) % std::size(kHeadHairs)];
    const bool secondCut = row >= static_cast<int32_t>(std::size(kHeadHairs));
    const float cx = kHeadCellWidth * 0.5f;
    const float cy = kHeadCellHeight * 0.55f;
    const float rx = kHeadCellHeight * 0.30f;
    const float ry = kHeadCellHeight * 0.38f;
    for (int32_t y = 0; y < static_cast<int32_t>(kHeadCellHeight); ++y) {
        for (int32_t x = 0; x < static_cast<int32_t>(kHeadCellWidth); ++x) {
            const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
            HeadColour c = kHeadBackdrop;
            // Long hair behind the face, down to the jaw.
            if (!male && !secondCut && InHeadEllipse(px, py, cx, cy + 1.0f, rx + 2.5f, ry + 1.5f)) {
                c = hair;
            }
            // A bun on top for the second cut.
            if (!male && secondCut && InHeadEllipse(px, py, cx, cy - ry - 1.5f, 3.0f, 2.5f)) {
                c = hair;
            }
            if (InHeadEllipse(px, py, cx, cy, rx, ry)) {
                c = skin;
                // The hair's cap over the brow: a thin crop or a full cut.
                const float capDepth = male && secondCut ? 0.25f : 0.45f;
                if (py < cy - ry * (1.0f - capDepth * 2.0f) && py < cy - 1.0f) {
                    c = hair;
                }
            }
            PutHeadTexel(rgba, left + x, top + y, c);
        }
    }
    // Eyes and mouth.
    const int32_t eyeY = top + static_cast<int32_t>(cy);
    const int32_t eyeDx = static_cast<int32_t>(rx * 0.45f) + 1;
    const int32_t mid = left + static_cast<int32_t>(cx);
    PutHeadTexel(rgba, mid - eyeDx, eyeY, kHeadEyes);
    PutHeadTexel(rgba, mid + eyeDx - 1, eyeY, kHeadEyes);
    const int32_t mouthY = top + static_cast<int32_t>(cy + ry * 0.55f);
    for (int32_t x = mid - 2; x < mid + 2; ++x) {
        PutHeadTexel(rgba, x, mouthY, kHeadMouth);
    }
}

}  // namespace

std::vector<uint8_t> BuildHeadTexture(bool male) {
    std::vector<uint8_t> rgba(static_cast<size_t>(kHeadAtlasWidth) * kHeadAtlasHeight * 4, 0);
    const int32_t rows = male ? kMaleHeadRows : kFemaleHeadRows;
    for (int32_t row = 0; row < rows; ++row) {
        for (int32_t column = 0; column < kHeadColumns; ++column) {
            PaintHead(rgba, column * static_cast<int32_t>(kHeadCellWidth),
                      row * static_cast<int32_t>(kHeadCellHeight), column, row, male);
        }
    }
    return ddstool::BuildMippedArgbDds(kHeadAtlasWidth, kHeadAtlasHeight, rgba);
}

}  // namespace samplecontent
