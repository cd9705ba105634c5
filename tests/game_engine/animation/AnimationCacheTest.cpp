/*
 * Runs the animation cache against packs and loose files written to a temp folder. A lookup goes
 * through the names indexed from the open packs, or to a loose file while slot 0 is closed, and
 * its result or its miss is remembered. Update then trims animations nobody holds, down to a limit
 * that follows recent activity. The last tests feed in damaged files, some of which must end the
 * program.
 */
#include "game_engine/animation/AnimationFactory.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "AnimationTestSupport.h"
#include "chunkwriter/ChunkWriter.h"
#include "core/diagnostics/Output.h"
#include "game_engine/Engine3dAliases.h"

#include <algorithm>
#include <filesystem>

namespace engine3d {
namespace {

using test::FolderFiles;
using test::OneBone;

class AnimationCacheTest : public ::testing::Test {
protected:
    AnimationCacheTest() {
        log_.Open(folder.Join("engine3d.txt"));
        links.files = &files;
        links.contentRoot = folder.Path();
        links.writableFolder = folder.Path();
    }
    ~AnimationCacheTest() override { log_.Close(); }

    void Pack(const std::string& file, const std::vector<animwriter::PackAnimation>& animations,
              uint32_t version = 1) {
        // A pack name may contain a folder, as patch1/anim_patch1 does, and that folder has to
        // exist before the file is written.
        std::filesystem::create_directories(std::filesystem::path(folder.Join(file)).parent_path());
        ASSERT_TRUE(animwriter::WriteAnimationPack(folder.Join(file), animations, version));
    }
    void Loose(const std::string& name, const animwriter::Animation& a) {
        ASSERT_TRUE(animwriter::WriteAnmFile(folder.Join(name + ".anm"), a));
    }
    std::string LogText() {
        // The log is read while log_ still has it open, so tests depend on a line reaching the
        // disk as soon as it is logged.
        std::ifstream in(folder.Join("engine3d.txt"));
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    static std::vector<animwriter::PackAnimation> Numbered(int count, const std::string& prefix) {
        std::vector<animwriter::PackAnimation> all;
        for (int i = 0; i < count; ++i) {
            all.push_back(OneBone(prefix + std::to_string(i)));
        }
        return all;
    }

    // Must stay above files, whose initializer uses it: members are built in the order they are
    // declared.
    TempFolder folder;
    FolderFiles files{folder};
    AnimationFactoryLinks links;

private:
    EngineLogFile log_;
};

TEST_F(AnimationCacheTest, ThePackOpenedLastProvidesANameBothHold) {
    Pack("anims.ubr", {OneBone("walk", 1), OneBone("run", 1)});
    Pack("patch1/anim_patch1.ubr", {OneBone("walk", 2)});
    AnimationFactory cache(links);
    ASSERT_TRUE(cache.OpenPack("anims", 0));
    ASSERT_TRUE(cache.OpenPack("./patch1/anim_patch1", 1));
    Animation* walk = cache.LocateAnimation("walk");
    ASSERT_NE(walk, nullptr);
    // The number given to OneBone marks the pack an animation came from, so 2 means the patch
    // supplied it.
    EXPECT_EQ(walk->value, 2u);
    EXPECT_EQ(walk->flags & (Animation::kLoaded | Animation::kFromPack),
              Animation::kLoaded | Animation::kFromPack);
    EXPECT_FLOAT_EQ(walk->endTime, 0.999f);
    EXPECT_EQ(cache.LocateAnimation("run")->value, 1u);
    EXPECT_EQ(cache.LocateAnimation("walk"), walk);  // cached
    // The packs hold three entries but only two different names; the shared one is counted once.
    EXPECT_EQ(cache.GetIndexedCount(), 2u);
}

TEST_F(AnimationCacheTest, OpeningIntoATakenSlotReleasesTheOldPackAndItsNames) {
    Pack("anims.ubr", {OneBone("walk", 1), OneBone("idle", 1)});
    Pack("more.ubr", {OneBone("walk", 2), OneBone("jump", 2)});
    Pack("other.ubr", {OneBone("crouch", 3)});
    AnimationFactory cache(links);
    ASSERT_TRUE(cache.OpenPack("anims", 0));
    ASSERT_TRUE(cache.OpenPack("more", 1));
    ASSERT_TRUE(cache.OpenPack("other", 1));  // "more" is released
    EXPECT_EQ(cache.GetPack(1)->GetName(), StringRef("other"));
    EXPECT_EQ(cache.LocateAnimation("jump"), nullptr);
    // The earlier pack provides "walk" again.
    ASSERT_NE(cache.LocateAnimation("walk"), nullptr);
    EXPECT_EQ(cache.LocateAnimation("walk")->value, 1u);
    EXPECT_EQ(cache.LocateAnimation("crouch")->value, 3u);
    // The pack exists, so it is the slot number that makes this fail.
    EXPECT_FALSE(cache.OpenPack("anims", 11));
}

TEST_F(AnimationCacheTest, WithSlotZeroOpenANameInNoPackIsAMissEvenWithALooseFile) {
    Loose("wave", animwriter::ToLoose(OneBone("wave")));
    {
        AnimationFactory cache(links);
        Animation* wave = cache.LocateAnimation("wave");
        ASSERT_NE(wave, nullptr);
        // A lookup of a loose file only creates the entry. GetDuration needs the contents, so it
        // triggers the read.
        EXPECT_FALSE(wave->IsLoaded());  // read on first use
        EXPECT_FLOAT_EQ(cache.GetDuration("wave"), 1.0f);
        EXPECT_TRUE(wave->IsLoaded());
        ASSERT_EQ(wave->tracks.size(), 1u);
        EXPECT_EQ(wave->FindTrack("root"), 0);
    }
    Pack("anims.ubr", {OneBone("walk")});
    AnimationFactory cache(links);
    ASSERT_TRUE(cache.OpenPack("anims", 0));
    // The file wave.anm is still in the folder; having slot 0 open is what stops the cache from
    // falling back to it.
    EXPECT_EQ(cache.LocateAnimation("wave"), nullptr);
    EXPECT_EQ(cache.GetMissCount(), 1u);
    // The miss is remembered.
    EXPECT_EQ(cache.LocateAnimation("wave"), nullptr);
    EXPECT_EQ(cache.GetMissCount(), 1u);
    EXPECT_FLOAT_EQ(cache.GetDuration("nothing"), 0.0f);
}

TEST_F(AnimationCacheTest, PacksThatCannotBeReadIndexNothing) {
    Pack("old.ubr", {OneBone("walk")}, 2);
    folder.Write("bad.ubr", "ANIX and then some bytes");
    AnimationFactory cache(links);
    // True does not mean the pack was readable: a wrong version, bad bytes, an absent file and a
    // refused name all return it. Only the indexed count and the log show that nothing was gained.
    EXPECT_TRUE(cache.OpenPack("old", 0));
    EXPECT_TRUE(cache.OpenPack("bad", 1));
    EXPECT_TRUE(cache.OpenPack("absent", 2));
    EXPECT_TRUE(cache.OpenPack("../escape", 3));
    EXPECT_EQ(cache.GetIndexedCount(), 0u);
    EXPECT_NE(LogText().find("refused the pack name ../escape"), std::string::npos);
}

TEST_F(AnimationCacheTest, AnimationNamesThatCouldLeaveTheFolderAreMisses) {
    folder.Write("a.anm", "");
    AnimationFactory cache(links);
    EXPECT_EQ(cache.LocateAnimation("../a"), nullptr);
    EXPECT_NE(LogText().find("refused the animation name ../a"), std::string::npos);
}

// Reads and unloads in one 30-frame window move the unload fraction.
class UnloadWindow : public AnimationCacheTest {
protected:
    void SetUp() override {
        // The idle limit is a fraction of the indexed animations: with 200 of them, the starting
        // fraction 0.1 allows 20.
        Pack("anims.ubr", Numbered(200, "a"));
        cache = std::make_unique<AnimationFactory>(links);
        ASSERT_TRUE(cache->OpenPack("anims", 0));
    }
    // Reads count new animations; the first `hold` of them stay in use.
    void Read(int from, int count, int hold) {
        for (int i = from; i < from + count; ++i) {
            Animation* a = cache->LocateAnimation(InternName(("a" + std::to_string(i)).c_str()));
            ASSERT_NE(a, nullptr);
            // Animations past the first `hold` get no reference, so they count as idle from the
            // start.
            if (i - from < hold) {
                a->AddRef();
                held.push_back(a);
            }
        }
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            // One Update stands for one frame, and 30 of them close a window.
            cache->Update();
        }
    }
    std::unique_ptr<AnimationFactory> cache;
    std::vector<Animation*> held;
};

TEST_F(UnloadWindow, BusyWindowRaisesTheFractionAndAQuietOneLowersIt) {
    EXPECT_FLOAT_EQ(cache->GetUnloadFraction(), 0.1f);
    // 50 reads, 29 of them held: 21 idle against a limit of 20 is 1 unload.
    Read(0, 50, 29);
    Frames(30);
    // One unload leaves 50 - 1 = 49. The busy window also raises the fraction by 0.01, which makes
    // the next limit 22.
    EXPECT_EQ(cache->GetCachedCount(), 49u);
    EXPECT_NEAR(cache->GetUnloadFraction(), 0.11f, 1e-6f);
    // 20 reads (held) and 5 released: 25 idle against rint(200 * 0.11) = 22
    // is 3 unloads.
    Read(50, 20, 20);
    for (int i = 0; i < 5; ++i) {
        // Dropping the last reference makes these five idle, next to the 20 that survived the
        // first window.
        held[size_t(i)]->Release();
    }
    Frames(30);
    // 49 cached plus 20 new reads less 3 unloads is 66.
    EXPECT_EQ(cache->GetCachedCount(), 66u);
    EXPECT_NEAR(cache->GetUnloadFraction(), 0.10f, 1e-6f);
    // Nothing happens: never below the minimum.
    Frames(30);
    EXPECT_NEAR(cache->GetUnloadFraction(), 0.10f, 1e-6f);
}

TEST_F(UnloadWindow, TheFractionNeverRisesAboveTheMaximum) {
    cache->SetUnloadLimits(0.1f, 0.105f);
    Read(0, 60, 0);
    Frames(30);
    // A full step would reach 0.11, so the result is cut to the maximum.
    EXPECT_FLOAT_EQ(cache->GetUnloadFraction(), 0.105f);
    cache->SetUnloadLimits(0.2f, 0.25f);  // clamped up to the new minimum
    // The new limits apply at once, with no window in between: 0.105 is below 0.2 and moves up to
    // it.
    EXPECT_FLOAT_EQ(cache->GetUnloadFraction(), 0.2f);
}

TEST_F(UnloadWindow, AtMostTwentyIdleAnimationsStayQueuedOfTwoHundred) {
    Read(0, 200, 0);
    Frames(1);
    // Trimming does not wait for the window to close: a single frame takes 200 idle animations
    // down to 200 * 0.1 = 20. Only the fraction is tied to the 30 frames.
    EXPECT_EQ(cache->GetQueuedCount(), 20u);
    Frames(5);
    EXPECT_LE(cache->GetQueuedCount(), 20u);
    EXPECT_EQ(cache->GetCachedCount(), 20u);
    // An unloaded animation is read again on its next lookup.
    ASSERT_NE(cache->LocateAnimation("a0"), nullptr);
    EXPECT_TRUE(cache->IsCached("a0"));
}

TEST_F(UnloadWindow, AnimationsInUseAreNeverUnloaded) {
    Read(0, 100, 100);
    Frames(3);
    // 100 is five times the idle limit, but a held animation never enters the queue, so the limit
    // does not touch it.
    EXPECT_EQ(cache->GetCachedCount(), 100u);
    EXPECT_EQ(cache->GetQueuedCount(), 0u);
}

TEST_F(AnimationCacheTest, ShortChunkDataStopsAtTheFirstShortReadWithOneLine) {
    animwriter::Animation whole = animwriter::ToLoose(OneBone("first"));
    Loose("first", whole);
    animwriter::Animation cut = animwriter::ToLoose(OneBone("cut"));
    cut.tracks.push_back(cut.tracks[0]);
    cut.tracks[1].name = "spine";
    std::vector<uint8_t> payload = animwriter::BuildAnimationPayload(cut);
    // The chunk is written around the shortened payload, so the reader finds a well-formed chunk
    // and runs out of data inside it.
    payload.resize(payload.size() - 10);  // into the second track's keys
    ChunkWriter writer;
    writer.AddChunk("animation", 1, 0, payload);
    ASSERT_TRUE(writer.Write(folder.Join("cut.anm")));

    AnimationFactory cache(links);
    Animation* first = cache.LocateAnimation("first");
    cache.Load(*first);
    Animation* shortOne = cache.LocateAnimation("cut");
    cache.Load(*shortOne);
    // A short read still leaves the animation marked as loaded. Both tracks exist and the first
    // keeps its keys, so code that uses the second cannot assume its keys are complete.
    EXPECT_TRUE(shortOne->IsLoaded());
    ASSERT_EQ(shortOne->tracks.size(), 2u);
    EXPECT_TRUE(shortOne->tracks[0].position.keys != nullptr);
    EXPECT_TRUE(cache.IsCached("first"));
    EXPECT_EQ(first->tracks.size(), 1u);
    const std::string log = LogText();
    EXPECT_NE(log.find("cut.anm ends early"), std::string::npos);
    // The first and last match are at the same position, so there is exactly one. The check above
    // rules out both being npos.
    EXPECT_EQ(log.find("ends early"), log.rfind("ends early"));  // one line
}

TEST_F(AnimationCacheTest, LooseChannelsAndKeyBlocksAsWritten) {
    animwriter::Animation a;
    a.name = "blocks";
    a.duration = 2.0f;
    a.value = 7;
    animwriter::Track rotationOnly;
    rotationOnly.name = "head";
    // The length is practically 2, so w comes out as 1 after scaling, while z at 2e-8 is small
    // enough to become 0.
    rotationOnly.rotation =
        animwriter::Channel{animwriter::kRotation, std::vector<float>{0, 0, 2e-8f, 2}, {}};
    animwriter::Track noTimes;
    noTimes.name = "arm";
    animwriter::Keys keys;
    keys.kind = animwriter::kPosition;
    keys.times = {0, 1};
    keys.values = {4, 5, 6, 7, 8, 9};
    // The keys then have values but no times to search, so sampling at 0.7 gives the first key (4,
    // 5, 6), which also wins over the constant (1, 1, 1).
    keys.writeTimes = false;
    noTimes.position =
        animwriter::Channel{animwriter::kPosition, std::vector<float>{1, 1, 1}, keys};
    a.tracks = {rotationOnly, noTimes};
    Loose("blocks", a);

    AnimationFactory cache(links);
    Animation* anim = cache.LocateAnimation("blocks");
    cache.Load(*anim);
    ASSERT_EQ(anim->tracks.size(), 2u);
    EXPECT_EQ(anim->value, 7u);
    const AnimationTrack& head = anim->tracks[0];
    EXPECT_FALSE(head.position.present);
    ASSERT_TRUE(head.rotation.present);
    // Tiny components snap to 0 and the rotation comes out unit.
    EXPECT_EQ(head.rotation.constant[2], 0.0f);
    EXPECT_EQ(head.rotation.constant[3], 1.0f);
    BonePose pose;
    // Starting from values that no channel holds makes it visible whether Sample wrote the
    // position.
    pose.position = {-1, -1, -1};
    anim->tracks[1].Sample(0.7f, false, pose);
    EXPECT_EQ(pose.position.x, 4.0f);  // the first value stands
    EXPECT_EQ(pose.position.z, 6.0f);
    // The pose is reused on purpose: the 4 left by the other track has to survive a track that
    // only rotates.
    head.Sample(0.5f, false, pose);
    EXPECT_EQ(pose.position.x, 4.0f);  // no position channel: untouched
}

TEST_F(AnimationCacheTest, TheCacheListingNamesEveryCachedAnimation) {
    Pack("anims.ubr", {OneBone("walk"), OneBone("run")});
    AnimationFactory cache(links);
    ASSERT_TRUE(cache.OpenPack("anims", 0));
    cache.LocateAnimation("walk");
    cache.LocateAnimation("run");
    // This miss is remembered too, but it must not show up in the listing.
    cache.LocateAnimation("missing");
    ASSERT_TRUE(aliases::DumpAnimationCache(cache));  // the other name
    std::ifstream in(folder.Join("animation_cache.txt"));
    std::string line;
    std::vector<std::string> lines;
    while (std::getline(in, line)) {
        lines.push_back(line);
    }
    // Sorting keeps the test independent of the order in which the cache writes its names.
    std::sort(lines.begin(), lines.end());
    EXPECT_EQ(lines, (std::vector<std::string>{"run", "walk"}));
}

using AnimationCacheDeathTest = AnimationCacheTest;

// GoogleTest runs suites whose names end in DeathTest before the others, which is why the fixture
// has a second name.
TEST_F(AnimationCacheDeathTest, ALooseFileWithoutItsChunkEndsTheProgram) {
    ChunkWriter writer;
    writer.AddChunk("other", 1, 0, {1, 2, 3});
    ASSERT_TRUE(writer.Write(folder.Join("nochunk.anm")));
    // The block runs in a child process, so the exit does not stop the test run. The lookup alone
    // leaves the file unread; Load is what ends the program, with code 1 and the message matched
    // here.
    EXPECT_EXIT(
        {
            AnimationFactory cache(links);
            cache.Load(*cache.LocateAnimation("nochunk"));
        },
        ::testing::ExitedWithCode(1),
        "Bad Animation File: nochunk.anm missing chunk data.*Lib.game_engine.animation Line 217");
}

TEST_F(AnimationCacheDeathTest, ALooseFileOfAnotherVersionEndsTheProgram) {
    // The bytes are built twice, once for the pointer and once for the size. Both temporaries live
    // until the call returns, and the two builds must be identical for the size to fit.
    ASSERT_TRUE(platform::os::WriteWholeFile(
        folder.Join("old.anm"),
        animwriter::BuildAnmFile(animwriter::ToLoose(OneBone("old")), 1, 1).data(),
        animwriter::BuildAnmFile(animwriter::ToLoose(OneBone("old")), 1, 1).size()));
    EXPECT_EXIT(
        {
            AnimationFactory cache(links);
            cache.Load(*cache.LocateAnimation("old"));
        },
        ::testing::ExitedWithCode(1),
        "Bad Animation File: old.anm bad version number.*Lib.game_engine.animation Line 224");
}

}  // namespace
}  // namespace engine3d
