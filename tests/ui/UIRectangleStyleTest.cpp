/*
 * Draws rectangle styles made of a centre, edges and corners into a recording canvas and checks
 * their geometry, tiling, colour and opacity, as well as the choice between the styles of a
 * widget's states. Test images are named after their part or style, so the image name in a
 * recorded quad tells what drew it. Some tests go through a widget's background, others call a
 * style or a state set directly. The canvas belongs to the fixture and gathers quads, so a test
 * that draws again clears them first.
 */
#include "ui/styles/UIRectangleStyle.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "UIStyleTestKit.h"
#include "ui/styles/UIWidgetStyle.h"
#include "ui/support/UITestKit.h"

namespace {

using namespace uitest;

// Adds nothing but Clone, which gives a fresh default object and copies no property.
class TestWidgetStyle : public UIWidgetStyle {
public:
    UIRef<UIBaseObject> Clone() const override { return MakeUIRef<TestWidgetStyle>(); }
};

class UIRectangleStyleTest : public UITest {
protected:
    // A rectangle style whose centre is a stretched image of the name, so
    // the drawn quad names the style.
    UIRef<UIRectangleStyle> Named(const std::string& name) {
        UIRef<UIRectangleStyle> style = MakeUIRef<UIRectangleStyle>();
        style->SetName(name);
        style->SetPart(UIRectangleStyle::kCenter, MakeImageStyle(name, 4, 4).Get());
        // Stretched both ways, the centre gives one quad at any size instead of one for each 4 x 4
        // tile.
        style->SetStretch(UIRectangleStyle::kCenterH, true);
        style->SetStretch(UIRectangleStyle::kCenterV, true);
        return style;
    }
    // Names come in drawing order, so a comparison checks both what was drawn and what lies on
    // top.
    std::vector<std::string> Images() const {
        std::vector<std::string> out;
        for (const auto& quad : canvas.quads) {
            out.push_back(quad.image);
        }
        return out;
    }

