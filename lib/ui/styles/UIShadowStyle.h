#pragma once
#include "ui/UIPropertyTable.h"
#include "ui/styles/UIStyle.h"

// The drop shadow of text: drawn first, offset and in its own colour and
// opacity, under every glyph of a line.
class UIShadowStyle : public UIWithProperties<UIShadowStyle, UIStyle> {
public:
    int32_t TypeId() const override { return UITypeId::ShadowStyle; }
    UIRef<UIBaseObject> Clone() const override { return MakeUIRef<UIShadowStyle>(); }
    static const UIPropertyTable<UIShadowStyle>& Properties();

    const UIColor& GetColor() const { return mColor; }
    void SetColor(const UIColor& color) { mColor = color; }
    const UIPoint& GetOffset() const { return mOffset; }
    void SetOffset(UIPoint offset) { mOffset = offset; }
    float GetOpacity() const { return mOpacity; }
    void SetOpacity(float opacity) { mOpacity = opacity; }
    bool GetRenderShadow() const { return mRenderShadow; }
    void SetRenderShadow(bool on) { mRenderShadow = on; }

private:
    UIColor mColor{0, 0, 0, 255};
    UIPoint mOffset{1, 1};
    float mOpacity = 1.0f;
    bool mRenderShadow = true;
};
