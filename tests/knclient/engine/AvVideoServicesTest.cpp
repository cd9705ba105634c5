// The FFmpeg video services over clips ffmpeg makes at test time, read
// through the asset database, on a game clock the test moves.
#include "knclient/engine/AvVideoServices.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "core/GameClock.h"
#include "core/files/DataBaseManager.h"
#include "platform/sound/NullAudioDevice.h"
#include "support/AssetTestFolder.h"

namespace {

constexpr int kWidth = 64;
constexpr int kHeight = 48;
// Ten frames at the pattern's ten a second make a clip of one second, so each frame lasts 100 ms;
// the clock test below counts on that.
constexpr int kFrames = 10;

// `services` is given a pointer to `output`, so `output` is declared first and outlives it.
// TearDown destroys the clock while the members still exist, because the clock's counter reads
// `ticks_` through `this`.
class AvVideoServicesTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameClockCounter counter;
        // Time stands still unless Advance moves it, so no result hangs on how fast the test runs.
        // With a frequency of 1000 one tick is one millisecond.
        counter.read = [this] { return ticks_; };
        counter.frequency = 1000;
        GameClock::ReplaceInstance(std::make_unique<GameClock>(counter, 0, false));
    }
    // The asset database lists the folder's files when it is made: after
    // the test has written them.
    void Serve() { DataBaseManager::CreateInstance(folder.Path()).allowLooseReads = true; }
    void TearDown() override {
        DataBaseManager::DestroyInstance();
        GameClock::DestroyInstance();
    }

    // Ten frames of ffmpeg's test pattern at ten a second, with a second of
    // tone when `withSound` is set.
    bool MakeClip(const std::string& name, bool withSound) {
        // -nostdin keeps ffmpeg from reading the terminal the tests run in, and -y keeps it from
        // asking before it overwrites a file.
        std::string command = "ffmpeg -loglevel error -nostdin -y -f lavfi -i testsrc=size=" +
                              std::to_string(kWidth) + "x" + std::to_string(kHeight) +
                              ":rate=10";
        if (withSound) {
            command += " -f lavfi -i sine=frequency=440:duration=1";
        }
        // The test pattern has no end of its own, so the frame limit is what ends the video.
        command += " -frames:v " + std::to_string(kFrames) + " '" + (folder / name) + "'";
        // A missing ffmpeg gives a nonzero status just as a failed run does, and the callers then
        // skip their test instead of failing it.
        const bool made = std::system(command.c_str()) == 0;
        Serve();
        return made;
    }
    void Advance(uint64_t milliseconds) {
        // The count moves first, so that Update finds the new time.
        ticks_ += milliseconds;
        GameClock::Get()->Update();
    }
    std::vector<uint8_t> Copy(engine3d::VideoStream stream, int32_t pitch) {
        // The 0xab fill marks the bytes CopyFrame leaves alone. Rows start `pitch` bytes apart,
        // which may be more than the kWidth * 4 bytes of the picture.
        std::vector<uint8_t> pixels(size_t(pitch) * kHeight, 0xab);
        services.CopyFrame(stream, pixels.data(), pitch, kHeight, 0, 0);
        return pixels;
    }

    AssetTestFolder folder;
    platform::sound::NullAudioDevice output;
    AvVideoServices services{&output};
    uint64_t ticks_ = 0;
};

TEST(AvVideoServicesValues, VolumeAndPanAreClampedAndScaled) {
    struct Case {
        float in;
        int32_t volume, pan;
    };
    // Volume is clamped to 0..1 and scaled by 32768; pan is clamped to -1..1 and mapped onto
    // 0..65536. So -0.2 gives volume 0 and pan 0.8 * 32768 = 26214.4, cut to 26214.
    for (const Case& c : {Case{1.5f, 32768, 65536}, Case{-0.2f, 0, 26214}, Case{-1.0f, 0, 0},
                          Case{0.0f, 0, 32768}, Case{1.0f, 32768, 65536},
                          Case{0.5f, 16384, 49152}}) {
        EXPECT_EQ(AvVideoServices::VolumeValue(c.in), c.volume) << c.in;
        EXPECT_EQ(AvVideoServices::PanValue(c.in), c.pan) << c.in;
    }
}

