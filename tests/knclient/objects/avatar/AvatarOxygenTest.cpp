// The soldier's air under water: the server's report through the client
// object link, the frame's drain and the window's show rule.
#include "AvatarTestSupport.h"
#include "knclient/game/links/OxygenMeter.h"
#include "knclient/game/objects/ClientObjectLink.h"
#include "knobjects/shared/avatar/Avatar.h"

namespace {

using avatartest::AvatarFixture;

// The window as the owner sees it: shown or not, and the last fraction.
struct RecordingOxygenDisplay : OxygenDisplay {
    bool IsShown() const override { return shown; }
    void Show(bool show) override { shown = show; }
    void SetOxygen(float fraction) override {
        last = fraction;
        ++sets;
    }
    bool shown = false;
    float last = -1.0f;
    int sets = 0;
};

class AvatarOxygenTest : public AvatarFixture {
protected:
    void SetUp() override {
        hud.oxygenDisplays[static_cast<size_t>(OxygenOwner::kAvatar)] = &display;
        game->SetClientObjects(&link);
    }
    void TearDown() override {
        hud.oxygenDisplays = {};
        game->SetClientObjects(&clientObjects);
    }
    ClientAvatar* MakePlayerSoldier(uint16_t guid) {
        ClientAvatar* avatar = MakeSoldier(guid);
        if (avatar != nullptr) {
            avatar->GetFlags().Set(ClientObjectFlags::kPlayerObject);
            game->SetPlayerObject(avatar->GetGameObject(), 0, 0);
        }
        return avatar;
    }

    RecordingOxygenDisplay display;
    ClientObjectLink link;
};

TEST_F(AvatarOxygenTest, TheServersReportStartsTheMeterAndTheFrameDrainsIt) {
    ClientAvatar* avatar = MakePlayerSoldier(500);
    ASSERT_NE(avatar, nullptr);
    link.ObjectOf(*avatar->GetGameObject()).SetOxygen(0.5f, true);
    EXPECT_TRUE(display.shown);
    EXPECT_FLOAT_EQ(display.last, 0.5f);
    // The full breath is what half of it doubles to.
    const float lifespan = avatar->Condition().GetOxygen() * 2.0f;
    ASSERT_GT(lifespan, 4.0f);
    avatar->Condition().UpdateOxygenFrame(2.0f);
    EXPECT_FLOAT_EQ(avatar->Condition().GetOxygen(), lifespan * 0.5f - 2.0f);
    EXPECT_FLOAT_EQ(display.last, (lifespan * 0.5f - 2.0f) / lifespan);

    // Nearly full and refilling: hidden, and the soldier hands it no fraction.
    const int sets = display.sets;
    link.ObjectOf(*avatar->GetGameObject()).SetOxygen(0.995f, false);
    EXPECT_FALSE(display.shown);
    EXPECT_EQ(display.sets, sets);
}

TEST_F(AvatarOxygenTest, ASoldierStartsWithAFullBreathAndNoWindow) {
    ClientAvatar* avatar = MakePlayerSoldier(500);
    ASSERT_NE(avatar, nullptr);
    avatar->Condition().UpdateOxygenFrame(0.1f);
    EXPECT_FALSE(display.shown);
    EXPECT_GT(avatar->Condition().GetOxygen(), 4.0f);
    const float full = avatar->Condition().GetOxygen();
    avatar->Condition().UpdateOxygenFrame(1.0f);
    EXPECT_FLOAT_EQ(avatar->Condition().GetOxygen(), full);
    EXPECT_FALSE(display.shown);
}

TEST_F(AvatarOxygenTest, ASeatedOrForeignSoldierLeavesTheWindowAlone) {
    ClientAvatar* avatar = MakePlayerSoldier(500);
    ASSERT_NE(avatar, nullptr);
    link.ObjectOf(*avatar->GetGameObject()).SetOxygen(0.5f, true);
    ASSERT_TRUE(display.shown);
    GameObject* jeep = Make("jeep", 501);
    ASSERT_NE(jeep, nullptr);
    jeep->AddChild(avatar->GetGameObject(), 0);
    const float before = avatar->Condition().GetOxygen();
    avatar->Condition().UpdateOxygenFrame(1.0f);
    EXPECT_FALSE(display.shown);
    EXPECT_FLOAT_EQ(avatar->Condition().GetOxygen(), before);

    // Another soldier's frame never touches the player's window.
    ClientAvatar* other = MakeSoldier(502);
    ASSERT_NE(other, nullptr);
    display.shown = true;
    other->Condition().UpdateOxygenFrame(1.0f);
    EXPECT_TRUE(display.shown);
}

}  // namespace
