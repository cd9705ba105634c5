// UIWidget: the drawing every widget class shares.
#include "ui/UICanvas.h"
#include "ui/UIClock.h"
#include "ui/UIWidget.h"
#include "ui/styles/UIImageStyle.h"
#include "ui/styles/UIRectangleStyle.h"
#include "ui/widgets/UIImageFragment.h"

namespace {

// Draws a whole fragment with its placed rectangle's corner at (x, y).
void DrawFragmentAt(UICanvas& canvas, UIImageFragment* fragment, int32_t x, int32_t y) {
    if (fragment == nullptr) {
        return;
    }
    canvas.PushState();
    canvas.Translate(x, y);
    fragment->Draw(canvas, fragment->GetPlacedRect());
    canvas.PopState();
}

int32_t Along(const UIImageFragment* fragment, bool vertical) {
    if (fragment == nullptr) {
        return 0;
    }
    return vertical ? fragment->GetHeight() : fragment->GetWidth();
}

}  // namespace

int32_t UIWidget::StripPiece::Along(bool vertical) const {
    if (image != nullptr) {
        return vertical ? image->GetHeight() : image->GetWidth();
    }
    return ::Along(fragment, vertical);
}

void UIWidget::StripPiece::DrawAt(UICanvas& canvas, int32_t x, int32_t y, uint32_t ticks) const {
    if (image != nullptr) {
        image->Draw(ticks, canvas, UIPoint(x, y));
    } else {
        DrawFragmentAt(canvas, fragment, x, y);
    }
}

namespace {}  // namespace

UIBaseObject* UIWidget::PickRectangleStyle(const RectangleStyleSet& set) const {
    const bool activated = HasFlag(kActivated);
    const bool focused = HasFlag(kFocused);
    auto slot = [&set](int32_t index) { return set[static_cast<size_t>(index)].Get(); };
    UIBaseObject* style = nullptr;
    auto take = [&style, &slot](bool when, int32_t index) {
        if (style == nullptr && when) {
            style = slot(index);
        }
    };
    if (!HasFlag(kEnabled)) {
        take(activated, kRStyleDisabledActivated);
        take(true, kRStyleDisabled);
    }
    if (HasFlag(kUnderMouse)) {
        take(activated, kRStyleMouseOverActivated);
        take(activated, kRStyleActivated);
        take(focused, kRStyleMouseOverSelected);
        take(true, kRStyleMouseOver);
    }
    take(activated, kRStyleActivated);
    take(focused, kRStyleSelected);
    take(true, kRStyleDefault);
    return style;
}

void UIWidget::RenderBackground(UICanvas& canvas, const RectangleStyleSet* fallback) {
    if (mBackgroundColor.a == 0) {
        return;
    }
    UIBaseObject* style = PickRectangleStyle(mRectangleStyles);
    if (style == nullptr && fallback != nullptr) {
        style = PickRectangleStyle(*fallback);
    }
    UICanvasState& state = canvas.GetState();
    const UIColor savedColor = state.color;
    const float savedOpacity = state.opacity;
    canvas.MultiplyColor(mBackgroundTint);
    canvas.MultiplyOpacity(static_cast<float>(mBackgroundColor.a) / 255.0f);
    // A style with a centre part covers the area itself.
    auto* rectangle = static_cast<UIRectangleStyle*>(style);
    if (rectangle == nullptr || rectangle->GetPart(UIRectangleStyle::kCenter) == nullptr) {
        canvas.MultiplyColor(mBackgroundColor);
        canvas.FillRect(state.color,
                        UIRect(mScrollLocation.x, mScrollLocation.y, mScrollLocation.x + mSize.x,
                               mScrollLocation.y + mSize.y));
    }
    if (rectangle != nullptr) {
        UIClock* clock = GetClock();
        rectangle->Render(clock != nullptr ? clock->GetTickCount() : 0, canvas, GetScrollExtent());
    }
    state.color = savedColor;
    state.opacity = savedOpacity;
}

void UIWidget::RenderChildren(UICanvas& canvas, const UIObjectList& children) {
    canvas.PushState();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        UIBaseObject* object = *it;
        if (object == nullptr || !object->IsA(UITypeId::Widget)) {
            continue;
        }
        auto* child = static_cast<UIWidget*>(object);
        if (!child->IsVisibleOrShown()) {
            continue;
        }
        // Each child starts from the state pushed above.
        canvas.PopState();
        canvas.PushState();
        canvas.MultiplyOpacity(child->mOpacity);
        if (canvas.GetState().color.a == 0) {
            continue;
        }
        const UIPoint at = child->mLocation;
        if (!canvas.Clip(at.x, at.y, at.x + child->mSize.x, at.y + child->mSize.y)) {
            continue;
        }
        canvas.Translate(at.x - child->mScrollLocation.x, at.y - child->mScrollLocation.y);
        if (child->mRotation != 0.0f) {
            const int32_t cx = child->mSize.x / 2;
            const int32_t cy = child->mSize.y / 2;
            canvas.Translate(cx, cy);
            canvas.Rotate(child->mRotation);
            canvas.Translate(-cx, -cy);
        }
        canvas.MultiplyColor(child->mColor);
        canvas.CountDrawnWidget();
        child->Render(canvas);
    }
    canvas.PopState();
}

