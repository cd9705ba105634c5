/*
 * Checks how DDS files become device textures: finding a kind from format and size, rejecting bad
 * headers, skipping the top level, decoding when DXT5 is unavailable, recycling textures and
 * loading cube maps. DxTex runs on a recording device and takes its files from an in-memory map,
 * which a test fills before loading by name; other tests hand it a reader directly. Most built
 * files give each level its own byte value, so reading one byte through a lock tells which level
 * of the file ended up there.
 */
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "RenderTestSupport.h"
#include "core/ByteReader.h"
#include "ddstool/DdsTool.h"
#include "game_engine/textures/DdsHeader.h"
#include "game_engine/textures/DxTex.h"
#include "game_engine/textures/TextureKind.h"
#include "platform/device/DxtDecoder.h"
#include "platform/device/RecordingDevice.h"

namespace engine3d {
namespace {

namespace dev = platform::device;
using Bytes = std::vector<uint8_t>;

using platform::device::DecodeDxtSurface;
using platform::device::DxtSurfaceBytes;

// Texture files by name, as the factory would find them.
class MapFiles final : public TextureFileSource {
public:
    std::map<std::string, Bytes> files;
    int reads = 0;
    // Names are matched exactly as given, so a test can see which file name was really asked for.
    // A miss answers false and leaves the reader untouched.
    bool GetTextureFile(StringRef name, ByteReader& reader, uint32_t, bool) override {
        ++reads;
        auto it = files.find(name.c_str());
        if (it == files.end()) {
            return false;
        }
        reader.Reset(it->second.data(), it->second.size());
        return true;
    }
};

// A DDS of a format with its whole chain, level i filled with byte i + 1.
Bytes File(uint32_t format, uint32_t w, uint32_t h, uint32_t levels) {
    Bytes body;
    uint32_t lw = w, lh = h;
    for (uint32_t i = 0; i < levels; ++i) {
        body.insert(body.end(), DdsLevelBytes(format, lw, lh), uint8_t(i + 1));
        // Sides halve but stop at 1, so a 256 x 128 chain goes on to 2 x 1 at level 7, filled with
        // byte 8.
        lw = std::max(1u, lw / 2);
        lh = std::max(1u, lh / 2);
    }
    return ddstool::BuildDds(format, w, h, levels, body);
}

class DxTexTest : public ::testing::Test {
protected:
    test::RenderCoreFixture fx;
    MapFiles files;
    // Declared after fx and files because it is built from both; being last, it is also destroyed
    // first.
    DxTex dx{*fx.core, files};

