#pragma once
#include <string>
#include <vector>

#include "knclient/ui/overlay/UIOverlayImage.h"
#include "ui/styles/UITextStyle.h"

class UIShadowStyle;

// An overlay image that also draws a text inside its rectangle (facility
// names, grid letters, labels).  The text is laid out once per change of
// text, style or wrap width.  Inline tags of the text style are read only
// when mReadTags is set: texts from other players are shown literally.
class UIOverlayText : public UIOverlayImage {
public:
    static const char kClassId[];
    enum Clamp : int32_t {
        kClampNone = 0,
        kClampHorizontal = 1,
        kClampVertical = 2,
        kClampBoth = 3
    };

    explicit UIOverlayText(UIOverlayObject* parent = nullptr, bool enabled = true)
        : UIOverlayImage(parent, enabled) {}

    UIOverlayClassId GetClassId() const override { return kClassId; }
    bool IsA(UIOverlayClassId id) const override {
        return id == kClassId || UIOverlayImage::IsA(id);
    }
    void Render(UICanvas& canvas, const UIOverlayView& view) override;
    // The background's extent widened to the laid-out text.
    void FitToStyle() override { FitToStyleWrapped(0); }
    virtual void FitToStyleWrapped(int32_t wrapWidth);

    // The text as drawn: with tags escaped unless mReadTags is set.
    std::u16string ShownText() const;
    // Lays out only when text, style or wrap width changed.
    void LayoutText(const std::u16string& text, const UITextStyle* style, int32_t wrapWidth);
    int32_t GetTextWidth() const { return mTextWidth; }
    int32_t GetTextHeight() const { return mTextHeight; }
    int32_t GetLayoutCount() const { return mLayoutCount; }
    // The text rectangle of the last draw (canvas pixels, before the view
    // transform), after clamping.
    const float* GetLastTextRect() const { return mLastTextRect; }

    const UITextStyle* mTextStyle = nullptr;
    const UIShadowStyle* mEffectStyle = nullptr;
    std::u16string mText;
    int32_t mHorizontalAlign = 1;
    int32_t mVerticalAlign = 1;
    int32_t mClampMode = kClampNone;
    float mClampMargin = 0.0f;
    bool mReadTags = false;

private:
    std::u16string mLaidOutText;
    const UITextStyle* mLaidOutStyle = nullptr;
    int32_t mLaidOutWrap = -10;
    UILineStarts mLines;
    UILineWidths mLineWidths;
    int32_t mTextWidth = 0;
    int32_t mTextHeight = 0;
    int32_t mLayoutCount = 0;
    float mLastTextRect[4] = {0.0f, 0.0f, 0.0f, 0.0f};
};