void UIWidget::RenderHorizontalStrip(UICanvas& canvas, int32_t length, UIImageFragment* start,
                                     UIImageFragment* middle, UIImageFragment* end,
                                     const UIColor* color) {
    RenderStrip(StripKind::kHorizontal, canvas, length,
                {StripPiece{start}, StripPiece{middle}, StripPiece{end}}, color);
}

void UIWidget::RenderVerticalStrip(UICanvas& canvas, int32_t length, UIImageFragment* start,
                                   UIImageFragment* middle, UIImageFragment* end,
                                   const UIColor* color) {
    RenderStrip(StripKind::kVertical, canvas, length,
                {StripPiece{start}, StripPiece{middle}, StripPiece{end}}, color);
}

void UIWidget::RenderVerticalStripFromEnd(UICanvas& canvas, int32_t length, UIImageFragment* start,
                                          UIImageFragment* middle, UIImageFragment* end,
                                          const UIColor* color) {
    RenderStrip(StripKind::kVerticalFromEnd, canvas, length,
                {StripPiece{start}, StripPiece{middle}, StripPiece{end}}, color);
}

void UIWidget::RenderStrip(StripKind kind, UICanvas& canvas, int32_t length,
                           const std::array<StripPiece, 3>& pieces, const UIColor* color) {
    const StripPiece& start = pieces[0];
    const StripPiece& middle = pieces[1];
    const StripPiece& end = pieces[2];
    const bool vertical = kind != StripKind::kHorizontal;
    // Positions along the strip, as (x, y) for its direction.
    auto at = [vertical](int32_t along) {
        return vertical ? UIPoint(0, along) : UIPoint(along, 0);
    };
    const int32_t across = vertical ? mSize.x : mSize.y;
    const int32_t startLength = start.Along(vertical);
    const int32_t middleLength = middle.Along(vertical);
    const int32_t endLength = end.Along(vertical);
    canvas.PushState();
    const UIPoint whole = at(length);
    const bool visible =
        vertical ? canvas.Clip(0, 0, across, whole.y) : canvas.Clip(0, 0, whole.x, across);
    if (!visible) {
        canvas.PopState();
        return;
    }
    if (color != nullptr) {
        UIColor& state = canvas.GetState().color;
        state = UIColor(color->r, color->g, color->b, state.a);
    }
    canvas.PushState();
    // The middle tiles stop where the end cap begins.
    const UIPoint tileEnd = at(length - endLength);
    const bool room =
        vertical ? canvas.Clip(0, 0, across, tileEnd.y) : canvas.Clip(0, 0, tileEnd.x, across);
    const UIPoint shift = at(startLength);
    canvas.Translate(shift.x, shift.y);
    if (room && middleLength > 0) {
        if (kind == StripKind::kVerticalFromEnd) {
            for (int32_t y = length - middleLength;; y -= middleLength) {
                middle.DrawAt(canvas, 0, y);
                if (y <= 0) {
                    break;
                }
            }
        } else {
            for (int32_t along = 0; along < length; along += middleLength) {
                const UIPoint p = at(along);
                middle.DrawAt(canvas, p.x, p.y);
            }
        }
    }
    canvas.PopState();
    if (kind == StripKind::kVerticalFromEnd || length - startLength - endLength > 0) {
        start.DrawAt(canvas, 0, 0);
        const UIPoint endAt = at(length - endLength);
        end.DrawAt(canvas, endAt.x, endAt.y);
    }
    canvas.PopState();
}

void UIWidget::RenderHorizontalStrip(UICanvas& canvas, int32_t length, const UIImageStyle* start,
                                     const UIImageStyle* middle, const UIImageStyle* end,
                                     const UIColor* color) {
    const uint32_t ticks = GetClock() != nullptr ? GetClock()->GetTickCount() : 0;
    RenderStrip(StripKind::kHorizontal, canvas, length,
                {StripPiece{nullptr, start, ticks}, StripPiece{nullptr, middle, ticks},
                 StripPiece{nullptr, end, ticks}},
                color);
}

void UIWidget::RenderVerticalStrip(UICanvas& canvas, int32_t length, const UIImageStyle* start,
                                   const UIImageStyle* middle, const UIImageStyle* end,
                                   const UIColor* color) {
    const uint32_t ticks = GetClock() != nullptr ? GetClock()->GetTickCount() : 0;
    RenderStrip(StripKind::kVertical, canvas, length,
                {StripPiece{nullptr, start, ticks}, StripPiece{nullptr, middle, ticks},
                 StripPiece{nullptr, end, ticks}},
                color);
}

void UIWidget::RenderVerticalStripFromEnd(UICanvas& canvas, int32_t length,
                                          const UIImageStyle* start, const UIImageStyle* middle,
                                          const UIImageStyle* end, const UIColor* color) {
    const uint32_t ticks = GetClock() != nullptr ? GetClock()->GetTickCount() : 0;
    RenderStrip(StripKind::kVerticalFromEnd, canvas, length,
                {StripPiece{nullptr, start, ticks}, StripPiece{nullptr, middle, ticks},
                 StripPiece{nullptr, end, ticks}},
                color);
}
