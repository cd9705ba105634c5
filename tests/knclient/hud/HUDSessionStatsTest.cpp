// The session strip: time played, kills against deaths, assists and the
// experience gained, read from the session's statistics handler, laid out
// left to right over the visible items.
#include <string>

#include "core/files/IniFile.h"
#include "knclient/game/links/ClientStatisticsHandler.h"
#include "knclient/hud/status/HUDSessionStats.h"
#include "knclient/hud/support/HUDTestKit.h"
#include "knclient/messages/AvatarAwardMessage.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "ui/widgets/UIText.h"

namespace hudtest {
namespace {

using StatsItem = HUDSessionStats::Item;

// Drives the session strip through the process-wide statistics handler and reads back its texts,
// positions and stored visibility. The helpers build statistics messages and apply them to the
// handler, and a listening strip updates its texts without a further call. The strip starts hidden
// and not listening, so a test has to toggle it on before the texts follow the numbers. Time is
// the exception: it comes from the fixture's clock and is read after an explicit update.
class HUDSessionStatsTest : public HUDFixture {
protected:
    HUDSessionStatsTest() {
        objects.Initialize();
        objects.AddRecords({gametest::AvatarRecord(), {"med_armor", {{"type", "armor"}}}});
        hudPage->SetVisible(true);
        // The handler is one shared instance, so counts left by an earlier test would add to this
        // one's sums.
        Statistics()->Reset();
        // A layout file without the strip's section: hidden.
        if (Strip() != nullptr) {
            (void)Strip()->LoadWindowSettings("SessionStats", IniFile(folder.Join("empty.lst")));
        }
    }
    HUDSessionStats* Strip() const {
        return hud->GetWindowAs<HUDSessionStats>(HUDRole::kSessionStats);
    }
    static ClientStatisticsHandler* Statistics() { return ClientStatisticsHandler::Instance(); }
    std::u16string Text(StatsItem item) const {
        const UIText* text = Strip()->GetItem(item);
        // The marker keeps a missing text item distinct from one that exists but is still empty.
        return text != nullptr ? text->GetLocalText() : u"(none)";
    }
    bool Shown(StatsItem item) const { return Strip()->GetItem(item)->IsVisible(); }
    int32_t X(StatsItem item) const { return Strip()->GetItem(item)->GetLocation().x; }
    static void Number(uint32_t kind, uint32_t value) {
        AvatarStatisticsMessage message;
        message.SetNumber(kind, value);
        Statistics()->ApplyStatistics(message);
    }
    // The session record's count of (category, key) against each empire.
    static void Count(uint32_t category, uint32_t key, const uint32_t (&counts)[4]) {
        // The first number of each pair is the count under test, and the second stays zero.
        const uint32_t values[4][2] = {
            {counts[0], 0}, {counts[1], 0}, {counts[2], 0}, {counts[3], 0}};
        AvatarStatisticsMessage message;
        message.SetEntry(1, category, key, values);
        Statistics()->ApplyStatistics(message);
    }
    bool StoredVisible() const {
        // The file is opened anew on each call and the default is false, so true means the strip's
        // setting was really written.
        return IniFile(folder.Join("user_ui.lst")).ReadBool("SessionStats", "visible", false);
    }
};

TEST_F(HUDSessionStatsTest, TheTimeShowsHoursAndWholeMinutes) {
    ASSERT_NE(Strip(), nullptr);
    EXPECT_FALSE(Strip()->IsWidgetVisible());
    // The page itself is visible, so the strip's hidden state is its own.
    EXPECT_TRUE(hudPage->IsVisible());
    hud->ToggleSessionStats();
    ASSERT_TRUE(Strip()->IsWidgetVisible());
    struct Case {
        uint32_t advance;
        const char16_t* text;
    };
    const Case cases[] = {
        {0, u"0:00"}, {59999, u"0:00"}, {1, u"0:01"}, {3540000, u"1:00"}, {32400000, u"10:00"}};
    // The advances add up: 59999 ms still reads 0:00, 1 ms more makes a full minute, 3540000 more
    // makes 3600000 (1:00), and 32400000 more makes ten hours.
    for (const Case& c : cases) {
        clock.Advance(c.advance);
        Strip()->UpdateSessionTime();
        EXPECT_EQ(Text(HUDSessionStats::kTimeNumbers), c.text) << c.advance;
    }
}

TEST_F(HUDSessionStatsTest, KillsAndDeathsAreTwoCountsWithoutTheOwnEmpire) {
    ASSERT_NE(Strip(), nullptr);
    hud->ToggleSessionStats();
    Number(3, 3);
    Number(2, 5);
    EXPECT_EQ(Text(HUDSessionStats::kKillsNumbers), u"3/5");
    // A new number replaces the old one instead of adding to it, so deaths go from 5 to 0.
    Number(2, 0);
    EXPECT_EQ(Text(HUDSessionStats::kKillsNumbers), u"3/0");

    // No avatar: empires 0, 1 and 2 count, 3 too (the player's "empire").
    const uint32_t armour = objects.GetTypeIndex(InternName("med_armor"));
    // The sum is 3 from the plain number plus 1 + 10 + 100, which makes 114; the 1000 against
    // empire 3 stays out.
    Count(1, armour, {1, 10, 100, 1000});
    EXPECT_EQ(Text(HUDSessionStats::kKillsNumbers), u"114/0");
    // A player of empire 1: kills against empire 1 leave the count, and
    // empire 3's join it.
    MakePlayer(30)->SetEmpire(1);
    // For empire 1 the first entry now gives 1 + 100 + 1000 and this one 2 without its 20; with
    // the plain 3 that makes 1106.
    Count(12, 77, {2, 20, 0, 0});
    EXPECT_EQ(Text(HUDSessionStats::kKillsNumbers), u"1106/0");
}

TEST_F(HUDSessionStatsTest, ZeroAssistsOrSupportHideBothTextsAndTheRestMovesLeft) {
    ASSERT_NE(Strip(), nullptr);
    hud->ToggleSessionStats();
    EXPECT_FALSE(Shown(HUDSessionStats::kAssistsText));
    EXPECT_FALSE(Shown(HUDSessionStats::kAssistsNumbers));
    EXPECT_FALSE(Shown(HUDSessionStats::kSupportText));
    // Taken while both assists and support are hidden, so any item that appears to the left must
    // push this position right.
    const int32_t battleX = X(HUDSessionStats::kBattleText);
    EXPECT_EQ(X(HUDSessionStats::kTimeText), 5);
    // Category 19 is no assist.
    Count(19, 5, {4, 4, 4, 4});
    EXPECT_FALSE(Shown(HUDSessionStats::kAssistsText));
    Count(21, 5, {0, 4, 0, 0});
    EXPECT_TRUE(Shown(HUDSessionStats::kAssistsText));
    EXPECT_EQ(Text(HUDSessionStats::kAssistsNumbers), u"4");
    EXPECT_GT(X(HUDSessionStats::kBattleText), battleX);
    // The page ends after the last visible item.
    const UIText* last = Strip()->GetItem(HUDSessionStats::kCommandNumbers);
    // The width is the right edge of the last item plus 5, the same margin the first item has on
    // the left.
    EXPECT_EQ(Strip()->GetWidget()->GetWidth(), last->GetLocation().x + last->GetWidth() + 5);

    Statistics()->AddSupportExperience(12);
    EXPECT_TRUE(Shown(HUDSessionStats::kSupportText));
    EXPECT_EQ(Text(HUDSessionStats::kSupportNumbers), u"12");
    // Experience gained since the session's first avatar.
    Avatar* player = MakePlayer(31);
    player->SetBattleExperience(40);
    EXPECT_EQ(Text(HUDSessionStats::kBattleNumbers), u"40");
}

TEST_F(HUDSessionStatsTest, HiddenItNeitherListensNorCountsTheMinuteAndVisibleIsKept) {
    ASSERT_NE(Strip(), nullptr);
    EXPECT_FALSE(Strip()->IsWidgetVisible());
    EXPECT_FALSE(Strip()->IsListening());
    EXPECT_FALSE(Strip()->HasRefreshEvent());
    // The handler keeps the 8 although the strip does not hear of it; the text appears once the
    // strip is shown and reads the current numbers.
    Number(3, 8);
    EXPECT_EQ(Text(HUDSessionStats::kKillsNumbers), u"");

    hud->ToggleSessionStats();
    EXPECT_TRUE(Strip()->IsListening());
    EXPECT_TRUE(Strip()->HasRefreshEvent());
    EXPECT_EQ(Text(HUDSessionStats::kKillsNumbers), u"8/0");
    EXPECT_TRUE(StoredVisible());

    hud->ToggleSessionStats();
    EXPECT_FALSE(Strip()->IsListening());
    EXPECT_FALSE(Strip()->HasRefreshEvent());
    Number(3, 9);
    EXPECT_EQ(Text(HUDSessionStats::kKillsNumbers), u"8/0");

    // Shown when the HUD goes, shown when it comes back.
    hud->ToggleSessionStats();
    // Detaching must not store the strip as hidden, or attaching the page again would leave it
    // closed.
    hud->DetachPage();
    EXPECT_TRUE(StoredVisible());
    hud->AttachPage(hudPage);
    EXPECT_TRUE(Strip()->IsWidgetVisible());
    EXPECT_EQ(Text(HUDSessionStats::kKillsNumbers), u"9/0");
}

}  // namespace
}  // namespace hudtest
