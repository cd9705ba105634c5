/*
 * Checks the drawing side with a canvas that records quads in place of showing them. The first
 * tests work on the canvas alone: clipping, transforms and the stack of saved states. The next
 * ones render widgets into it and read back which were drawn, in what order and with which colour.
 * The rest cover the canvases the manager makes through its factories and the cursors held in a
 * set. In a recorded quad, corner 0 is the top left and corner 3 the bottom right.
 */
#include "ui/UICanvas.h"

#include <gtest/gtest.h>

#include "ui/UICursor.h"
#include "ui/support/UITestKit.h"

namespace {

using namespace uitest;

class UICanvasTest : public UITest {};

TEST_F(UICanvasTest, DrawImageClipsTheQuadAndItsTextureCoordinates) {
    RecordingCanvas canvas;
    // A canvas also serves as an image to draw from; its size of 100 by 50 is what the texture
    // coordinates are measured against.
    UIRef<RecordingCanvas> image = MakeUIRef<RecordingCanvas>(UIPoint(100, 50));
    image->SetName("img");
    ASSERT_TRUE(canvas.Clip(0, 0, 100, 100));
    // The target starts at x = 200, outside the clip of 0 to 100, so the call returns false and
    // records nothing.
    EXPECT_FALSE(canvas.DrawImage(image.Get(), UIPoint(), UIPoint(200, 0), UIPoint(50, 50)));
    EXPECT_TRUE(canvas.quads.empty());

    // The target spans x 50 to 150 and is cut at 100. Half of the width is left, so the texture
    // stops at 50 / 100 = 0.5 across while its full height is kept.
    EXPECT_TRUE(canvas.DrawImage(image.Get(), UIPoint(), UIPoint(50, 0), UIPoint(100, 50)));
    ASSERT_EQ(canvas.quads.size(), 1u);
    const RecordingCanvas::Quad& quad = canvas.quads[0];
    EXPECT_EQ(quad.image, "img");
    EXPECT_EQ(quad.corners[0], UIFloatPoint(50, 0));
    EXPECT_EQ(quad.corners[3], UIFloatPoint(100, 50));
    EXPECT_EQ(quad.texCoords[0], UIFloatPoint(0, 0));
    EXPECT_EQ(quad.texCoords[3], UIFloatPoint(0.5f, 1));

    // Rotated: the rectangle is no longer clipped.
    canvas.Rotate(0.25f);
    // This is the rectangle refused above, accepted now because of the rotation. A null image is
    // allowed and still records a quad.
    EXPECT_TRUE(canvas.DrawImage(nullptr, UIPoint(), UIPoint(200, 0), UIPoint(50, 50)));
    EXPECT_EQ(canvas.quads.size(), 2u);
}

TEST_F(UICanvasTest, PopRestoresTheWholeState) {
    RecordingCanvas canvas;
    // Moves the origin before the push, so the pop has to bring back this translation and not
    // merely a fresh state.
    canvas.Translate(5, 6);
    // Kept as a copy, so the changes made after the push cannot alter what the result is compared
    // with.
    const UICanvasState before = canvas.GetState();
    canvas.PushState();
    canvas.SetColor(UIColor(1, 2, 3, 4));
    EXPECT_TRUE(canvas.Clip(10, 10, 20, 20));
    canvas.Translate(7, 8);
    canvas.Rotate(0.1f);
    canvas.SetRotatedDrawing(true);
    canvas.PopState();
    const UICanvasState& after = canvas.GetState();
    EXPECT_EQ(after.color, before.color);
    EXPECT_EQ(after.clipRect, before.clipRect);
    EXPECT_EQ(after.translation, before.translation);
    EXPECT_EQ(after.rotated, 0);
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            EXPECT_EQ(after.transform[r][c], before.transform[r][c]);
        }
    }
    // The canvas is told about rotated drawing twice: once when it is switched on and once when
    // the pop switches it off again.
    EXPECT_EQ(canvas.rotatedDrawingChanges, (std::vector<bool>{true, false}));
    EXPECT_EQ(canvas.GetStateDepth(), 0u);
}

