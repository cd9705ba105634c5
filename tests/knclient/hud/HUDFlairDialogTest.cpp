// The flair dialog on the authored markup: the boxes it opens with, the
// head choices' radio group and the value each press sends to the world
// session (read back from the upstream traffic log).
#include <string>
#include <vector>

#include "knclient/hud/support/HUDTestKit.h"
#include "knclient/hud/windows/HUDFlairDialog.h"
#include "knclient/session/KorvaneComm.h"
#include "knclient/session/NetSessionSwitches.h"
#include "knclient/session/SessionTestSupport.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UICheckbox.h"

namespace hudtest {
namespace {

// The game's host with a world session that is not connected: what it is
// handed still reaches the traffic log.
class FlairHost : public gametest::RecordingHost {
public:
    KorvaneComm* GetWorldSession() override { return &comm; }
    KorvaneComm comm;
};

class HUDFlairDialogTest : public HUDFixture {
protected:
    HUDFlairDialogTest() {
        objects.Initialize();
        objects.AddRecords({gametest::AvatarRecord()});
        NetSessionSwitches::SetTrafficLog(true);
        game->SetHost(&flairHost);
    }
    ~HUDFlairDialogTest() override {
        game->SetHost(&host);
        NetSessionSwitches::SetTrafficLog(false);
    }
    HUDFlairDialog* Dialog() const {
        return hud->GetWindowAs<HUDFlairDialog>(HUDRole::kFlairDialog);
    }
    // The six boxes in the order helmet, beret, hat, bare head, shades,
    // earpiece.
    std::vector<UICheckbox*> Boxes() const {
        return {Dialog()->GetHelmetCheck(), Dialog()->GetBeretCheck(),
                Dialog()->GetHatCheck(),    Dialog()->GetBareHeadCheck(),
                Dialog()->GetShadesCheck(), Dialog()->GetEarpieceCheck()};
    }
    // "HBTNSE" with a letter for each checked box and '-' for the others.
    std::string Checked() const {
        const char letters[] = "HBTNSE";
        std::string out;
        const std::vector<UICheckbox*> boxes = Boxes();
        for (size_t i = 0; i < boxes.size(); ++i) {
            out += boxes[i]->IsChecked() ? letters[i] : '-';
        }
        return out;
    }
    // The values of the attribute-106 messages sent so far.
    std::vector<std::string> SentValues() const {
        std::vector<std::string> values;
        for (const std::string& line : traffic.UpstreamTexts()) {
            EXPECT_NE(line.find("KorvaneAttributeMessage(44)"), std::string::npos) << line;
            EXPECT_EQ(Field(line, "attribute"), "106") << line;
            values.push_back(Field(line, "value"));
        }
        return values;
    }
    static std::string Field(const std::string& line, const std::string& name) {
        const size_t at = line.find(" " + name + "=");
        if (at == std::string::npos) {
            return "(none)";
        }
        const size_t begin = at + name.size() + 2;
        return line.substr(begin, line.find_first_of(" ,)", begin) - begin);
    }

    sessiontest::RecordingLogs traffic;
    FlairHost flairHost;
};

struct ShowCase {
    const char* name;
    uint32_t rank;
    std::vector<uint32_t> flags;
    const char* checked;
};

TEST_F(HUDFlairDialogTest, TheBoxesOpenOnWhatTheAvatarWears) {
    ASSERT_NE(Dialog(), nullptr);
    for (UICheckbox* box : Boxes()) {
        ASSERT_NE(box, nullptr);
    }
    Avatar* player = MakePlayer(10);
    const ShowCase cases[] = {
        {"rank 23 wears the helmet whatever its flags", 23, {28, 29}, "H-----"},
        {"beret with shades", 24, {28, 29, 31}, "-B--S-"},
        {"hat with earpiece", 30, {28, 30, 32}, "--T--E"},
        {"bare head", 24, {28}, "---N--"},
        {"helmet off flag clear", 40, {29, 31}, "H-----"},
    };
    for (const ShowCase& c : cases) {
        player->SetBattleRank(c.rank);
        for (uint32_t bit = 28; bit <= 32; ++bit) {
            player->AssignAvatarFlag(bit, false);
        }
        for (uint32_t bit : c.flags) {
            player->AssignAvatarFlag(bit, true);
        }
        // A fresh dialog for each case: none of the boxes are checked.
        for (UICheckbox* box : Boxes()) {
            box->SetChecked(false);
        }
        hud->ShowFlairDialog();
        EXPECT_TRUE(Dialog()->IsWidgetVisible()) << c.name;
        EXPECT_EQ(Checked(), c.checked) << c.name;
        const bool helmet = Dialog()->GetHelmetCheck()->IsChecked();
        EXPECT_EQ(Dialog()->GetShadesCheck()->IsEnabled(), !helmet) << c.name;
        EXPECT_EQ(Dialog()->GetEarpieceCheck()->IsEnabled(), !helmet) << c.name;
        Dialog()->OnButtonPressed(Dialog()->GetOkButton());
        EXPECT_FALSE(Dialog()->IsWidgetVisible()) << c.name;
    }
    EXPECT_TRUE(SentValues().empty()) << "opening sends nothing";
}

struct FlairPressCase {
    size_t box;
    const char* checked;
    const char* value;
};

TEST_F(HUDFlairDialogTest, EveryPressSendsTheHeadChoiceWithItsExtras) {
    ASSERT_NE(Dialog(), nullptr);
    Avatar* player = MakePlayer(10);
    player->SetBattleRank(30);
    hud->ShowFlairDialog();
    ASSERT_EQ(Checked(), "H-----");
    const FlairPressCase presses[] = {
        {2, "--T---", "2"},   // the hat
        {4, "--T-S-", "6"},   // shades
        {5, "--T-SE", "14"},  // earpiece
        {0, "H-----", "1"},   // the helmet clears and locks the extras
        {0, "H-----", "1"},   // the chosen box stays chosen, and it is sent again
        {1, "-B----", "16"},  // the beret
        {5, "-B---E", "24"}, {3, "---N-E", "8"},  // bare head keeps the earpiece
        {5, "---N--", "0"},
    };
    std::vector<std::string> expected;
    for (const FlairPressCase& press : presses) {
        UICheckbox* box = Boxes()[press.box];
        ASSERT_TRUE(box->IsEnabled()) << press.box;
        box->Toggle(true);
        EXPECT_EQ(Checked(), press.checked) << "after box " << press.box;
        expected.push_back(press.value);
        EXPECT_EQ(SentValues(), expected) << "after box " << press.box;
        if (press.box == 0) {
            EXPECT_FALSE(Dialog()->GetShadesCheck()->IsEnabled());
            EXPECT_FALSE(Dialog()->GetEarpieceCheck()->IsEnabled());
        }
    }
}

TEST_F(HUDFlairDialogTest, WithoutAnAvatarTheDialogClosesAtOnceAndSendsNothing) {
    ASSERT_NE(Dialog(), nullptr);
    hud->ShowFlairDialog();
    EXPECT_FALSE(Dialog()->IsWidgetVisible());
    Dialog()->GetHatCheck()->Toggle(true);
    EXPECT_TRUE(SentValues().empty());
}

}  // namespace
}  // namespace hudtest
