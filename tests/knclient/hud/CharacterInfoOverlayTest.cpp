// The character window on the sample HUD: its tabs and the binding to the
// player, the Soldier tab's figures and implant slots, the awards, the
// event checklist and the training missions, and the award progress window.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/GameClock.h"
#include "core/Services.h"
#include "knclient/hud/HUD.h"
#include "knclient/hud/HUDGameHudHost.h"
#include "knclient/hud/HUDWindowTable.h"
#include "knclient/hud/status/HUDAwardProgress.h"
#include "knclient/hud/support/HUDTestKit.h"
#include "knclient/hud/views/CharacterInfoOverlay.h"
#include "knclient/hud/views/CharacterMissionLink.h"
#include "knclient/hud/views/HUDDragAndDropManager.h"
#include "knclient/hud/windows/ExclamationHelp.h"
#include "knclient/messages/AvatarAwardMessage.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/avatar/AwardPropertyManager.h"
#include "knobjects/shared/avatar/Certifications.h"
#include "knobjects/shared/avatar/Implants.h"
#include "knobjects/shared/avatar/RankTables.h"
#include "knshare/EventManager.h"
#include "knshare/MissionData.h"
#include "samplecontent/SampleContent.h"
#include "ui/UIData.h"
#include "ui/UIDataSource.h"
#include "ui/UIMessage.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UICheckbox.h"
#include "ui/widgets/UIGrid.h"
#include "ui/widgets/UIListbox.h"
#include "ui/widgets/UIProgressbar.h"
#include "ui/widgets/UIText.h"

namespace hudtest {
namespace {

using C = CharacterInfoOverlay;

// The training missions the Missions tab sees: records of our own and a
// running flag.
class FakeMissions : public CharacterMissionLink {
public:
    // The record lives on the heap, so the returned reference stays valid while later calls grow
    // the vector. Tests use it to set further fields, as in Add("training_a", kEmpire).mBattleRank
    // = 5.
    MissionData& Add(const char* name, int32_t empire) {
        records.push_back(std::make_unique<MissionData>(InternName(name)));
        records.back()->mEmpire = empire;
        return *records.back();
    }
    // Appends to the caller's list in the order of the Add calls, whatever the mission's empire or
    // rank, so leaving out another empire's mission is up to the window.
    void GetTrainingMissionNames(std::vector<StringRef>& out) override {
        for (const auto& record : records) {
            out.push_back(record->mName);
        }
    }
    // The description is set before the search, so an unknown name returns null but still fills
    // it. The pointer returned on a hit stays owned by the records here.
    const MissionData* FindMission(StringRef name, StringRef& description) override {
        description = InternName("@mission_desc");
        for (const auto& record : records) {
            if (record->mName == name) {
                return record.get();
            }
        }
        return nullptr;
    }
    // The name is noted even when the start is refused, so a test can see that the window did ask.
    // The result is 4 while running is set and 0 otherwise; the window closes on 0 and stays open
    // with a dialog on 4.
    uint32_t StartMission(StringRef name) override {
        started.push_back(name.c_str());
        return running ? 4 : 0;
    }
    bool IsMissionInProgress() override { return running; }

    std::vector<std::unique_ptr<MissionData>> records;
    std::vector<std::string> started;
    bool running = false;
};

// Accepts whatever name it is given. The fixture hangs it on the avatar's registry checks so that
// made-up event names like "xpe_z" can be recorded as done.
bool AllOverlayEvents(StringRef) {
    return true;
}

// Brings up the HUD parts with an avatar as the player, and points the character window at the
// fake missions. The window starts hidden and its avatar is set up first, so a test changes the
// avatar or loads strings and records, then calls Show(). Later changes reach the window through
// Notify() with the code of the notice.
class CharacterInfoTest : public ::testing::Test, protected HUDParts {
protected:
    CharacterInfoTest() : HUDParts(true, true) {
        character = hud->GetWindowAs<C>(HUDRole::kCharacterPane);
        progress = hud->GetWindowAs<HUDAwardProgress>(HUDRole::kAwardProgress);
        objects.Initialize();
        // The player is made from the avatar record, so the records must be in before MakePlayer.
        // The two implants differ on purpose: one is automatic and cannot be dragged, the other
        // has an initialisation delay of 20 for the timer test.
        objects.AddRecords({
            gametest::AvatarRecord(),
            {"advanced_regen", {{"type", "implant"}, {"automatic", "true"}}},
            {"targeting", {{"type", "implant"}, {"init_delay", "20"}}},
        });
        avatar = static_cast<Avatar*>(MakePlayer(40));
        avatar->SetEmpire(kEmpire);
        // The link is set through a static call and so belongs to no one window. It points into
        // this fixture, which is why the destructor has to take it back.
        CharacterInfoOverlay::SetMissionLink(&missions);
        // The service slot was given the address of checks while the members were built, so
        // filling in the function here still takes effect.
        checks.knownEvent = &AllOverlayEvents;
    }
    ~CharacterInfoTest() override {
        // The window is hidden while the mission link and the avatar still exist. The link is then
        // cleared before the members, missions among them, are destroyed.
        character->Hide();
        CharacterInfoOverlay::SetMissionLink(nullptr);
        EventManager::DestroyInstance();
    }

