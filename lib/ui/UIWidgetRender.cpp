// UIWidget: the drawing every widget class shares.
#include "ui/UICanvas.h"
#include "ui/UIWidget.h"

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
    // The rectangle style's own drawing (and whether it has a centre element
    // that replaces the fill) comes with the styles; until then the visible
    // area is filled in the background colour.
    canvas.MultiplyColor(mBackgroundColor);
    canvas.FillRect(state.color, UIRect(mScrollLocation.x, mScrollLocation.y,
                                        mScrollLocation.x + mSize.x, mScrollLocation.y + mSize.y));
    (void)style;
    state.color = savedColor;
    state.opacity = savedOpacity;
}

void UIWidget::RenderChildren(UICanvas& canvas, const UIObjectList& children) {
    // Held: a child's drawing may not let its siblings go under the walk.
    std::vector<UIRef<UIBaseObject>> held(children.begin(), children.end());
    canvas.PushState();
    for (auto it = held.rbegin(); it != held.rend(); ++it) {
        UIBaseObject* object = it->Get();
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