    RecordingCanvas canvas;
};

TEST_F(UIRectangleStyleTest, TheWidgetsOwnDefaultWinsOverItsStylesHover) {
    UIRef<TestContainer> root = MakeUIRef<TestContainer>();
    UIRef<UIRectangleStyle> own = Named("own");
    UIRef<UIRectangleStyle> hover = Named("hover");
    ASSERT_TRUE(root->AddChild(own.Get()));
    ASSERT_TRUE(root->AddChild(hover.Get()));
    UIRef<TestWidgetStyle> style = MakeUIRef<TestWidgetStyle>();
    ASSERT_TRUE(root->AddChild(style.Get()));
    ASSERT_TRUE(style->SetProperty("RStyleMouseOver", u"hover"));
    UIRef<TestWidget> widget = MakeUIRef<TestWidget>();
    ASSERT_TRUE(root->AddChild(widget.Get()));
    ASSERT_TRUE(widget->SetProperty("RStyleDefault", u"own"));
    // The alpha must be above 0, or the widget would draw no background at all, its style
    // included.
    widget->SetBackgroundColor(UIColor(0, 0, 0, 255));
    widget->SetSize(UIPoint(20, 10));
    widget->SetUnderMouse(true);

    // The style's set is passed as the fallback. Its hover entry fits the mouse state more
    // closely, but the widget's own set already has an entry that applies, so the fallback is not
    // used.
    widget->RenderBackground(canvas, style->GetRectangleStyles());
    // The centre part replaces the colour fill.
    EXPECT_EQ(Images(), std::vector<std::string>{"own"});
    std::u16string path;
    ASSERT_TRUE(style->GetProperty("RStyleMouseOver", path));
    EXPECT_EQ(path, u"/hover");
}

TEST_F(UIRectangleStyleTest, BackgroundFillsUnderAStyleWithoutCentre) {
    UIRef<TestContainer> root = MakeUIRef<TestContainer>();
    UIRef<UIRectangleStyle> frame = MakeUIRef<UIRectangleStyle>();
    frame->SetName("frame");
    frame->SetPart(UIRectangleStyle::kNorth, MakeImageStyle("north", 8, 4).Get());
    ASSERT_TRUE(root->AddChild(frame.Get()));
    UIRef<TestWidget> widget = MakeUIRef<TestWidget>();
    ASSERT_TRUE(root->AddChild(widget.Get()));
    ASSERT_TRUE(widget->SetProperty("RStyleDefault", u"frame"));
    widget->SetBackgroundColor(UIColor(10, 20, 30, 255));
    widget->SetSize(UIPoint(16, 10));
    // The north tile is 8 wide and the widget 16, so the edge takes two quads after the fill.
    widget->RenderBackground(canvas);
    // The colour fill first, then the style over the scroll extent.
    EXPECT_EQ(Images(), (std::vector<std::string>{"", "north", "north"}));
    EXPECT_EQ(canvas.quads[0].color, UIColor(10, 20, 30, 255));
    // The canvas colour is back at white, so the fill's colour does not carry over into later
    // drawing.
    EXPECT_EQ(canvas.GetState().color, UIColor(255, 255, 255, 255));

    // Without a background alpha nothing is drawn at all.
    canvas.quads.clear();
    widget->SetBackgroundColor(UIColor(10, 20, 30, 0));
    widget->RenderBackground(canvas);
    EXPECT_TRUE(canvas.quads.empty());
}

TEST_F(UIRectangleStyleTest, SelectOrdersTheStates) {
    UIRef<TestWidget> widget = MakeUIRef<TestWidget>();
    // Holds three entries and no default, so Select can come back with null. The widget's states
    // are changed step by step below to see which entry wins.
    UIStateStyleSet set;
    UIRef<UIRectangleStyle> disabled = Named("disabled");
    UIRef<UIRectangleStyle> activated = Named("activated");
    UIRef<UIRectangleStyle> overSelected = Named("overSelected");
    set.SetEntry(UIWidget::kRStyleDisabled, disabled.Get());
    set.SetEntry(UIWidget::kRStyleActivated, activated.Get());
    set.SetEntry(UIWidget::kRStyleMouseOverSelected, overSelected.Get());

    // Disabled and activated without DisabledActivated: the disabled entry.
    widget->SetActivated(true);
    widget->SetEnabled(false);
    EXPECT_EQ(set.Select(*widget, nullptr), disabled.Get());
    // Activated under the mouse: Activated before MouseOverSelected.
    widget->SetEnabled(true);
    widget->SetUnderMouse(true);
    // Focus is what makes the widget count as selected: with it the MouseOverSelected entry
    // applies, and once it is gone that entry no longer does.
    widget->SetFocused(true);
    EXPECT_EQ(set.Select(*widget, nullptr), activated.Get());
    widget->SetActivated(false);
    EXPECT_EQ(set.Select(*widget, nullptr), overSelected.Get());
    // Nothing applies: the fallback's choice, or null.
    widget->SetFocused(false);
    EXPECT_EQ(set.Select(*widget, nullptr), nullptr);
    UIStateStyleSet fallback;
    // The widget is still under the mouse, but the fallback has no entry for that and answers with
    // its default.
    fallback.SetEntry(UIWidget::kRStyleDefault, activated.Get());
    EXPECT_EQ(set.Select(*widget, &fallback), activated.Get());
}

TEST_F(UIRectangleStyleTest, CentreBoxLiesBetweenTheEdges) {
    UIRef<UIRectangleStyle> style = Named("centre");
    // Corner 0 is the top left and corner 3 the bottom right. With no edges set, the centre takes
    // the whole 100 x 50.
    style->Render(0, canvas, UIPoint(100, 50));
    ASSERT_EQ(canvas.quads.size(), 1u);
    EXPECT_EQ(canvas.quads[0].corners[0], UIFloatPoint(0, 0));
    EXPECT_EQ(canvas.quads[0].corners[3], UIFloatPoint(100, 50));

    canvas.quads.clear();
    style->SetPart(UIRectangleStyle::kWest, MakeImageStyle("west", 10, 4).Get());
    style->SetPart(UIRectangleStyle::kEast, MakeImageStyle("east", 12, 4).Get());
    style->Render(0, canvas, UIPoint(100, 50));
    ASSERT_FALSE(canvas.quads.empty());
    EXPECT_EQ(canvas.quads[0].image, "centre");
    // The west edge is 10 wide and the east edge 12, so the centre runs from x 10 to 100 - 12 =
    // 88. With neither a north nor a south edge it keeps the full height. Being the first quad, it
    // lies under the edges.
    EXPECT_EQ(canvas.quads[0].corners[0], UIFloatPoint(10, 0));
    EXPECT_EQ(canvas.quads[0].corners[3], UIFloatPoint(88, 50));
}

TEST_F(UIRectangleStyleTest, LastTileIsSqueezedWhenShrinkingElseCut) {
    for (bool shrink : {false, true}) {
        canvas.quads.clear();
        UIRectangleStyle style;
        style.SetPart(UIRectangleStyle::kNorth, MakeImageStyle("north", 16, 8).Get());
        style.SetShrink(UIRectangleStyle::kNorthAxis, shrink);
        style.Render(0, canvas, UIPoint(40, 30));
        // A width of 40 holds two whole tiles of 16 and leaves 8, so a third tile runs from x 32
        // to 40. Its place is the same in both modes; only the part of the image it shows differs.
        ASSERT_EQ(canvas.quads.size(), 3u) << shrink;
        EXPECT_EQ(canvas.quads[0].corners[0].x, 0);
        EXPECT_EQ(canvas.quads[1].corners[0].x, 16);
        EXPECT_EQ(canvas.quads[2].corners[0].x, 32);
        EXPECT_EQ(canvas.quads[2].corners[3].x, 40);
        // Squeezed, the third tile shows the whole image; cut, its half.
        EXPECT_EQ(canvas.quads[2].texCoords[3].x, shrink ? 1.0f : 0.5f) << shrink;
        // The scale floats are back at 1 afterwards.
        EXPECT_EQ(canvas.GetFragmentScale(), UIFloatPoint(1, 1));
    }
}

TEST_F(UIRectangleStyleTest, StretchedEdgeCoversItsBoxWithoutShrinking) {
    UIRectangleStyle style;
    style.SetPart(UIRectangleStyle::kNorth, MakeImageStyle("north", 16, 8).Get());
    style.SetStretch(UIRectangleStyle::kNorthAxis, true);
    style.Render(0, canvas, UIPoint(40, 30));
    ASSERT_EQ(canvas.quads.size(), 1u);
    // The stretch applies along the edge only: the width grows from 16 to 40, while the height
    // stays at the image's 8.
    EXPECT_EQ(canvas.quads[0].corners[3], UIFloatPoint(40, 8));
    EXPECT_EQ(canvas.quads[0].texCoords[3], UIFloatPoint(1, 1));
}

TEST_F(UIRectangleStyleTest, CornersNeedBothEdges) {
    UIRectangleStyle style;
    style.SetPart(UIRectangleStyle::kNorth, MakeImageStyle("north", 10, 5).Get());
    style.SetPart(UIRectangleStyle::kNorthEast, MakeImageStyle("ne", 6, 5).Get());
    style.SetPart(UIRectangleStyle::kNorthWest, MakeImageStyle("nw", 6, 5).Get());
    style.SetPart(UIRectangleStyle::kWest, MakeImageStyle("west", 6, 10).Get());
    style.SetStretch(UIRectangleStyle::kNorthAxis, true);
    style.Render(0, canvas, UIPoint(50, 20));
    std::vector<std::string> images = Images();
    // No east edge: no north-east corner, and the north edge runs to x 50.
    EXPECT_EQ(std::count(images.begin(), images.end(), "ne"), 0);
    EXPECT_EQ(std::count(images.begin(), images.end(), "nw"), 1);
    std::vector<float> westTops;
    for (const auto& quad : canvas.quads) {
        if (quad.image == "north") {
            // Stretched, the north edge is a single quad. The north-west corner is drawn, since
            // both of its edges exist, and it is 6 wide, so the edge starts at x 6.
            EXPECT_EQ(quad.corners[0].x, 6);
            EXPECT_EQ(quad.corners[3].x, 50);
        }
        if (quad.image == "west") {
            westTops.push_back(quad.corners[0].y);
        }
    }
    // The west edge starts below the drawn corner and tiles down to y 20.
    EXPECT_EQ(westTops, (std::vector<float>{5, 15}));
}

TEST_F(UIRectangleStyleTest, OpacityMultipliesTheCanvasAndClamps) {
    struct Case {
        float canvasOpacity;
        float opacity;
        uint8_t alpha;
    };
    // Both opacities multiply the colour's alpha and the fraction is dropped: 0.5 x 0.5 x 255 =
    // 63.75 gives 63. An opacity of 2 would make 510 and is held at 255.
    const Case cases[] = {{0.5f, 0.5f, 63}, {1.0f, 2.0f, 255}, {1.0f, 0.0f, 0}};
    for (const Case& c : cases) {
        canvas.quads.clear();
        // The canvas is shared by all cases and keeps its opacity, so each case has to set it
        // anew.
        canvas.SetOpacity(c.canvasOpacity);
        UIRef<UIRectangleStyle> style = Named("o");
        style->SetOpacity(c.opacity);
        style->SetColor(UIColor(255, 0, 128, 255));
        style->Render(0, canvas, UIPoint(10, 10));
        // A fully transparent style still records its quad, with alpha 0, and is not skipped.
        ASSERT_EQ(canvas.quads.size(), 1u);
        EXPECT_EQ(canvas.quads[0].color.a, c.alpha) << c.opacity;
        // Opacity acts on the alpha alone; the blue channel keeps its 128.
        EXPECT_EQ(canvas.quads[0].color.b, 128);
        // The state is popped afterwards.
        EXPECT_EQ(canvas.GetState().opacity, c.canvasOpacity);
    }
}

TEST_F(UIRectangleStyleTest, PropertiesFollowTheReferenceRules) {
    UIRef<TestContainer> root = MakeUIRef<TestContainer>();
    UIRef<UIRectangleStyle> style = MakeUIRef<UIRectangleStyle>();
    ASSERT_TRUE(root->AddChild(style.Get()));
    // Not there yet: kept as text, applied by Link once it exists.
    ASSERT_TRUE(style->SetProperty("North", u"edge"));
    EXPECT_EQ(style->GetPart(UIRectangleStyle::kNorth), nullptr);
    UIRef<UIImageStyle> edge = MakeImageStyle("edge", 4, 4);
    ASSERT_TRUE(root->AddChild(edge.Get()));
    style->Link();
    EXPECT_EQ(style->GetPart(UIRectangleStyle::kNorth), edge.Get());
    std::u16string out;
    ASSERT_TRUE(style->GetProperty("north", out));
    // Once linked, the style reports the path to the image and no longer the word it was given.
    EXPECT_EQ(out, u"/edge");
    ASSERT_TRUE(style->SetProperty("North", u""));
    EXPECT_EQ(style->GetPart(UIRectangleStyle::kNorth), nullptr);

    EXPECT_FALSE(style->SetProperty("Opacity", u"x"));
    EXPECT_TRUE(style->SetProperty("Opacity", u"0.5"));
    ASSERT_TRUE(style->GetProperty("Opacity", out));
    EXPECT_EQ(out, u"0.500");
    // A flag text that is no boolean is kept as free text.
    EXPECT_TRUE(style->SetProperty("NorthStretch", u"maybe"));
    ASSERT_TRUE(style->GetProperty("NorthStretch", out));
    EXPECT_EQ(out, u"false");
}

}  // namespace
