// The loading screen inside the UI module's page flow over the sample
// content's page.
#include "knclient/frontend/LoadingScreen.h"
#include "knclient/frontend/support/FrontEndFixture.h"
#include "knclient/ui/StringTable.h"
#include "knshare/zones/ZoneTable.h"
#include "ui/styles/UIImageStyle.h"
#include "ui/widgets/UIImage.h"
#include "ui/widgets/UIProgressbar.h"
#include "ui/widgets/UIText.h"

namespace loadingtest_detail {

using frontendtest::FrontEndFixture;

class LoadingScreenTest : public FrontEndFixture {
protected:
    void SetUp() override {
        FrontEndFixture::SetUp();
        Construct();
    }
    LoadingScreen& Loading() { return *static_cast<LoadingScreen*>(ui->FindModule("loading")); }
    // Each look-up asks for the general widget type, so T must name the widget's real class; the
    // cast does not check it.
    template <class T = UIWidget>
    T* Widget(const std::string& path) const {
        return static_cast<T*>(ui->FindUIObject("Loading." + path, UITypeId::Widget));
    }
    std::string MapStyle() const {
        const UIBaseObject* style = Widget<UIImage>("Preview.MapImage")->GetStyle();
        return style != nullptr ? style->GetName() : "<none>";
    }
    std::u16string Text(const std::string& path) const { return Widget<UIText>(path)->GetText(); }
    // Only differences between two counts are compared, so entries logged earlier do not matter.
    size_t Refreshes() const { return Count("code 7"); }
};

TEST_F(LoadingScreenTest, ShowingHidesNothingButLightsTheStagesAlreadyDone) {
    // Set before the page is shown: the textures icon must be lit by the showing itself, as this
    // test never calls Update.
    services.progress.texturesDone = true;
    ui->ShowLoading();
    ASSERT_TRUE(Visible("Loading"));
    EXPECT_FLOAT_EQ(Widget("Icons.Textures")->GetOpacity(), LoadingScreen::kStageDone);
    EXPECT_FLOAT_EQ(Widget("Icons.Objects")->GetOpacity(), LoadingScreen::kStagePending);
    EXPECT_FLOAT_EQ(Widget("Icons.Map")->GetOpacity(), LoadingScreen::kStagePending);
    // Prepare showed the three parts the attach hid.
    EXPECT_TRUE(Widget("Icons")->IsVisible());
    EXPECT_TRUE(Widget("Preview")->IsVisible());
    EXPECT_TRUE(Widget("BottomLetterBox.Status")->IsVisible());
    // The page lies just before the HUD's among the root's children.
    std::vector<UIWidget*> children;
    ui->GetRootPage()->GetWidgetChildren(children);
    // Gives a child's index in the list; a name that is absent gives the list's size.
    auto at = [&children](const char* name) {
        return std::find_if(children.begin(), children.end(),
                            [name](UIWidget* w) { return w->NameEquals(name); }) -
               children.begin();
    };
    EXPECT_EQ(at("Loading") + 1, at("hud"));
}

TEST_F(LoadingScreenTest, TheMapPictureIsTheOrbitalOneOfTheEmpireElseTheMapsElseOrbital1) {
    struct Case {
        bool orbital;
        int32_t empire;
        const char* map;
        const char* style;
    };
    // The first case has a picture for its map too, yet the orbital one of empire 2 wins. The
    // second differs only in the orbital flag and gets the map's own. The third has no picture for
    // its map and ends at orbital1.
    const Case cases[] = {{true, 2, "sample", "orbital2"},
                          {false, 2, "sample", "sample"},
                          {false, 0, "nosuchmap", "orbital1"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        services.orbital = c.orbital;
        services.empire = c.empire;
        services.mapName = c.map;
        ui->ShowLoading();
        EXPECT_TRUE(Widget("Preview.MapImage")->IsVisible());
        EXPECT_EQ(MapStyle(), c.style);
        // The page's hide sets up the next load.
        ui->OnLoadingFinished();
        // The hide needs a tick, and 5017 follows 5000 closely enough to give one. A single update
        // after a long gap could merely restart the timing, as the stall test below shows.
        Loading().Update(5000);
        Loading().Update(5017);
        ASSERT_FALSE(Visible("Loading"));
    }
}

TEST_F(LoadingScreenTest, ProgressSetsTheBarAndStatusAndOnlyAFullLoadRefreshesTheLayout) {
    const int32_t zone = 1;
    services.zone = zone;
    ui->ShowLoading();
    EXPECT_EQ(Text("ZoneName"), StringTable::GetInstance().Lookup(GetZoneLabelKey(zone)));
    services.progress.running = true;
    services.progress.percent = 99;
    // Counted after the page is shown, so that only refreshes caused by the updates are measured.
    const size_t before = Refreshes();
    Loading().Update(1000);
    EXPECT_FLOAT_EQ(Widget<UIProgressbar>("BottomLetterBox.Status.Progress")->GetProgress(), 0.99f);
    EXPECT_EQ(Refreshes(), before);
    // No status key of the engine's: the zone's loading line.
    const std::string key = std::string("@Loading^") + GetZoneLabelKey(zone) + "~";
    // The expected text goes through the same string table as the page's, so the test holds
    // whatever the zone's label says.
    EXPECT_EQ(Text("BottomLetterBox.Status.Text"), StringTable::GetInstance().Lookup(key));
    services.progress.percent = 100;
    // A status key from the engine takes the place of the zone's loading line.
    services.progress.statusKey = "@CachingTextures";
    Loading().Update(1017);
    Loading().Update(1034);
    // Each update at 100 percent refreshes again: two updates, two refreshes.
    EXPECT_EQ(Refreshes(), before + 2);
    EXPECT_EQ(Text("BottomLetterBox.Status.Text"), u"Caching textures...");
    // The map stage lights once the engine reports no more progress.
    EXPECT_FLOAT_EQ(Widget("Icons.Map")->GetOpacity(), LoadingScreen::kStagePending);
    // The percentage stays at 100, so it is the end of running alone that lights the map stage.
    services.progress.running = false;
    Loading().Update(1051);
    EXPECT_FLOAT_EQ(Widget("Icons.Map")->GetOpacity(), LoadingScreen::kStageDone);
}

TEST_F(LoadingScreenTest, FinishWhileHiddenShowsThePageForOneTickAfterAStallRestart) {
    ui->ShowLoading();
    // Gives the page a time to measure from; the next update, at 1150, is late against this one.
    Loading().Update(1000);
    ui->OnLoadingFinished();
    // The flow's pop hid the page; the finish shows it again.
    ASSERT_TRUE(Visible("Loading"));
    // Done holds from the finish until the tick that hides the page, which clears it for the next
    // load.
    EXPECT_TRUE(Loading().IsDone());
    Loading().Update(1150);  // 150 ms late: no tick
    EXPECT_TRUE(Visible("Loading"));
    // Only 17 ms after the late update, which therefore restarted the timing although it ran no
    // tick.
    Loading().Update(1167);
    EXPECT_FALSE(Visible("Loading"));
    EXPECT_FALSE(Loading().IsDone());
    EXPECT_TRUE(Visible("HUD"));
    // The hide let the font texture go.
    EXPECT_EQ(services.unloaded.back(), LoadingScreen::kFontTexture);
}

TEST_F(LoadingScreenTest, ZoneZeroLeavesTheZoneNameAndStatusEmpty) {
    services.zone = 0;
    // Progress is running, so the update has a status to show; zone 0 must leave it empty and not
    // give a loading line without a name.
    services.progress.running = true;
    ui->ShowLoading();
    Loading().Update(1000);
    EXPECT_TRUE(Text("ZoneName").empty());
    EXPECT_TRUE(Text("BottomLetterBox.Status.Text").empty());
}

}  // namespace loadingtest_detail