    // The cast is unchecked: T has to be the widget's real class. The default fits calls that need
    // no more than UIWidget, such as IsVisible or IsEnabled.
    template <class T = UIWidget>
    T* W(C::Widget which) const {
        return static_cast<T*>(character->GetWidgetAt(which));
    }
    std::u16string TextOf(C::Widget which) const { return W<UIText>(which)->GetText(); }
    float BarOf(C::Widget which) const { return W<UIProgressbar>(which)->GetProgress(); }
    UIDataSource* Rows(C::Widget list) const { return W<UIListbox>(list)->GetDataSource(); }
    // A property the row lacks leaves the value empty, so a misspelt name shows up as a failed
    // comparison with an empty text. The row itself must not be null.
    std::u16string Property(const UIData* row, const char* name) const {
        std::u16string value;
        (void)row->GetProperty(name, value);
        return value;
    }
    // The rows' property in list order.
    std::vector<std::u16string> Column(UIDataSource* rows, const char* name) const {
        std::vector<std::u16string> out;
        for (int32_t i = 0; i < rows->GetChildCount(); ++i) {
            out.push_back(Property(rows->GetChildByIndex(i), name));
        }
        return out;
    }
    void Show() { hud->ShowCharacterInfo(false); }
    // Hands the message straight to the window's handler with a default point, so neither the
    // layout nor the widget's position plays a part.
    void Click(UIWidget* widget, UIMessage::Kind kind) {
        (void)character->OnMessage(widget, UIMessage::Make(kind, UIPoint()));
    }
    // The sample content's awards, read by the award records.
    void LoadSampleAwards() {
        // The record files go into an "awards" folder below the test folder, while the manager is
        // given the parent folder.
        const std::string section = folder.Path() + "/awards";
        std::filesystem::create_directories(section);
        for (const auto& [name, text] : samplecontent::SampleAwardRecords()) {
            // The stream is a temporary, closed at the end of this statement, so the file is
            // complete on disk before the manager reads it.
            std::ofstream(section + "/awards_" + name + ".lst") << text;
        }
        AwardPropertyManager::CreateInstance(folder.Path());
        // A failed ASSERT returns from this helper and not from the test that called it. The tests
        // that load the awards destroy the manager themselves in their last line.
        ASSERT_EQ(AwardPropertyManager::Get()->GetAwardCount(), 4u);
    }
    // The award's number doubles as the id of its row, so the result also serves for GetChildById
    // on the award lists.
    int32_t AwardId(const char* name) const {
        return AwardPropertyManager::Get()->GetAwardNumber(name);
    }
    // The host keeps opcodes and message texts in two lists that run in step, so index i names the
    // same message in both. The texts come back in sending order, with other messages left out.
    std::vector<std::string> SentDisplayedAwards() const {
        std::vector<std::string> out;
        for (size_t i = 0; i < host.sent.size(); ++i) {
            if (host.sent[i] == DisplayedAwardMessage::kOpcode) {
                out.push_back(host.sentText[i]);
            }
        }
        return out;
    }