TEST_F(UICanvasTest, ClipAndTransformPoints) {
    RecordingCanvas canvas;
    canvas.Translate(10, 20);
    EXPECT_EQ(canvas.TransformPoint(1, 2), UIFloatPoint(11, 22));
    EXPECT_TRUE(canvas.Clip(0, 0, 5, 5));
    // Clip takes local coordinates and stores the translated rectangle: (0, 0, 5, 5) moved by (10,
    // 20) becomes (10, 20, 15, 25).
    EXPECT_EQ(canvas.GetState().clipRect, UIRect(10, 20, 15, 25));
    // Starts at x = 5 + 10 = 15, where the current clip ends, so nothing is left in common. The
    // call returns false and the old rectangle stays in force.
    EXPECT_FALSE(canvas.Clip(5, 0, 9, 5));
    EXPECT_EQ(canvas.GetState().clipRect, UIRect(10, 20, 15, 25));
}

// ClipLine changes its end points in place and returns false when no part of the line is inside.
// Here the end at x = 20 is pulled back to 10 and the start, already inside, is untouched.
TEST_F(UICanvasTest, ClipLine) {
    const UIRect rect(0, 0, 10, 10);
    float x0 = 5, y0 = 5, x1 = 20, y1 = 5;
    EXPECT_TRUE(UICanvas::ClipLine(x0, y0, x1, y1, rect));
    EXPECT_EQ(x1, 10.0f);
    EXPECT_EQ(y1, 5.0f);
    EXPECT_EQ(x0, 5.0f);
    x0 = -5, y0 = 0, x1 = -1, y1 = 10;
    EXPECT_FALSE(UICanvas::ClipLine(x0, y0, x1, y1, rect));
    // A line lying exactly on the right edge counts as inside and comes back unchanged.
    x0 = 10, y0 = 0, x1 = 10, y1 = 10;
    EXPECT_TRUE(UICanvas::ClipLine(x0, y0, x1, y1, rect));
    EXPECT_EQ(x0, 10.0f);
    EXPECT_EQ(y0, 0.0f);
    EXPECT_EQ(x1, 10.0f);
    EXPECT_EQ(y1, 10.0f);
    // Both ends are outside but the middle crosses the rectangle, so the diagonal is cut at both
    // ends, to (0, 0) and (10, 10).
    x0 = -10, y0 = -10, x1 = 20, y1 = 20;
    EXPECT_TRUE(UICanvas::ClipLine(x0, y0, x1, y1, rect));
    EXPECT_EQ(x0, 0.0f);
    EXPECT_EQ(y1, 10.0f);
}

// The child added first is the front one, so it is drawn last and covers the others. A child with
// zero opacity is skipped just like an invisible one.
TEST_F(UICanvasTest, ChildrenDrawBackToFrontAndSkipTheInvisible) {
    std::vector<std::string> drawn;
    UIRef<TestContainer> page = MakeUIRef<TestContainer>();
    page->SetSize(UIPoint(100, 100));
    for (const char* name : {"First", "Second", "Clear", "Hidden"}) {
        UIRef<TestWidget> child = MakeUIRef<TestWidget>(&drawn);
        child->SetName(name);
        child->SetSize(UIPoint(10, 10));
        ASSERT_TRUE(page->AddChild(child.Get()));
    }
    static_cast<UIWidget*>(page->GetChild("Clear"))->SetOpacity(0.0f);
    static_cast<UIWidget*>(page->GetChild("Hidden"))->SetVisible(false);
    RecordingCanvas canvas;
    page->Render(canvas);
    EXPECT_EQ(drawn, (std::vector<std::string>{"Second", "First"}));
    EXPECT_EQ(canvas.GetDrawCount(), 2);
    EXPECT_EQ(canvas.GetStateDepth(), 0u);
    // The page's background alpha is 0: no quad.
    EXPECT_TRUE(canvas.quads.empty());
}

TEST_F(UICanvasTest, BackgroundFillsTheVisibleAreaTinted) {
    UIRef<TestWidget> widget = MakeUIRef<TestWidget>();
    widget->SetSize(UIPoint(30, 20));
    widget->SetScrollExtent(UIPoint(30, 100));
    // Scrolled down by 40 in a view 20 high, the visible part of the content is y 40 to 60, and
    // the background covers just that.
    widget->SetScrollLocation(UIPoint(0, 40));
    EXPECT_TRUE(widget->SetProperty("BackgroundColor", u"#FF8000"));
    EXPECT_TRUE(widget->SetProperty("BackgroundOpacity", u"0.5"));
    RecordingCanvas canvas;
    widget->RenderBackground(canvas);
    ASSERT_EQ(canvas.quads.size(), 1u);
    EXPECT_EQ(canvas.quads[0].corners[0], UIFloatPoint(0, 40));
    EXPECT_EQ(canvas.quads[0].corners[3], UIFloatPoint(30, 60));
    // The alpha is 0.5 * 255 = 127.5, cut down to 127.
    EXPECT_EQ(canvas.quads[0].color, UIColor(255, 128, 0, 127));
    // The canvas colour is white again afterwards, so the tint does not leak into whatever is
    // drawn next.
    EXPECT_EQ(canvas.GetState().color, UIColor(255, 255, 255, 255));
}