    // The switch is set before the device is handed to the core again, and HasDxt5 must then
    // answer false. A failed ASSERT here ends only this helper, not the calling test.
    void SwitchOffDxt5() {
        fx.recorder->switches.noDxt5 = true;
        fx.core->SetDevice(fx.device.get());
        ASSERT_FALSE(dx.HasDxt5());
    }
    DeviceTexturePtr Load(const std::string& name, TextureKind& kind, int32_t& w, int32_t& h) {
        return dx.DirectXGetTextureHandle(InternName(name.c_str()), kind, w, h, 2, false);
    }
};

TEST_F(DxTexTest, KindsOfFilesAndTheirTables) {
    struct Case {
        uint32_t format, w, h;
        TextureKind kind;
    };
    // The kind depends on format and size together: 256 x 128 is kind 32 as DXT5 but has no kind,
    // 0, as DXT1. The files have one level, so the number of levels plays no part in these
    // answers.
    const Case cases[] = {{dev::fmt::kDxt5, 256, 128, 32},
                          {dev::fmt::kDxt1, 256, 128, 0},
                          {dev::fmt::kDxt1, 1024, 1024, 10},
                          {dev::fmt::kDxt3, 4, 4, 54},
                          {dev::fmt::kA8R8G8B8, 512, 256, 35},
                          {dev::fmt::kR5G6B5, 64, 64, 0},
                          {0x32545844, 64, 64, 0}};
    for (const Case& c : cases) {
        const Bytes file = File(c.format, c.w, c.h, 1);
        ByteReader reader(file.data(), file.size());
        EXPECT_EQ(GetDdsTextureKind(reader), c.kind) << c.format << " " << c.w << "x" << c.h;
    }
    EXPECT_EQ(TextureKindWidth(32), 256);
    EXPECT_EQ(TextureKindHeight(32), 128);
    EXPECT_EQ(TextureKindMipCount(32), 8);
    EXPECT_EQ(TextureKindMemorySize(32), 43754);
    EXPECT_EQ(TextureKindMipCount(1), 2);
    // Integer division gives 699,066. The same total divided by 4 is 1,398,133, the size of the
    // DXT5 kind 20 used in the trim test: DXT1 takes half the bytes per texel.
    EXPECT_EQ(TextureKindMemorySize(10), 5592532 / 8);
    EXPECT_EQ(TextureKindMemorySize(34), 0);
    EXPECT_EQ(TextureKindMemorySize(0), 0);
}

TEST_F(DxTexTest, HeaderRejectsShortAndForeignBytes) {
    Bytes file = File(dev::fmt::kDxt5, 64, 64, 1);
    // All four lengths fall short of the 128 bytes that the magic and the description take
    // together.
    for (size_t cut : {0u, 3u, 100u, 127u}) {
        ByteReader reader(file.data(), cut);
        uint32_t w = 9, h = 9, levels = 9;
        EXPECT_EQ(ParseDdsHeader(reader, w, h, levels), 0u) << cut;
        // An empty reader is exempt: it must be rejected, but need not be marked as exhausted.
        EXPECT_TRUE(reader.IsExhausted() || cut == 0);
    }
    // Offset 4 is just past the four-byte magic. The field is little-endian, so this changes the
    // size from 124 to 100.
    file[4] = 100;  // description size must be 124
    ByteReader reader(file.data(), file.size());
    uint32_t w = 0, h = 0, levels = 0;
    EXPECT_EQ(ParseDdsHeader(reader, w, h, levels), 0u);
}

TEST_F(DxTexTest, Dxt5FileLoadsWithItsLevels) {
    files.files["a.dds"] = File(dev::fmt::kDxt5, 256, 128, 8);
    TextureKind kind = 0;
    int32_t w = 0, h = 0;
    DeviceTexturePtr texture = Load("a.dds", kind, w, h);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(kind, 32);
    EXPECT_EQ(w, 256);
    EXPECT_EQ(h, 128);
    EXPECT_EQ(texture->GetLevelCount(), 8u);
    dev::LockedRect locked;
    ASSERT_EQ(texture->LockRect(7, locked, nullptr, 0), 0u);
    // Level 7 is the last of the eight and was filled with 7 + 1.
    EXPECT_EQ(static_cast<uint8_t*>(locked.bits)[0], 8);
    (void)texture->UnlockRect(7);
}

TEST_F(DxTexTest, SkipGivesTheHalfKindAndNoHalfLoadsWhole) {
    const Bytes file = File(dev::fmt::kDxt1, 1024, 1024, 11);
    ByteReader reader(file.data(), file.size());
    TextureKind kind = 0;
    int32_t w = 0, h = 0;
    DeviceTexturePtr texture =
        dx.DirectXCreateTextureFromMemory(InternName("big"), reader, kind, w, h, true);
    ASSERT_NE(texture, nullptr);
    // Skipping drops the 1024 level, so the texture gets the kind of the 512 size, and its level 0
    // holds byte 2 instead of 1.
    EXPECT_EQ(kind, 8);
    EXPECT_EQ(w, 512);
    EXPECT_EQ(h, 512);
    dev::LockedRect locked;
    ASSERT_EQ(texture->LockRect(0, locked, nullptr, 0), 0u);
    EXPECT_EQ(static_cast<uint8_t*>(locked.bits)[0], 2) << "the file's second level";
    (void)texture->UnlockRect(0);
    // 4 × 4 has no half: loaded without skip.
    const Bytes tiny = File(dev::fmt::kDxt1, 4, 4, 2);
    ByteReader tinyReader(tiny.data(), tiny.size());
    texture = dx.DirectXCreateTextureFromMemory(InternName("tiny"), tinyReader, kind, w, h, true);
    ASSERT_NE(texture, nullptr);
    // The skip was requested here too, but the full 4 x 4 size comes back instead of a failure.
    EXPECT_EQ(kind, 1);
    EXPECT_EQ(w, 4);
}

TEST_F(DxTexTest, WithoutDxt5TheDecoderMakesA8R8G8B8) {
    SwitchOffDxt5();
    // One colour block repeated: red, index 0 everywhere, alpha 0x80.
    Bytes body;
    uint32_t w = 64;
    // The six levels run from 64 x 64 down to 2 x 2.
    for (int level = 0; level < 6; ++level, w /= 2) {
        // A DXT5 block takes 16 bytes, so the surface size divided by 16 is the number of blocks:
        // 256 for the 64 x 64 level.
        for (uint32_t b = 0; b < DxtSurfaceBytes(dev::fmt::kDxt5, w, w) / 16; ++b) {
            const uint8_t block[16] = {0x80, 0x80, 0, 0, 0, 0, 0, 0, 0x00, 0xF8, 0, 0, 0, 0, 0, 0};
            body.insert(body.end(), block, block + 16);
        }
    }
    files.files["v.dds"] = ddstool::BuildDds(dev::fmt::kDxt5, 64, 64, 6, body);
    TextureKind kind = 0;
    int32_t tw = 0, th = 0;
    DeviceTexturePtr texture = Load("v.dds", kind, tw, th);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(kind, 25);
    dev::SurfaceDesc desc;
    ASSERT_EQ(texture->GetLevelDesc(0, desc), 0u);
    EXPECT_EQ(desc.format, dev::fmt::kA8R8G8B8);
    EXPECT_EQ(texture->GetLevelCount(), 6u);
    dev::LockedRect locked;
    // The last level is 2 x 2, smaller than a 4 x 4 block, so decoding must keep only part of the
    // block.
    ASSERT_EQ(texture->LockRect(5, locked, nullptr, 0), 0u);
    const uint8_t* p = static_cast<uint8_t*>(locked.bits);
    // A8R8G8B8 texels lie in memory as blue, green, red, alpha.
    EXPECT_EQ(p[0], 0);     // blue
    EXPECT_EQ(p[2], 255);   // red
    EXPECT_EQ(p[3], 0x80);  // alpha
    (void)texture->UnlockRect(5);
}

TEST_F(DxTexTest, RecyclingPoolTakesOnlyMippedCreations) {
    DeviceTexturePtr texture = dx.CreateDeviceTexture(12, true, false);
    ASSERT_NE(texture, nullptr);
    // Kept only to compare addresses. While the texture is in the pool it stays alive, so a newly
    // made one cannot have the same address.
    dev::Texture* raw = texture.get();
    dx.ReleaseTextureHandle(std::move(texture), 12, false);
    EXPECT_EQ(dx.GetPooledCount(), 1u);
    EXPECT_EQ(dx.GetPoolMemory(), TextureKindMemorySize(12));
    // Neither this call nor the next matches what the pool serves, so both get new textures and
    // the pooled one stays for the matching request below.
    EXPECT_NE(dx.CreateDeviceTexture(12, false, false).get(), raw);
    EXPECT_NE(dx.CreateDeviceTexture(12, true, true).get(), raw);
    EXPECT_EQ(dx.GetPooledCount(), 1u);
    DeviceTexturePtr again = dx.CreateDeviceTexture(12, true, false);
    EXPECT_EQ(again.get(), raw);
    EXPECT_EQ(dx.GetPoolMemory(), 0);
    SwitchOffDxt5();
    dx.ReleaseTextureHandle(std::move(again), 12, false);
    EXPECT_EQ(dx.GetPooledCount(), 0u) << "released, not pooled";
}

TEST_F(DxTexTest, TrimReleasesTheOldestAfterTwentyTrims) {
    // Kind 20 (1024 × 1024 DXT5) counts 1,398,133 bytes: eight exceed 10 MiB.
    std::vector<DeviceTexturePtr> made;
    // All eight are created before one is released; otherwise the pool would hand the same texture
    // back each time.
    for (int i = 0; i < 8; ++i) {
        made.push_back(dx.CreateDeviceTexture(20, true, false));
    }
    for (auto& texture : made) {
        dx.ReleaseTextureHandle(std::move(texture), 20, false);
        // Trimming after each release staggers the ages: the first texture is pooled at counter 0,
        // the second at 1, and so on.
        dx.TrimRecycledTextures();
    }
    EXPECT_GT(dx.GetPoolMemory(), DxTex::kTrimPoolBytes);
    while (dx.GetTrimCounter() < 20) {  // the first was pooled at 0
        dx.TrimRecycledTextures();
        EXPECT_EQ(dx.GetPooledCount(), 8u);
    }
    // An age of exactly 20 was not enough; at 21 the first texture goes.
    dx.TrimRecycledTextures();  // 21 trims since the first was pooled
    EXPECT_EQ(dx.GetPooledCount(), 7u);
    dx.TrimRecycledTextures();
    // Seven textures make 9,786,931 bytes. The second is now 21 trims old as well but stays,
    // because age counts only while the pool is over its limit.
    EXPECT_EQ(dx.GetPooledCount(), 7u) << "under 10 MiB now";
}

TEST_F(DxTexTest, ShortFileMarksTheReaderAndStillAnswers) {
    Bytes file = File(dev::fmt::kDxt5, 256, 128, 8);
    // Keeps the 128-byte header, the whole top level (256 * 128 at one byte per texel) and 100
    // bytes of the 8,192 in the second level.
    file.resize(128 + 32768 + 100);
    ByteReader reader(file.data(), file.size());
    TextureKind kind = 0;
    int32_t w = 0, h = 0;
    DeviceTexturePtr texture =
        dx.DirectXCreateTextureFromMemory(InternName("short"), reader, kind, w, h, false);
    // Running out of data part way is not a failure: the texture and its kind are returned, and
    // the exhausted reader is the sign of the short file.
    ASSERT_NE(texture, nullptr);
    EXPECT_TRUE(reader.IsExhausted());
    EXPECT_EQ(kind, 32);
}

TEST_F(DxTexTest, MissingAndUnknownFilesAnswerNull) {
    // Starts at a nonzero value so that the 0 expected below shows the kind was overwritten.
    TextureKind kind = 5;
    int32_t w = 0, h = 0;
    EXPECT_EQ(Load("none.dds", kind, w, h), nullptr);
    // DXT1 at 256 x 128 has no kind, so the file is found but gives no texture.
    files.files["odd.dds"] = File(dev::fmt::kDxt1, 256, 128, 1);
    EXPECT_EQ(Load("odd.dds", kind, w, h), nullptr);
    EXPECT_EQ(kind, 0);
    files.files["k.dds"] = File(dev::fmt::kDxt3, 16, 16, 1);
    // The file is stored as k.dds and asked for as k, so the lookup adds the extension itself.
    EXPECT_EQ(dx.GetTextureFileKind(InternName("k")), 56);
    EXPECT_EQ(dx.GetTextureFileKind(InternName("none")), 0);
    // A header that promises more than the file holds makes no texture.
    files.files["liar.dds"] = ddstool::BuildDds(dev::fmt::kA8R8G8B8, 4096, 4096, 1, Bytes(16, 1));
    fx.recorder->ClearLog();
    EXPECT_EQ(dx.DirectXLoadCubeTexture(InternName("liar.dds")), nullptr);
    // The header claims 4096 * 4096 * 4 = 67,108,864 bytes and 16 are present. No creation call is
    // recorded, so the size is checked before the device is asked for a texture.
    EXPECT_EQ(fx.recorder->Count("CreateTexture"), 0u);
    files.files["cubemap_liar.dds"] =
        ddstool::BuildDds(dev::fmt::kDxt1, 1024, 1024, 1, Bytes(64, 1), true);
    EXPECT_EQ(dx.DirectXLoadCubeTexture(InternName("cubemap_liar.dds")), nullptr);
    EXPECT_EQ(fx.recorder->Count("CreateCubeTexture"), 0u);
}

TEST_F(DxTexTest, CubeMapFileGivesSixFaces) {
    Bytes body;
    for (int face = 0; face < 6; ++face) {
        // Cube data is stored face by face, each face with both its levels before the next begins.
        body.insert(body.end(), DdsLevelBytes(dev::fmt::kDxt1, 16, 16), uint8_t(face + 1));
        body.insert(body.end(), DdsLevelBytes(dev::fmt::kDxt1, 8, 8), uint8_t(0x10 + face));
    }
    files.files["cubemap_sky.dds"] = ddstool::BuildDds(dev::fmt::kDxt1, 16, 16, 2, body, true);
    files.files["plain.dds"] = File(dev::fmt::kR8G8B8, 8, 8, 1);
    DeviceTexturePtr cube = dx.DirectXLoadCubeTexture(InternName("cubemap_sky.dds"));
    auto* faces = dynamic_cast<dev::RecordingCubeTexture*>(cube.get());
    ASSERT_NE(faces, nullptr);
    for (uint32_t face = 0; face < 6; ++face) {
        dev::LockedRect locked;
        ASSERT_EQ(faces->LockFace(dev::CubeFace(face), 1, locked, nullptr, 0), 0u);
        // Reading level 1 of each face proves the order: if the levels of different faces were
        // mixed up, 0x10 + face would not match.
        EXPECT_EQ(static_cast<uint8_t*>(locked.bits)[0], 0x10 + face);
        (void)faces->UnlockFace(dev::CubeFace(face), 1);
    }
    // Another name loads a plain texture, 24-bit data as A8R8G8B8.
    DeviceTexturePtr plain = dx.DirectXLoadCubeTexture(InternName("plain.dds"));
    ASSERT_NE(plain, nullptr);
    // The cast must fail here, because a file outside the cube naming gives an ordinary texture
    // from the same call.
    EXPECT_EQ(dynamic_cast<dev::CubeTexture*>(plain.get()), nullptr);
    dev::SurfaceDesc desc;
    ASSERT_EQ(plain->GetLevelDesc(0, desc), 0u);
    EXPECT_EQ(desc.format, dev::fmt::kA8R8G8B8);
}

}  // namespace
}  // namespace engine3d
