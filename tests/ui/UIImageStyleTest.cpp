/*
 * Checks how an image style picks, orders and draws its frames, and how frames, the image widget
 * and the cursor build on that. Frames share a style's play time by their durations, and the first
 * frame gives the style its size. The drawing tests compare recorded quads, where corner 0 is the
 * top left and corner 3 the bottom right, and also look at the canvas state afterwards, because a
 * draw must leave translation, scale and clipping as it found them.
 */
#include "ui/styles/UIImageStyle.h"

#include <gtest/gtest.h>

#include "UIStyleTestKit.h"
#include "ui/UICursor.h"
#include "ui/support/UITestKit.h"
#include "ui/widgets/UIImage.h"
#include "ui/widgets/UIImageFrame.h"

namespace {

using namespace uitest;

class UIImageStyleTest : public UITest {
protected:
    // The duration is a weight against the other frames of a style, not a time of its own.
    UIRef<UIImageFrame> Frame(int32_t duration) {
        UIRef<UIImageFrame> frame = MakeUIRef<UIImageFrame>();
        frame->SetDuration(duration);
        return frame;
    }

    RecordingCanvas canvas;
};

TEST_F(UIImageStyleTest, FramesShareThePlaytimeByDuration) {
    struct Case {
        bool loop;
        uint32_t ticks;
        int32_t frame;
    };
    // The rows fit a play time of 60 ticks split 1 to 3: the first frame has ticks 0 to 14 and the
    // second the rest. With looping, 75 wraps to 15, the second frame's first tick; without it,
    // the last frame stays for good.
    const Case cases[] = {{true, 0, 0},  {true, 30, 1},  {true, 60, 0},  {true, 75, 1},
                          {false, 0, 0}, {false, 30, 1}, {false, 60, 1}, {false, 600, 1}};
    UIImageStyle style;
    UIRef<UIImageFrame> frames[2] = {Frame(1), Frame(3)};
    ASSERT_TRUE(style.AddChild(frames[0].Get()));
    ASSERT_TRUE(style.AddChild(frames[1].Get()));
    for (const Case& c : cases) {
        style.SetLoop(c.loop);
        UIImageFrame* shown = nullptr;
        ASSERT_TRUE(style.GetFrameAt(c.ticks, shown));
        EXPECT_EQ(shown, frames[c.frame].Get()) << c.loop << " " << c.ticks;
    }
    // No play time to share: the first frame.
    style.SetPlaytime(0.0f);
    UIImageFrame* shown = nullptr;
    ASSERT_TRUE(style.GetFrameAt(45, shown));
    EXPECT_EQ(shown, frames[0].Get());
    UIImageStyle empty;
    // With no frames there is nothing to return, so callers must check the result before they use
    // the pointer.
    EXPECT_FALSE(empty.GetFrameAt(0, shown));
    EXPECT_EQ(empty.GetSize(), UIPoint(0, 0));
}

TEST_F(UIImageStyleTest, SizeComesFromTheFirstFrame) {
    UIImageStyle style;
    UIRef<UIImageFrame> frame = Frame(1);
    // The text gives left, top, right, bottom, so the size is 42 - 10 = 32 by 36 - 20 = 16.
    ASSERT_TRUE(frame->SetProperty("SourceRect", u"10,20,42,36"));
    ASSERT_TRUE(style.AddChild(frame.Get()));
    EXPECT_EQ(style.GetSize(), UIPoint(32, 16));
    // Only frames are children.
    UIRef<UIImageFragment> fragment = MakeUIRef<UIImageFragment>();
    // The refusal also has to leave the child count as it was.
    EXPECT_FALSE(style.AddChild(fragment.Get()));
    EXPECT_EQ(style.GetChildCount(), 1);
}

TEST_F(UIImageStyleTest, FramesMoveByThePageRules) {
    UIImageStyle style;
    UIRef<UIImageFrame> frames[3] = {Frame(1), Frame(1), Frame(1)};
    for (const UIRef<UIImageFrame>& frame : frames) {
        ASSERT_TRUE(style.AddChild(frame.Get()));
    }
    UIImageStyle lone;
    UIRef<UIImageFrame> only = Frame(1);
    ASSERT_TRUE(lone.AddChild(only.Get()));
    struct Case {
        const UIImageStyle* style;
        const UIImageFrame* frame;
        int32_t code;
        bool can;
    };
    // The two ends have different rules, and the test for the first frame comes before the one for
    // the last. That is why a lone frame may move down although it is also the last. A null frame
    // or a frame of another style can never move.
    const Case cases[] = {
        // The first frame: neither up nor to the front; any other code.
        {&style, frames[0].Get(), UIBaseObject::kMoveUp, false},
        {&style, frames[0].Get(), UIBaseObject::kMoveToFront, false},
        {&style, frames[0].Get(), UIBaseObject::kMoveDown, true},
        {&style, frames[0].Get(), 7, true},
        // The last frame: neither down nor to the back.
        {&style, frames[2].Get(), UIBaseObject::kMoveDown, false},
        {&style, frames[2].Get(), UIBaseObject::kMoveToBack, false},
        {&style, frames[2].Get(), UIBaseObject::kMoveUp, true},
        {&style, frames[1].Get(), UIBaseObject::kMoveToBack, true},
        // A lone frame counts as the first.
        {&lone, only.Get(), UIBaseObject::kMoveUp, false},
        {&lone, only.Get(), UIBaseObject::kMoveDown, true},
        {&lone, only.Get(), UIBaseObject::kMoveToBack, true},
        {&style, nullptr, UIBaseObject::kMoveDown, false},
        {&style, only.Get(), UIBaseObject::kMoveDown, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.style->CanMoveChild(c.frame, c.code), c.can)
            << (c.style == &lone) << " " << c.code;
    }
    // Moving the last frame down keeps it where it is and succeeds.
    EXPECT_TRUE(style.MoveChild(frames[2].Get(), UIBaseObject::kMoveDown));
    UIObjectList order;
    style.GetChildren(order);
    EXPECT_EQ(order.back(), frames[2].Get());
}

TEST_F(UIImageStyleTest, DrawingAtAnOffsetKeepsTheTranslation) {
    UIRef<UIImageStyle> style = MakeImageStyle("pic", 8, 6);
    // The translation adds to the drawing offset: 3 + 5 and 4 + 7 put the corner at (8, 11).
    canvas.Translate(3, 4);
    style->DrawSized(0, canvas, UIPoint(5, 7), UIPoint(4, 6));
    EXPECT_EQ(canvas.GetState().translation, UIPoint(3, 4));
    ASSERT_EQ(canvas.quads.size(), 1u);
    EXPECT_EQ(canvas.quads[0].corners[0], UIFloatPoint(8, 11));
    // The picture is 8 wide but only 4 are asked for, so it is cut and not squeezed: 8 + 4 = 12,
    // and 11 + 6 = 17.
    EXPECT_EQ(canvas.quads[0].corners[3], UIFloatPoint(12, 17));  // cut at 4 wide
}

TEST_F(UIImageStyleTest, FrameDurationAndChildUnion) {
    UIRef<UIImageFrame> frame = Frame(1);
    // Zero and negative durations are accepted but stored as 1, which keeps the sum used to share
    // out the play time above zero. Text that is not a number is refused.
    ASSERT_TRUE(frame->SetProperty("Duration", u"0"));
    EXPECT_EQ(frame->GetDuration(), 1);
    ASSERT_TRUE(frame->SetProperty("Duration", u"-4"));
    EXPECT_EQ(frame->GetDuration(), 1);
    EXPECT_FALSE(frame->SetProperty("Duration", u"x"));

    UIRef<UIImageFragment> a = MakeUIRef<UIImageFragment>();
    a->SetSourceRect(UIRect(0, 0, 10, 10));
    a->SetOffset(UIPoint(5, 0));
    UIRef<UIImageFragment> b = MakeUIRef<UIImageFragment>();
    b->SetSourceRect(UIRect(20, 20, 30, 25));
    b->SetOffset(UIPoint(-30, 0));
    ASSERT_TRUE(frame->AddChild(a.Get()));
    ASSERT_TRUE(frame->AddChild(b.Get()));
    // Each fragment counts at its offset: a covers (5, 0) to (15, 10) and b covers (-10, 20) to
    // (0, 25). The union takes the outermost edges of both.
    EXPECT_EQ(frame->GetSourceRect(), UIRect(-10, 0, 15, 25));
    EXPECT_EQ(frame->GetFragment(1), b.Get());
    // An index past the last fragment gives null.
    EXPECT_EQ(frame->GetFragment(2), nullptr);
    // A frame of its own rectangle stops the union.
    frame->SetSourceRect(UIRect(0, 0, 1, 1));
    UIRef<UIImageFragment> c = MakeUIRef<UIImageFragment>();
    c->SetSourceRect(UIRect(0, 0, 100, 100));
    ASSERT_TRUE(frame->AddChild(c.Get()));
    EXPECT_EQ(frame->GetSourceRect(), UIRect(0, 0, 1, 1));
    ASSERT_TRUE(frame->RemoveChild(c.Get()));
    // A fragment that is no longer a child cannot be removed again, and the two others must
    // remain.
    EXPECT_FALSE(frame->RemoveChild(c.Get()));
    EXPECT_EQ(frame->GetChildCount(), 2);
}

TEST_F(UIImageStyleTest, ImageWidgetStretchesOnlyWhenTheSizesDiffer) {
    UIRef<UIImage> image = MakeUIRef<UIImage>();
    EXPECT_FALSE(image->HasFlag(UIWidget::kGetsInput));
    image->SetStyle(MakeImageStyle("pic", 20, 10).Get());
    image->SetSize(UIPoint(20, 10));
    image->Render(canvas);
    // Equal sizes take the plain path, in which rotated drawing is never switched on.
    EXPECT_TRUE(canvas.rotatedDrawingChanges.empty());
    ASSERT_EQ(canvas.quads.size(), 1u);
    EXPECT_EQ(canvas.quads[0].corners[3], UIFloatPoint(20, 10));

    // Only the height differs: x stays at scale 1.
    canvas.quads.clear();
    image->SetSize(UIPoint(20, 30));
    image->Render(canvas);
    // Stretching 10 to 30 switches rotated drawing on for the draw and off again after it. The
    // fragment scale must also return to 1, or later drawings on this canvas would be stretched
    // too.
    EXPECT_EQ(canvas.rotatedDrawingChanges, (std::vector<bool>{true, false}));
    ASSERT_EQ(canvas.quads.size(), 1u);
    EXPECT_EQ(canvas.quads[0].corners[3], UIFloatPoint(20, 30));
    EXPECT_EQ(canvas.GetFragmentScale(), UIFloatPoint(1, 1));
}

TEST_F(UIImageStyleTest, ImageWidgetTexturesAndProperties) {
    RecordingCanvasFactory factory;
    factory.size = UIPoint(64, 32);
    // Registered before SourceResource is set, because setting that property loads the texture
    // straight away, as the next check shows.
    UIManager::GetInstance()->AddCanvasFactory(&factory);
    UIRef<UIImage> image = MakeUIRef<UIImage>();
    ASSERT_TRUE(image->SetProperty("SourceResource", u"skin"));
    ASSERT_NE(image->GetTexture(), nullptr);
    EXPECT_EQ(image->GetSourceRect(), UIRect(0, 0, 64, 32));
    ASSERT_TRUE(image->SetProperty("SourceRect", u"4,4,20,12"));
    // The property text holds edges, while this rectangle holds position and size: 20 - 4 = 16 and
    // 12 - 4 = 8.
    EXPECT_EQ(image->GetSourceRect(), UIRect(4, 4, 16, 8));
    std::u16string out;
    ASSERT_TRUE(image->GetProperty("SourceRect", out));
    EXPECT_EQ(out, u"4,4,20,12");
    // Clearing it restores the whole texture.
    ASSERT_TRUE(image->SetProperty("SourceRect", u""));
    EXPECT_EQ(image->GetSourceRect(), UIRect(0, 0, 64, 32));
    // A value that is not a boolean is refused.
    EXPECT_FALSE(image->SetProperty("Stretch", u"sometimes"));

    image->SetStretch(false);
    image->SetSize(UIPoint(10, 10));
    image->Render(canvas);
    ASSERT_EQ(canvas.quads.size(), 1u);
    EXPECT_EQ(canvas.quads[0].image, "skin");
    // With stretching off, the quad ends at the widget's 10 x 10 and not at the texture's 64 x 32.
    EXPECT_EQ(canvas.quads[0].corners[3], UIFloatPoint(10, 10));
    // Every message counts as consumed.
    UIMessage message;
    message.kind = UIMessage::LeftButtonDown;
    EXPECT_TRUE(image->ProcessMessage(message));
    // The factory is a local object, so the manager has to let go of it before the test returns.
    UIManager::GetInstance()->RemoveCanvasFactory(&factory);
}

// Records whether clipping was on at each quad.
class ClipWatchingCanvas : public RecordingCanvas {
public:
    // Notes the clip state before the quad is recorded, so the entry shows how it was during the
    // draw and not after it.
    bool DrawQuad(UICanvas* image, const UIFloatPoint positions[4],
                  const UIFloatPoint texCoords[4]) override {
        clippingAtDraw.push_back(IsClipEnabled());
        return RecordingCanvas::DrawQuad(image, positions, texCoords);
    }
    std::vector<bool> clippingAtDraw;
};

TEST_F(UIImageStyleTest, CursorDrawsItsImageWithClippingOn) {
    UIRef<TestContainer> root = MakeUIRef<TestContainer>();
    UIRef<UIImageStyle> arrow = MakeImageStyle("arrow", 12, 18);
    // The style is under the same root as the cursor, which finds it by its name through the
    // ImageStyle property.
    ASSERT_TRUE(root->AddChild(arrow.Get()));
    UIRef<UICursor> cursor = MakeUIRef<UICursor>();
    ASSERT_TRUE(root->AddChild(cursor.Get()));
    // Without an image the height is 0; afterwards it is the height of the image.
    EXPECT_EQ(cursor->GetHeight(), 0);
    ASSERT_TRUE(cursor->SetProperty("ImageStyle", u"arrow"));
    EXPECT_EQ(cursor->GetHeight(), 18);

    ClipWatchingCanvas watching;
    cursor->Draw(watching, UIPoint(30, 40));
    // Clipping is on for the one quad and off again afterwards, so the cursor's draw does not
    // change how the canvas treats what follows.
    EXPECT_EQ(watching.clippingAtDraw, std::vector<bool>{true});
    EXPECT_FALSE(watching.IsClipEnabled());
    ASSERT_EQ(watching.quads.size(), 1u);
    EXPECT_EQ(watching.quads[0].corners[0], UIFloatPoint(30, 40));
}

}  // namespace
