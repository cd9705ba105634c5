// The social windows on the sample HUD: the soul-mark viewer and its add
// window, and the friends list with its empty hint and remembered state.
#include <string>

#include <gtest/gtest.h>

#include "core/Services.h"
#include "core/files/IniFile.h"
#include "knclient/hud/social/FriendsList.h"
#include "knclient/hud/social/HUDAddSoulMark.h"
#include "knclient/hud/social/HUDSoulMark.h"
#include "knclient/hud/support/HUDTestKit.h"
#include "knclient/messages/AvatarAwardMessage.h"
#include "knclient/ui/StringTable.h"
#include "ui/UIData.h"
#include "ui/UIDataSource.h"
#include "ui/UITypeIds.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UIText.h"
#include "ui/widgets/UITextbox.h"

namespace hudtest {
namespace {

// The soul marks that left for the server.
class MarkHost : public gametest::RecordingHost {
public:
    // The base class records the message first, so the common log stays complete. The ASSERT
    // macros return from this method and not from the test, so count rises only for a message with
    // exactly one readable mark; a malformed one is reported as a failure and leaves count as it
    // was.
    void SendUpstream(NetMessage& message) override {
        RecordingHost::SendUpstream(message);
        if (message.GetOpcode() == SoulMarkMessage::kOpcode) {
            const auto& marks = static_cast<SoulMarkMessage&>(message);
            target = marks.GetCharacterId();
            ASSERT_EQ(marks.GetMarkCount(), 1u);
            ASSERT_TRUE(marks.GetMark(0, mark));
            ++count;
        }
    }
    uint32_t target = 0;
    SoulMark mark;
    int count = 0;
};

class SocialWindowsTest : public HUDFixture {
protected:
    SocialWindowsTest() {
        game->SetHost(&marks);
        hudPage->SetVisible(true);
    }
    // The host must go back before marks is destroyed: members of this class die after this body
    // but before the base fixture, so the game would otherwise hold a dangling pointer during the
    // fixture's teardown.
    ~SocialWindowsTest() override { game->SetHost(&host); }

    static std::u16string Text(const char* key) { return StringTable::GetInstance().Lookup(key); }
    UIWidget* Widget(const char* path) const {
        return static_cast<UIWidget*>(hudPage->GetObjectFromPathTyped(path, UITypeId::Widget));
    }
    HUDSoulMark* Viewer() const { return hud->GetWindowAs<HUDSoulMark>(HUDRole::kSoulMark); }
    HUDAddSoulMark* Adder() const {
        return hud->GetWindowAs<HUDAddSoulMark>(HUDRole::kAddSoulMark);
    }
    FriendsList* Friends() const { return hud->GetWindowAs<FriendsList>(HUDRole::kFriendsList); }

