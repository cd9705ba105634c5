/*
 * Plays small pattern videos through a material factory's video factory and checks frame stepping,
 * texture placement, opening and closing. A video name is resolved through the file services,
 * opened as a stream by the test pattern services and decoded into a texture of the recording
 * device's factory. The services log their calls, which shows when a decode, pause or close really
 * happens. Frames read back from the texture are numbered from 1, while explicit frame indices
 * count from 0.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "TextureTestSupport.h"
#include "game_engine/E3D_FileServices.h"
#include "game_engine/materials/CustomMaterial.h"
#include "game_engine/materials/MaterialFactory.h"
#include "game_engine/textures/TestPatternVideoServices.h"
#include "game_engine/textures/Texture.h"
#include "game_engine/textures/Video.h"

namespace engine3d::test {
namespace {

// File services whose alias map sends one name elsewhere.
class AliasFiles final : public E3D_FileServices {
public:
    std::map<std::string, std::string> aliases;
    std::vector<uint8_t> LoadFile(StringRef) override { return {}; }
    bool FileExists(StringRef) override { return false; }
    // A name without an alias comes back unchanged, so plain names resolve to themselves.
    std::string ResolveFileName(StringRef name) override {
        auto it = aliases.find(name.c_str());
        return it != aliases.end() ? it->second : name.c_str();
    }
    [[noreturn]] void RaiseError(const char*, const char*, int) override { std::abort(); }
    bool LookupFileAlias(StringRef, std::string&) override { return false; }
    bool LocatePackedFile(StringRef, StringRef&, uint32_t&) override { return false; }
    float GetTime() override { return 0; }
};

class VideoTest : public ::testing::Test {
protected:
    // The videos of a material factory whose textures are a real texture
    // factory's on the recording device.
    VideoTest() {
        // The links carry plain pointers to fixture members, so those must outlive the material
        // factory built from them.
        MaterialLinks links;
        links.textures = fx.factory.get();
        links.files = &files;
        links.video = &services;
        links.contentRoot = fx.folder.Path();
        materials = std::make_unique<MaterialFactory>(links);
        videos = &materials->GetVideoFactory();
        // The file's text gives the width, height and number of frames.
        fx.folder.Write("intro.kmv", "320 240 3");
    }
    // The material factory goes first, while the texture factory, the services and the files it
    // was linked to are still alive.
    ~VideoTest() override { materials.reset(); }

    uint32_t TexelAt(Video& video, int x, int y) {
        int32_t pitch = 0;
        Texture* texture = video.GetTextureObject();
        const uint8_t* bits = texture->Lock(pitch);
        uint32_t value = 0;
        // Rows are pitch bytes apart, which may be more than width * 4, and a texel takes 4 bytes.
        // Copying the bytes out avoids reading a word through a pointer that may not be aligned
        // for it.
        std::memcpy(&value, bits + size_t(y) * size_t(pitch) + size_t(x) * 4, 4);
        texture->Unlock();
        return value;
    }

    TextureFactoryFixture fx;
    TestPatternVideoServices services;
    AliasFiles files;
    std::unique_ptr<MaterialFactory> materials;
    VideoFactory* videos = nullptr;
};

TEST_F(VideoTest, FrameIsCentredInThePowerOfTwoTexture) {
    Video* video = videos->OpenVideo(InternName("intro"));
    ASSERT_NE(video, nullptr);
    Texture* texture = video->GetTextureObject();
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->width, 512);
    EXPECT_EQ(texture->height, 256);
    EXPECT_STREQ(texture->name.c_str(), "intro0000");
    // 320 by 240 is placed in 512 by 256, so the margins are (512 - 320) / 2 = 96 and (256 - 240)
    // / 2 = 8.
    EXPECT_EQ(video->GetXOffset(), 96);
    EXPECT_EQ(video->GetYOffset(), 8);
    EXPECT_EQ(video->GetFrameCount(), 3);
    video->Update(false);
    EXPECT_EQ(TexelAt(*video, 96, 8), TestPatternVideoServices::PatternPixel(1, 0, 0));
    EXPECT_EQ(TexelAt(*video, 96 + 319, 8 + 239),
              TestPatternVideoServices::PatternPixel(1, 319, 239));
    // The texel just left of the picture stays 0, so decoding writes inside the centred area.
    EXPECT_EQ(TexelAt(*video, 95, 8), 0u);
    // Opening a name that is already open answers the same video.
    EXPECT_EQ(videos->OpenVideo(InternName("intro")), video);
    EXPECT_EQ(video->GetTextureHandle().record->object, texture);
}

TEST_F(VideoTest, LoopingRestartsAtFrameOneAndOtherwiseStays) {
    Video* video = videos->OpenVideo(InternName("intro"));
    ASSERT_NE(video, nullptr);
    std::vector<int32_t> looped;
    for (int i = 0; i < 5; ++i) {
        video->Update(true);
        looped.push_back(video->GetCurrentFrame());
    }
    // A new video stands before its first frame, so the first update shows frame 1. After frame 3
    // the loop goes back to 1, not to that starting state.
    EXPECT_EQ(looped, (std::vector<int32_t>{1, 2, 3, 1, 2}));
    // Closing makes the next open start afresh; otherwise the second run would go on from frame 2.
    ASSERT_TRUE(videos->CloseVideo(InternName("intro")));
    video = videos->OpenVideo(InternName("intro"));
    std::vector<int32_t> once;
    for (int i = 0; i < 5; ++i) {
        video->Process(false);
        once.push_back(video->GetCurrentFrame());
    }
    EXPECT_EQ(once, (std::vector<int32_t>{1, 2, 3, 3, 3}));
    EXPECT_TRUE(video->IsDone());
}

TEST_F(VideoTest, SetFrameDecodesOnlyWhenTheFrameChanges) {
    Video* video = videos->OpenVideo(InternName("intro"));
    video->Update(false);  // stands at frame 1
    services.calls.clear();
    // Index 0 means frame 1, which is already shown, so nothing is decoded. Index 2 below is frame
    // 3 and costs one decode.
    video->SetFrame(0);
    EXPECT_EQ(services.Count("DecodeFrame"), 0u);
    EXPECT_EQ(video->GetCurrentFrame(), 1);
    video->SetFrame(2);
    EXPECT_EQ(services.Count("DecodeFrame"), 1u);
    EXPECT_EQ(TexelAt(*video, 96, 8), TestPatternVideoServices::PatternPixel(3, 0, 0));
    // A material instance with an explicit frame pins the video.
    CustomMaterial instance;
    instance.flags = CustomMaterial::kPinFrame;
    instance.frameIndex = 1;
    // Asking for the texture is what moves the video: index 1 takes it back from frame 3 to frame
    // 2 before the texture is returned.
    EXPECT_EQ(video->GetTexture(&instance), video->GetTextureObject());
    EXPECT_EQ(TexelAt(*video, 96, 8), TestPatternVideoServices::PatternPixel(2, 0, 0));
}

TEST_F(VideoTest, ResumeWithoutPauseCallsNothing) {
    Video* video = videos->OpenVideo(InternName("intro"));
    services.calls.clear();
    EXPECT_FALSE(video->Resume());
    EXPECT_TRUE(services.calls.empty());
    video->Pause();
    video->Pause();
    // The second Pause finds the video already paused and does not reach the services.
    EXPECT_EQ(services.Count("Pause"), 1u);
    EXPECT_TRUE(video->Resume());
    EXPECT_EQ(services.Count("Resume"), 1u);
}

TEST_F(VideoTest, FailuresGiveNoVideo) {
    fx.folder.Write("huge.kmv", "2000 100 1");
    // A real file just outside the content folder.
    const std::string outside = fx.folder.Write("../outside.kmv", "16 16 1");
    EXPECT_EQ(videos->OpenVideo(InternName("missing")), nullptr);
    EXPECT_EQ(videos->OpenVideo(InternName("huge")), nullptr) << "no texture kind";
    // The size is known once the stream is open, so the refusal comes after opening and has to
    // close it again. The missing file opened no stream and adds no close.
    EXPECT_EQ(services.Count("Close"), 1u) << "the stream of the refused video closes";
    files.aliases["sneaky.kmv"] = "../outside.kmv";
    EXPECT_EQ(videos->OpenVideo(InternName("sneaky")), nullptr);
    files.aliases["renamed.kmv"] = "intro.kmv";
    EXPECT_NE(videos->OpenVideo(InternName("renamed")), nullptr) << "through the alias map";
    // The one texture belongs to the renamed video, the only one opened successfully so far.
    EXPECT_EQ(fx.factory->GetTextureCount(), 1u) << "no texture stays behind a refused video";
    std::filesystem::remove(outside);
    // Without video services even a good file gives no video; intro has not been opened under its
    // own name here, so no existing video can answer.
    videos->GetContext().services = nullptr;
    EXPECT_EQ(videos->OpenVideo(InternName("intro")), nullptr);
}

TEST_F(VideoTest, ReleaseKeepsTheVideoForReopening) {
    Video* video = videos->OpenVideo(InternName("intro"));
    // Release gives up the stream and the texture but leaves the video listed in its factory, so
    // opening the name again revives the same object. A second Release has nothing left to drop
    // and answers false.
    EXPECT_TRUE(video->Release());
    EXPECT_FALSE(video->HasStream());
    EXPECT_TRUE(video->GetTextureHandle().IsNull());
    EXPECT_FALSE(video->Release());
    EXPECT_EQ(videos->OpenVideo(InternName("intro")), video);
    EXPECT_TRUE(video->HasStream());
    EXPECT_FALSE(videos->CloseVideo(InternName("other")));
}

}  // namespace
}  // namespace engine3d::test
