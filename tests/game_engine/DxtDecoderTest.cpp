/*
 * Checks DecodeDxtSurface in three ways. Hand-packed 4 × 4 blocks have texel values that can be
 * worked out on paper; blocks that squish compresses from a generated image, and DDS files from
 * outside encoders, are compared with what squish::DecompressImage makes of the same bytes. Those
 * comparisons are byte for byte, so the decoder's rounding has to match squish's, while the loss
 * in the compression itself does not matter. A case whose encoder cannot be run is skipped.
 */
#include <gtest/gtest.h>
#include <squish.h>

#include <array>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "core/ByteReader.h"
#include "ddstool/DdsTool.h"
#include "game_engine/textures/DdsHeader.h"
#include "platform/device/DeviceTypes.h"
#include "platform/device/DxtDecoder.h"
#include "support/TempFolder.h"

namespace engine3d {
namespace {

namespace fmt = platform::device::fmt;

using platform::device::DecodeDxtSurface;
using platform::device::DxtSurfaceBytes;
using Bytes = std::vector<uint8_t>;

// A 4 × 4 surface decoded; texel i as {R, G, B, A}.
std::array<uint8_t, 4> Texel(const Bytes& rgba, int i) {
    return {rgba[size_t(4 * i)], rgba[size_t(4 * i + 1)], rgba[size_t(4 * i + 2)],
            rgba[size_t(4 * i + 3)]};
}

// The 0xCD fill makes a texel that the decoder leaves out stand out. The check is EXPECT because
// ASSERT cannot be used in a function that returns a value.
Bytes Decode(uint32_t format, const Bytes& blocks, uint32_t w = 4, uint32_t h = 4) {
    Bytes out(size_t(w) * h * 4, 0xCD);
    EXPECT_TRUE(DecodeDxtSurface(format, blocks.data(), blocks.size(), w, h, out.data()));
    return out;
}

using Rgba = std::array<uint8_t, 4>;

TEST(DxtDecoder, Dxt1FourColoursRowByRow) {
    // Red (0xF800) above blue (0x001F): four colours; row y uses index y.
    const Bytes block{0x00, 0xF8, 0x1F, 0x00, 0x00, 0x55, 0xAA, 0xFF};
    // End points are little-endian, so the bytes 00 F8 read 0xF800. Each index byte is one row at
    // two bits per texel: 0x55 is index 1 four times, 0xAA index 2 and 0xFF index 3.
    const Bytes out = Decode(fmt::kDxt1, block);
    EXPECT_EQ(Texel(out, 0), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(Texel(out, 7), (Rgba{0, 0, 255, 255}));
    // Index 2 lies a third of the way from red to blue: (2 × 255 + 0) / 3 = 170 and 255 / 3 = 85.
    // Index 3 swaps the two weights.
    EXPECT_EQ(Texel(out, 8), (Rgba{170, 0, 85, 255}));
    EXPECT_EQ(Texel(out, 15), (Rgba{85, 0, 170, 255}));
}

TEST(DxtDecoder, Dxt1ThreeColoursAndTransparentBlack) {
    // Blue (0x001F) not above red: the average and transparent black.
    const Bytes block{0x1F, 0x00, 0x00, 0xF8, 0x00, 0x55, 0xAA, 0xFF};
    const Bytes out = Decode(fmt::kDxt1, block);
    EXPECT_EQ(Texel(out, 0), (Rgba{0, 0, 255, 255}));
    EXPECT_EQ(Texel(out, 4), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(Texel(out, 8), (Rgba{127, 0, 127, 255}));
    EXPECT_EQ(Texel(out, 12), (Rgba{0, 0, 0, 0}));
    // Equal end points take the three-colour form as well.
    const Bytes equal{0xE0, 0x07, 0xE0, 0x07, 0xFF, 0xFF, 0xFF, 0xFF};
    // Every index is 3, so a decoder that took the four-colour form here would give opaque green.
    EXPECT_EQ(Texel(Decode(fmt::kDxt1, equal), 5), (Rgba{0, 0, 0, 0}));
}

TEST(DxtDecoder, Dxt3ExplicitAlphaAndFourColoursAlways) {
    // Alpha nibbles 0 … 15, low nibble first; a colour half whose end points
    // would mean three colours in DXT1 still gives four.
    Bytes block{0x10, 0x32, 0x54, 0x76, 0x98, 0xBA, 0xDC, 0xFE};
    const Bytes colour{0x1F, 0x00, 0x00, 0xF8, 0xFF, 0xFF, 0xFF, 0xFF};
    block.insert(block.end(), colour.begin(), colour.end());
    const Bytes out = Decode(fmt::kDxt3, block);
    for (int i = 0; i < 16; ++i) {
        // A nibble n widens to 17 × n, which takes 15 to 255. The first byte, 0x10, gives texel 0
        // alpha 0 and texel 1 alpha 17.
        EXPECT_EQ(out[size_t(4 * i + 3)], 17 * i) << i;
        // Blue is the first end point and red the second, so red is (0 + 2 × 255) / 3 = 170; the
        // three-colour form would give 0.
        EXPECT_EQ(Texel(out, i)[0], 170) << "index 3 is the two-thirds colour";
    }
}

TEST(DxtDecoder, Dxt5AlphaInBothModes) {
    // 255 above 0: eight interpolated codes; indices 0 … 7 then 7 … 0.
    // 3-bit indices 0,1,2,3,4,5,6,7 pack to 0x88 0xC6 0xFA.
    const Bytes colour{0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00};
    Bytes seven{255, 0, 0x88, 0xC6, 0xFA, 0x88, 0xC6, 0xFA};
    seven.insert(seven.end(), colour.begin(), colour.end());
    const Bytes out = Decode(fmt::kDxt5, seven);
    // Codes 2 to 7 are sevenths rounded down: code 2 is 6 × 255 / 7 = 218 and code 7 is 255 / 7 =
    // 36.
    const int expected[8] = {255, 0, 218, 182, 145, 109, 72, 36};
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(out[size_t(4 * i + 3)], expected[i]) << i;
    }
    // 0 not above 255: six codes, then 0 and 255.
    Bytes five{0, 255, 0x88, 0xC6, 0xFA, 0x88, 0xC6, 0xFA};
    five.insert(five.end(), colour.begin(), colour.end());
    const Bytes out5 = Decode(fmt::kDxt5, five);
    const int expected5[8] = {0, 255, 51, 102, 153, 204, 0, 255};
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(out5[size_t(4 * i + 3)], expected5[i]) << i;
    }
}

TEST(DxtDecoder, EdgesShortInputAndOtherFormats) {
    const Bytes block{0x00, 0xF8, 0x1F, 0x00, 0x00, 0x55, 0xAA, 0xFF};
    // A 2 × 3 surface writes its six texels only.
    Bytes small(2 * 3 * 4 + 4, 0xCD);
    ASSERT_TRUE(DecodeDxtSurface(fmt::kDxt1, block.data(), block.size(), 2, 3, small.data()));
    // Texel 2 starts the second row of a surface two texels wide. With rows laid out four texels
    // apart it would still be red from the first row.
    EXPECT_EQ(Texel(small, 2), (Rgba{0, 0, 255, 255}));
    EXPECT_EQ(small[24], 0xCD);
    Bytes out(64, 0xCD);
    // Each refusal has its own cause: 7 bytes are one short of a DXT1 block, 8 bytes are half a
    // DXT5 block, and the last format is not a DXT one.
    EXPECT_FALSE(DecodeDxtSurface(fmt::kDxt1, block.data(), 7, 4, 4, out.data()));
    EXPECT_FALSE(DecodeDxtSurface(fmt::kDxt5, block.data(), block.size(), 4, 4, out.data()));
    EXPECT_FALSE(DecodeDxtSurface(fmt::kA8R8G8B8, block.data(), block.size(), 4, 4, out.data()));
    EXPECT_EQ(out[0], 0xCD);
    // Sizes round up to whole blocks: 5 × 5 needs 2 × 2 blocks of 8 bytes.
    EXPECT_EQ(DxtSurfaceBytes(fmt::kDxt1, 5, 5), 32u);
    EXPECT_EQ(DxtSurfaceBytes(fmt::kDxt5, 256, 128), 32768u);
}

// An image with smooth and hard edges and every alpha kind.
Bytes TestImage(uint32_t w, uint32_t h, uint32_t seed) {
    std::mt19937 random(seed);
    Bytes rgba(size_t(w) * h * 4);
    for (uint32_t y = 0; y < h; ++y) {
        for (uint32_t x = 0; x < w; ++x) {
            uint8_t* p = &rgba[(size_t(y) * w + x) * 4];
            p[0] = uint8_t(x * 255 / w);
            p[1] = uint8_t(y * 255 / h);
            p[2] = uint8_t(random() & 0xFF);
            // Alpha goes by 8 × 8 tiles: zero where the tile's column and row add up to a multiple
            // of 3, else the low byte of x × y. Tile 0, 0 is a zero one, so a 4 × 4 image is
            // transparent throughout.
            p[3] = (x / 8 + y / 8) % 3 == 0 ? 0 : uint8_t((x * y) & 0xFF);
        }
    }
    return rgba;
}

struct SquishCase {
    uint32_t format;
    int flags;
};

class DxtAgainstSquish : public ::testing::TestWithParam<SquishCase> {};

TEST_P(DxtAgainstSquish, DecodesByteEqual) {
    const SquishCase c = GetParam();
    for (uint32_t size : {4u, 16u, 64u}) {
        const Bytes image = TestImage(size, size, size);
        // squish writes straight into this buffer, so DxtSurfaceBytes must not come out smaller
        // than what squish produces.
        Bytes blocks(DxtSurfaceBytes(c.format, size, size));
        // The two extra flags steer how the compressor picks colours and leave the block layout
        // alone, so decompression gets the format flag only.
        squish::CompressImage(image.data(), int(size), int(size), blocks.data(),
                              c.flags | squish::kColourRangeFit | squish::kWeightColourByAlpha);
        Bytes expected(image.size()), ours(image.size());
        squish::DecompressImage(expected.data(), int(size), int(size), blocks.data(), c.flags);
        ASSERT_TRUE(
            DecodeDxtSurface(c.format, blocks.data(), blocks.size(), size, size, ours.data()));
        EXPECT_EQ(ours, expected) << size;
    }
}

INSTANTIATE_TEST_SUITE_P(Formats, DxtAgainstSquish,
                         ::testing::Values(SquishCase{fmt::kDxt1, squish::kDxt1},
                                           SquishCase{fmt::kDxt3, squish::kDxt3},
                                           SquishCase{fmt::kDxt5, squish::kDxt5}));

// Files made by outside encoders at test time: ImageMagick (DXT1 and DXT5;
// it writes no DXT3) and nvcompress.
struct ToolCase {
    // Also becomes the suffix of the test's name, so it may hold only letters, digits and
    // underscores. The prefix nvcompress turns on the alpha check for DXT1.
    const char* name;
    const char* command;  // %1 the PNG, %2 the DDS
    uint32_t format;
    int flags;
};

class DxtAgainstTools : public ::testing::TestWithParam<ToolCase> {};

// Both markers must be in the text, since replace throws std::out_of_range after a failed find.
// The paths go in unquoted, so they must not contain spaces.
std::string Fill(std::string text, const std::string& png, const std::string& dds) {
    text.replace(text.find("%1"), 2, png);
    text.replace(text.find("%2"), 2, dds);
    return text;
}

TEST_P(DxtAgainstTools, DecodesByteEqualToSquish) {
    const ToolCase c = GetParam();
    TempFolder folder;
    const std::string png = folder.Join("in.png"), dds = folder.Join("out.dds");
    ASSERT_TRUE(ddstool::WritePng(png, 64, 32, TestImage(64, 32, 7)));
    const std::string command = Fill(c.command, png, dds) + " >/dev/null 2>&1";
    // A missing program and an encoder that fails both give a non-zero status, and either one
    // skips the test.
    if (std::system(command.c_str()) != 0) {
        GTEST_SKIP() << "encoder not available: " << c.name;
    }
    Bytes file;
    ASSERT_TRUE(ddstool::ReadFile(dds, file));
    ByteReader reader(file.data(), file.size());
    // Reading the header moves the reader on, so the cursor used below points at the first block.
    const DdsInfo info = ReadDdsInfo(reader);
    ASSERT_EQ(info.format, c.format);
    ASSERT_EQ(info.width, 64u);
    ASSERT_EQ(info.height, 32u);
    Bytes expected(64 * 32 * 4), ours(64 * 32 * 4);
    squish::DecompressImage(expected.data(), 64, 32, reader.GetCursor(), c.flags);
    ASSERT_TRUE(
        DecodeDxtSurface(c.format, reader.GetCursor(), reader.GetBytesLeft(), 64, 32, ours.data()));
    EXPECT_EQ(ours, expected);
    // ImageMagick writes opaque DXT1; nvcompress's -bc1a keeps one-bit alpha.
    if (c.format == fmt::kDxt1 && std::string(c.name).starts_with("nvcompress")) {
        int transparent = 0;
        for (size_t i = 3; i < ours.size(); i += 4) {
            transparent += ours[i] == 0;
        }
        // Without this count, a file that held no transparent texels would pass and leave that
        // form untried.
        EXPECT_GT(transparent, 0) << "the one-bit alpha blocks decode transparent";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Encoders, DxtAgainstTools,
    ::testing::Values(
        ToolCase{"magick_dxt1", "/usr/bin/convert %1 -define dds:compression=dxt1 %2", fmt::kDxt1,
                 squish::kDxt1},
        ToolCase{"magick_dxt5", "/usr/bin/convert %1 -define dds:compression=dxt5 %2", fmt::kDxt5,
                 squish::kDxt5},
        ToolCase{"nvcompress_bc1a", "nvcompress -bc1a -nomips %1 %2", fmt::kDxt1, squish::kDxt1},
        ToolCase{"nvcompress_bc2", "nvcompress -bc2 -nomips %1 %2", fmt::kDxt3, squish::kDxt3},
        ToolCase{"nvcompress_bc3", "nvcompress -bc3 -nomips %1 %2", fmt::kDxt5, squish::kDxt5}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine3d