    MarkHost marks;
};

// Parentheses pick the constructor that takes a length and a fill character; braces would ask for
// a list of characters instead.
const std::u16string kRule(HUDSoulMark::kRuleLength, u'-');

TEST_F(SocialWindowsTest, NoMarksShowTheHeaderTheRuleAndTheNoneLine) {
    SoulMarkMessage message;
    message.SetCharacterId(4711);
    // With no marks the rule follows the character id on the same line, " 4711" and then the
    // dashes. The text with marks differs here: it breaks the line before each rule.
    EXPECT_EQ(HUDSoulMark::BuildText(message),
              Text("@sm_h") + u" 4711" + kRule + u"\n" + Text("@sm_n"));
}

TEST_F(SocialWindowsTest, EachMarkOpensWithTheRuleAndUnknownTypesShowTheirNumber) {
    SoulMarkMessage message;
    message.SetCharacterId(9);
    message.AddMark("2026-01-02", 77, u"@OutfitTitle5^x~", 7, u"first");
    message.AddMark("t2", 78, u"Ann", 1, u"\\#FF0000second");
    const std::u16string expected =
        Text("@sm_h") + u" 9" + u"\n" + kRule + u"\n" + Text("@sm_t") + u"\t2026-01-02\n" +
        Text("@sm_a") + u"\t@OutfitTitle5^x~ (77)\n" + Text("@sm_p") + u"\t??? (7)\n\nfirst" +
        u"\n" + kRule + u"\n" + Text("@sm_t") + u"\tt2\n" + Text("@sm_a") + u"\tAnn (78)\n" +
        Text("@sm_p") + u"\t" + Text("@sm_pn") + u"\n\n\\#FF0000second";
    EXPECT_EQ(HUDSoulMark::BuildText(message), expected);
}

TEST_F(SocialWindowsTest, ReceivedMarksShowInTheViewerAndTheAddWindowSendsNoAuthor) {
    HUDSoulMark* viewer = Viewer();
    HUDAddSoulMark* adder = Adder();
    ASSERT_NE(viewer, nullptr);
    ASSERT_NE(adder, nullptr);
    // Before any message the add window is for character 0.
    viewer->OnButtonPressed(Widget("SoulMark.AddButton"));
    EXPECT_TRUE(adder->IsVisible());
    EXPECT_EQ(adder->GetTarget(), 0u);
    // Hidden again so that the later visibility check proves the second press opened the window,
    // not this first one.
    adder->Hide();

    SoulMarkMessage message;
    message.SetCharacterId(321);
    viewer->ShowSoulMarks(message);
    EXPECT_TRUE(viewer->IsVisible());
    auto* text = static_cast<UIText*>(Widget("SoulMark.text"));
    ASSERT_NE(text, nullptr);
    // The message holds an id but no marks, so this compares the header, rule and none line for
    // 321.
    EXPECT_EQ(text->GetLocalText(), HUDSoulMark::BuildText(message));

    viewer->OnButtonPressed(Widget("SoulMark.AddButton"));
    ASSERT_TRUE(adder->IsVisible());
    // The target comes from the message the viewer showed last: it was 0 before and is 321 now.
    EXPECT_EQ(adder->GetTarget(), 321u);
    auto* box = static_cast<UITextbox*>(Widget("AddSoulMark.Text"));
    ASSERT_NE(box, nullptr);
    box->SetLocalText(u"spoke out of turn");
    adder->OnButtonPressed(Widget("AddSoulMark.OkButton"));
    EXPECT_FALSE(adder->IsVisible());
    ASSERT_EQ(marks.count, 1);
    EXPECT_EQ(marks.target, 321u);
    // The client leaves both author fields blank: the id stays 0 and the name empty, although a
    // local player is writing the mark.
    EXPECT_EQ(marks.mark.mAuthorId, 0u);
    EXPECT_TRUE(marks.mark.mAuthorName.empty());
    EXPECT_EQ(marks.mark.mType, 1u) << "the first type is chosen on showing";
    EXPECT_EQ(marks.mark.mText, u"spoke out of turn");

    viewer->OnButtonPressed(Widget("SoulMark.OKButton"));
    EXPECT_FALSE(viewer->IsVisible());
}

TEST_F(SocialWindowsTest, TheFriendsHintFollowsTheListAndCancelIsRemembered) {
    FriendsList* friends = Friends();
    ASSERT_NE(friends, nullptr);
    auto* hint = static_cast<UIWidget*>(Widget("FriendsList.NoFriendsText"));
    ASSERT_NE(hint, nullptr);
    (void)friends->SetVisible(true);
    EXPECT_TRUE(hint->IsVisible()) << "an empty list shows the hint";

    auto* source = static_cast<UIDataSource*>(
        hudPage->GetObjectFromPathTyped("/DataSources.FriendsList", UITypeId::DataSource));
    ASSERT_NE(source, nullptr);
    UIRef<UIData> row = MakeUIRef<UIData>();
    (void)row->SetProperty("Internationalize", u"Ayla");
    // The row goes straight into the data source while the window is open, so the hint has to
    // react to the source itself, without another SetVisible call.
    ASSERT_TRUE(source->AddChild(row.Get()));
    EXPECT_FALSE(hint->IsVisible()) << "the first friend hides it";
    EXPECT_TRUE(friends->IsVisible());

    friends->OnButtonPressed(Widget("FriendsList.CancelButton"));
    EXPECT_FALSE(friends->IsVisible());
    // Hiding saved the layout at once.
    const HUDLayoutFile* layout = Services::Get<HUDLayoutFile>();
    ASSERT_NE(layout, nullptr);
    const IniFile file(layout->path);
    // The fallback is the opposite of the expected value, here and in the check below, so a
    // missing key fails the test instead of passing by default. The same IniFile object sees false
    // now and true after the window is shown again, so the reads follow the saved file.
    EXPECT_FALSE(file.ReadBool(friends->GetName().c_str(), "visible", true));
    (void)friends->SetVisible(true);
    EXPECT_TRUE(file.ReadBool(friends->GetName().c_str(), "visible", false));
}

}  // namespace
}  // namespace hudtest