    // Empire 1 goes with the "OL" texts: certification 13 reads "Buggy OL", and events marked "OL"
    // are listed while those marked "ZU" are not.
    static constexpr int32_t kEmpire = 1;
    C* character = nullptr;
    HUDAwardProgress* progress = nullptr;
    Avatar* avatar = nullptr;
    FakeMissions missions;
    Avatar::RegistryChecks checks;
    // Declared after checks because members are destroyed in reverse order: the slot lets go of
    // the pointer before the object it points to is gone.
    ScopedService<Avatar::RegistryChecks> checkSlot{&checks};
};

TEST_F(CharacterInfoTest, TheKeyOpensItAndEachTabShowsOnlyItsPage) {
    ASSERT_NE(character, nullptr);
    // Every widget of the window is in the sample markup.
    for (int32_t i = 0; i < C::kWidgetCount; ++i) {
        EXPECT_NE(character->GetWidgetAt(static_cast<C::Widget>(i)), nullptr) << i;
    }
    // The implant slots and the display slots for awards are both counted by kSlotCount, so one
    // loop covers the two sets.
    for (int32_t slot = 0; slot < C::kSlotCount; ++slot) {
        for (auto which : {C::kImplantGrid, C::kImplantProgress, C::kImplantCheck}) {
            EXPECT_NE(character->GetSlotWidget(slot, which), nullptr) << slot;
        }
        EXPECT_NE(character->GetDisplayWidget(slot, C::kDisplayIcon), nullptr) << slot;
    }
    hud->ShowCharacterPane(false);
    ASSERT_TRUE(hud->IsCharacterPaneOpen());
    EXPECT_EQ(character->GetBoundAvatar(), avatar);
    // Both arrays are in tab order, so index i is the tab's number: 0 Soldier, 1 Achievements, 2
    // Events, 3 Missions.
    const C::Widget boxes[] = {C::kSoldierTab, C::kAchievementsTab, C::kEventTab, C::kMissionTab};
    const C::Widget pages[] = {C::kSoldierPage, C::kAchievementsPage, C::kEventPage,
                               C::kMissionPage};
    // The order is mixed so that pages are left in both directions. Tab 5 does not exist: i == tab
    // then holds for none of the four, so every page must be hidden, and the boxes are left
    // unchecked by the test.
    for (int32_t tab : {3, 1, 2, 0, 5}) {
        SCOPED_TRACE(tab);
        character->SelectTab(tab);
        for (int32_t i = 0; i < 4; ++i) {
            EXPECT_EQ(W(pages[i])->IsVisible(), i == tab);
            if (tab <= 3) {
                EXPECT_EQ(W<UICheckbox>(boxes[i])->IsChecked(), i == tab);
            }
        }
    }
    // Ticking a tab's box selects it.
    W<UICheckbox>(C::kMissionTab)->SetChecked(false);
    // The box was unticked just before, so the tab must follow from which box is passed in and not
    // from the state it had.
    character->OnCheckboxSet(W(C::kMissionTab));
    EXPECT_EQ(character->GetCurrentTab(), C::kMissions);
    hud->HideCharacterPane();
    EXPECT_FALSE(hud->IsCharacterPaneOpen());
    EXPECT_EQ(character->GetBoundAvatar(), nullptr);
    // The filled value is a mask with one bit per tab. Zero after hiding means that no page counts
    // as current, so the next showing has to fill them again.
    EXPECT_EQ(character->GetFilled(), 0u);
    EXPECT_EQ(Subscriptions(*character, avatar, 93), 0);
}

TEST_F(CharacterInfoTest, EachShowingRefillsAndNoticesKeepTheTabCurrent) {
    avatar->SetName(u"Orin");
    Show();
    EXPECT_EQ(TextOf(C::kCharacterName), u"Orin");
    // Exactly one subscription: showing the window must not leave the avatar's notices hooked up
    // twice, or not at all.
    EXPECT_EQ(Subscriptions(*character, avatar, 149), 1);
    // Hidden, a change is not followed; the next showing refills.
    character->Hide();
    avatar->SetName(u"Vela");
    EXPECT_EQ(TextOf(C::kCharacterName), u"Orin");
    Show();
    EXPECT_EQ(TextOf(C::kCharacterName), u"Vela");
    // While shown the avatar's notices refresh.
    avatar->SetCavernKills(3);
    Notify(avatar, 105);
    EXPECT_EQ(TextOf(C::kKillText), u"3 / 99");
    // A completed mission while the Events tab shows only marks Missions stale.
    character->SelectTab(C::kMissions);
    // Missions is visited first so that its bit is set, and Events is then the page on view.
    // Without the first visit the test could not tell whether the notice cleared the bit.
    character->SelectTab(C::kEvents);
    const uint32_t before = character->GetFilled();
    Notify(avatar, 148);
    // Clears the one bit and keeps the others. With Missions as tab 3 the bit is 8, so a mask of
    // 13 would become 5.
    EXPECT_EQ(character->GetFilled(), before & ~(1u << C::kMissions));
    // The player's avatar going away unbinds.
    Notify(avatar, 58);
    EXPECT_EQ(character->GetBoundAvatar(), nullptr);
}

TEST_F(CharacterInfoTest, TheSummaryShowsTheAvatarsFigures) {
    // Progress 0.37 inside rank 10.
    const uint32_t low = GetBattleRankExperience(10);
    const uint32_t high = GetBattleRankExperience(11);
    // The cast drops the fraction, and the extra point makes up for it, so the progress ends just
    // above 0.37 and not just below.
    avatar->SetBattleExperience(low + static_cast<uint32_t>(0.37 * (high - low)) + 1);
    ASSERT_NEAR(avatar->GetBattleRankProgress(), 0.37f, 0.01f);
    avatar->SetGriefPoints(2.5f);
    avatar->SetCavernCaptures(4);
    Show();
    EXPECT_EQ(TextOf(C::kBattleRank), u"10");
    // The large bar moves in whole tenths and the small one shows the way through the current
    // tenth. Progress 0.37 gives 0.3 on the large bar and 0.37 * 10 - 3 = 0.7 on the small one.
    EXPECT_FLOAT_EQ(BarOf(C::kBattleProgressLarge), 0.3f);
    // The small bar magnifies the progress ten times, so the 0.01 of slack allowed for the
    // progress above becomes 0.1 here.
    EXPECT_NEAR(BarOf(C::kBattleProgressSmall), 0.7f, 0.1f);
    // 2.5 grief points are shown without decimals, as 2.
    EXPECT_EQ(TextOf(C::kGriefPoints), u"2");
    EXPECT_FALSE(W(C::kFlairButton)->IsEnabled());
    // Without game properties both figures need 99.
    EXPECT_TRUE(W(C::kImprintPage)->IsVisible());
    EXPECT_EQ(TextOf(C::kCaptureText), u"4 / 99");
    EXPECT_EQ(TextOf(C::kKillText), u"0 / 99");
    EXPECT_FALSE(W(C::kBlackOpsTimer)->IsVisible());
    EXPECT_FALSE(W(C::kBlackOpsButton)->IsVisible());

    // The experience is set exactly to the threshold of the rank, which already counts as having
    // it. Rank 23 is the last without the flair button, rank 24 the first with it.
    for (const auto& [rank, flair] : {std::pair{23u, false}, std::pair{24u, true}}) {
        avatar->SetBattleExperience(GetBattleRankExperience(rank));
        Notify(avatar, 93);
        EXPECT_EQ(W(C::kFlairButton)->IsEnabled(), flair) << rank;
    }
    // Black ops: the time left in the short form, at most once a second.
    GameClock& clock = *GameClock::Get();
    clock.wallSeconds = 100000;
    avatar->AssignFlag(GameObject::kFlagPrivileged, true);
    // The end is a wall clock time in seconds. 3909 seconds left are 3600 + 5 * 60 + 9, so
    // "1:05:09"; 309 are "5:09" with no hour part. The last end lies 1000 seconds in the past and
    // must show "0:00" instead of a negative or wrapped time.
    const struct {
        uint32_t end;
        const char16_t* shown;
    } times[] = {{100000 + 3909, u"1:05:09"}, {100000 + 309, u"5:09"}, {99000, u"0:00"}};
    for (const auto& row : times) {
        avatar->SetCountdownEnd(row.end);
        Notify(avatar, 85);
        EXPECT_TRUE(W(C::kBlackOpsButton)->IsEnabled());
        EXPECT_EQ(W<UIText>(C::kBlackOpsTimer)->GetLocalText(), row.shown);
    }
    // The last row left the text at a past end, so a future end is set again before the clock is
    // driven by hand.
    avatar->SetCountdownEnd(100000 + 3909);
    clock.now = 5000;
    character->OnClock(&clock);
    EXPECT_EQ(W<UIText>(C::kBlackOpsTimer)->GetLocalText(), u"1:05:09");
    // Two clocks are at work: wallSeconds gives the time left, now (in milliseconds) limits how
    // often the text changes. One second less is left here, but now has moved exactly 1000 and the
    // text stays. At 1001 it becomes 3908 seconds, "1:05:08".
    clock.wallSeconds += 1;
    clock.now += 1000;
    character->OnClock(&clock);
    EXPECT_EQ(W<UIText>(C::kBlackOpsTimer)->GetLocalText(), u"1:05:09") << "within a second";
    clock.now += 1;
    character->OnClock(&clock);
    EXPECT_EQ(W<UIText>(C::kBlackOpsTimer)->GetLocalText(), u"1:05:08");
    // The button asks to leave black ops and closes the window.
    W<UIButton>(C::kBlackOpsButton)->Press();
    EXPECT_NE(std::find(host.sent.begin(), host.sent.end(), 86), host.sent.end());
    EXPECT_NE(host.sentText.back().find("57"), std::string::npos) << host.sentText.back();
    EXPECT_FALSE(hud->IsCharacterPaneOpen());

    // Without an avatar every figure is empty and the imprint page hidden.
    character->BindAvatar(nullptr);
    // The button has closed the window, so the refresh is called directly and must cope with a
    // null avatar.
    character->RefreshSummary();
    for (C::Widget text : {C::kCharacterName, C::kBattleRank, C::kCommandRank,
                           C::kCertificationPoints, C::kGriefPoints, C::kCaptureText}) {
        EXPECT_TRUE(TextOf(text).empty()) << text;
    }
    EXPECT_FALSE(W(C::kImprintPage)->IsVisible());
    EXPECT_FALSE(W(C::kBlackOpsButton)->IsVisible());
}

TEST_F(CharacterInfoTest, TheCertificationListShowsTheAvatarsOwnCertifications) {
    AddStrings(
        "@Cert_standard_assault=Rifle\n@Cert_Medical=Medic\n"
        "@Cert_assault_buggy_ol=Buggy OL\n@Cert_Hacking=Hacking\n");
    CertificationSet held;
    // The numbers are out of order on purpose. A set keeps no order, so the order of the rows
    // below comes from category and text: 0 is Rifle, 13 the buggy and 34 Medic.
    for (int32_t number : {34, 0, 13}) {
        SetCertificationBit(held, number);
    }
    avatar->GetCertifications()->SetSet(held);
    Show();
    // This pointer is used again after each notice, so the window has to refill the same data
    // source and not put a new one in the list.
    UIDataSource* rows = Rows(C::kCertificationList);
    ASSERT_NE(rows, nullptr);
    // The avatar's empire picks the texts of empire-dependent ones.
    EXPECT_EQ(Column(rows, "Internationalize"),
              (std::vector<std::u16string>{u"Weapons", u"Rifle", u"Vehicles", u"Buggy OL",
                                           u"Support", u"Medic"}));
    EXPECT_EQ(
        Column(rows, "IsHeading"),
        (std::vector<std::u16string>{u"true", u"false", u"true", u"false", u"true", u"false"}));
    EXPECT_EQ(
        Column(rows, "IsNotHeading"),
        (std::vector<std::u16string>{u"false", u"true", u"false", u"true", u"false", u"true"}));
    // A change of the avatar's certifications (code 106) lists them again,
    // once each.
    SetCertificationBit(held, 36);
    // Number 36 is Hacking. It must land before Medic, number 34, because rows within a category
    // go by text and not by number.
    avatar->GetCertifications()->SetSet(held);
    Notify(avatar, 106);
    EXPECT_EQ(Column(rows, "Internationalize"),
              (std::vector<std::u16string>{u"Weapons", u"Rifle", u"Vehicles", u"Buggy OL",
                                           u"Support", u"Hacking", u"Medic"}));
    // Without certifications the list is empty, without headings.
    avatar->GetCertifications()->SetSet(CertificationSet());
    Notify(avatar, 106);
    EXPECT_EQ(rows->GetChildCount(), 0);
}

TEST_F(CharacterInfoTest, ImplantSlotsFillTimeAndSwitch) {
    // Two of the three slots are opened and filled. The third stays closed, which is what the
    // checks of an empty grid, a disabled box and shortcut kind -1 rely on.
    ASSERT_TRUE(avatar->SetMaxImplants(2));
    ASSERT_TRUE(avatar->SetImplant(0, 0));
    ASSERT_TRUE(avatar->SetImplant(1, 1));
    Show();
    auto grid = [this](int32_t slot) {
        return static_cast<UIGrid*>(character->GetSlotWidget(slot, C::kImplantGrid));
    };
    EXPECT_EQ(grid(0)->GetDataSource()->GetChildCount(), 1);
    EXPECT_EQ(grid(1)->GetDataSource()->GetChildCount(), 1);
    EXPECT_EQ(grid(2)->GetDataSource()->GetChildCount(), 0);
    auto* box2 = static_cast<UICheckbox*>(character->GetSlotWidget(2, C::kImplantCheck));
    EXPECT_FALSE(box2->IsChecked());
    EXPECT_FALSE(box2->IsEnabled());
    EXPECT_EQ(character->GetImplantShortcut(1).kind, 2);
    EXPECT_EQ(character->GetImplantShortcut(2).kind, -1);
    // The row is held through the refreshes further down, which therefore have to change its
    // properties in place and not replace it.
    const UIData* row = grid(1)->GetDataSource()->GetChildById(1);
    EXPECT_EQ(Property(row, "opacity"), u"0.500000") << "not initialised yet";

    // The automatic implant never leaves its slot; the other is carried.
    HUDDragAndDropManager* drag = hud->GetDragAndDropManager();
    ASSERT_NE(drag, nullptr);
    Click(grid(0), UIMessage::LeftButtonDown);
    EXPECT_FALSE(drag->IsShortcutDragged());
    Click(grid(1), UIMessage::LeftButtonDown);
    EXPECT_TRUE(drag->IsShortcutDragged());
    EXPECT_EQ(drag->GetDraggedShortcut().name, character->GetImplantShortcut(1).name);

    // The initialisation bar runs from the fraction done toward 95 %.
    GameClock& clock = *GameClock::Get();
    clock.now = 50000;
    // A quarter of the 20 second delay is already done, so the start is put 5000 ms before now:
    // 50000 - 5000 = 45000. The end is 45000 + 20000 = 65000.
    character->StartImplantTimer(1, 0.25f, avatar);
    EXPECT_EQ(character->GetImplantTimerStart(1), 45000u);
    EXPECT_EQ(character->GetImplantTimerEnd(1), 65000u);
    auto* bar = static_cast<UIProgressbar*>(character->GetSlotWidget(1, C::kImplantProgress));
    clock.now = 52001;
    character->UpdateImplantTimers();
    // 52001 - 45000 = 7001 of 20000 ms, which is about 0.35.
    EXPECT_NEAR(bar->GetProgress(), 0.35f, 0.001f);
    clock.now = 90000;
    character->UpdateImplantTimers();
    // The time is well past the end, yet the bar stops at 0.95. It becomes full when the avatar
    // says the implant is enabled, not when the timer runs out.
    EXPECT_FLOAT_EQ(bar->GetProgress(), 0.95f);

    // Enabled by the server: initialised, full and white; switching on
    // asks the game, whose refusal snaps the box back.
    ASSERT_TRUE(avatar->SetImplantEnabled(1, true));
    character->RefreshImplantSlot(1);
    EXPECT_FLOAT_EQ(bar->GetProgress(), 1.0f);
    // A start of 0 means that no timer runs for the slot.
    EXPECT_EQ(character->GetImplantTimerStart(1), 0u);
    EXPECT_EQ(Property(row, "imagecolor"), u"#FFFFFF");
    // The implant of slot 0 is not enabled: its activation is refused.
    auto* box0 = static_cast<UICheckbox*>(character->GetSlotWidget(0, C::kImplantCheck));
    box0->SetChecked(true);
    // The box is ticked before the handler is called, as after a click, so that the refusal has a
    // tick to undo.
    character->OnCheckboxPressed(box0);
    EXPECT_FALSE(box0->IsChecked());
    // Requested and active slots take the shortcut icons' colours.
    avatar->GetImplants()->BeginActivation(1);
    character->RefreshImplantSlot(1);
    EXPECT_EQ(Property(row, "imagecolor"), u"#F8F810");
    ASSERT_TRUE(avatar->GetImplants()->FinishActivation(1));
    character->RefreshImplantSlot(1);
    EXPECT_EQ(Property(row, "imagecolor"), u"#008800");
}

TEST_F(CharacterInfoTest, AwardsAreListedSortedDisplayedAndTakenAway) {
    LoadSampleAwards();
    const int32_t marksman = AwardId("sample_marksman");
    const int32_t hidden = AwardId("sample_hidden");
    const int32_t veteran = AwardId("sample_veteran");
    Show();
    character->SelectTab(C::kAchievements);
    UIDataSource* rows = Rows(C::kAwardList);
    ASSERT_NE(rows, nullptr);
    AvatarAwardMessage message;
    // Progress alone changes nothing; a grant received twice is one row.
    message.SetProgress(static_cast<uint32_t>(marksman), 1, 5, 0);
    character->OnAvatarAward(message);
    EXPECT_EQ(rows->GetChildCount(), 0);
    // Four messages for three awards: the repeated marksman has to find its existing row instead
    // of adding another.
    for (int32_t id : {marksman, marksman, hidden, veteran}) {
        message.SetCompleted(static_cast<uint32_t>(id), 1000, 0);
        character->OnAvatarAward(message);
    }
    ASSERT_EQ(rows->GetChildCount(), 3);
    const UIData* marksmanRow = rows->GetChildById(marksman);
    EXPECT_EQ(Property(marksmanRow, "AwardName"), u"Marksman");
    EXPECT_EQ(Property(marksmanRow, "color1"), u"#7F30C030");
    // Bars without an index of their own take palette colour 0.
    EXPECT_EQ(Property(marksmanRow, "color5"), u"#7FC03030");
    EXPECT_EQ(Property(marksmanRow, "AwardLevelDisplay"), u"Advanced");

    // The name heading sorts up, down, up; the type heading by level.
    const std::vector<std::u16string> up = {u"Marksman", u"Quiet Service", u"Veteran"};
    const std::vector<std::u16string> down(up.rbegin(), up.rend());
    // The button is pressed once per expected order, so the loop also shows that the third press
    // returns to ascending and does not stop at descending.
    for (const auto* expected : {&up, &down, &up}) {
        W<UIButton>(C::kNameHeading)->Press();
        EXPECT_EQ(Column(rows, "AwardName"), *expected);
    }
    W<UIButton>(C::kTypeHeading)->Press();
    EXPECT_EQ(Column(rows, "AwardLevel"), (std::vector<std::u16string>{u"1", u"2", u"5"}));

    // A row that cannot be displayed is refused; the others are carried to a
    // slot, which asks the server.
    UIListbox* list = W<UIListbox>(C::kAwardList);
    HUDDragAndDropManager* drag = hud->GetDragAndDropManager();
    // The award exists in the list but may not be displayed. Besides refusing the drag, the window
    // has to drop the selection, hence index -1.
    list->SelectItem(rows->GetChildById(hidden));
    character->OnListboxSelect(list);
    EXPECT_FALSE(drag->IsAwardDragged());
    EXPECT_EQ(list->GetSelectedItemIndex(), -1);
    list->SelectItem(rows->GetChildById(marksman));
    character->OnListboxSelect(list);
    EXPECT_EQ(drag->GetDraggedAward(), marksman);
    // Another tab drops the carried award, Achievements keeps it.
    character->SelectTab(C::kAchievements);
    EXPECT_TRUE(drag->IsAwardDragged());
    // Slots count from 0, so index 1 is the second slot on screen.
    UIWidget* slot2 = character->GetDisplayWidget(1, C::kDisplayPage);
    Click(slot2, UIMessage::LeftButtonDown);
    EXPECT_FALSE(drag->IsAwardDragged());
    // A right click empties a slot, even one that shows nothing.
    Click(character->GetDisplayWidget(2, C::kDisplayPage), UIMessage::RightButtonDown);
    // One message comes from dropping the award on slot 1, the other from the right click on slot
    // 2. Clearing is sent without looking at whether the slot held something.
    ASSERT_EQ(SentDisplayedAwards().size(), 2u);
    EXPECT_NE(SentDisplayedAwards()[0].find(std::to_string(marksman)), std::string::npos);

    // The server's answer fills the slot; a removal empties it again.
    avatar->SetDisplayedAward(1, marksman);
    Notify(avatar, 117);
    auto* name = static_cast<UIText*>(character->GetDisplayWidget(1, C::kDisplayName));
    EXPECT_EQ(name->GetText(), u"Marksman");
    EXPECT_TRUE(character->GetDisplayWidget(1, C::kDisplayIcon)->IsVisible());
    // With these arguments the message takes the award away. The row goes, and since the award was
    // on display in slot 1, the window also asks the server to empty that slot.
    message.SetCompleted(static_cast<uint32_t>(marksman), 0, 2);
    character->OnAvatarAward(message);
    EXPECT_EQ(rows->GetChildById(marksman), nullptr);
    ASSERT_EQ(SentDisplayedAwards().size(), 3u);
    // 4294967295 is -1 as an unsigned 32-bit number and stands for no award.
    EXPECT_NE(SentDisplayedAwards()[2].find("4294967295"), std::string::npos)
        << SentDisplayedAwards()[2];
    // The avatar's guid, the award and the slot; slots outside 0..2 send
    // nothing.
    character->SendDisplayedAward(1, 7);
    ASSERT_EQ(SentDisplayedAwards().size(), 4u);
    std::string expected;
    // The argument orders differ: the message takes award then slot, SendDisplayedAward takes slot
    // then award. Here both mean award 7 in slot 1.
    DisplayedAwardMessage(avatar->GetGuid(), 7, 1).Describe(expected);
    EXPECT_EQ(SentDisplayedAwards().back(), expected);
    // Slot 3 is the first one past the end, so the count of messages must stay at 4.
    character->SendDisplayedAward(3, 7);
    EXPECT_EQ(SentDisplayedAwards().size(), 4u);
    AwardPropertyManager::DestroyInstance();
}

TEST_F(CharacterInfoTest, TheChecklistFiltersByEmpireAndDoneAndReplaysHelp) {
    EventManager* events = EventManager::Get();
    // Adds one active event record. A null empire leaves the property out altogether, which makes
    // the event one for all empires. The help text is named after the checklist text with "_msg"
    // added.
    auto add = [events](const char* name, const char* text, const char* empire) {
        EventManager::PropertyMap record = {
            {InternName("xp_active"), {InternName("true")}},
            {InternName("xp_event"), {InternName(name)}},
            {InternName("xp_checklist_description"), {InternName(text)}},
            {InternName("xp_message"), {InternName((std::string(text) + "_msg").c_str())}}};
        if (empire != nullptr) {
            record[InternName("xp_empire")] = {InternName(empire)};
        }
        ASSERT_TRUE(events->AddRecord(record));
    };
    // The events are added as Zulu, Alpha, Middle, so a list in order of adding would not pass for
    // one sorted by text.
    AddStrings("@ev_zulu=Zulu\n@ev_alpha=Alpha\n@ev_mid=Middle\n@ev_other=Other\n");
    add("xpe_z", "@ev_zulu", nullptr);
    add("xpe_a", "@ev_alpha", "OL");
    add("xpe_m", "@ev_mid", nullptr);
    add("xpe_o", "@ev_other", "ZU");
    avatar->AddFirstTimeEvent(InternName("xpe_z"));
    Show();
    character->SelectTab(C::kEvents);
    UIDataSource* rows = Rows(C::kEventList);
    // Filter off: every event of the player's empire and of all, by text.
    EXPECT_EQ(Column(rows, "Internationalize"),
              (std::vector<std::u16string>{u"Alpha", u"Middle", u"Zulu"}));
    EXPECT_EQ(Column(rows, "IsChecked"),
              (std::vector<std::u16string>{u"false", u"false", u"true"}));
    // Filter on: only what is done.
    auto* on = W<UICheckbox>(C::kCompletedOn);
    // The on and off boxes work as a pair: the handler has to untick the other one as well as
    // filter the rows.
    on->SetChecked(true);
    character->OnCheckboxPressed(on);
    EXPECT_FALSE(W<UICheckbox>(C::kCompletedOff)->IsChecked());
    EXPECT_EQ(Column(rows, "Internationalize"), (std::vector<std::u16string>{u"Zulu"}));
    // A new event done is listed at once.
    avatar->AddFirstTimeEvent(InternName("xpe_a"));
    Notify(avatar, 127);
    EXPECT_EQ(rows->GetChildCount(), 2);

    // A double click on a done event replays its message at the front.
    auto* help = hud->GetWindowAs<ExclamationHelp>(HUDRole::kExclamationHelp);
    ASSERT_NE(help, nullptr);
    // An older entry is queued first; without it the front and the back of the queue would be the
    // same place.
    help->QueueHelp(InternName("@older"), nullptr, nullptr, 5.0f, false);
    UIListbox* list = W<UIListbox>(C::kEventList);
    // The filter now lists Alpha at 0 and Zulu at 1, so this picks Zulu, whose help text is
    // expected at the front below.
    list->SetSelectedItemIndex(1);
    character->OnListboxDoubleClick(list);
    EXPECT_FALSE(hud->IsCharacterPaneOpen());
    ASSERT_EQ(help->GetQueue().size(), 2u);
    EXPECT_EQ(help->GetQueue().front().text, StringTable::GetInstance().Lookup("@ev_zulu_msg"));
    EXPECT_FLOAT_EQ(help->GetQueue().front().displayTime, 60.0f);
}

TEST_F(CharacterInfoTest, MissionsOfTheEmpireWithTheirRequirementsAndStart) {
    AddStrings(
        "@mission_training_b=Bravo\n@mission_training_a=Alpha\n@mission_training_c=Charlie\n");
    // Three cases against a player of empire 1 and rank 4: training_a is of the right empire but
    // needs rank 5, training_b has empire 3, which is open to the player, and training_c belongs
    // to empire 2 and must not be listed.
    missions.Add("training_a", kEmpire).mBattleRank = 5;
    missions.Add("training_b", 3).mBattleRank = 1;
    missions.Add("training_c", kEmpire + 1);
    avatar->SetBattleExperience(GetBattleRankExperience(4));
    Show();
    character->SelectTab(C::kMissions);
    UIDataSource* rows = Rows(C::kMissionList);
    // The available mission first, the other empire's left out.
    EXPECT_EQ(Column(rows, "Mission"), (std::vector<std::u16string>{u"training_b", u"training_a"}));
    // White marks a mission that can be started, grey one whose requirements are not met.
    EXPECT_EQ(Column(rows, "color"), (std::vector<std::u16string>{u"#FFFFFF", u"#909090"}));
    UIListbox* list = W<UIListbox>(C::kMissionList);
    EXPECT_EQ(list->GetSelectedItemIndex(), 0);
    // The rank-5 mission: red 5, and it cannot be started.
    list->SetSelectedItemIndex(1);
    character->OnListboxSelect(list);
    EXPECT_FALSE(W(C::kStartMission)->IsEnabled());
    const std::u16string requirements = TextOf(C::kMissionRequirement);
    // The text holds a colour code followed directly by the figure: "\#FF0808" is the red, and the
    // 5 after it is the required rank.
    EXPECT_NE(requirements.find(u"\\#FF08085\n"), std::u16string::npos);
    // Starting while another runs keeps the window and says so.
    list->SetSelectedItemIndex(0);
    character->OnListboxSelect(list);
    ASSERT_TRUE(W(C::kStartMission)->IsEnabled());
    missions.running = true;
    const size_t dialogs = hud->GetDialogCount();
    W<UIButton>(C::kStartMission)->Press();
    // The name shows that the window did ask the link, and that the refusal came back as its
    // answer.
    EXPECT_EQ(missions.started, (std::vector<std::string>{"training_b"}));
    EXPECT_TRUE(hud->IsCharacterPaneOpen());
    EXPECT_EQ(hud->GetDialogCount(), dialogs + 1);
    missions.running = false;
    W<UIButton>(C::kStartMission)->Press();
    EXPECT_FALSE(hud->IsCharacterPaneOpen());
}

TEST_F(CharacterInfoTest, APlayerOfNoEmpireSeesTheAllEmpireAwardsAtTheFirstShowing) {
    LoadSampleAwards();
    // The awards were loaded after the HUD was built, so the reset is needed to make the progress
    // window build its rows from them.
    hud->ResetCharacterPanes();
    // Without a player avatar the player is of no empire.
    game->SetPlayerObject(nullptr, 0, 0);
    ASSERT_EQ(game->GetPlayerEmpire(), HUDAwardProgress::kNoEmpire);
    hud->ShowAwardProgress();
    ASSERT_TRUE(progress->IsWidgetVisible());
    // Guardian is missing because it belongs to empire 0; what remains is open to every empire.
    EXPECT_EQ(Column(progress->GetList()->GetDataSource(), "AwardName"),
              (std::vector<std::u16string>{u"Marksman", u"Quiet Service"}));
    // The shown empire has to be set by this first showing even though it is the value for no
    // empire.
    EXPECT_EQ(progress->GetShownEmpire(), HUDAwardProgress::kNoEmpire);
    AwardPropertyManager::DestroyInstance();
}

TEST_F(CharacterInfoTest, AwardProgressRowsByEmpireSortedAndUpdated) {
    LoadSampleAwards();
    // The records now loaded: a session reset finds the list empty and
    // builds the rows again, each award once.
    ASSERT_EQ(progress->GetList()->GetDataSource()->GetChildCount(), 0);
    hud->ResetCharacterPanes();
    // The second reset finds the rows already there and must not add them again, which the exact
    // lists of names below would reveal.
    hud->ResetCharacterPanes();
    // The hub hands award messages to the HUD.
    game->SetHud(hud->GetGameHud());
    UIDataSource* rows = progress->GetList()->GetDataSource();
    // Reads the rows anew on each call, so it gives the order after the latest sort or update.
    const auto names = [&] { return Column(rows, "AwardName"); };
    // Empire 0 sees its own and the all-empire awards with requirements.
    avatar->SetEmpire(0);
    hud->ShowAwardProgress();
    ASSERT_TRUE(progress->IsWidgetVisible());
    EXPECT_EQ(names(), (std::vector<std::u16string>{u"Guardian", u"Marksman", u"Quiet Service"}));
    progress->SelectEmpirePool(HUDAwardProgress::kNoEmpire);
    EXPECT_EQ(names(), (std::vector<std::u16string>{u"Marksman", u"Quiet Service"}));
    progress->SelectEmpirePool(0);

    // A qualified award moves above the rest with its count.
    AvatarAwardMessage message;
    message.SetQualified(static_cast<uint32_t>(AwardId("sample_guardian")), 2, 0);
    // The message goes in through the game's receiver and not straight to the window, so the way
    // from the hub over the HUD to the progress window is covered too.
    game->Receiver().OnAvatarAward(message);
    const UIData* guardian = rows->GetChildById(AwardId("sample_guardian"));
    EXPECT_EQ(Property(guardian, "Status"), u"2");
    EXPECT_EQ(Property(guardian, "Progress"), u"2 of 2");
    progress->SortBy("LevelHeading", true);
    // The heading's name is not the property sorted by: "LevelHeading" sorts by Status, which is
    // what puts the qualified awards in a group of their own.
    EXPECT_EQ(rows->GetSortProperty(), "Status");
    const auto first = names();
    EXPECT_EQ(first.front(), u"Guardian");
    // Asking for the same heading again turns the direction round. That applies inside the groups:
    // Quiet Service now comes before Marksman, while Guardian keeps its place at the top.
    progress->SortBy("LevelHeading", true);
    EXPECT_EQ(progress->GetSortDirection(), 2);
    EXPECT_EQ(names().front(), u"Guardian") << "the group stays first";
    EXPECT_EQ(names()[1], u"Quiet Service");
    // Taken away: back to not qualified, grey.
    message.SetCompleted(static_cast<uint32_t>(AwardId("sample_guardian")), 0, 2);
    game->Receiver().OnAvatarAward(message);
    // The row was fetched before the award was taken away, so the removal has to reset it in
    // place. Unlike the character window's award list, this one keeps the row.
    EXPECT_EQ(Property(guardian, "Status"), u"0");
    EXPECT_EQ(Property(guardian, "Color"), u"#808080");
    // The award progress button of the character window opens it.
    hud->HideAwardProgress();
    Show();
    character->SelectTab(C::kAchievements);
    // The button swaps the windows: the progress window, hidden a few steps before, opens and the
    // character window closes.
    W<UIButton>(C::kAwardProgressButton)->Press();
    EXPECT_TRUE(progress->IsWidgetVisible());
    EXPECT_FALSE(hud->IsCharacterPaneOpen());
    AwardPropertyManager::DestroyInstance();
}

}  // namespace
}  // namespace hudtest
