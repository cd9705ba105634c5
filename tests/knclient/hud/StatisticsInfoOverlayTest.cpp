// The statistics window and its display lists: the eight list files read
// from the asset folder, their rows in the four tabs, the logo columns
// ordered for the player's empire and the counts of the session's two
// statistics records.
#include <string>

#include "core/files/DataBaseManager.h"
#include "knclient/game/links/ClientStatisticsHandler.h"
#include "knclient/hud/support/HUDTestKit.h"
#include "knclient/hud/views/StatisticsDisplayLists.h"
#include "knclient/hud/views/StatisticsInfoOverlay.h"
#include "knclient/messages/AvatarAwardMessage.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "ui/UIData.h"
#include "ui/UIDataSource.h"
#include "ui/widgets/UICheckbox.h"
#include "ui/widgets/UIImage.h"
#include "ui/widgets/UIListbox.h"

namespace hudtest {
namespace {

class StatisticsInfoOverlayTest : public DetachedHUDFixture {
protected:
    StatisticsInfoOverlayTest() {
        // Type number 0 is also what an unknown name gives: a record sorts
        // before the others to hold it.
        objects.Initialize();
        objects.AddRecords({{"aaa_first", {{"type", "vehicle"}}},
                            gametest::AvatarRecord(),
                            {"prowler_tank", {{"type", "vehicle"}}},
                            {"tank_a", {{"type", "vehicle"}}},
                            {"tank_ab", {{"type", "vehicle"}}},
                            {"tank_b", {{"type", "vehicle"}}}});
        // Kinds and types in other case, an unknown kind, a trailing odd word;
        // the vehicles listed out of label order; no support file.
        folder.Write("statistics_display_armor.lst",
                     "KILL AVATAR\r\n  Revive avatar\tstroll avatar\n");
        folder.Write("statistics_display_vehicle.lst", "kill tank_b kill tank_ab\nkill tank_a\n");
        folder.Write("statistics_display_occupant.lst", "KillDriver PROWLER_Tank killgunner");
        folder.Write("statistics_display_supportassist.lst", "healassist avatar\n");
        folder.Write("statistics_display_driverassist.lst", "driverassist tank_a\n");
        folder.Write("statistics_display_capture.lst", "capture nosuchtype\n");
        folder.Write("statistics_display_facility.lst", "hack avatar\n");
        DataBaseManager::CreateInstance(folder.Path()).allowLooseReads = true;
        AddStrings(
            "@Stat_kill_tank_a=a\n@Stat_kill_tank_ab=ab\n@Stat_kill_tank_b=b\n"
            "@Stat_kill_avatar=Soldiers\n");
        StatisticsDisplayLists::Unload();
        hud->AttachPage(hudPage);
    }
    ~StatisticsInfoOverlayTest() override {
        StatisticsDisplayLists::Unload();
        DataBaseManager::DestroyInstance();
    }

