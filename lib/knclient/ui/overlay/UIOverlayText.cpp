/*
 * Lays out a text and draws it over the image that the base class renders. Rendering derives a
 * pixel rectangle from the world position and the extents, pushes it inside the map on the clamped
 * axes, and draws the text clipped to it. Fitting and rendering share one cached layout, which is
 * redone when the text, the style or the wrap width differs from the last one.
 */
#include "knclient/ui/overlay/UIOverlayText.h"

#include "core/FileLocal.h"

#include <algorithm>
#include <cmath>

#include "ui/UICanvas.h"

const char UIOverlayText::kClassId[] = "OHI_UIOverlayText";

namespace {
namespace FILE_LOCAL {

// The text style reads tags while drawing; a doubled backslash is drawn as
// one, so an outside text can never switch colours or make links.
std::u16string Literal(const std::u16string& text) {
    // The text a\b, three units long, comes out as four, with two backslashes; text without a
    // backslash is unchanged.
    std::u16string out;
    out.reserve(text.size());
    for (char16_t c : text) {
        out.push_back(c);
        if (c == u'\\') {
            out.push_back(c);
        }
    }
    return out;
}

}  // namespace FILE_LOCAL
}  // namespace

// Both fitting and rendering lay out this form rather than mText, so the measured size belongs to
// the characters handed to the style.
std::u16string UIOverlayText::ShownText() const {
    return mReadTags ? mText : FILE_LOCAL::Literal(mText);
}

void UIOverlayText::LayoutText(const std::u16string& text, const UITextStyle* style,
                               int32_t wrapWidth) {
    // The style is compared by address, so a change inside the same style object does not cause a
    // new layout.
    if (text == mLaidOutText && style == mLaidOutStyle && wrapWidth == mLaidOutWrap) {
        return;
    }
    mLaidOutText = text;
    mLaidOutStyle = style;
    mLaidOutWrap = wrapWidth;
    mLines.clear();
    mLineWidths.clear();
    mTextWidth = 0;
    mTextHeight = 0;
    // With no style the lines stay empty and the size zero, and that result is cached like any
    // other.
    if (style != nullptr) {
        style->LayoutText(text, wrapWidth, mTextWidth, mTextHeight, &mLines, &mLineWidths, false,
                          true, nullptr);
    }
    ++mLayoutCount;
}

// Grows the pixel extent to hold the text but never shrinks it below what the base fit left. The
// result is centred on zero: a text 120 wide over an extent of 0 to 100 gives -60 to 60.
void UIOverlayText::FitToStyleWrapped(int32_t wrapWidth) {
    UIOverlayImage::FitToStyle();
    LayoutText(ShownText(), mTextStyle, wrapWidth);
    const float width =
        std::max(static_cast<float>(mTextWidth), mPixelExtent[kRight] - mPixelExtent[kLeft]);
    const float height =
        std::max(static_cast<float>(mTextHeight), mPixelExtent[kTop] - mPixelExtent[kBottom]);
    SetPixelExtent(-width * 0.5f, width * 0.5f, -height * 0.5f, height * 0.5f);
}

