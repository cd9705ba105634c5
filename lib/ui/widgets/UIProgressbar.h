#pragma once
#include "ui/UIPropertyTable.h"
#include "ui/UIWidget.h"

class UIProgressbarStyle;

// Shows a fraction from 0 to 1 as a bar over a track, both drawn from the
// style's image pieces.  Takes no input and fires no events.
class UIProgressbar : public UIWithProperties<UIProgressbar, UIWidget> {
public:
    UIProgressbar();
    ~UIProgressbar() override;

    int32_t TypeId() const override { return UITypeId::Progressbar; }
    UIRef<UIBaseObject> Clone() const override { return MakeUIRef<UIProgressbar>(); }
    static const UIPropertyTable<UIProgressbar>& Properties();
    UIBaseObject* GetStyle() const override;
    void Render(UICanvas& canvas) override;

    void SetStyle(UIProgressbarStyle* style);
    UIProgressbarStyle* GetProgressbarStyle() const;
    // Clamped to 0 .. 1.
    void SetProgress(float progress);
    float GetProgress() const { return mProgress; }

    // The bar body's length for a track: track x progress truncated, rounded
    // up to the step (a step of 0 or less counts as 1), at most the track.
    static int32_t BarLength(int32_t track, float progress, int32_t stepSize);

private:
    UIRef<UIBaseObject> mStyle;
    float mProgress = 0.0f;
    UIColor mTrackColor{255, 255, 255, 255};
    UIColor mBarColor{255, 255, 255, 255};
};
