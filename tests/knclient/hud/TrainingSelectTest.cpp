// The training selection on the sample HUD: the choices by button and key,
// home inside and outside a training zone, black ops, the avatar going away,
// and the road from the player's avatar seated in a training building.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "knclient/engine/ClientSettings.h"
#include "knclient/hud/HUD.h"
#include "knclient/hud/HUDGameHudHost.h"
#include "knclient/hud/HUDWindowTable.h"
#include "knclient/hud/support/HUDTestKit.h"
#include "knclient/hud/windows/TrainingSelect.h"
#include "knshare/zones/ZoneTable.h"
#include "ui/UIMessage.h"
#include "ui/widgets/UIButton.h"

namespace hudtest {
namespace {

// The avatar's requests as the client objects receive them: "zone N" and
// "leave".
class TrainingRequests : public gametest::RecordingClientObjects {
public:
    void RequestTrainingZone(int32_t zone) override {
        calls.push_back("zone " + std::to_string(zone));
    }
    void LeaveNearestBuilding() override { calls.push_back("leave"); }
    std::vector<std::string> calls;
};

class TrainingSelectTest : public ::testing::Test, protected HUDParts {
protected:
    static constexpr int32_t kEmpire = 1;

    TrainingSelectTest() : HUDParts(true, true) {
        select = hud->GetWindowAs<TrainingSelect>(HUDRole::kTrainingSelect);
        EXPECT_NE(select, nullptr);
        game->SetClientObjects(&requests);
        objects.Initialize();
        objects.AddRecords({gametest::AvatarRecord()});
        avatar = MakePlayer(40);
        avatar->SetEmpire(kEmpire);
    }
    ~TrainingSelectTest() override { game->SetClientObjects(&clientObjects); }

    void Show() { (void)select->SetVisible(true); }
    bool Shown() const { return select->IsWidgetVisible(); }
    // A typed character through the page's own message handling.
    void Type(char16_t letter) {
        UIMessage message = UIMessage::Make(UIMessage::Character, UIPoint());
        message.key = letter;
        (void)select->GetWidget()->ProcessMessage(message);
    }
    void SetTrainingZone(bool on) {
        auto& flags = ClientSettings::Get().stateFlags;
        flags = on ? (flags | ClientSettings::kStateTrainingZone)
                   : (flags & ~ClientSettings::kStateTrainingZone);
    }
    bool WorldDrawn() const {
        bool run = false;
        return hudPage->GetPropertyBoolean("RunEngine", run) && run;
    }

