// The combat engineering pane: "count/limit" texts coloured by how near the
// limit is, fed by the player's attributes through the game session, and
// the three views the player cycles through, kept in the layout.
#include <string>

#include "core/files/IniFile.h"
#include "knclient/hud/HUDGameHudHost.h"
#include "knclient/hud/status/HUDCombatEngineering.h"
#include "knclient/hud/support/HUDTestKit.h"
#include "knclient/ui/ColorManager.h"
#include "ui/widgets/UIText.h"

namespace hudtest {
namespace {

class HUDCombatEngineeringTest : public HUDFixture {
protected:
    HUDCombatEngineeringTest() {
        hudPage->SetVisible(true);
        // A layout file without the pane's section: hidden, the compact view
        // next.
        if (Pane() != nullptr) {
            (void)Pane()->LoadWindowSettings("CombatEngineering",
                                             IniFile(folder.Join("empty.lst")));
        }
    }
    HUDCombatEngineering* Pane() const {
        return hud->GetWindowAs<HUDCombatEngineering>(HUDRole::kCombatEngineering);
    }
    std::u16string Text(size_t counter) const {
        const UIText* text = Pane()->GetText(counter);
        return text != nullptr ? text->GetLocalText() : u"(none)";
    }
    // Which of the three colours the text has: 59, 60, 61, or -1.
    int32_t Colour(size_t counter) const {
        UIColor colour;
        if (!Pane()->GetText(counter)->GetPropertyColor("TextColor", colour)) {
            return -1;
        }
        for (int32_t index = 59; index <= 61; ++index) {
            const UIColor table = ColorManager::Instance().GetColor(index);
            if (table.r == colour.r && table.g == colour.g && table.b == colour.b) {
                return index;
            }
        }
        return -1;
    }
    bool FullShown() const { return Pane()->GetText(10)->IsVisible(); }
};

TEST_F(HUDCombatEngineeringTest, TheCountsColourAsTheLimitNears) {
    ASSERT_NE(Pane(), nullptr);
    for (size_t i = 0; i < HUDCombatEngineering::kCounterCount; ++i) {
        ASSERT_NE(Pane()->GetText(i), nullptr) << i;
        EXPECT_EQ(Text(i), u"0/0");
        EXPECT_EQ(Colour(i), 61) << "0/0 is red";
    }
    struct Case {
        uint32_t limit;
        uint32_t count;
        const char16_t* text;
        int32_t colour;
    };
    const Case cases[] = {{4, 0, u"0/4", 59}, {4, 1, u"1/4", 59}, {4, 2, u"2/4", 59},
                          {4, 3, u"3/4", 60}, {4, 4, u"4/4", 61}, {2, 1, u"1/2", 60},
                          {2, 2, u"2/2", 61}, {1, 0, u"0/1", 59}, {1, 1, u"1/1", 61}};
    for (const Case& c : cases) {
        Pane()->SetLimit(2, c.limit);
        Pane()->SetCount(2, c.count);
        EXPECT_EQ(Text(2), c.text);
        EXPECT_EQ(Colour(2), c.colour) << c.count << "/" << c.limit;
    }
    // A limit alone waits for the next count.
    Pane()->SetLimit(2, 9);
    EXPECT_EQ(Text(2), u"1/1");
}

TEST_F(HUDCombatEngineeringTest, TheSessionsAttributeCountersReachTheirTexts) {
    ASSERT_NE(Pane(), nullptr);
    HUDGameHudHost host(*hud);
    // Offset 2 (attribute 85) is the jammer mines' limit, 13 (96) their
    // count; offset 3 (86) the spitfires' limit.
    host.Player().SetCombatEngineeringCounter(2, 5);
    host.Player().SetCombatEngineeringCounter(13, 1);
    host.Player().SetCombatEngineeringCounter(3, 6);
    host.Player().SetCombatEngineeringCounter(14, 6);
    EXPECT_EQ(Text(4), u"1/5");
    EXPECT_EQ(Text(2), u"6/6");
    // Outside 0..21 nothing changes.
    host.Player().SetCombatEngineeringCounter(22, 3);
    host.Player().SetCombatEngineeringCounter(-1, 3);
    EXPECT_EQ(Text(0), u"0/0");
}

TEST_F(HUDCombatEngineeringTest, TheKeyCyclesCompactFullAndHiddenAndTheLayoutKeepsTheNext) {
    ASSERT_NE(Pane(), nullptr);
    // No "visible" key: hidden.
    EXPECT_FALSE(Pane()->IsWidgetVisible());
    EXPECT_EQ(Pane()->GetViewMode(), HUDCombatEngineering::kCompact);
    hud->CycleCombatEngineering();
    EXPECT_TRUE(Pane()->IsWidgetVisible());
    EXPECT_FALSE(FullShown());
    EXPECT_TRUE(Pane()->GetText(3)->IsVisible());
    hud->CycleCombatEngineering();
    EXPECT_TRUE(Pane()->IsWidgetVisible());
    EXPECT_TRUE(FullShown());
    hud->CycleCombatEngineering();
    EXPECT_FALSE(Pane()->IsWidgetVisible());
    hud->CycleCombatEngineering();
    EXPECT_TRUE(Pane()->IsWidgetVisible());
    EXPECT_FALSE(FullShown());

    // The next view is stored: after the compact view, 1; attaching again
    // shows the compact view.
    hud->DetachPage();
    EXPECT_EQ(IniFile(folder.Join("user_ui.lst")).ReadInt("CombatEngineering", "visible", -1), 1);
    hud->AttachPage(hudPage);
    EXPECT_TRUE(Pane()->IsWidgetVisible());
    EXPECT_FALSE(FullShown());
    EXPECT_EQ(Pane()->GetViewMode(), HUDCombatEngineering::kFull);
}

}  // namespace
}  // namespace hudtest
