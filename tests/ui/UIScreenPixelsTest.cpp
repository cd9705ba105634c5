/*
 * Renders a whole 200 x 200 page into a raster canvas and compares single pixels with flat
 * colours. The fixture builds the styles, the list and its scroll bar and makes the page the
 * manager's root; each test then hands a new canvas to Draw, which colours the images by name,
 * places the mouse, renders and saves the picture. Because the image names differ in colour, one
 * pixel tells which piece was drawn there. The manager is reached through a global instance, so
 * the fixture takes its page out again at the end.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "UIStyleTestKit.h"
#include "render_probe/PngWriter.h"
#include "ui/UIData.h"
#include "ui/UIDataSource.h"
#include "ui/UIManager.h"
#include "ui/UIPage.h"
#include "ui/styles/UIGridStyle.h"
#include "ui/styles/UIListboxStyle.h"
#include "ui/styles/UIScrollbarStyle.h"
#include "ui/styles/UITooltipStyle.h"
#include "ui/support/FakeTimer.h"
#include "ui/support/FixedFont.h"
#include "ui/support/RasterCanvas.h"
#include "ui/support/UITestKit.h"
#include "ui/templates/UITemplate.h"
#include "ui/widgets/UIListbox.h"
#include "ui/widgets/UIScrollbar.h"

namespace {

using namespace uitest;

// The colours must stay different from one another and from 0xFF000000, the value a pixel has
// where nothing was drawn; otherwise a probe could pass on the wrong piece.
constexpr uint32_t kUp = 0xFF2060C0;
constexpr uint32_t kDown = 0xFF20C060;
constexpr uint32_t kTrack = 0xFF404040;
constexpr uint32_t kThumb = 0xFFC0C0C0;
constexpr uint32_t kThumbHot = 0xFFFFE040;
constexpr uint32_t kTipFill = 0xFF302010;
// Matches the tooltip's TextColor of #FF8000 with a full alpha byte in front. The two have to
// change together.
constexpr uint32_t kText = 0xFFFF8000;
constexpr uint32_t kRow = 0xFF203040;
constexpr uint32_t kPicked = 0xFF80A0FF;

// A screen of 200 x 200: a scroll bar down the left edge scrolling a list
// beside it, whose tooltip shows under the resting mouse.  Each picture is
// kept as a PNG in the test folder (and in KORVANE_UI_PICTURES when set).
class UIScreenPixelsTest : public UITest {
protected:
    // Images join the page before the styles that name them, and the styles before the widgets
    // that use them, so a name has something to refer to when it is set.
    UIScreenPixelsTest() {
        page->SetRect(UIRect(0, 0, 200, 200));
        for (const auto& [name, height] :
             {std::pair{"up", 16}, std::pair{"down", 16}, std::pair{"track", 8},
              std::pair{"thumb", 4}, std::pair{"thumbhot", 4}, std::pair{"tipfill", 8}}) {
            // This reference ends with each pass of the loop; from then on the image lives as a
            // child of the page.
            UIRef<UIImageStyle> image = MakeImageStyle(name, 16, height);
            EXPECT_TRUE(page->AddChild(image.Get()));
        }
        style->SetName("bars");
        EXPECT_TRUE(page->AddChild(style.Get()));
        for (const auto& [property, value] :
             {std::pair{"StartCap.Normal", u"up"}, std::pair{"EndCap.Normal", u"down"},
              std::pair{"Background.Normal", u"track"},
              std::pair{"Thumb.Background.Normal", u"thumb"},
              std::pair{"Thumb.Background.Pressed", u"thumbhot"}}) {
            EXPECT_TRUE(style->SetProperty(property, value));
        }
        grid->SetName("frame");
        EXPECT_TRUE(page->AddChild(grid.Get()));
        EXPECT_TRUE(grid->SetProperty("Normal.Background", u"tipfill"));
        EXPECT_TRUE(page->AddChild(font.Get()));
        tip->SetName("tip");
        EXPECT_TRUE(page->AddChild(tip.Get()));
        for (const auto& [property, value] :
             {std::pair{"GridStyle", u"frame"}, std::pair{"TextStyle", u"fixed"},
              std::pair{"TextPadding", u"2,2,2,2"}, std::pair{"TextColor", u"#FF8000"}}) {
            EXPECT_TRUE(tip->SetProperty(property, value));
        }

        list->SetName("list");
        list->SetRect(UIRect(20, 0, 200, 100));
        list->SetScrollExtent(UIPoint(100, 1000));
        // The view is 100 high over an extent of 1000, on a bar of 200. The thumb is therefore 100
        // x 200 / 1000 = 20 long and starts at 500 x 200 / 1000 = 100.
        list->ScrollToPoint(UIPoint(0, 500));
        EXPECT_TRUE(list->SetProperty("Tooltip", u"hi"));
        EXPECT_TRUE(page->AddChild(list.Get()));
        // The style is named by a path from the root, so it is set after the list has joined the
        // page that holds the tip.
        EXPECT_TRUE(list->SetProperty("TooltipStyle", u"/tip"));
        bar->SetRect(UIRect(0, 0, 16, 200));
        bar->SetStyle(style.Get());
        EXPECT_TRUE(bar->SetControl(list.Get()));
        EXPECT_TRUE(page->AddChild(bar.Get()));
        Manager().SetRootPage(page.Get());
    }
    // Runs before the members are released, so the manager lets go of the page while page, styles
    // and widgets still exist.
    ~UIScreenPixelsTest() override { Manager().SetRootPage(nullptr); }
    static UIManager& Manager() { return *UIManager::GetInstance(); }

    // The canvas must be 200 x 200, since that size is passed to the PNG writer whatever the
    // canvas holds. The mouse is set before rendering because the place where it rests decides
    // whether and where the tooltip box appears.
    void Draw(RasterCanvas& canvas, UIPoint mouse, const std::string& picture) {
        // Filled on each call, as a test may draw on several canvases. The row colours are
        // harmless to tests that have no image of those names.
        canvas.colours = {{"up", kUp},       {"down", kDown},         {"track", kTrack},
                          {"thumb", kThumb}, {"thumbhot", kThumbHot}, {"tipfill", kTipFill},
                          {"rowfill", kRow}, {"rowpick", kPicked}};
        Manager().SetLastMouseCoord(mouse);
        Manager().Render(canvas);
        std::vector<std::filesystem::path> folders{mFolder.Path()};
        // getenv returns null when the variable is unset, and then the test folder is the only
        // place written.
        if (const char* kept = std::getenv("KORVANE_UI_PICTURES")) {
            folders.emplace_back(kept);
        }
        for (const auto& folder : folders) {
            // A picture that can't be written fails the test even if its pixels are right, so a
            // folder named in the variable has to be writable.
            EXPECT_TRUE(
                render_probe::WritePng((folder / picture).string(), 200, 200, canvas.pixels));
        }
    }

    // Members are destroyed in reverse order, so the timer and the font outlast the page, styles
    // and widgets declared after them.
    FakeTimer timer;
    FixedFont font;
    UIRef<UIPage> page = MakeUIRef<UIPage>();
    UIRef<UIScrollbarStyle> style = MakeUIRef<UIScrollbarStyle>();
    UIRef<UIGridStyle> grid = MakeUIRef<UIGridStyle>();
    UIRef<UITooltipStyle> tip = MakeUIRef<UITooltipStyle>();
    UIRef<TestWidget> list = MakeUIRef<TestWidget>();
    UIRef<UIScrollbar> bar = MakeUIRef<UIScrollbar>();
};

TEST_F(UIScreenPixelsTest, TheBarShowsCapsTrackAndAThumbWhereTheListIs) {
    RasterCanvas screen(UIPoint(200, 200));
    // (190, 190) is below the list, which ends at y 100, and right of the bar, so no tooltip
    // covers the probes.
    Draw(screen, UIPoint(190, 190), "bar.png");
    EXPECT_EQ(screen.At(8, 2), kUp);
    // The cap image is 16 high and fills rows 0 to 15; this is its last row.
    EXPECT_EQ(screen.At(8, 15), kUp);
    EXPECT_EQ(screen.At(8, 50), kTrack);
    // Half way down the list: the thumb's 20 pixels start at 100.
    EXPECT_EQ(screen.At(8, 99), kTrack);
    EXPECT_EQ(screen.At(8, 100), kThumb);
    // The thumb's far corner: column 15 is the last of a 16-wide bar, row 119 the last of the 20
    // that start at 100.
    EXPECT_EQ(screen.At(15, 119), kThumb);
    EXPECT_EQ(screen.At(8, 120), kTrack);
    EXPECT_EQ(screen.At(8, 190), kDown);
    // The first column beside the bar, level with the thumb. The list begins only at x 20 and ends
    // above this row, so the pixel stays as the canvas was made.
    EXPECT_EQ(screen.At(16, 110), 0xFF000000u);

    // 110 lies within the thumb's 100 to 119, so this press takes hold of the thumb and the next
    // drawing uses its Pressed image.
    bar->ProcessMessage(UIMessage::Make(UIMessage::LeftButtonDown, UIPoint(8, 110)));
    RasterCanvas held(UIPoint(200, 200));
    Draw(held, UIPoint(8, 110), "held.png");
    EXPECT_EQ(held.At(8, 110), kThumbHot);
    bar->ProcessMessage(UIMessage::Make(UIMessage::LeftButtonUp, UIPoint(8, 110)));
}

// The box is 24 x 20. With the mouse at (60, 50) it covers columns 60 to 83 and rows 50 to 69, and
// its text covers 62 to 81 and 52 to 67. The probes take the first and last pixel of each, then
// the first one outside.
TEST_F(UIScreenPixelsTest, TheTooltipBoxSitsUnderTheMouseWithItsPaddedText) {
    RasterCanvas screen(UIPoint(200, 200));
    Draw(screen, UIPoint(60, 50), "tooltip.png");
    // "hi": 20 x 16 plus 2 on each side, from the mouse.
    EXPECT_EQ(screen.At(60, 50), kTipFill);
    // The last pixel of the padding before the text begins at (62, 52).
    EXPECT_EQ(screen.At(61, 51), kTipFill);
    EXPECT_EQ(screen.At(62, 52), kText);
    EXPECT_EQ(screen.At(81, 67), kText);
    EXPECT_EQ(screen.At(83, 69), kTipFill);
    EXPECT_EQ(screen.At(84, 70), 0xFF000000u);

    // At the right edge the box ends at the screen's edge.
    RasterCanvas edge(UIPoint(200, 200));
    // From x 190 a box 24 wide would reach 213, so it is moved left to 200 - 24 = 176. Column 175
    // must stay black, and the text starts after the padding at 178. The height is not affected:
    // 50 to 69 as before.
    Draw(edge, UIPoint(190, 50), "edge.png");
    EXPECT_EQ(edge.At(175, 60), 0xFF000000u);
    EXPECT_EQ(edge.At(176, 60), kTipFill);
    EXPECT_EQ(edge.At(178, 60), kText);
    EXPECT_EQ(edge.At(199, 69), kTipFill);
}

// The box is 60 high and a row 20, so rows lie at 110, 130 and 150. Each probe is taken five
// pixels into its row.
TEST_F(UIScreenPixelsTest, AListBoxShowsItsSelectedRowInItsOwnColour) {
    for (const char* name : {"rowfill", "rowpick"}) {
        UIRef<UIImageStyle> image = MakeImageStyle(name, 100, 20);
        ASSERT_TRUE(page->AddChild(image.Get()));
    }
    UIRef<UIGridStyle> rowGrid = MakeUIRef<UIGridStyle>();
    rowGrid->SetName("rowgrid");
    ASSERT_TRUE(page->AddChild(rowGrid.Get()));
    ASSERT_TRUE(rowGrid->SetProperty("Normal.Background", u"rowfill"));
    // The row grid picks its background by state; Normal and Selected need different images for
    // the pixels to tell the rows apart.
    ASSERT_TRUE(rowGrid->SetProperty("Selected.Background", u"rowpick"));
    UIRef<UIListboxStyle> listStyle = MakeUIRef<UIListboxStyle>();
    listStyle->SetName("liststyle");
    ASSERT_TRUE(page->AddChild(listStyle.Get()));
    ASSERT_TRUE(listStyle->SetProperty("GridStyle", u"rowgrid"));
    UIRef<UIDataSource> records = MakeUIRef<UIDataSource>();
    for (int i = 0; i < 5; ++i) {
        // The records stay empty: only their number matters, as the row template shows none of
        // their fields.
        ASSERT_TRUE(records->AddChild(MakeUIRef<UIData>().Get()));
    }
    UIRef<UITemplate> row = MakeUIRef<UITemplate>();
    // The template gives the rows their size and has no content of its own, so the row grid's
    // background stays visible.
    row->SetSize(100, 20);
    UIRef<UIListbox> box = MakeUIRef<UIListbox>();
    box->SetRect(UIRect(20, 110, 120, 170));
    ASSERT_TRUE(page->AddChild(box.Get()));
    ASSERT_TRUE(box->SetProperty("Style", u"/liststyle"));
    box->SetRowTemplate(row.Get());
    box->SetDataSource(records.Get());
    // Counted from 0, so this is the second row, 130 to 149, which the probe at 135 meets.
    box->SetSelectedItemIndex(1);

    RasterCanvas screen(UIPoint(200, 200));
    Draw(screen, UIPoint(190, 190), "list.png");
    EXPECT_EQ(screen.At(70, 115), kRow);
    EXPECT_EQ(screen.At(70, 135), kPicked);
    EXPECT_EQ(screen.At(70, 155), kRow);
    // Three of the five rows fit; nothing spills below the box.
    EXPECT_EQ(screen.At(70, 175), 0xFF000000u);
}

}  // namespace