    TrainingSelect* select = nullptr;
    TrainingRequests requests;
    GameObject* avatar = nullptr;
};

TEST_F(TrainingSelectTest, EachChoiceAsksForItsZoneOrLeavesAndCloses) {
    const std::string shooting = "zone " + std::to_string(GetShootingRangeZone(kEmpire));
    const std::string driving = "zone " + std::to_string(GetDrivingRangeZone(kEmpire));
    const std::string home = "zone " + std::to_string(GetSanctuaryZone(kEmpire));
    const struct {
        const char* name;
        int32_t button;  // -1: the key instead
        char16_t key;
        bool connected;
        bool trainingZone;
        std::vector<std::string> calls;
    } cases[] = {
        {"shooting button", TrainingSelect::kShooting, 0, true, false, {shooting}},
        {"key 1", -1, u'1', true, false, {shooting}},
        {"key 2", -1, u'2', true, true, {driving}},
        {"home in a training zone", TrainingSelect::kHome, 0, true, true, {home}},
        {"key 3 in a training zone", -1, u'3', true, true, {home}},
        {"home outside a training zone", TrainingSelect::kHome, 0, true, false, {"leave"}},
        {"home without the world", -1, u'3', false, true, {"leave"}},
        {"cancel button", TrainingSelect::kCancel, 0, true, true, {}},
        {"key 4", -1, u'4', true, true, {}},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        requests.calls.clear();
        sessions->worldConnected = row.connected;
        SetTrainingZone(row.trainingZone);
        Show();
        ASSERT_TRUE(Shown());
        EXPECT_EQ(select->GetObservedAvatar(), avatar);
        EXPECT_FALSE(WorldDrawn()) << "the world rests behind the selection";
        if (row.button >= 0) {
            ASSERT_NE(select->GetButton(row.button), nullptr);
            select->GetButton(row.button)->Press();
        } else {
            Type(row.key);
        }
        EXPECT_EQ(requests.calls, row.calls);
        EXPECT_FALSE(Shown());
        EXPECT_TRUE(WorldDrawn());
        EXPECT_EQ(select->GetObservedAvatar(), nullptr);
    }
    // Other keys leave it open.
    Show();
    Type(u'5');
    EXPECT_TRUE(Shown());
    SetTrainingZone(false);
}

TEST_F(TrainingSelectTest, BlackOpsSeeTheRangesGreyedAndMayOnlyGoHome) {
    avatar->AssignFlag(GameObject::kFlagPrivileged, true);
    sessions->worldConnected = true;
    SetTrainingZone(true);
    Show();
    const UIColor grey(128, 128, 128, 255);
    for (int32_t choice : {TrainingSelect::kShooting, TrainingSelect::kDriving}) {
        UIButton* button = select->GetButton(choice);
        ASSERT_NE(button, nullptr);
        EXPECT_FALSE(button->IsEnabled());
        EXPECT_TRUE(button->GetColor() == grey);
        button->Press();
    }
    EXPECT_TRUE(requests.calls.empty());
    EXPECT_TRUE(Shown());
    select->GetButton(TrainingSelect::kHome)->Press();
    EXPECT_EQ(requests.calls,
              (std::vector<std::string>{"zone " + std::to_string(GetSanctuaryZone(kEmpire))}));
    // The next player out of black ops finds them usable again.
    avatar->AssignFlag(GameObject::kFlagPrivileged, false);
    Show();
    EXPECT_TRUE(select->GetButton(TrainingSelect::kShooting)->IsEnabled());
    EXPECT_TRUE(select->GetButton(TrainingSelect::kDriving)->GetColor() ==
                UIColor(255, 255, 255, 255));
    select->Hide();
    SetTrainingZone(false);
}

TEST_F(TrainingSelectTest, TheAvatarGoingAwayClosesItWithoutARequest) {
    // The player's other observers leave on these notices before the
    // selection hears them.
    for (uint32_t code : {TrainingSelect::kCodeGoingAway, TrainingSelect::kCodeDestroyed}) {
        SCOPED_TRACE(code);
        // The session lets go of a player going away; it is the player again.
        game->SetPlayerObject(avatar, 0, 0);
        Show();
        ASSERT_TRUE(Shown());
        ASSERT_EQ(select->GetObservedAvatar(), avatar);
        // Another object's notice changes nothing.
        GameObject* other = MakeActiveAvatar(static_cast<uint16_t>(50 + code));
        Notify(other, code);
        EXPECT_TRUE(Shown());
        Notify(avatar, code);
        EXPECT_FALSE(Shown());
        EXPECT_EQ(Subscriptions(*select, avatar, code), 0);
    }
    EXPECT_TRUE(requests.calls.empty());
}

TEST_F(TrainingSelectTest, WhileActiveItTakesTheKeyboard) {
    // The game's page is on screen, as in the game.
    root->SetVisible(true);
    hudPage->SetVisible(true);
    Show();
    EXPECT_TRUE(select->IsActive());
    EXPECT_TRUE(ui->IsKeyboardCaptureRequested());
    select->SetActive(false, false);
    EXPECT_FALSE(ui->IsKeyboardCaptureRequested());
    select->Hide();
}

// The game session's HUD host is the road the seated avatar takes.
TEST_F(TrainingSelectTest, TheGameSessionsHudHostShowsAndHidesIt) {
    hud->GetGameHudHost().Windows().ShowTrainingSelect(true);
    EXPECT_TRUE(Shown());
    hud->GetGameHudHost().Windows().ShowTrainingSelect(false);
    EXPECT_FALSE(Shown());
}

}  // namespace
}  // namespace hudtest