TEST_F(UICanvasTest, ManagerCanvasesAreMadeOnceAndNamedWholly) {
    RecordingCanvasFactory refusing;
    refusing.refuse = true;
    RecordingCanvasFactory factory;
    UIManager& manager = *UIManager::GetInstance();
    // The first factory refuses to make anything, so the manager has to go on to the second.
    manager.AddCanvasFactory(&refusing);
    manager.AddCanvasFactory(&factory);
    UICanvas* canvas = manager.GetCanvas(u"ui:buttons.dds");
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->GetName(), "ui:buttons.dds");
    EXPECT_EQ(manager.GetCanvas(u"ui:buttons.dds"), canvas);
    // Two lookups led to a single request, so the second was answered from the canvas already
    // made. The name is split at the colon for the factory, while the canvas keeps it whole; a
    // name without a colon gives an empty first part.
    EXPECT_EQ(factory.requests,
              (std::vector<std::pair<std::string, std::string>>{{"ui", "buttons.dds"}}));
    UICanvas* plain = manager.GetCanvas(u"plain.dds");
    EXPECT_EQ(plain->GetName(), "plain.dds");
    EXPECT_EQ(factory.requests.back(), (std::pair<std::string, std::string>{"", "plain.dds"}));
    // GetCanvas returns a plain pointer and adds no reference for the caller.
    EXPECT_EQ(canvas->GetRefCount(), 1);
}

TEST_F(UICanvasTest, AnEmptyImageKeepsAZeroInverse) {
    RecordingCanvas empty(UIPoint(0, 0));
    EXPECT_EQ(empty.GetInverseSize(), UIFloatPoint(0, 0));
    // The inverse is taken per axis: 1 / 4 = 0.25 for the width, while a zero height gives 0 in
    // place of a division by zero.
    empty.SetSize(UIPoint(4, 0));
    EXPECT_EQ(empty.GetInverseSize(), UIFloatPoint(0.25f, 0));
}

TEST_F(UICanvasTest, CursorSetsResize) {
    UIRef<UINamespace> root = MakeNamespace("Root");
    UIRef<UICursor> cursor = MakeUIRef<UICursor>();
    cursor->SetName("Hand");
    ASSERT_TRUE(root->AddChild(cursor.Get()));
    UIRef<UICursorSet> set = MakeUIRef<UICursorSet>();
    ASSERT_TRUE(root->AddChild(set.Get()));
    EXPECT_TRUE(set->SetProperty("Count", u"3"));
    // The property name is the slot's index, counted from 0, and the value is a path to the
    // cursor.
    EXPECT_TRUE(set->SetProperty("1", u"Hand"));
    EXPECT_EQ(set->GetCursor(1), cursor.Get());
    // The three references belong to this test, the root and the set's slot. Shrinking the set to
    // one slot drops the last of these.
    EXPECT_EQ(cursor->GetRefCount(), 3);
    std::u16string path;
    EXPECT_TRUE(set->GetProperty("1", path));
    EXPECT_EQ(path, u"/Hand");
    EXPECT_TRUE(set->SetProperty("Count", u"1"));
    EXPECT_EQ(set->GetCursor(1), nullptr);
    EXPECT_EQ(cursor->GetRefCount(), 2);
    EXPECT_FALSE(set->SetProperty("Count", u"-1"));
    EXPECT_FALSE(set->SetProperty("Count", u"x"));
    EXPECT_EQ(set->GetCount(), 1);

    EXPECT_TRUE(cursor->SetProperty("HotSpot", u"3,4"));
    EXPECT_EQ(cursor->GetHotSpot(), UIPoint(3, 4));
    EXPECT_FALSE(cursor->SetProperty("HotSpot", u"3"));
    // "Hand" names the cursor, which is no image style. The write is accepted all the same, and
    // the typed getter returns null.
    EXPECT_TRUE(cursor->SetProperty("ImageStyle", u"Hand"));
    EXPECT_EQ(cursor->GetImageStyle(), nullptr);
}

}  // namespace
