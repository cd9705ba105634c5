#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "ddstool/DdsTool.h"
#include "platform/device/DeviceTypes.h"
#include "platform/device/DxtDecoder.h"
#include "support/TempFolder.h"

namespace engine3d {
namespace {

namespace fmt = platform::device::fmt;

using platform::device::DecodeDxtSurface;
using platform::device::DxtSurfaceBytes;

TEST(DdsTool, PngToDdsAndBack) {
    TempFolder folder;
    std::vector<uint8_t> rgba(8 * 4 * 4);
    for (size_t i = 0; i < rgba.size(); ++i) {
        rgba[i] = uint8_t(i * 7);
    }
    ASSERT_TRUE(ddstool::WritePng(folder.Join("in.png"), 8, 4, rgba));
    uint32_t w = 0, h = 0;
    std::vector<uint8_t> read;
    ASSERT_TRUE(ddstool::ReadPng(folder.Join("in.png"), w, h, read));
    const std::vector<uint8_t> dds = ddstool::BuildArgbDds(w, h, read);
    EXPECT_EQ(ddstool::DescribeDds(dds), "format A8R8G8B8 size 8 x 4 levels 1 kind 0");
    ASSERT_TRUE(ddstool::DecodeDdsToPng(dds, folder.Join("out.png")));
    std::vector<uint8_t> back;
    ASSERT_TRUE(ddstool::ReadPng(folder.Join("out.png"), w, h, back));
    EXPECT_EQ(back, rgba);
}

// A texture drawn smaller than its file samples the smaller levels, so the
// mipped file holds each of them down to 1 x 1: a texel of a level is the
// rounded mean of the texels it covers above (two along a side of one).
TEST(DdsTool, AMippedFileHoldsEveryLevelEachTheMeanOfTheOneAbove) {
    std::vector<uint8_t> rgba(4 * 2 * 4);
    for (size_t i = 0; i < rgba.size(); ++i) {
        rgba[i] = uint8_t(i * 9);
    }
    const std::vector<uint8_t> dds = ddstool::BuildMippedArgbDds(4, 2, rgba);
    EXPECT_EQ(ddstool::DescribeDds(dds), "format A8R8G8B8 size 4 x 2 levels 3 kind 0");
    ASSERT_EQ(dds.size(), 128u + (8 + 2 + 1) * 4);
    const std::vector<uint8_t> flat = ddstool::BuildArgbDds(4, 2, rgba);
    EXPECT_TRUE(std::equal(flat.begin() + 128, flat.end(), dds.begin() + 128))
        << "the top level as the one-level file has it";
    // Texel (x, y), channel c (R, G, B, A) of the top level, and a level's
    // texel as stored (B, G, R, A).
    auto top = [&](int x, int y, int c) { return int(rgba[size_t((y * 4 + x) * 4 + c)]); };
    auto stored = [&](size_t levelStart, int texel, int c) {
        static constexpr int kFileOrder[4] = {2, 1, 0, 3};
        return int(dds[128 + (levelStart + size_t(texel)) * 4 + size_t(kFileOrder[c])]);
    };
    for (int c = 0; c < 4; ++c) {
        SCOPED_TRACE(c);
        int second[2] = {};
        for (int x = 0; x < 2; ++x) {
            const int sum =
                top(2 * x, 0, c) + top(2 * x + 1, 0, c) + top(2 * x, 1, c) + top(2 * x + 1, 1, c);
            second[x] = (sum + 2) / 4;
            EXPECT_EQ(stored(8, x, c), second[x]) << "2 x 1 level, texel " << x;
        }
        EXPECT_EQ(stored(10, 0, c), (second[0] + second[1] + 1) / 2) << "1 x 1 level";
    }
}

TEST(DdsTool, DescribesAndDecodesCompressedFiles) {
    TempFolder folder;
    // One DXT1 block: red over blue, rows of index 0, 1, 2, 3.
    const std::vector<uint8_t> block{0x00, 0xF8, 0x1F, 0x00, 0x00, 0x55, 0xAA, 0xFF};
    const std::vector<uint8_t> dds = ddstool::BuildDds(fmt::kDxt1, 4, 4, 1, block);
    EXPECT_EQ(ddstool::DescribeDds(dds), "format DXT1 size 4 x 4 levels 1 kind 1");
    ASSERT_TRUE(ddstool::DecodeDdsToPng(dds, folder.Join("d.png")));
    uint32_t w = 0, h = 0;
    std::vector<uint8_t> png, ours(64);
    ASSERT_TRUE(ddstool::ReadPng(folder.Join("d.png"), w, h, png));
    ASSERT_TRUE(DecodeDxtSurface(fmt::kDxt1, block.data(), block.size(), 4, 4, ours.data()));
    EXPECT_EQ(png, ours);
    EXPECT_EQ(ddstool::DescribeDds({1, 2, 3}), "not a DDS file we read");
    EXPECT_FALSE(ddstool::DecodeDdsToPng({1, 2, 3}, folder.Join("x.png")));
}

}  // namespace
}  // namespace engine3d
