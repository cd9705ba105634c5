/*
 * Follows settings from ini text through ClientSettings and EngineSettingsLink into the engine,
 * and reads the result back from the effect and texture factories. Load must come first, then
 * SetEngine with the link, and ApplyToEngine last, as that call hands the limits over. The login
 * test at the end uses a ClientSettings alone.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "game_engine/FacadeFixture.h"
#include "game_engine/effects/EffectFactory.h"
#include "game_engine/effects/Effector.h"
#include "game_engine/textures/TextureFactory.h"
#include "knclient/engine/ClientSettings.h"
#include "knclient/engine/EngineSettingsLink.h"
#include "support/TempFolder.h"

namespace engine3d::test {
namespace {

class EngineSettingsLinkTest : public FacadeFixture {
protected:
    void Load(const std::string& machine) {
        // The stream is a temporary that closes at the end of this statement, so the text is on
        // disk before settings.Load reads it.
        std::ofstream(files_.Join("machine.ini")) << machine;
        settings.SetFilePaths(files_.Join("machine.ini"), files_.Join("client.ini"));
        settings.Load();
    }
    uint32_t Capacity(int tier) const {
        return engine->GetEffectFactory()->GetTierList(tier).GetCapacity();
    }
    TempFolder files_;
    ClientSettings settings;
};

TEST_F(EngineSettingsLinkTest, TheStartLimitsReachTheEffectFactoryThirdFirst) {
    Load("[video]\neffects_quality=medium\n");
    EngineSettingsLink link(*engine);
    settings.SetEngine(&link);
    settings.ApplyToEngine();
    // Medium is 100, 100, 200: the third value is the high tier's.
    EXPECT_EQ(Capacity(Effector::EffectsHigh), 200u);
    EXPECT_EQ(Capacity(Effector::EffectsMedium), 100u);
    EXPECT_EQ(Capacity(Effector::EffectsLow), 100u);

    // Saving high from the options writes "high" and leaves the active
    // limits; the factory takes its limits once a run in any case.
    settings.SetEffectsQuality(2, true);
    settings.Commit();
    EXPECT_EQ(settings.machineFile.ReadString("video", "effects_quality", ""), "high");
    // This entry is 200 for medium and for high alike; the first entry, still 100, is what shows
    // that the active limits did not change.
    EXPECT_EQ(settings.effectLimits[2], 200);
    EXPECT_EQ(settings.effectLimits[0], 100);
    EXPECT_EQ(Capacity(Effector::EffectsLow), 100u);
}

TEST_F(EngineSettingsLinkTest, HighAtStartHandsTwoHundredForEveryTier) {
    Load("[video]\neffects_quality=high\n");
    // The limits are already set by Load, before a link exists.
    EXPECT_EQ(settings.effectLimits[0], 200);
    EngineSettingsLink link(*engine);
    settings.SetEngine(&link);
    settings.ApplyToEngine();
    for (int tier : {Effector::EffectsLow, Effector::EffectsMedium, Effector::EffectsHigh}) {
        EXPECT_EQ(Capacity(tier), 200u) << tier;
    }
}

TEST_F(EngineSettingsLinkTest, TheTextureMemoryReachesTheTextureFactorysBudgets) {
    EngineSettingsLink link(*engine);
    TextureFactory& textures = engine->GetTextureFactory();
    struct Case {
        int32_t fullRes, perFrame;
        int32_t budget;  // the memory budget is at least 64 MiB
    };
    // 128000000 is above 64 MiB (67108864) and is kept, while 32000000 is raised to it. The
    // per-frame values lie on both sides of 32 MiB, yet the frame budget comes out the same.
    const Case cases[] = {{128000000, 16000000, 128000000}, {32000000, 64000000, 0x4000000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fullRes);
        link.SetTextureMemory(c.fullRes, c.perFrame);
        EXPECT_EQ(textures.GetMemoryBudget(), c.budget);
        EXPECT_EQ(textures.GetFrameBudget(), 0x2000000)
            << "the frame budget starts again at 32 MiB";
    }
}

TEST(ClientSettingsLogin, ThreeEntriesAtFiveMillisecondsPickTheThird) {
    ClientSettings settings;
    settings.loginServers = {{"a", 1}, {"b", 2}, {"c", 3}};
    settings.PickLoginServer(5);
    // The index counts from 0, so 2 is entry "c".
    EXPECT_EQ(settings.loginServerIndex, 2);
}

}  // namespace
}  // namespace engine3d::test
