/*
 * Checks the performance pane: the text and colour grade of its five figures, the way values reach
 * it, how it is cut to size when shown, and how its visibility is remembered. Figures are set on
 * the pane directly or through the HUD, then read back from the widgets as text and as a colour
 * matched against the colour table. Visibility is checked twice, on the widget and in the layout
 * file in the test's folder, since the pane has to come back as the player left it when its page
 * is attached again.
 */
#include <string>

#include "core/files/IniFile.h"
#include "knclient/hud/HUDSessionReceiver.h"
#include "knclient/hud/status/HUDPerformance.h"
#include "knclient/hud/support/HUDTestKit.h"
#include "knclient/ui/ColorManager.h"
#include "ui/widgets/UIText.h"

namespace hudtest {
namespace {

class HUDPerformanceTest : public HUDFixture {
protected:
    HUDPerformance* Pane() const { return hud->GetWindowAs<HUDPerformance>(HUDRole::kPerformance); }
    // A missing figure gives a marker text, so a comparison fails with a readable message instead
    // of following a null pointer.
    std::u16string Text(HUDPerformance::Figure figure) const {
        const UIText* text = Pane()->GetFigure(figure);
        return text != nullptr ? text->GetLocalText() : u"(none)";
    }
    // Which of the three grades the figure's colour is: 59, 60, 61, or -1.
    int32_t Grade(HUDPerformance::Figure figure) const {
        // Works backwards from the colour on the widget: its red, green and blue are compared with
        // the table's entries and the first match is the grade. Alpha is not compared. A missing
        // figure and a colour outside the three grades both give -1, which no case expects.
        UIColor colour;
        if (Pane()->GetFigure(figure) == nullptr ||
            !Pane()->GetFigure(figure)->GetPropertyColor("TextColor", colour)) {
            return -1;
        }
        // The loop relies on the three colour indexes being consecutive, from good through
        // doubtful to bad.
        for (int32_t index = HUDPerformance::kGoodColour; index <= HUDPerformance::kBadColour;
             ++index) {
            const UIColor table = ColorManager::Instance().GetColor(index);
            if (table.r == colour.r && table.g == colour.g && table.b == colour.b) {
                return index;
            }
        }
        return -1;
    }
    std::string LayoutFile() const { return folder.Join("user_ui.lst"); }
    // Opens the file anew on each call, so it sees what has really been written. A missing entry
    // reads as false here, just like a stored false; HasStoredVisible tells the two apart.
    bool StoredVisible() const {
        return IniFile(LayoutFile()).ReadBool("Performance", "visible", false);
    }
    // Reads the entry as text with an empty default, so that a stored false still counts as
    // stored.
    bool HasStoredVisible() const {
        return !IniFile(LayoutFile()).ReadString("Performance", "visible", "").empty();
    }
};

constexpr int32_t kGood = HUDPerformance::kGoodColour;
constexpr int32_t kDoubtful = HUDPerformance::kDoubtfulColour;
constexpr int32_t kBad = HUDPerformance::kBadColour;

// Runs over the figure indexes up to the count, so the names table must keep the order of the
// enumeration.
TEST_F(HUDPerformanceTest, TheAuthoredPaneHasItsFiveFiguresEmpty) {
    ASSERT_NE(Pane(), nullptr);
    for (size_t i = 0; i < HUDPerformance::kFigureCount; ++i) {
        const auto figure = static_cast<HUDPerformance::Figure>(i);
        ASSERT_NE(Pane()->GetFigure(figure), nullptr) << HUDPerformance::kFigureNames[i];
        EXPECT_EQ(Text(figure), u"") << HUDPerformance::kFigureNames[i];
    }
}

// Also used for the traffic figures, where the number is bytes a second.
struct PingCase {
    int32_t ms;
    const char16_t* text;
    int32_t grade;
};

TEST_F(HUDPerformanceTest, PingIsGradedAtItsBounds) {
    ASSERT_NE(Pane(), nullptr);
    // Both upper bounds belong to the better grade: 300 is still good and 500 still doubtful.
    const PingCase cases[] = {{0, u"0 ms", kGood},
                              {300, u"300 ms", kGood},
                              {301, u"301 ms", kDoubtful},
                              {500, u"500 ms", kDoubtful},
                              {501, u"501 ms", kBad}};
    for (const PingCase& c : cases) {
        Pane()->SetPing(c.ms);
        EXPECT_EQ(Text(HUDPerformance::kPing), c.text) << c.ms;
        EXPECT_EQ(Grade(HUDPerformance::kPing), c.grade) << c.ms;
    }
}

struct FloatCase {
    float value;
    const char16_t* text;
    int32_t grade;
};

TEST_F(HUDPerformanceTest, LossShowsOnePercentSignAndIsGradedAtItsBounds) {
    ASSERT_NE(Pane(), nullptr);
    // The value is a fraction of one and is shown as a percentage with one decimal, except that
    // exactly zero has none. The grade comes from the value and not from the printed text: 0.005
    // and 0.0051 both read 0.5 %, but only the second is doubtful.
    const FloatCase cases[] = {{0.0f, u"0 %", kGood},          {0.005f, u"0.5 %", kGood},
                               {0.0051f, u"0.5 %", kDoubtful}, {0.02f, u"2.0 %", kDoubtful},
                               {0.021f, u"2.1 %", kBad},       {1.0f, u"100.0 %", kBad}};
    for (const FloatCase& c : cases) {
        Pane()->SetLoss(c.value);
        EXPECT_EQ(Text(HUDPerformance::kLoss), c.text) << c.value;
        EXPECT_EQ(Grade(HUDPerformance::kLoss), c.grade) << c.value;
    }
}

TEST_F(HUDPerformanceTest, FrameRateIsGradedAtItsBounds) {
    ASSERT_NE(Pane(), nullptr);
    // Here the higher value is the better one, so a bound belongs to the grade above it. The text
    // is rounded while the grade is not: 19.9 reads 20 and is bad, 20.0 reads the same and is
    // doubtful.
    const FloatCase cases[] = {{19.9f, u"20", kBad},
                               {20.0f, u"20", kDoubtful},
                               {39.9f, u"40", kDoubtful},
                               {40.0f, u"40", kGood},
                               {120.0f, u"120", kGood}};
    for (const FloatCase& c : cases) {
        Pane()->SetFrameRate(c.value);
        EXPECT_EQ(Text(HUDPerformance::kFrameRate), c.text) << c.value;
        EXPECT_EQ(Grade(HUDPerformance::kFrameRate), c.grade) << c.value;
    }
}

TEST_F(HUDPerformanceTest, TrafficUpAndDownIsGradedAtItsBounds) {
    ASSERT_NE(Pane(), nullptr);
    const PingCase cases[] = {{1500, u"1500 B/s", kGood},
                              {1501, u"1501 B/s", kDoubtful},
                              {2000, u"2000 B/s", kDoubtful},
                              {2001, u"2001 B/s", kBad}};
    for (const PingCase& c : cases) {
        // One direction is given the value and the other zero, then the roles are swapped, so that
        // figures wired to the wrong direction would show up. Up to 1500 is good, up to 2000
        // doubtful.
        Pane()->SetUpstream(c.ms);
        Pane()->SetDownstream(0);
        EXPECT_EQ(Text(HUDPerformance::kUpstream), c.text) << c.ms;
        EXPECT_EQ(Grade(HUDPerformance::kUpstream), c.grade) << c.ms;
        EXPECT_EQ(Grade(HUDPerformance::kDownstream), kGood) << c.ms;
        Pane()->SetDownstream(c.ms);
        Pane()->SetUpstream(0);
        EXPECT_EQ(Text(HUDPerformance::kDownstream), c.text) << c.ms;
        EXPECT_EQ(Grade(HUDPerformance::kDownstream), c.grade) << c.ms;
        EXPECT_EQ(Text(HUDPerformance::kUpstream), u"0 B/s") << c.ms;
    }
}

// The world session's statistics and the module's frame rate reach the pane
// through the HUD's own roads.
TEST_F(HUDPerformanceTest, TheSessionsFiguresAndTheFrameRateReachThePane) {
    ASSERT_NE(Pane(), nullptr);
    // The arguments are upstream, downstream, ping and loss. Four different results are expected,
    // so a mix-up of any two would be noticed.
    hud->GetSessionReceiver().ShowNetworkStatistics(1200, 2500, 501, 0.0f);
    EXPECT_EQ(Text(HUDPerformance::kUpstream), u"1200 B/s");
    EXPECT_EQ(Grade(HUDPerformance::kUpstream), kGood);
    EXPECT_EQ(Text(HUDPerformance::kDownstream), u"2500 B/s");
    EXPECT_EQ(Grade(HUDPerformance::kDownstream), kBad);
    EXPECT_EQ(Text(HUDPerformance::kPing), u"501 ms");
    EXPECT_EQ(Grade(HUDPerformance::kPing), kBad);
    EXPECT_EQ(Text(HUDPerformance::kLoss), u"0 %");
    // A ping past the int range is shown as the largest, not as negative.
    hud->GetSessionReceiver().ShowNetworkStatistics(0, 0, 0xFFFFFFFFu, 0.0f);
    EXPECT_EQ(Text(HUDPerformance::kPing), u"2147483647 ms");
    EXPECT_EQ(Grade(HUDPerformance::kPing), kBad);
    // The frame rate does not come with the session's statistics; it is set on the concrete HUD
    // class, hence the cast. 25 lies between the bounds 20 and 40.
    static_cast<KorvaneUIHud*>(hud)->SetPerformanceFrameRate(25.0f);
    EXPECT_EQ(Text(HUDPerformance::kFrameRate), u"25");
    EXPECT_EQ(Grade(HUDPerformance::kFrameRate), kDoubtful);
}

TEST_F(HUDPerformanceTest, ShowingCutsThePaneAtItsDividerKeepingTheBottomEdge) {
    ASSERT_NE(Pane(), nullptr);
    UIWidget* pane = Pane()->GetWidget();
    ASSERT_NE(pane, nullptr);
    EXPECT_FALSE(pane->IsVisible()) << "a pane never toggled starts hidden";
    // The bottom edge is the top plus the height. Cutting the height from 100 to 60 must therefore
    // move the top down by 40, or the pane would lift off its place.
    const int32_t bottom = pane->GetLocation().y + pane->GetHeight();
    ASSERT_EQ(pane->GetHeight(), 100);
    ASSERT_TRUE(Pane()->SetVisible(true));
    EXPECT_EQ(pane->GetHeight(), 60);
    EXPECT_EQ(pane->GetLocation().y + pane->GetHeight(), bottom);
    // The windows' next placement pass keeps it there.
    HUDWindow::RepositionAll();
    EXPECT_EQ(pane->GetLocation().y + pane->GetHeight(), bottom);
    // Shown again: already cut, nothing moves.
    ASSERT_TRUE(Pane()->SetVisible(false));
    // The cut must not be applied a second time to a pane that is already 60 high.
    ASSERT_TRUE(Pane()->SetVisible(true));
    EXPECT_EQ(pane->GetHeight(), 60);
    EXPECT_EQ(pane->GetLocation().y + pane->GetHeight(), bottom);
}

TEST_F(HUDPerformanceTest, EachShowAndHideIsRememberedAcrossAttaching) {
    ASSERT_NE(Pane(), nullptr);
    // The stored entry must appear only once the pane is shown or hidden, so an untouched pane
    // leaves the file without one.
    EXPECT_FALSE(HasStoredVisible()) << "attaching alone writes nothing";
    // The game screen shows.
    hudPage->SetVisible(true);
    ASSERT_TRUE(Pane()->SetVisible(true));
    EXPECT_TRUE(StoredVisible());
    ASSERT_TRUE(Pane()->SetVisible(false));
    // Without this check a hide that wrote nothing could not be told from a stored false.
    EXPECT_TRUE(HasStoredVisible());
    EXPECT_FALSE(StoredVisible());
    ASSERT_TRUE(Pane()->SetVisible(true));
    EXPECT_TRUE(StoredVisible());

    // Leaving the game screen hides the page, which is no choice of the
    // player's: the pane comes back shown.
    hud->DetachPage();
    // If the hiding of the page were stored like a hide of the pane, this would now be false and
    // the pane would stay away after the next attach.
    EXPECT_TRUE(StoredVisible());
    hud->AttachPage(hudPage);
    ASSERT_NE(Pane()->GetWidget(), nullptr);
    EXPECT_TRUE(Pane()->GetWidget()->IsVisible());
    // The pane is shown from the stored entry this time, with no call to SetVisible from the test,
    // and must still be cut at the divider.
    EXPECT_EQ(Pane()->GetWidget()->GetHeight(), 60);
    // The figures have to be found again on the attached page; a window left without them would
    // show none of the values it is given.
    ASSERT_NE(Pane()->GetFigure(HUDPerformance::kPing), nullptr);
    EXPECT_EQ(Text(HUDPerformance::kPing), u"");
}

TEST_F(HUDPerformanceTest, ToggleFlipsTheWindowAndEachFlipIsRemembered) {
    ASSERT_NE(Pane(), nullptr);
    hudPage->SetVisible(true);
    // The starting state is read and not assumed. Two flips must lead back to it, with the file
    // following both times.
    const bool shown = hud->IsPerformanceWindowShown();
    hud->TogglePerformanceWindow();
    EXPECT_NE(hud->IsPerformanceWindowShown(), shown);
    EXPECT_EQ(StoredVisible(), !shown);
    hud->TogglePerformanceWindow();
    EXPECT_EQ(hud->IsPerformanceWindowShown(), shown);
    EXPECT_EQ(StoredVisible(), shown);
}

}  // namespace
}  // namespace hudtest
