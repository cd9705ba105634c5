#pragma once
#include "ui/UINotification.h"
#include "ui/UIPropertyTable.h"
#include "ui/UIWidget.h"

class UIImageStyle;
class UIScrollbarStyle;

// Scrolls another widget, its control: caps that step a line, a track that
// pages towards the click, a thumb sized and placed from the control's
// extent, size and scroll location, and the wheel.  A held cap or track
// repeats on the widget clock.  The bar keeps no position of its own; it
// reads and writes the control's scroll location.
class UIScrollbar : public UIWithProperties<UIScrollbar, UIWidget>, public UINotification {
public:
    enum PressFlag : uint8_t {
        kStartCapHeld = 0x01,
        kEndCapHeld = 0x02,
        kTrackHeld = 0x04,
        kThumbHeld = 0x08,
    };
    // Ticks a held part waits before it repeats.
    static constexpr int32_t kRepeatDelay = 15;

    UIScrollbar();
    ~UIScrollbar() override;

    int32_t TypeId() const override { return UITypeId::Scrollbar; }
    UIRef<UIBaseObject> Clone() const override { return MakeUIRef<UIScrollbar>(); }
    static const UIPropertyTable<UIScrollbar>& Properties();
    bool IsInputReady() const override { return false; }
    bool ProcessMessage(const UIMessage& message) override;
    UIBaseObject* GetStyle() const override;
    void Render(UICanvas& canvas) override;
    // One tick of the widget clock while a part is held.
    void Notify(UINotificationServer* server, UIBaseObject* context, int32_t code) override;

    void SetStyle(UIScrollbarStyle* style);
    // False (nothing changed) for a widget that contains the bar.
    [[nodiscard]] bool SetControl(UIWidget* control);
    [[nodiscard]] bool SetTarget(UIWidget* control) { return SetControl(control); }
    UIWidget* GetControl() const { return mControl.Get(); }
    void SetUpdateContinuous(bool on) { mUpdateContinuous = on; }
    // One scroll step for the parts now held.
    void Scroll();
    // The thumb's start and length along the bar; 0, 0 without a style or
    // a control.
    void GetThumbGeometry(int32_t& start, int32_t& length) const;
    uint8_t GetPressFlags() const { return mPressFlags; }

private:
    bool IsVertical() const;
    int32_t Along(UIPoint point) const;
    int32_t BarLength() const;
    int32_t Track() const;
    // The control's size, extent and location along the bar's axis.
    int32_t View() const;
    int32_t Extent() const;
    int32_t ScrollAt() const;
    void ScrollControlTo(int32_t along);
    void Press(uint8_t flag, std::string_view sound);
    void Release();
    void PlayNamedSound(std::string_view name);
    void WatchClock(bool on);
    void FireChange();

    UIRef<UIBaseObject> mStyle;
    UIRef<UIWidget> mControl;
    int32_t mRepeatCountdown = 0;
    int32_t mPressPoint = 0;
    int32_t mThumbOffsetAtPress = 0;
    uint8_t mPressFlags = 0;
    bool mUpdateContinuous = false;
    // The clock the bar listens to while a part is held.
    UIClock* mWatchedClock = nullptr;
};
