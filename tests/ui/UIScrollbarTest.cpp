/*
 * Drives a scroll bar with hand-made mouse messages and clock ticks, and checks where the control
 * ends up and what the bar reports, sounds and draws. The control holds the scroll location; the
 * bar works out its thumb from it and writes a new location on a press, drag or wheel turn. A held
 * press repeats only while the global clock advances, so the tests tick it themselves. The bar
 * needs both a style and a control before it takes any message, and the fixture gives it both.
 */
#include "ui/widgets/UIScrollbar.h"

#include <gtest/gtest.h>

#include "UIStyleTestKit.h"
#include "ui/UIClock.h"
#include "ui/UIEventCallback.h"
#include "ui/UIManager.h"
#include "ui/styles/UIScrollbarStyle.h"
#include "ui/support/RecordingServices.h"
#include "ui/support/UITestKit.h"

namespace {

using namespace uitest;

class ScrollChangeCount : public UIEventCallback {
public:
    // Counts the steps, pages and presses made through the bar. Scrolling the control directly
    // doesn't arrive here, so tests can move it beforehand without disturbing the count.
    void OnScrollbarChanged(UIWidget*) override { ++changes; }
    int changes = 0;
};

// A control that reports a scroll extent below its size, as lists with
// fewer rows than fit do.
class ShortControl : public TestWidget {
public:
    // Fixed at 40 high whatever extent is set, so with a view of 100 the control has nothing to
    // scroll.
    UIPoint GetScrollExtent() const override { return UIPoint(100, 40); }
};

// The position across the bar is fixed at 8, the middle of its 16 pixels, so the position along it
// alone decides which piece is hit.
UIMessage BarMessage(int32_t kind, int32_t along, bool vertical = true) {
    UIMessage message;
    message.kind = kind;
    message.location = vertical ? UIPoint(8, along) : UIPoint(along, 8);
    return message;
}

// A negative delta moves towards the end of the list, a positive one back to the start.
UIMessage Wheel(int16_t delta) {
    UIMessage message = BarMessage(UIMessage::MouseWheel, 100);
    message.wheelDelta = delta;
    return message;
}

// A vertical bar 16 x 200 with 16-pixel caps scrolling a control 100 high
// over an extent of 1000: the thumb is 20 long on a track of 200.
class UIScrollbarTest : public UITest {
protected:
    UIScrollbarTest() {
        // Fills the image members through their addresses. The name is turned into a std::string
        // for the comparison, because comparing two character pointers would compare addresses,
        // not text.
        for (const auto& [name, image] :
             {std::pair{"up", &up}, std::pair{"down", &down}, std::pair{"track", &track},
              std::pair{"thumb", &thumb}, std::pair{"thumbhot", &thumbHot}}) {
            *image = MakeImageStyle(name, 16, name == std::string("track") ? 8 : 16);
            EXPECT_TRUE(root->AddChild(image->Get()));
        }
        EXPECT_TRUE(root->AddChild(style.Get()));
        style->SetName("bars");
        for (const auto& [property, value] :
             {std::pair{"StartCap.Normal", u"up"}, std::pair{"EndCap.Normal", u"down"},
              std::pair{"Background.Normal", u"track"},
              std::pair{"Thumb.Background.Normal", u"thumb"},
              std::pair{"Thumb.Background.Pressed", u"thumbhot"}}) {
            EXPECT_TRUE(style->SetProperty(property, value)) << property;
        }
        // The name matters: tests reach this control by the path /list and the style by /bars.
        control->SetName("list");
        control->SetSize(UIPoint(100, 100));
        control->SetScrollExtent(UIPoint(100, 1000));
        EXPECT_TRUE(root->AddChild(control.Get()));
        EXPECT_TRUE(root->AddChild(bar.Get()));
        bar->SetSize(UIPoint(16, 200));
        bar->SetStyle(style.Get());
        EXPECT_TRUE(bar->SetControl(control.Get()));
        // Added after the control is set, so nothing the set-up does is counted.
        bar->AddCallback(&count);
        UIManager::GetInstance()->SetSoundCanvas(&sound);
    }
    // The counter is declared after the bar and is therefore destroyed before it, so the bar must
    // let go of it first.
    ~UIScrollbarTest() override { bar->RemoveCallback(&count); }