    StatisticsInfoOverlay* Window() const {
        return hud->GetWindowAs<StatisticsInfoOverlay>(HUDRole::kStatisticsPane);
    }
    uint32_t Type(const char* name) const { return objects.GetTypeIndex(InternName(name)); }
    static std::string Text(const UIData* row, const char* property) {
        std::string out = "(none)";
        if (row != nullptr) {
            (void)row->GetPropertyNarrow(property, out);
        }
        return out;
    }
    // The server's count of (kind, type) per empire 0..3 in the record.
    static void Count(uint32_t record, uint32_t kind, uint32_t type, const uint32_t (&counts)[4]) {
        const uint32_t values[4][2] = {
            {counts[0], 0}, {counts[1], 0}, {counts[2], 0}, {counts[3], 0}};
        AvatarStatisticsMessage message;
        message.SetEntry(record, kind, type, values);
        ClientStatisticsHandler::Instance()->ApplyStatistics(message);
    }
    Avatar* PlayerOf(int32_t empire) {
        Avatar* avatar = MakePlayer(40);
        avatar->SetEmpire(empire);
        return avatar;
    }
    UIData* Row(int32_t tab, uint32_t kind, uint32_t type) const {
        UIDataSource* source = Window()->GetTabSource(tab);
        return source != nullptr ? source->GetChildById(StatisticsDisplayLists::RowId(kind, type))
                                 : nullptr;
    }
};

TEST_F(StatisticsInfoOverlayTest, TheListFilesBecomeEntriesOfKindAndType) {
    using L = StatisticsDisplayLists;
    const uint32_t avatar = Type("avatar");
    const uint32_t prowler = Type("prowler_tank");
    ASSERT_NE(avatar, 0u);
    ASSERT_NE(prowler, 0u);
    ASSERT_EQ(L::Get(L::kArmor).size(), 3u);
    EXPECT_EQ(L::Get(L::kArmor)[0].kind, 1u);
    EXPECT_EQ(L::Get(L::kArmor)[0].type, avatar);
    EXPECT_EQ(L::Get(L::kArmor)[1].kind, 4u);
    // An unknown kind word is kind 0, named "none" in the key.
    EXPECT_EQ(L::Get(L::kArmor)[2].kind, 0u);
    EXPECT_EQ(L::MakeLabelKey(0, avatar, &objects), "@Stat_none_avatar");
    // The trailing odd word adds nothing.
    ASSERT_EQ(L::Get(L::kOccupant).size(), 1u);
    EXPECT_EQ(L::Get(L::kOccupant)[0].kind, 12u);
    // Spelled as the kind table and the records spell them.
    EXPECT_EQ(L::MakeLabelKey(12, prowler, &objects), "@Stat_killdriver_prowler_tank");
    // An unknown type is number 0.
    ASSERT_EQ(L::Get(L::kCapture).size(), 1u);
    EXPECT_EQ(L::Get(L::kCapture)[0].type, 0u);
    EXPECT_TRUE(L::Get(L::kSupport).empty());
    EXPECT_EQ(L::GetCombined().size(), 3u + 3u + 1u + 1u + 1u + 1u + 1u);
    EXPECT_EQ(L::RowId(12, prowler), static_cast<int32_t>((12u | prowler << 8) + 1u));
    EXPECT_EQ(L::RowId(1, 0x1000002u), static_cast<int32_t>((1u | 2u << 8) + 1u));
    EXPECT_TRUE(logs.log->Has(
        "Cannot read the statistics display list \"statistics_display_support.lst\": its rows "
        "stay empty"));
}

TEST_F(StatisticsInfoOverlayTest, TheTabsHoldTheirListsWithSeparatorsAndSortedLabels) {
    ASSERT_NE(Window(), nullptr);
    auto ids = [this](int32_t tab) {
        std::vector<int32_t> out;
        UIObjectList children;
        Window()->GetTabSource(tab)->GetChildren(children);
        for (UIBaseObject* child : children) {
            out.push_back(static_cast<UIData*>(child)->GetId());
        }
        return out;
    };
    using L = StatisticsDisplayLists;
    const uint32_t avatar = Type("avatar");
    // Armour in file order, separator, vehicles by label ("a" before "ab"
    // before "b"), separator, occupants.
    EXPECT_EQ(ids(0), (std::vector<int32_t>{
                          L::RowId(1, avatar), L::RowId(4, avatar), L::RowId(0, avatar), 0,
                          L::RowId(1, Type("tank_a")), L::RowId(1, Type("tank_ab")),
                          L::RowId(1, Type("tank_b")), 0, L::RowId(12, Type("prowler_tank"))}));
    EXPECT_EQ(ids(1).size(), 3u);
    EXPECT_EQ(ids(2).size(), 3u);
    // The missing support file leaves its tab empty.
    EXPECT_TRUE(ids(3).empty());
    const UIData* soldiers = Row(0, 1, avatar);
    EXPECT_EQ(Text(soldiers, "Internationalize"), "Soldiers");
    EXPECT_EQ(Text(soldiers, "totalnew"), "0");
    EXPECT_EQ(Text(soldiers, "empire3old"), "0");
}

TEST_F(StatisticsInfoOverlayTest, ColumnsStartWithThePlayersEmpireAndTotalsLeaveItOut) {
    ASSERT_NE(Window(), nullptr);
    const uint32_t avatar = Type("avatar");
    Avatar* player = PlayerOf(2);
    hud->ShowStatisticsPane();
    ASSERT_TRUE(Window()->IsWidgetVisible());
    EXPECT_EQ(Window()->GetEmpire(), 2);
    const int32_t expected[4] = {1, 2, 0, 3};
    for (int32_t e = 0; e < 4; ++e) {
        EXPECT_EQ(Window()->ColumnOf(e), expected[e]) << e;
    }
    UIBaseObject* zu =
        hudPage->GetObjectFromPathTyped("/Icons.HUD.Mini_logo_ZU", UITypeId::ImageStyle);
    ASSERT_NE(zu, nullptr);
    for (int32_t tab = 0; tab < 4; ++tab) {
        ASSERT_NE(Window()->GetLogo(tab, 0), nullptr);
        EXPECT_EQ(Window()->GetLogo(tab, 0)->GetStyle(), zu) << tab;
        EXPECT_TRUE(Window()->GetLogo(tab, 0)->IsVisible());
        EXPECT_TRUE(Window()->GetTabList(tab)->IsVisible());
    }

    // Counts (5, 2, 1, 4) against empires 0..3 for a player of empire 2.
    Count(1, 1, avatar, {5, 2, 1, 4});
    const UIData* soldiers = Row(0, 1, avatar);
    EXPECT_EQ(Text(soldiers, "empire0new"), "1");
    EXPECT_EQ(Text(soldiers, "empire1new"), "5");
    EXPECT_EQ(Text(soldiers, "empire2new"), "2");
    EXPECT_EQ(Text(soldiers, "empire3new"), "4");
    EXPECT_EQ(Text(soldiers, "totalnew"), "11");
    EXPECT_EQ(Text(soldiers, "totalold"), "0");
    // The same entry in another tab's list follows too.
    Count(0, 4, avatar, {3, 0, 0, 0});
    EXPECT_EQ(Text(Row(0, 4, avatar), "empire1old"), "3");

    // The avatar changes sides: columns and totals follow.
    player->SetEmpire(0);
    EXPECT_EQ(Window()->GetEmpire(), 0);
    EXPECT_EQ(Text(soldiers, "empire0new"), "5");
    EXPECT_EQ(Text(soldiers, "totalnew"), "7");
}

TEST_F(StatisticsInfoOverlayTest, HiddenItNeitherListensNorRewritesUnchangedCounts) {
    ASSERT_NE(Window(), nullptr);
    const uint32_t avatar = Type("avatar");
    // Without an avatar the logos and lists are hidden.
    hud->ShowStatisticsPane();
    EXPECT_EQ(Window()->GetEmpire(), StatisticsInfoOverlay::kNoEmpire);
    for (int32_t tab = 0; tab < 4; ++tab) {
        EXPECT_FALSE(Window()->GetTabList(tab)->IsVisible()) << tab;
        for (int32_t column = 0; column < 4; ++column) {
            EXPECT_FALSE(Window()->GetLogo(tab, column)->IsVisible()) << tab << column;
        }
    }
    Count(1, 1, avatar, {5, 2, 1, 4});
    UIData* soldiers = Row(0, 1, avatar);
    // No avatar: empires 0..2 count in the total, empire 3 does not.
    EXPECT_EQ(Text(soldiers, "totalnew"), "8");

    hud->HideStatisticsWindow();
    EXPECT_FALSE(Window()->IsWidgetVisible());
    Count(1, 1, avatar, {9, 9, 9, 9});
    EXPECT_EQ(Text(soldiers, "empire0new"), "5");
    // A count the row already shows is not written again: "02" stays.
    (void)soldiers->SetProperty("empire1new", u"02");
    Count(1, 1, avatar, {6, 2, 1, 4});
    hud->ShowStatisticsPane();
    EXPECT_EQ(Text(soldiers, "empire0new"), "6");
    EXPECT_EQ(Text(soldiers, "empire1new"), "02");
}

TEST_F(StatisticsInfoOverlayTest, ATabBoxSelectsItsPageAndTheSelectedOneTakesNoClicks) {
    ASSERT_NE(Window(), nullptr);
    auto check = [this](const char* name) {
        return static_cast<UICheckbox*>(hudPage->GetObjectFromPathTyped(
            std::string("StatisticsPane.") + name, UITypeId::Checkbox));
    };
    auto page = [this](const char* name) {
        return static_cast<UIWidget*>(
            hudPage->GetObjectFromPathTyped(std::string("StatisticsPane.") + name, UITypeId::Page));
    };
    ASSERT_NE(check("AssistTab"), nullptr);
    EXPECT_TRUE(check("KillTab")->IsChecked());
    EXPECT_FALSE(check("KillTab")->HasFlag(UIWidget::kGetsInput));
    EXPECT_TRUE(page("KillStats")->IsVisible());
    EXPECT_FALSE(page("AssistStats")->IsVisible());
    check("AssistTab")->SetChecked(true);
    Window()->OnCheckboxSet(check("AssistTab"));
    EXPECT_FALSE(check("KillTab")->IsChecked());
    EXPECT_TRUE(check("KillTab")->HasFlag(UIWidget::kGetsInput));
    EXPECT_FALSE(page("KillStats")->IsVisible());
    EXPECT_TRUE(page("AssistStats")->IsVisible());
}

}  // namespace
}  // namespace hudtest