TEST_F(AvVideoServicesTest, MissingFilesAndRandomBytesOpenAsNone) {
    // The fixed seed gives the same bytes on each run, so a failure can be repeated.
    std::mt19937 random(7);
    std::vector<uint8_t> noise(20000);
    for (uint8_t& byte : noise) {
        byte = uint8_t(random());
    }
    folder.Write("noise.avi", noise);
    folder.Write("empty.avi", std::vector<uint8_t>{});
    Serve();
    EXPECT_EQ(services.Open("noise.avi"), nullptr);
    EXPECT_EQ(services.Open("empty.avi"), nullptr);
    EXPECT_EQ(services.Open("absent.avi"), nullptr);
    // Calls on a none handle do nothing.
    services.Close(nullptr);
    services.DecodeFrame(nullptr);
    EXPECT_EQ(services.GetFrameCount(nullptr), 0);
}

TEST_F(AvVideoServicesTest, TheClipReportsItsFramesAndSizeAndSeeksToTheFrameDecodedInOrder) {
    if (!MakeClip("clip.avi", false)) {
        GTEST_SKIP() << "ffmpeg could not make the clip";
    }
    engine3d::VideoStream stream = services.Open("clip.avi");
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(services.GetFrameCount(stream), kFrames);
    EXPECT_EQ(services.GetWidth(stream), kWidth);
    EXPECT_EQ(services.GetHeight(stream), kHeight);
    EXPECT_FALSE(services.HasSound(stream));

    // In order: the sixth frame after five steps.
    std::vector<std::vector<uint8_t>> inOrder;
    for (int frame = 0; frame < kFrames; ++frame) {
        services.DecodeFrame(stream);
        // Frame numbers count from one, while GotoFrame takes an index from zero: GotoFrame(5)
        // below gives frame number 6.
        EXPECT_EQ(services.GetFrameNumber(stream), frame + 1);
        inOrder.push_back(Copy(stream, kWidth * 4));
        services.NextFrame(stream);
    }
    // If neighbouring frames looked the same, the picture comparisons after each seek would prove
    // nothing.
    EXPECT_NE(inOrder[5], inOrder[4]);
    // At the last frame NextFrame stays there.
    services.DecodeFrame(stream);
    EXPECT_EQ(services.GetFrameNumber(stream), kFrames);
    EXPECT_EQ(Copy(stream, kWidth * 4), inOrder[9]);

    // Back to frame 5 (the sixth) and forward again.
    services.GotoFrame(stream, 5);
    services.DecodeFrame(stream);
    EXPECT_EQ(services.GetFrameNumber(stream), 6);
    EXPECT_EQ(Copy(stream, kWidth * 4), inOrder[5]);
    services.GotoFrame(stream, 2);
    services.DecodeFrame(stream);
    EXPECT_EQ(Copy(stream, kWidth * 4), inOrder[2]);
    // The two seeks before this one go back; this one jumps ahead from 2 to 8, over frames that
    // were not asked for.
    services.GotoFrame(stream, 8);
    services.DecodeFrame(stream);
    EXPECT_EQ(Copy(stream, kWidth * 4), inOrder[8]);
    services.Close(stream);
    // A closed handle is answered like a none handle, with a count of 0.
    EXPECT_EQ(services.GetFrameCount(stream), 0);
}

