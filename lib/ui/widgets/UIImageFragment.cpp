/*
 * Draws one rectangle of a texture, cut to a window in frame coordinates and scaled by the
 * canvas's fragment scale. The offset moves the source rectangle into the frame, and drawing takes
 * it off again to find the texture pixels. Draw and DrawClipped share DrawPart, where a null clip
 * size means no second cut. The source rectangle is held as four edges, right and bottom
 * exclusive.
 */
#include "ui/widgets/UIImageFragment.h"

#include <algorithm>
#include <cmath>

#include "ui/UICanvas.h"
#include "ui/UIManager.h"

const UIPropertyTable<UIImageFragment>& UIImageFragment::Properties() {
    using C = UIImageFragment;
    static const UIPropertyTable<C> table{
        UIProperty::Point<&C::mOffset>("Offset"),
        // Reported empty until a rectangle is set, though a frame may have
        // derived one from its children.
        UIPropertyRow<C>{"SourceRect",
                         [](C& o, std::string_view, const std::u16string& value) {
                             if (!UIUtils::ParseRect(value, o.mSourceRect)) {
                                 return false;
                             }
                             o.mSourceRectSet = true;
                             return true;
                         },
                         [](const C& o, std::u16string& out) {
                             if (!o.mSourceRectSet) {
                                 out.clear();
                                 return true;
                             }
                             return UIUtils::FormatRect(o.mSourceRect, out);
                         }},
        // The canvas's name; the name as given while no canvas has it.
        UIPropertyRow<C>{"Source",
                         [](C& o, std::string_view, const std::u16string& value) {
                             // The name is kept beside the texture so the getter can still report
                             // it when no canvas was found. The lookup happens at this moment: a
                             // canvas registered later is picked up when Source is set again.
                             o.mSourceName = UIUtils::WideToNarrow(value);
                             o.SetTexture(UIManager::GetInstance()->GetCanvas(value));
                             return true;
                         },
                         [](const C& o, std::u16string& out) {
                             out = UIUtils::NarrowToWide(o.mTexture ? o.mTexture->GetName()
                                                                    : o.mSourceName);
                             return true;
                         }},
    };
    return table;
}

UICanvas* UIImageFragment::GetTexture() const {
    // The member is typed as the base object, but SetTexture is its one writer and takes a canvas,
    // so the cast holds.
    return static_cast<UICanvas*>(mTexture.Get());
}

void UIImageFragment::SetTexture(UICanvas* texture) {
    mTexture.Reset(texture);
}

UIRect UIImageFragment::GetPlacedRect() const {
    return UIRect(mSourceRect.left + mOffset.x, mSourceRect.top + mOffset.y,
                  mSourceRect.right + mOffset.x, mSourceRect.bottom + mOffset.y);
}

void UIImageFragment::Draw(UICanvas& canvas, const UIRect& rect) {
    DrawPart(canvas, rect, nullptr);
}

void UIImageFragment::DrawClipped(UICanvas& canvas, const UIRect& rect, UIPoint clipSize) {
    DrawPart(canvas, rect, &clipSize);
}

void UIImageFragment::DrawPart(UICanvas& canvas, const UIRect& rect, const UIPoint* clipSize) {
    // With source (0, 0, 50, 20) and offset (10, 5) the placed rectangle is (10, 5, 60, 25). A
    // window of (0, 0, 40, 40) leaves (10, 5, 40, 25) visible, and at scale 1 that draws 30 by 20
    // pixels at (10, 5) from texture point (0, 0).
    const UIRect placed = GetPlacedRect();
    const UIRect visible(std::max(placed.left, rect.left), std::max(placed.top, rect.top),
                         std::min(placed.right, rect.right), std::min(placed.bottom, rect.bottom));
    if (visible.right <= visible.left || visible.bottom <= visible.top) {
        return;
    }
    const UIFloatPoint scale = canvas.GetFragmentScale();
    // Positions round to the nearest pixel and sizes round up, so a thin strip keeps at least one
    // pixel at a small positive scale: a width of 3 at scale 1.5 becomes 5.
    UIPoint at(static_cast<int32_t>(static_cast<float>(visible.left - rect.left) * scale.x + 0.5f),
               static_cast<int32_t>(static_cast<float>(visible.top - rect.top) * scale.y + 0.5f));
    UIPoint size(
        static_cast<int32_t>(std::ceil(scale.x * static_cast<float>(visible.right - visible.left))),
        static_cast<int32_t>(
            std::ceil(scale.y * static_cast<float>(visible.bottom - visible.top))));
    UIPoint source(visible.left - mOffset.x, visible.top - mOffset.y);
    if (clipSize != nullptr) {
        // This cut works in scaled destination pixels. A part at x 10 with width 30 and a clip
        // width of 25 ends up 15 wide.
        const UIRect clipped(std::max(at.x, 0), std::max(at.y, 0),
                             std::min(at.x + size.x, clipSize->x),
                             std::min(at.y + size.y, clipSize->y));
        if (clipped.right <= clipped.left || clipped.bottom <= clipped.top) {
            return;
        }
        // What is cut from the left or top has to be skipped in the source too, or the picture
        // would shift.
        source.x += clipped.left - at.x;
        source.y += clipped.top - at.y;
        at = UIPoint(clipped.left, clipped.top);
        size = UIPoint(clipped.right - clipped.left, clipped.bottom - clipped.top);
    }
    (void)canvas.DrawImage(GetTexture(), source, at, size);
}
