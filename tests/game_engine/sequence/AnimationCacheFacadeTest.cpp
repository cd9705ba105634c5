// The engine's own animation cache, reached through the engine object.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "SequenceFixture.h"
#include "animwriter/AnimWriter.h"
#include "game_engine/animation/AnimationFactory.h"

namespace engine3d::test {
namespace {

// Packs are written under the content folder and opened by name through the engine. The value
// stamped on a clip tells which pack a lookup was answered from.
class AnimationCacheFacadeTest : public SequenceFixture {
protected:
    // The one track holds two keys of three floats, so over the clip's second the root goes from
    // 0, 0, 0 to 1, 0, 0.
    static animwriter::PackAnimation Clip(const std::string& name, uint32_t value) {
        animwriter::PackAnimation a;
        a.name = name;
        a.duration = 1.0f;
        a.value = value;
        animwriter::PackTrack t;
        t.name = "root";
        animwriter::Keys keys;
        keys.kind = animwriter::kPosition;
        keys.times = {0.0f, 1.0f};
        keys.values = {0, 0, 0, 1, 0, 0};
        t.positionKeys = keys;
        a.tracks.push_back(t);
        return a;
    }
    // The parent folder is made first because a pack may sit in a subfolder, as patch1 does. A
    // failed write ends this helper but not the calling test, which goes on to its own checks.
    void Pack(const std::string& file, const std::vector<animwriter::PackAnimation>& clips) {
        const std::string path = content.Path() + "/" + file;
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        ASSERT_TRUE(animwriter::WriteAnimationPack(path, clips));
    }
    // A listing file that can't be opened gives an empty vector, so the caller's comparison
    // reports it.
    std::vector<std::string> Listing() const {
        std::ifstream in(writable.Join("animation_cache.txt"));
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) {
            lines.push_back(line);
        }
        return lines;
    }
};

TEST_F(AnimationCacheFacadeTest, TheEngineOpensPacksIntoItsOwnCache) {
    Pack("anims.ubr", {Clip("walk", 1), Clip("run", 1)});
    Pack("patch1/anim_patch1.ubr", {Clip("walk", 2)});
    Pack("far.ubr", {Clip("crawl", 3)});
    Start();
    AnimationFactory* cache = engine->GetAnimationFactory();
    ASSERT_NE(cache, nullptr);
    EXPECT_EQ(AnimationFactory::Instance(), cache);

    EXPECT_TRUE(engine->OpenAnimationPack(InternName("anims"), 0));
    EXPECT_TRUE(engine->OpenAnimationPack(InternName("./patch1/anim_patch1"), 1));
    // A slot above 10 opens nothing, and the answer is still true.
    EXPECT_TRUE(engine->OpenAnimationPack(InternName("far"), 11));

    ASSERT_NE(cache->LocateAnimation(InternName("walk")), nullptr);
    EXPECT_EQ(cache->LocateAnimation(InternName("walk"))->value, 2u);  // the later pack
    // The second pack has no "run", so the clip from slot 0 still answers.
    EXPECT_EQ(cache->LocateAnimation(InternName("run"))->value, 1u);
    EXPECT_EQ(cache->LocateAnimation(InternName("crawl")), nullptr);
}

TEST_F(AnimationCacheFacadeTest, TheUnloadLimitsClampTheFractionAndTheListingNamesWhatIsCached) {
    Pack("anims.ubr", {Clip("walk", 1), Clip("run", 1)});
    Start();
    AnimationFactory& cache = *engine->GetAnimationFactory();
    EXPECT_FLOAT_EQ(cache.GetUnloadFraction(), 0.1f);
    engine->SetAnimationCacheLimits(0.2f, 0.25f);
    EXPECT_FLOAT_EQ(cache.GetUnloadFraction(), 0.2f);
    // The order of the two calls matters: 0.1 was raised to the lower limit 0.2, and that 0.2 is
    // now cut to the upper limit 0.15.
    engine->SetAnimationCacheLimits(0.05f, 0.15f);
    EXPECT_FLOAT_EQ(cache.GetUnloadFraction(), 0.15f);

    ASSERT_TRUE(engine->OpenAnimationPack(InternName("anims"), 0));
    ASSERT_NE(cache.LocateAnimation(InternName("walk")), nullptr);
    engine->WriteAnimationCache();
    // "run" is in the same pack but was never looked up, so opening a pack alone lists nothing.
    EXPECT_EQ(Listing(), std::vector<std::string>{"walk"});
}

}  // namespace
}  // namespace engine3d::test
