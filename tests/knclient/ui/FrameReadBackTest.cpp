// The screen fixture's read-back: a PNG of the kind the probes write, the
// colour at a point, a colour's bounding box and rectangle equality.
#include "support/FrameReadBack.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include "support/AssetTestFolder.h"

namespace framereadback_detail {

void Chunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data) {
    const uint32_t length = static_cast<uint32_t>(data.size());
    for (int shift : {24, 16, 8, 0}) {
        out.push_back(static_cast<uint8_t>(length >> shift));
    }
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    out.insert(out.end(), 4, 0);  // the reader does not check the CRC
}

// A 4 x 3 RGB picture: black, with a 2 x 2 red square at (1, 1); the second
// row is written with the "sub" filter.
std::vector<uint8_t> Png() {
    std::vector<uint8_t> raw;
    for (int y = 0; y < 3; ++y) {
        const uint8_t filter = y == 1 ? 1 : 0;
        raw.push_back(filter);
        uint8_t previous[3] = {0, 0, 0};
        for (int x = 0; x < 4; ++x) {
            const bool red = x >= 1 && x <= 2 && y >= 1;
            const uint8_t pixel[3] = {static_cast<uint8_t>(red ? 0xF0 : 0), 0x10, 0};
            for (int c = 0; c < 3; ++c) {
                raw.push_back(filter == 1 ? static_cast<uint8_t>(pixel[c] - previous[c])
                                          : pixel[c]);
                previous[c] = pixel[c];
            }
        }
    }
    uLongf size = compressBound(raw.size());
    std::vector<uint8_t> packed(size);
    EXPECT_EQ(compress(packed.data(), &size, raw.data(), raw.size()), Z_OK);
    packed.resize(size);
    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    Chunk(png, "IHDR", {0, 0, 0, 4, 0, 0, 0, 3, 8, 2, 0, 0, 0});
    Chunk(png, "IDAT", packed);
    Chunk(png, "IEND", {});
    return png;
}

TEST(FrameReadBack, APictureReadsBackWithItsColoursBoxesAndRectangles) {
    AssetTestFolder folder;
    folder.Write("frame.png", Png());
    framecheck::Frame frame;
    ASSERT_TRUE(framecheck::ReadPng(folder / "frame.png", frame));
    EXPECT_EQ(frame.width, 4);
    EXPECT_EQ(frame.height, 3);
    EXPECT_TRUE(framecheck::ColourAt(frame, 2, 1, 0xF01000, 0));
    EXPECT_TRUE(framecheck::ColourAt(frame, 0, 0, 0x021000, 2));
    EXPECT_FALSE(framecheck::ColourAt(frame, 0, 0, 0x051000, 2));
    const framecheck::Box box = framecheck::BoundingBox(frame, 0xF01000, 0);
    EXPECT_EQ(box.left, 1);
    EXPECT_EQ(box.top, 1);
    EXPECT_EQ(box.right, 2);
    EXPECT_EQ(box.bottom, 2);
    EXPECT_TRUE(framecheck::BoundingBox(frame, 0x0000FF, 0).Empty());
    framecheck::Frame other = frame;
    other.argb[static_cast<size_t>(2) * 4 + 3] = 0xFFFFFFFF;
    EXPECT_TRUE(framecheck::SameRect(frame, other, 0, 0, 2, 2));
    EXPECT_FALSE(framecheck::SameRect(frame, other, 0, 0, 3, 2));
    // Not a picture.
    folder.Write("bad.png", "no picture here at all, just text");
    EXPECT_FALSE(framecheck::ReadPng(folder / "bad.png", frame));
}

}  // namespace framereadback_detail
