// The special lights and the setup they save and give back.
#include <string>
#include <vector>

#include "knclient/engine/ClientSettings.h"
#include "knclient/game/KorvaneGameTestSupport.h"

using gametest::GameFixture;

namespace {

// A world that only remembers the name of its light setup. Since switches records each set call,
// even one that repeats the current name, a needless switch shows up as an extra entry.
class LitWorld : public gametest::RecordingWorld {
public:
    std::string GetLightSetup() override { return light; }
    void SetLightSetup(const std::string& name) override {
        light = name;
        switches.push_back(name);
    }
    std::string light = "day";
    std::vector<std::string> switches;
};

class KorvaneGameLightsTest : public GameFixture {
protected:
    // Display bit 1024 is switched on first, so that the tests can see a special light take it
    // away and give it back.
    KorvaneGameLightsTest() {
        game->SetWorld(&lit);
        ClientSettings::Get().displayFlags = ClientSettings::kInitialDisplayFlags | 1024;
    }
    // The settings are shared by the whole process, so the bit must not leak into the next test.
    ~KorvaneGameLightsTest() override {
        ClientSettings::Get().displayFlags = ClientSettings::kInitialDisplayFlags;
    }
    static uint32_t State() { return ClientSettings::Get().stateFlags; }
    static bool Lit() { return (ClientSettings::Get().displayFlags & 1024) != 0; }

    LitWorld lit;
};

TEST_F(KorvaneGameLightsTest, EndingNightVisionDuringTheBallGunLightEndsBoth) {
    game->Lights().BeginBallGunLight();
    // The ball gun light sets two bits: 0x100000, which it shares with night vision, and 0x8000000
    // of its own.
    EXPECT_EQ(State(), 0x100000u | 0x8000000u);
    EXPECT_EQ(lit.light, "ballgun");
    EXPECT_FALSE(Lit());
    // Night vision is on already (the bit is shared): nothing more.
    game->Lights().BeginNightVision();
    game->Lights().EndNightVision();
    // Ending night vision clears just the shared bit, yet it restores the light and the display
    // bit too.
    EXPECT_EQ(State(), 0x8000000u);
    EXPECT_EQ(lit.light, "day");
    EXPECT_TRUE(Lit());
    // The ball gun's own end then needs both bits.
    game->Lights().EndBallGunLight();
    // Only 0x8000000 is left, so this end does nothing, and the two switches below stay the only
    // ones.
    EXPECT_EQ(State(), 0x8000000u);
    EXPECT_EQ(lit.switches, (std::vector<std::string>{"ballgun", "day"}));
}

TEST_F(KorvaneGameLightsTest, TheTeleportLightWaitsForNightVision) {
    game->Lights().BeginNightVision();
    // Night vision holds 0x100000, so the teleport light does not start: its bit 0x200000 stays
    // clear and its end changes nothing either.
    game->Lights().BeginTeleportLight();
    EXPECT_EQ(State(), 0x100000u);
    game->Lights().EndTeleportLight();
    EXPECT_EQ(lit.light, "shadowsight_vision");
    game->Lights().EndNightVision();
    game->Lights().BeginTeleportLight();
    EXPECT_EQ(State(), 0x200000u);
    EXPECT_EQ(lit.light, "teleportation");
    // Night vision during the teleport light keeps the teleport light's end away.
    game->Lights().BeginNightVision();
    game->Lights().EndTeleportLight();
    // Both bits are set: 0x200000 | 0x100000 = 0x300000.
    EXPECT_EQ(State(), 0x300000u);
    game->Lights().EndNightVision();
    // Night vision gives back the setup it found, "teleportation", while the teleport light still
    // remembers "day". The two saved names must therefore not overwrite each other.
    EXPECT_EQ(lit.light, "teleportation");
    game->Lights().EndTeleportLight();
    EXPECT_EQ(State(), 0u);
    EXPECT_TRUE(Lit());
    EXPECT_EQ(lit.light, "day");
}

// The plain case with nothing in between: both bits, the light name and the display bit return to
// where they were.
TEST_F(KorvaneGameLightsTest, BallGunEndRestoresTheLightOfItsStart) {
    game->Lights().BeginBallGunLight();
    game->Lights().EndBallGunLight();
    EXPECT_EQ(State(), 0u);
    EXPECT_EQ(lit.light, "day");
    EXPECT_TRUE(Lit());
}

}  // namespace