    int32_t Scrolled() const { return control->GetScrollLocation().y; }
    void Tick(int times = 1) {
        for (int i = 0; i < times; ++i) {
            // One tick at a time, as a held press counts ticks and a single large advance need not
            // give the same steps.
            UIClock::GetGlobal()->Advance(1);
        }
    }
    std::pair<int32_t, int32_t> Thumb() const {
        // Starts at -1, which is no valid place or length, so a call that fills in nothing shows
        // up in the comparison.
        int32_t start = -1;
        int32_t length = -1;
        bar->GetThumbGeometry(start, length);
        return {start, length};
    }

    UIRef<TestContainer> root = MakeUIRef<TestContainer>();
    UIRef<UIScrollbarStyle> style = MakeUIRef<UIScrollbarStyle>();
    UIRef<UIImageStyle> up, down, track, thumb, thumbHot;
    UIRef<TestWidget> control = MakeUIRef<TestWidget>();
    UIRef<UIScrollbar> bar = MakeUIRef<UIScrollbar>();
    ScrollChangeCount count;
    RecordingSoundCanvas sound;
};

// 195 lies in the end cap, which covers 184 to 199. The press steps once at once, the next 15
// ticks do nothing, and from the 16th on each tick is a step.
TEST_F(UIScrollbarTest, AHeldEndCapStepsAtThePressThenEveryTickAfterFifteen) {
    EXPECT_TRUE(bar->ProcessMessage(BarMessage(UIMessage::LeftButtonDown, 195)));
    EXPECT_EQ(bar->GetPressFlags(), UIScrollbar::kEndCapHeld);
    EXPECT_EQ(Scrolled(), 1);
    Tick(15);
    EXPECT_EQ(Scrolled(), 1);
    Tick();
    EXPECT_EQ(Scrolled(), 2);
    Tick(3);
    // One step from the press, one from tick 16 and three more make 5.
    EXPECT_EQ(Scrolled(), 5);
    EXPECT_TRUE(bar->ProcessMessage(BarMessage(UIMessage::LeftButtonUp, 195)));
    Tick(20);
    EXPECT_EQ(Scrolled(), 5);
    // One change for each step; the release and the idle ticks after it add none.
    EXPECT_EQ(count.changes, 5);

    // The start cap steps back the control's line step.
    control->SetLineStep(UIPoint(1, 3));
    bar->ProcessMessage(BarMessage(UIMessage::LeftButtonDown, 4));
    bar->ProcessMessage(BarMessage(UIMessage::LeftButtonUp, 4));
    EXPECT_EQ(Scrolled(), 2);
}

TEST_F(UIScrollbarTest, TheThumbFollowsExtentViewAndScroll) {
    const struct {
        int32_t extent;
        int32_t scroll;
        int32_t startStop;
        int32_t endStop;
        int32_t start;
        int32_t length;
    } cases[] = {
        {1000, 0, 0, 0, 0, 20},         // view / extent of the track
        {1000, 900, 0, 0, 180, 20},     // at the end
        {1000, 450, 0, 0, 90, 20},      // scroll / extent of the track
        {1000, 6, 0, 0, 2, 20},         // the start rounds up
        {100000, 0, 0, 0, 0, 5},        // never shorter than Thumb.MinSize
        {100000, 99900, 0, 0, 195, 5},  // and never past the track's end
        {1000, 0, 16, 16, 16, 16},      // the stop offsets shorten the track
        {1000, 900, 16, 16, 168, 16},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(style->SetProperty("Startcap.StopOffset",
                                       UIUtils::NarrowToWide(std::to_string(c.startStop))));
        ASSERT_TRUE(style->SetProperty("EndCap.StopOffset",
                                       UIUtils::NarrowToWide(std::to_string(c.endStop))));
        // The extent goes in before the location, so each location is set against the extent it
        // belongs to.
        control->SetScrollExtent(UIPoint(100, c.extent));
        control->ScrollToPoint(UIPoint(0, c.scroll));
        EXPECT_EQ(Thumb(), std::make_pair(c.start, c.length)) << c.extent << " " << c.scroll;
    }
}

TEST_F(UIScrollbarTest, AControlShorterThanItsViewGetsAFullThumbAndStaysAtTheTop) {
    UIRef<ShortControl> small = MakeUIRef<ShortControl>();
    small->SetSize(UIPoint(100, 100));
    ASSERT_TRUE(root->AddChild(small.Get()));
    ASSERT_TRUE(bar->SetControl(small.Get()));
    ASSERT_TRUE(style->SetProperty("Startcap.StopOffset", u"16"));
    ASSERT_TRUE(style->SetProperty("EndCap.StopOffset", u"16"));
    // The whole track between the two stops, 200 - 16 - 16 = 168, starting after the first.
    EXPECT_EQ(Thumb(), std::make_pair(16, 168));
    bar->ProcessMessage(Wheel(-120));
    bar->ProcessMessage(BarMessage(UIMessage::LeftButtonDown, 150));
    bar->ProcessMessage(BarMessage(UIMessage::LeftButtonUp, 150));
    // Extent less view is 40 - 100 = -60. The location must be held at 0 and not follow that below
    // the start.
    EXPECT_EQ(small->GetScrollLocation(), UIPoint(0, 0));
}

TEST_F(UIScrollbarTest, ABarWithoutATrackNeverDivides) {
    // Stop offsets longer than the bar leave no track: the thumb spans the
    // bar and neither track pages nor thumb drags move the list.
    ASSERT_TRUE(style->SetProperty("Startcap.StopOffset", u"120"));
    ASSERT_TRUE(style->SetProperty("EndCap.StopOffset", u"120"));
    // A location away from both ends, so a wrong move in either direction would show.
    control->ScrollToPoint(UIPoint(0, 300));
    EXPECT_EQ(Thumb(), std::make_pair(0, 200));
    bar->ProcessMessage(BarMessage(UIMessage::LeftButtonDown, 100));
    bar->ProcessMessage(BarMessage(UIMessage::MouseMove, 150));
    // Long enough for a held track press to page twice, if the press had been taken as one.
    Tick(40);
    bar->ProcessMessage(BarMessage(UIMessage::LeftButtonUp, 150));
    EXPECT_EQ(Scrolled(), 300);

    // An empty control (extent 0 along the bar) likewise.
    UIRef<TestWidget> empty = MakeUIRef<TestWidget>();
    ASSERT_TRUE(root->AddChild(empty.Get()));
    ASSERT_TRUE(bar->SetControl(empty.Get()));
    // The stops go back to 0, so that the empty extent is now the only reason for the full thumb.
    ASSERT_TRUE(style->SetProperty("Startcap.StopOffset", u"0"));
    ASSERT_TRUE(style->SetProperty("EndCap.StopOffset", u"0"));
    EXPECT_EQ(Thumb(), std::make_pair(0, 200));
    bar->ProcessMessage(BarMessage(UIMessage::LeftButtonDown, 100));
    bar->ProcessMessage(BarMessage(UIMessage::LeftButtonUp, 100));
    EXPECT_EQ(empty->GetScrollLocation(), UIPoint(0, 0));
}

TEST_F(UIScrollbarTest, ATrackPressPagesButStopsWhereTheThumbCentreMeetsThePress) {
    // Thumb at 0..20; a press at 100 aims the thumb's centre there:
    // (100 - 10) x 1000 / 200 = 450.
    bar->ProcessMessage(BarMessage(UIMessage::LeftButtonDown, 100));
    EXPECT_EQ(bar->GetPressFlags(), UIScrollbar::kTrackHeld);
    EXPECT_EQ(Scrolled(), 100);
    Tick(15);
    EXPECT_EQ(Scrolled(), 100);
    Tick();
    EXPECT_EQ(Scrolled(), 200);
    Tick(16 * 4);
    // Four more pages are due, but 300 and 400 are followed by 450: the page that would pass the
    // aim is cut short, and the one after it does nothing.
    EXPECT_EQ(Scrolled(), 450);

    // Dragging on along the track carries the aim with it.
    bar->ProcessMessage(BarMessage(UIMessage::MouseMove, 150));
    Tick(16);
    EXPECT_EQ(Scrolled(), 550);
    Tick(16 * 3);
    EXPECT_EQ(Scrolled(), 700);
    bar->ProcessMessage(BarMessage(UIMessage::LeftButtonUp, 150));
}

TEST_F(UIScrollbarTest, AThumbPressSendsOneChangeAndDragsScrollQuietlyUnlessContinuous) {
    control->ScrollToPoint(UIPoint(0, 500));  // thumb at 100..120
    bar->ProcessMessage(BarMessage(UIMessage::LeftButtonDown, 110));
    EXPECT_EQ(bar->GetPressFlags(), UIScrollbar::kThumbHeld);
    EXPECT_EQ(Scrolled(), 500);
    // Taking hold of the thumb counts as a change even though the list hasn't moved.
    EXPECT_EQ(count.changes, 1);
    bar->ProcessMessage(BarMessage(UIMessage::MouseMove, 160));  // 50 pixels: 250 more
    EXPECT_EQ(Scrolled(), 750);
    // Far past the bar's end. The location stops at extent less view, 1000 - 100 = 900.
    bar->ProcessMessage(BarMessage(UIMessage::MouseMove, 1000));
    EXPECT_EQ(Scrolled(), 900);
    EXPECT_EQ(count.changes, 1);
    bar->ProcessMessage(BarMessage(UIMessage::LeftButtonUp, 1000));

    bar->SetUpdateContinuous(true);
    control->ScrollToPoint(UIPoint(0, 500));
    bar->ProcessMessage(BarMessage(UIMessage::LeftButtonDown, 110));
    ASSERT_EQ(bar->GetPressFlags(), UIScrollbar::kThumbHeld);
    // Ten pixels back at 5 units a pixel: 500 goes to 450.
    bar->ProcessMessage(BarMessage(UIMessage::MouseMove, 100));
    EXPECT_EQ(Scrolled(), 450);
    bar->ProcessMessage(BarMessage(UIMessage::MouseMove, 90));
    EXPECT_EQ(Scrolled(), 400);
    // One from the first press, one from the second and one for each of the two continuous moves.
    // The releases and the direct scroll add none.
    EXPECT_EQ(count.changes, 4);
}

TEST_F(UIScrollbarTest, TheWheelStepsALineWithBothArrowSounds) {
    // One sound is set on the bar and the other on its style; a wheel turn has to find both.
    ASSERT_TRUE(bar->SetProperty("ArrowPressSound", u"press"));
    ASSERT_TRUE(style->SetProperty("ArrowReleaseSound", u"release"));
    EXPECT_TRUE(bar->ProcessMessage(Wheel(-120)));
    EXPECT_EQ(Scrolled(), 1);
    EXPECT_EQ(sound.played, (std::vector<std::string>{"press", "release"}));
    EXPECT_TRUE(bar->ProcessMessage(Wheel(120)));
    EXPECT_EQ(Scrolled(), 0);
    // A wheel message without movement is still consumed, but neither steps nor sounds: the count
    // stays at the two turns' four.
    EXPECT_TRUE(bar->ProcessMessage(Wheel(0)));
    EXPECT_EQ(sound.played.size(), 4u);
    // The wheel plays a press and a release without holding anything, so no flag may be left to
    // repeat on later ticks.
    EXPECT_EQ(bar->GetPressFlags(), 0);
}

TEST_F(UIScrollbarTest, AHorizontalBarPressesSilentlyButSoundsItsReleases) {
    for (const auto& [name, value] :
         {std::pair{"ArrowPressSound", u"arrowdown"}, std::pair{"ArrowReleaseSound", u"arrowup"},
          std::pair{"ThumbPressSound", u"thumbdown"}, std::pair{"ThumbReleaseSound", u"thumbup"}}) {
        ASSERT_TRUE(bar->SetProperty(name, value));
    }
    // Position 4 is in the start cap, 110 on the thumb and 50 on the track between them, which has
    // no sound of its own.
    const struct {
        bool vertical;
        int32_t at;
        std::vector<std::string> played;
    } cases[] = {
        {true, 4, {"arrowdown", "arrowup"}},
        {true, 110, {"thumbdown", "thumbup"}},
        {true, 50, {}},
        {false, 4, {"arrowup"}},
        {false, 110, {"thumbup"}},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(style->SetProperty("Layout", c.vertical ? u"vertical" : u"horizontal"));
        // Layout, size and extent change together, so that both layouts give the same geometry
        // along the bar and the positions keep their meaning.
        bar->SetSize(c.vertical ? UIPoint(16, 200) : UIPoint(200, 16));
        control->SetScrollExtent(UIPoint(c.vertical ? 100 : 1000, c.vertical ? 1000 : 100));
        // Set again for each case, because the press before may have stepped or paged the list.
        control->ScrollToPoint(UIPoint(500, 500));  // thumb at 100..120
        sound.played.clear();
        bar->ProcessMessage(BarMessage(UIMessage::LeftButtonDown, c.at, c.vertical));
        bar->ProcessMessage(BarMessage(UIMessage::LeftButtonUp, c.at, c.vertical));
        EXPECT_EQ(sound.played, c.played) << c.vertical << " " << c.at;
    }
}

TEST_F(UIScrollbarTest, TheControlIsAWidgetOutsideTheBar) {
    std::u16string path;
    ASSERT_TRUE(bar->GetProperty("Control", path));
    EXPECT_EQ(path, u"/list");
    ASSERT_TRUE(bar->GetProperty("Style", path));
    EXPECT_EQ(path, u"/bars");

    // A container of the bar would scroll the bar itself.
    UIRef<TestContainer> box = MakeUIRef<TestContainer>();
    box->SetName("box");
    ASSERT_TRUE(root->AddChild(box.Get()));
    UIRef<UIScrollbar> inner = MakeUIRef<UIScrollbar>();
    ASSERT_TRUE(box->AddChild(inner.Get()));
    // The box is the bar's own parent, so it is refused and the control stays null. The list is
    // outside the box and is accepted.
    EXPECT_FALSE(inner->SetProperty("Control", u"/box"));
    EXPECT_EQ(inner->GetControl(), nullptr);
    EXPECT_TRUE(inner->SetProperty("Control", u"/list"));
    EXPECT_EQ(inner->GetControl(), control.Get());
    // SetTarget keeps the same rule, and a refusal leaves the present control in place.
    EXPECT_FALSE(inner->SetTarget(box.Get()));
    EXPECT_EQ(inner->GetControl(), control.Get());

    // Text that names nothing yet is kept; an empty text clears.
    EXPECT_TRUE(inner->SetProperty("Control", u"/later"));
    ASSERT_TRUE(inner->GetProperty("Control", path));
    EXPECT_EQ(path, u"/list");
    EXPECT_TRUE(inner->SetProperty("Control", u""));
    EXPECT_EQ(inner->GetControl(), nullptr);

    // Without a control (or a style) nothing is consumed.
    EXPECT_FALSE(inner->ProcessMessage(BarMessage(UIMessage::LeftButtonDown, 4)));
}

TEST_F(UIScrollbarTest, TheThumbIsDrawnAtItsPlaceAndPressedWhileDragged) {
    control->ScrollToPoint(UIPoint(0, 500));  // thumb at 100
    // Renders afresh into a new canvas on each call and gives the top edge of each quad with that
    // image, in drawing order. An empty result means the piece was not drawn.
    const auto thumbTops = [&](const char* image) {
        RecordingCanvas canvas;
        bar->Render(canvas);
        std::vector<float> tops;
        for (const RecordingCanvas::Quad& quad : canvas.quads) {
            if (quad.image == image) {
                tops.push_back(quad.corners[0].y);
            }
        }
        return tops;
    };
    EXPECT_EQ(thumbTops("up"), std::vector<float>{0.0f});
    // The bar's 200 less the cap's 16.
    EXPECT_EQ(thumbTops("down"), std::vector<float>{184.0f});
    const std::vector<float> tops = thumbTops("thumb");
    ASSERT_FALSE(tops.empty());
    EXPECT_EQ(tops.front(), 100.0f);
    // The thumb is 20 long but its image only 16, so it may take several quads. The first starts
    // at 100, and the last must still start inside the thumb.
    EXPECT_LT(tops.back(), 120.0f);
    EXPECT_TRUE(thumbTops("thumbhot").empty());

    bar->ProcessMessage(BarMessage(UIMessage::LeftButtonDown, 110));
    // The pressed image replaces the normal one while the thumb is held; the two are not drawn
    // over each other.
    EXPECT_TRUE(thumbTops("thumb").empty());
    EXPECT_EQ(thumbTops("thumbhot").front(), 100.0f);
    bar->ProcessMessage(BarMessage(UIMessage::LeftButtonUp, 110));

    // A disabled bar draws its Disabled pieces, which fall back to Normal.
    bar->SetEnabled(false);
    EXPECT_EQ(thumbTops("up"), std::vector<float>{0.0f});
}

}  // namespace