void UIOverlayText::Render(UICanvas& canvas, const UIOverlayView& view) {
    UIOverlayImage::Render(canvas, view);
    if (mTextStyle == nullptr || mText.empty()) {
        return;
    }
    const float ppu = view.pixelsPerUnit;
    // Left, top, right, bottom. World y and the vertical pixel extents grow upwards while canvas y
    // grows downwards, hence the reversed signs in the top and bottom terms. For the left edge,
    // position 10, world extent -2, world centre 0, 3 pixels per unit, screen centre 200, pixel
    // extent -5 and rectangle left 50 give 8 * 3 + 200 - 5 - 50 = 169.
    float r[4] = {(mPosition.x + mWorldExtent[kLeft] - view.worldCenter[0]) * ppu +
                      view.screenCenter[0] + mPixelExtent[kLeft] - view.screenRect[0],
                  (view.worldCenter[1] - mPosition.y - mWorldExtent[kTop]) * ppu +
                      view.screenCenter[1] - mPixelExtent[kTop] - view.screenRect[1],
                  (mPosition.x + mWorldExtent[kRight] - view.worldCenter[0]) * ppu +
                      view.screenCenter[0] + mPixelExtent[kRight] - view.screenRect[0],
                  (view.worldCenter[1] - mPosition.y - mWorldExtent[kBottom]) * ppu +
                      view.screenCenter[1] - mPixelExtent[kBottom] - view.screenRect[1]};
    // Kept inside the map rectangle on the clamped axes.  The text
    // rectangle is relative to the rectangle's corner, so the bounds are
    // too (against the absolute rectangle a map away from the canvas
    // origin would clamp by its offset).
    for (int axis = 0; axis < 2; ++axis) {
        const int32_t bit = axis == 0 ? kClampHorizontal : kClampVertical;
        if ((mClampMode & bit) == 0) {
            continue;
        }
        const float size = view.screenRect[axis + 2] - view.screenRect[axis];
        const float low = mClampMargin;
        const float high = size - mClampMargin;
        // Shifts keep the size. In a map 200 wide with margin 4, a text at 190..230 moves by 34 to
        // 156..196. The high bound is applied last, so it wins when the text is too wide for both.
        if (r[axis] < low) {
            const float shift = low - r[axis];
            r[axis] += shift;
            r[axis + 2] += shift;
        }
        if (r[axis + 2] > high) {
            const float shift = r[axis + 2] - high;
            r[axis] -= shift;
            r[axis + 2] -= shift;
        }
    }
    // Recorded before the overlap test, so it is updated even when the text is then not drawn.
    std::copy(r, r + 4, mLastTextRect);
    UIFloatPoint mapped[4] = {{r[0], r[1]}, {r[2], r[1]}, {r[2], r[3]}, {r[0], r[3]}};
    for (UIFloatPoint& p : mapped) {
        view.transform.Apply(p.x, p.y);
    }
    if (!view.QuadOverlaps(mapped)) {
        return;
    }
    canvas.PushState();
    // Floor rather than a plain cast, which would round negative coordinates towards zero and so
    // the other way.
    const int32_t x0 = static_cast<int32_t>(std::floor(r[0]));
    const int32_t y0 = static_cast<int32_t>(std::floor(r[1]));
    const int32_t x1 = static_cast<int32_t>(std::floor(r[2]));
    const int32_t y1 = static_cast<int32_t>(std::floor(r[3]));
    const UIPoint t = canvas.GetState().translation;
    // The clip rectangle includes the canvas translation, while the text position passed below
    // does not.
    canvas.GetState().clipRect = UIRect(x0 + t.x, y0 + t.y, x1 + t.x, y1 + t.y);
    const bool wasClipping = canvas.GetClipping();
    canvas.SetClipping(true);
    LayoutText(ShownText(), mTextStyle, x1 - x0);
    // With a rectangle 40 high and a text 30 high the spare is 10, giving an offset of 0, 10 or 5.
    // A taller text makes it negative, so a centred one overhangs both edges and is clipped there.
    const int32_t spare = (y1 - y0) - mTextHeight;
    const int32_t offset = mVerticalAlign == 0 ? 0 : mVerticalAlign == 2 ? spare : spare / 2;
    const int32_t align = mHorizontalAlign == 0   ? UITextStyle::kAlignLeft
                          : mHorizontalAlign == 2 ? UITextStyle::kAlignRight
                                                  : UITextStyle::kAlignCenter;
    // The cached text is passed because the lines and widths were computed from it.
    mTextStyle->DrawLaidOutText(align, mLaidOutText, mLines, mLineWidths, canvas,
                                UIPoint(x0, y0 + offset), UIPoint(x1 - x0, y1 - y0), mEffectStyle,
                                0, false, nullptr);
    // Flushed while this text's clip rectangle and clipping flag are still set.
    canvas.Flush();
    canvas.SetClipping(wasClipping);
    canvas.PopState();
}
