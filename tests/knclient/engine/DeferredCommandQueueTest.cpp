#include <algorithm>
#include <string>
#include <vector>

#include "core/engine3d/CommandParser.h"
#include "game_engine/FacadeFixture.h"
#include "game_engine/effectpackages/EffectControl.h"
#include "game_engine/effectpackages/EffectPackage.h"
#include "game_engine/effectpackages/EffectPackageFactory.h"
#include "knclient/engine/DeferredCommandQueue.h"

namespace engine3d::test {
namespace {

// The queue over the whole engine: a package "tank" with a gun and a lamp.
class DeferredCommandQueueTest : public FacadeFixture {
protected:
    void SetUp() override {
        FacadeFixture::SetUp();
        CommandParser::GetGlobal()->ExecuteText(
            "ef_begin glow\nef_end\n"
            "efp_begin tank\nefp_effect gun glow\nefp_effect lamp glow\nefp_end\n");
        tank = engine->CreateEffectPackage({}, InternName("tank"));
        ASSERT_FALSE(tank.IsNull());
    }
    const EffectControl& Control(size_t index) const {
        return static_cast<EffectPackage*>(tank.record->object)->GetControl(index);
    }
    bool Shown(size_t index) const { return Control(index).Has(EffectControl::kShown); }
    static EffectPackageCommand Command(uint32_t kind, E3DHandle package, const char* key,
                                        int32_t index = 0) {
        EffectPackageCommand c;
        c.kind = kind;
        c.package = package;
        c.key = InternName(key);
        c.index = index;
        c.time = 0.5f;
        return c;
    }
    int CountLines(const std::string& text) const {
        const std::vector<std::string> lines = LogLines();
        return int(std::count_if(lines.begin(), lines.end(), [&](const std::string& line) {
            return line.find(text) != std::string::npos;
        }));
    }

    DeferredCommandQueue queue;
    E3DHandle tank;
};

TEST_F(DeferredCommandQueueTest, CommandsReachThePackageAtTheFlushInOrder) {
    struct Case {
        std::vector<uint32_t> kinds;  // on the lamp, by key or by its index 1
        bool shown;
    };
    const Case cases[] = {
        {{EffectPackageCommand::kFadeInKey}, true},
        {{EffectPackageCommand::kFadeInKey, EffectPackageCommand::kFadeOutKey}, false},
        {{EffectPackageCommand::kFadeOutKey, EffectPackageCommand::kFadeInEffect}, true},
        {{EffectPackageCommand::kFadeInEffect, EffectPackageCommand::kFadeOutEffect}, false},
        {{EffectPackageCommand::kFadeOutEffect, 7}, false},  // kind 7 does nothing
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(engine->FadeOutKey(tank, InternName("lamp"), 0));
        for (uint32_t kind : c.kinds) {
            EXPECT_TRUE(queue.QueueEffectPackageCommand(Command(kind, tank, "lamp", 1)));
        }
        if (c.kinds.front() == EffectPackageCommand::kFadeInKey) {
            EXPECT_FALSE(Shown(1)) << "nothing runs before the flush";
        }
        queue.Flush(*engine);
        EXPECT_EQ(Shown(1), c.shown) << c.kinds.size() << " " << c.kinds.back();
        EXPECT_FALSE(Shown(0)) << "the gun is not touched";
        EXPECT_EQ(queue.GetCommandCount(), 0u);
    }
}

TEST_F(DeferredCommandQueueTest, APackageReleasedInTheFrameGetsNoneOfItsCommands) {
    const E3DHandle other = engine->CreateEffectPackage({}, InternName("tank"));
    ASSERT_FALSE(other.IsNull());
    for (uint32_t kind : {EffectPackageCommand::kFadeInKey, EffectPackageCommand::kFadeInEffect,
                          EffectPackageCommand::kTriggerKey}) {
        queue.QueueEffectPackageCommand(Command(kind, tank, "lamp", 1));
    }
    queue.QueueEffectPackageCommand(Command(EffectPackageCommand::kFadeInKey, other, "lamp"));
    // Queued after the commands; releases still run first.
    ASSERT_TRUE(queue.QueueEffectPackageRelease(tank));
    const size_t live = engine->GetEffectPackageFactory()->GetLiveCount();
    queue.Flush(*engine);
    EXPECT_EQ(engine->GetEffectPackageFactory()->GetLiveCount(), live - 1);
    EXPECT_EQ(CountLines("EffectPackage Pointer Has Empty Contents"), 0)
        << "no command reached the released package";
    EXPECT_TRUE(
        static_cast<EffectPackage*>(other.record->object)->GetControl(1).Has(EffectControl::kShown))
        << "the other package's command ran";
    EXPECT_EQ(queue.GetReleaseCount(), 0u);
}

TEST_F(DeferredCommandQueueTest, FullArraysDropWhatComesAfter) {
    for (size_t i = 0; i < DeferredCommandQueue::kCommands; ++i) {
        ASSERT_TRUE(queue.QueueEffectPackageCommand(
            Command(EffectPackageCommand::kFadeOutKey, tank, "lamp")));
    }
    EXPECT_FALSE(
        queue.QueueEffectPackageCommand(Command(EffectPackageCommand::kFadeInKey, tank, "lamp")));
    for (size_t i = 0; i < DeferredCommandQueue::kReleases; ++i) {
        ASSERT_TRUE(queue.QueueRelease({}));
    }
    EXPECT_FALSE(queue.QueueEffectPackageRelease(tank));
    for (size_t i = 0; i < DeferredCommandQueue::kPoses; ++i) {
        ASSERT_TRUE(queue.QueuePoseRequest({}));
    }
    EXPECT_FALSE(queue.QueuePoseRequest({}));
    queue.Flush(*engine);
    EXPECT_FALSE(Shown(1)) << "the dropped fade-in never ran";
    EXPECT_EQ(engine->GetEffectPackageFactory()->GetLiveCount(), 1u) << "nor the dropped release";
    EXPECT_TRUE(queue.QueueEffectPackageRelease(tank)) << "room again after the flush";
}

TEST_F(DeferredCommandQueueTest, AnEmptyFlushCallsNothing) {
    const size_t before = LogLines().size();
    recorder->ClearLog();
    queue.Flush(*engine);
    EXPECT_EQ(LogLines().size(), before);
    EXPECT_TRUE(recorder->Calls().empty());
    EXPECT_EQ(queue.GetCommandCount() + queue.GetPoseCount() + queue.GetReleaseCount(), 0u);
}

}  // namespace
}  // namespace engine3d::test