TEST_F(AvVideoServicesTest, CopiesAreOpaqueAndClippedAndKeepTheBytesPastEachRow) {
    if (!MakeClip("clip.avi", false)) {
        GTEST_SKIP() << "ffmpeg could not make the clip";
    }
    engine3d::VideoStream stream = services.Open("clip.avi");
    ASSERT_NE(stream, nullptr);
    services.DecodeFrame(stream);
    // Each row is 256 bytes of picture followed by 24 spare ones, a pitch of 280.
    const int32_t pitch = kWidth * 4 + 24;
    const std::vector<uint8_t> wide = Copy(stream, pitch);
    const std::vector<uint8_t> tight = Copy(stream, kWidth * 4);
    for (int row = 0; row < kHeight; ++row) {
        for (int col = 0; col < kWidth; ++col) {
            // A pixel takes four bytes, with its alpha in the last, at `at + 3`.
            const size_t at = size_t(row) * pitch + size_t(col) * 4;
            ASSERT_EQ(wide[at + 3], 0xff) << row << "," << col;
            ASSERT_EQ(wide[at], tight[size_t(row) * kWidth * 4 + size_t(col) * 4]);
        }
        for (int byte = kWidth * 4; byte < pitch; ++byte) {
            ASSERT_EQ(wide[size_t(row) * pitch + size_t(byte)], 0xab) << row;
        }
    }
    // A destination smaller than the frame takes only what fits.
    std::vector<uint8_t> small(size_t(16) * 4 * 8, 0xab);
    services.CopyFrame(stream, small.data(), 16 * 4, 8, 8, 4);
    EXPECT_EQ(small[0], 0xab);
    EXPECT_EQ(small[size_t(4) * 64 + 8 * 4 + 3], 0xff);
    EXPECT_EQ(small[size_t(4) * 64 + 8 * 4], tight[0]);
    // Row 7, column 15 is the last pixel that fits; its alpha is byte 511, the last of the buffer.
    EXPECT_EQ(small[size_t(7) * 64 + 15 * 4 + 3], 0xff);
    // Column 16 is the destination's width, so no column of the frame falls inside it.
    services.CopyFrame(stream, small.data(), 16 * 4, 8, 16, 0);  // wholly outside
}

TEST_F(AvVideoServicesTest, FramesFallDueOnTheGameClockAndTheEndIsTheEnginesNumber) {
    if (!MakeClip("clip.avi", false)) {
        GTEST_SKIP() << "ffmpeg could not make the clip";
    }
    engine3d::VideoStream stream = services.Open("clip.avi");
    ASSERT_NE(stream, nullptr);
    // The first frame is due at once, before the clock has moved; NextFrame then sets the next one
    // 100 ms later.
    EXPECT_TRUE(services.IsFrameDue(stream));
    services.DecodeFrame(stream);
    services.NextFrame(stream);
    EXPECT_FALSE(services.IsFrameDue(stream));
    Advance(99);
    EXPECT_FALSE(services.IsFrameDue(stream));
    Advance(1);
    EXPECT_TRUE(services.IsFrameDue(stream));
    services.Pause(stream);
    EXPECT_FALSE(services.IsFrameDue(stream));
    Advance(500);
    EXPECT_TRUE(services.Resume(stream));
    EXPECT_TRUE(services.IsFrameDue(stream));
    services.NextFrame(stream);
    // Play time stands at 100 ms and the next frame is due at 200. Had the 500 ms of the pause
    // counted, it would be due already.
    EXPECT_FALSE(services.IsFrameDue(stream));  // the pause did not count

    EXPECT_FALSE(services.IsFinished(stream));
    // IsFinished holds for exactly one number, the frame count: 9 is not yet the end, 10 is, and
    // 11 is not. It is an equality, not a lower bound.
    services.SetFrameNumber(stream, kFrames - 1);
    EXPECT_FALSE(services.IsFinished(stream));
    services.SetFrameNumber(stream, kFrames);
    EXPECT_TRUE(services.IsFinished(stream));
    services.SetFrameNumber(stream, kFrames + 1);
    EXPECT_FALSE(services.IsFinished(stream));
}

TEST_F(AvVideoServicesTest, TheSoundTrackPlaysOnTheTwoDimensionalOutput) {
    if (!MakeClip("tone.avi", true)) {
        GTEST_SKIP() << "ffmpeg could not make the clip";
    }
    engine3d::VideoStream stream = services.Open("tone.avi");
    ASSERT_NE(stream, nullptr);
    ASSERT_TRUE(services.HasSound(stream));
    services.DecodeFrame(stream);
    // Both values reach the track in the scaled form: 1.5 is clamped to full volume, and a pan of
    // -1 becomes 0.
    services.SetVolume(stream, 1.5f);
    services.SetPan(stream, -1.0f);
    EXPECT_EQ(services.GetTrackVolume(stream), 32768);
    EXPECT_EQ(services.GetTrackPan(stream), 0);
    services.Close(stream);
    // Counted after Close, since the unload belongs to closing. The whole track goes out as one
    // sample, loaded, played and unloaded once.
    EXPECT_EQ(output.CountCalls("LoadSample"), 1);
    EXPECT_EQ(output.CountCalls("PlaySample"), 1);
    EXPECT_EQ(output.CountCalls("UnloadSample"), 1);
}

}  // namespace
