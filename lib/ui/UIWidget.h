#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ui/UIBaseObject.h"
#include "ui/UIBoundary.h"
#include "ui/UIMessage.h"
#include "ui/UIPackRecords.h"
#include "ui/UIPropertyTable.h"

class UICanvas;
class UIClock;
class UICursor;
class UICursorSet;
class UIEventCallback;
class UIImageFragment;
class UIImageStyle;

// The base of everything visible: a rectangle inside the parent, a
// scrollable content area, opacity and tint, a background, the state flag
// word, a tooltip, cursors, event listeners, per-state rectangle styles, a
// polygon hit area and the pack records that keep it in proportion to its
// parent.  About seventy named properties reach all of this; they are the
// attribute names of widget tags in the markup.
//
// The class is split along its seams: state, properties and geometry in
// UIWidget.cpp, events and cursors in UIWidgetEvents.cpp, message handling
// in UIWidgetInput.cpp, packing in UIWidgetPack.cpp and the shared drawing
// in UIWidgetRender.cpp.
class UIWidget : public UIWithProperties<UIWidget, UIBaseObject> {
public:
    // The flag word.
    enum Flag : uint32_t {
        kVisible = 0x1,
        kShown = 0x2,  // counts as visible although Visible is clear
        kEnabled = 0x4,
        kFocused = 0x8,
        kUnderMouse = 0x10,
        kDragable = 0x40,
        kTransient = 0x80,  // built by code: Duplicate gives nothing for it
        kGetsInput = 0x100,
        kActivated = 0x200,
        kDropToParent = 0x400,
        kContextToParent = 0x800,
        kDropOk = 0x1000,
        kUserMovable = 0x2000,
        kUserResizable = 0x4000,
        kContextCapable = 0x8000,
        kAbsorbsInput = 0x10000,
        kHoverSuspended = 0x20000,
        kUserScrollable = 0x40000,
    };
    static constexpr uint32_t kDefaultFlags = 0x51105;

    // The eight per-state rectangle styles.
    enum RectangleStyleSlot : int32_t {
        kRStyleDefault = 0,
        kRStyleDisabled = 1,
        kRStyleSelected = 2,
        kRStyleMouseOver = 3,
        kRStyleMouseOverSelected = 4,
        kRStyleActivated = 5,
        kRStyleMouseOverActivated = 6,
        kRStyleDisabledActivated = 7,
        kRStyleCount = 8,
    };
    using RectangleStyleSet = std::array<UIRef<UIBaseObject>, kRStyleCount>;

    // Drag zones of a user move or resize.
    enum DragZone : int32_t {
        kZoneTop = 0,
        kZoneTopRight = 1,
        kZoneRight = 2,
        kZoneBottomRight = 3,
        kZoneBottom = 4,
        kZoneBottomLeft = 5,
        kZoneLeft = 6,
        kZoneTopLeft = 7,
        kZoneMove = 8,
        kZoneScroll = 9,
        kZoneNone = 10,
    };

    // Callback slots that SendCallback raises.
    enum CallbackSlot : int32_t {
        kOnShow = 1,
        kOnHide = 2,
        kOnHoverIn = 3,
        kOnHoverOut = 4,
        kOnEnable = 5,
        kOnDisable = 6,
        kOnActivate = 7,
        kOnDeactivate = 8,
        kOnChildFocused = 9,
        kOnChildUnfocused = 10,
        kOnDragDrop = 11,
        kOnButtonPressed = 13,
        kOnCheckboxPressed = 14,
        kOnCheckboxSet = 15,
        kOnCheckboxUnset = 16,
        kOnDropdownboxSelect = 17,
        kOnGridSelect = 18,
        kOnListboxSelect = 19,
        kOnListboxDataChanged = 20,
        kOnListboxDoubleClick = 21,
        kOnPagePacked = 22,
        kOnSliderbarChanged = 23,
        kOnSliderplaneChanged = 24,
        kOnScrollbarChanged = 25,
        kOnTextboxChanged = 26,
        kOnTextboxOverflow = 27,
        kOnTextboxGotFocus = 28,
        kOnTextboxLostFocus = 29,
        kOnTabbedPaneChanged = 31,
        kOnPopupMenuSelect = 32,
        kOnVolumePageSelect = 33,
        kOnGenericSelectionChanged = 35,
    };

    UIWidget();
    ~UIWidget() override;

    static constexpr int32_t kUITypeId = UITypeId::Widget;
    int32_t TypeId() const override { return kUITypeId; }
    static const UIPropertyTable<UIWidget>& Properties();
    [[nodiscard]] bool GetProperty(std::string_view name, std::u16string& out) const override;
    // The base copy, then the pack records (which no property carries).
    void CopyPropertiesFrom(const UIBaseObject& source) override;
    // Null for a Transient widget.
    UIRef<UIBaseObject> Duplicate() const override;

    // Geometry.
    virtual void SetRect(const UIRect& rect);
    // Clamped to the minimum and maximum, changed in whole size increments.
    virtual void SetSize(UIPoint size);
    virtual void SetWidth(int32_t width);
    virtual void SetHeight(int32_t height);
    // Never smaller than the size or the minimum scroll extent.
    virtual void SetScrollExtent(UIPoint extent);
    virtual UIPoint GetScrollExtent() const { return mScrollExtent; }
    // Page step and wheel step.
    virtual void GetScrollSizes(UIPoint& page, UIPoint& line) const;
    void GetScrollSteps(UIPoint& page, UIPoint& line) const { GetScrollSizes(page, line); }

    // Cursors: the widget's own, or the zone's during a user move.
    virtual UICursor* GetMouseCursor() const;
    virtual UICursor* GetCursor() const { return GetMouseCursor(); }
    // This widget when the local point hits it (with inputOnly, only when it
    // takes input); pages descend into their children.
    virtual UIWidget* GetWidgetFromPoint(UIPoint local, bool inputOnly);
    virtual bool IsInputReady() const;
    virtual void SetFocused(bool focused);
    virtual void SetUnderMouse(bool underMouse);
    // This widget when focused; pages descend to their focused child.
    virtual UIWidget* GetFocusedLeaf();
    virtual bool WantsMessage(const UIMessage& message) const;
    // True when the message was consumed.
    virtual bool ProcessMessage(const UIMessage& message);
    virtual void OnHostedMessage(UIWidget* widget, const UIMessage& message) {
        (void)widget;
        (void)message;
    }
    virtual UIBaseObject* GetStyle() const = 0;
    virtual void Render(UICanvas& canvas) = 0;
    virtual bool IsDropOk(UIWidget* dragged, const std::u16string& dragType, UIPoint point) const;
    virtual UIWidget* GetDragWidget(UIPoint point) {
        (void)point;
        return this;
    }
    virtual void SetColor(const UIColor& color) { mColor = color; }
    virtual void SetOpacity(float opacity) { mOpacity = opacity; }

    // Plain state.
    float GetOpacity() const { return mOpacity; }
    const UIColor& GetColor() const { return mColor; }
    const UIPoint& GetLocation() const { return mLocation; }
    const UIPoint& GetSize() const { return mSize; }
    int32_t GetWidth() const { return mSize.x; }
    int32_t GetHeight() const { return mSize.y; }
    const UIPoint& GetScrollLocation() const { return mScrollLocation; }
    float GetRotation() const { return mRotation; }
    void SetRotation(float turns) { mRotation = turns; }
    uint32_t GetFlags() const { return mFlags; }
    bool HasFlag(uint32_t mask) const { return (mFlags & mask) != 0; }
    // True when the word changed.
    bool SetFlag(uint32_t mask, bool on);
    bool IsVisible() const { return HasFlag(kVisible); }
    bool IsEnabled() const { return HasFlag(kEnabled); }
    bool IsVisibleOrShown() const { return HasFlag(kVisible | kShown); }
    const UIPoint& GetMinimumSize() const { return mMinimumSize; }
    const UIPoint& GetMaximumSize() const { return mMaximumSize; }
    const UIPoint& GetMinimumScrollExtent() const { return mMinimumScrollExtent; }
    const UIPoint& GetSizeIncrement() const { return mSizeIncrement; }
    void SetSizeIncrement(UIPoint increment) { mSizeIncrement = increment; }
    const UIColor& GetBackgroundColor() const { return mBackgroundColor; }
    const UIColor& GetBackgroundTint() const { return mBackgroundTint; }
    const std::u16string& GetTooltip() const { return mTooltip; }
    const std::u16string& GetLocalTooltip() const { return mLocalTooltip; }
    UIBaseObject* GetTooltipStyle() const { return mTooltipStyle.Get(); }
    UICursor* GetOwnCursor() const;
    UICursor* GetDragGoodCursor() const;
    UICursor* GetDragBadCursor() const;
    UICursorSet* GetCursorSet() const;
    // The shared clock; looked up each time, so a widget never holds a clock
    // that went with an earlier manager.
    UIClock* GetClock() const;
    const RectangleStyleSet& GetRectangleStyles() const { return mRectangleStyles; }
    const UIHitArea* GetHitArea() const { return mHitArea.get(); }
    int32_t GetDragZone() const { return mDragZone; }
    void SetLineStep(UIPoint step) { mLineStep = step; }
    // 2 when disabled, else 1 when focused, else 0.
    int32_t GetVisualState() const;

    void SetLocation(UIPoint location);
    void SetLocationXY(int32_t x, int32_t y) { SetLocation(UIPoint(x, y)); }
    void Center();
    void CenterHorizontally();
    void SetScrollLocation(UIPoint location) { mScrollLocation = location; }
    // Each axis clamped to 0 .. extent - size.
    void ScrollToPoint(UIPoint point);
    void ScrollToEnd();
    void SetMinimumSize(UIPoint size);
    void SetMaximumSize(UIPoint size);
    void SetMinimumScrollExtent(UIPoint extent);
    void SetBackgroundColor(const UIColor& color) { mBackgroundColor = color; }
    void SetBackgroundTint(const UIColor& color) { mBackgroundTint = color; }
    // The background alpha: int(clamp(opacity, 0, 1) x 255).
    void SetBackgroundOpacity(float opacity);
    // Keeps the text and shows its localized form.
    void SetTooltip(const std::u16string& text);
    void SetLocalTooltip(const std::u16string& text) { mLocalTooltip = text; }
    void SetCursor(UICursor* cursor);
    void SetGetsInput(bool on);
    void SetShown(bool on);
    void SetAbsorbsInput(bool on) { SetFlag(kAbsorbsInput, on); }
    void SetDragable(bool on) { SetFlag(kDragable, on); }
    void SetTransient(bool on) { SetFlag(kTransient, on); }
    void SetContextCapable(bool on) { SetFlag(kContextCapable, on); }
    // The UI's global default colour.
    static UIColor DefaultColor;

    // Location plus, for each ancestor widget, its location minus its scroll
    // location.
    UIPoint GetWorldLocation() const;
    UIRect GetWorldRect() const;
    void GetWorldRect(UIRect& out) const { out = GetWorldRect(); }
    // Inside 0..width and 0..height (ends included) and inside the hit area.
    bool HitTestLocal(UIPoint local) const;
    // False, the rectangle unchanged, when the two do not overlap.
    static bool IntersectRect(UIRect& rect, int32_t left, int32_t top, int32_t right,
                              int32_t bottom);

    // Events.
    void AddCallback(UIEventCallback* callback);
    void RemoveCallback(UIEventCallback* callback);
    bool HasCallback(const UIEventCallback* callback) const;
    size_t GetCallbackCount() const { return mCallbacks ? mCallbacks->size() : 0; }
    // The slot on every callback (of a copy of the list), then the event's
    // script and effector from this widget or else its style.
    void SendCallback(int32_t slot, UIWidget* widget, const char* eventName);
    void CancelEventEffector(const char* eventName);
    bool DispatchOnMessage(const UIMessage& message, UIWidget* sender);
    void NotifyPropertyChanged(std::string_view name, const std::u16string& value);
    void NotifyLinkActivated(const std::u16string& text);
    void SetVisible(bool visible);
    void SetEnabled(bool enabled);
    void SetActivated(bool activated);
    // Focused child of the parent, and so on upward.
    void SetFocus();

    // Messages.
    // Routes a message to the first child that takes it; pages and list
    // boxes call it from their own ProcessMessage.
    bool DispatchToChildren(const UIMessage& message, const UIObjectList& children,
                            UIRef<UIWidget>& pressed, UIRef<UIWidget>& hovered, UIWidget* focused,
                            bool& handled);
    // A page that unlinks a child during a dispatch steps over it.
    void SkipDispatchOf(const UIBaseObject* child);
    bool HandleUserMoveResize(const UIMessage& message);
    int32_t GetDragZone(UIPoint local) const;

    // Drag and context support.
    UIWidget* FindDragSource();
    UIWidget* FindContextWidget();
    bool AcceptsDragType(const std::u16string& dragType) const;
    static void ParseDragTypes(const std::u16string& text, std::vector<std::u16string>& out);
    UICursor* GetZoneCursor(int32_t zone) const;

    // Shared drawing.
    void RenderBackground(UICanvas& canvas, const RectangleStyleSet* fallback = nullptr);
    // Draws the widgets of the list as a page draws its children.
    static void RenderChildren(UICanvas& canvas, const UIObjectList& children);
    // A track of image fragments along the length: the start cap, middle
    // tiles, the end cap; the caps only when the length leaves room between
    // them.  Tinted with the colour when one is given.
    void RenderHorizontalStrip(UICanvas& canvas, int32_t length, UIImageFragment* start,
                               UIImageFragment* middle, UIImageFragment* end,
                               const UIColor* color = nullptr);
    void RenderVerticalStrip(UICanvas& canvas, int32_t length, UIImageFragment* start,
                             UIImageFragment* middle, UIImageFragment* end,
                             const UIColor* color = nullptr);
    // Middle tiles from the far end up, and the caps without the room test.
    void RenderVerticalStripFromEnd(UICanvas& canvas, int32_t length, UIImageFragment* start,
                                    UIImageFragment* middle, UIImageFragment* end,
                                    const UIColor* color = nullptr);
    // The same strips of image styles, at the widget clock's tick count.
    void RenderHorizontalStrip(UICanvas& canvas, int32_t length, const UIImageStyle* start,
                               const UIImageStyle* middle, const UIImageStyle* end,
                               const UIColor* color = nullptr);
    void RenderVerticalStrip(UICanvas& canvas, int32_t length, const UIImageStyle* start,
                             const UIImageStyle* middle, const UIImageStyle* end,
                             const UIColor* color = nullptr);
    void RenderVerticalStripFromEnd(UICanvas& canvas, int32_t length, const UIImageStyle* start,
                                    const UIImageStyle* middle, const UIImageStyle* end,
                                    const UIColor* color = nullptr);
    // The rectangle style for the widget's state from a set, or null.
    UIBaseObject* PickRectangleStyle(const RectangleStyleSet& set) const;

    // The object at the path from `from` when it is of that type.
    static UIBaseObject* FindTypedChild(const UIBaseObject* from, const std::u16string& path,
                                        int32_t typeId);

    // Packing.
    void RecordPackSize();
    void RecordPackLocation();
    bool ApplyPackSize();
    bool ApplyPackLocation();
    const UIPackSizeRecord* GetPackSize(int32_t axis) const { return mPackSize[axis].get(); }
    const UIPackLocationRecord* GetPackLocation(int32_t axis) const {
        return mPackLocation[axis].get();
    }

protected:
    // The parent when it is a widget.
    UIWidget* GetParentAsWidget() const;
    // ProcessMessage after the callbacks had the message: for a class that
    // gives its callbacks the message before its own handling.
    bool ProcessOwnMessage(const UIMessage& message);

private:
    friend class UIEventCallback;
    // The callback gone from this widget's list, its own list of holders
    // left alone (it is dying and clears that itself).
    void ForgetCallback(UIEventCallback* callback);
    // Every callback told that this widget no longer holds it (the
    // destructor).
    void ReleaseCallbacks();
    // Pack texts of PackSize and PackLocation.
    void SetPackSizeText(const std::u16string& text);
    void SetPackLocationText(const std::u16string& text);
    static std::u16string FormatPackProp(const int32_t* x, const int32_t* y);
    void CopyPackRecordsFrom(const UIWidget& source);
    void SendEvent(int32_t slot, const char* eventName, const char* cancelEventName);
    void ExecuteEventScript(const char* eventName);
    void PlayEventSound(const char* soundName);
    enum class StripKind { kHorizontal, kVertical, kVerticalFromEnd };
    // One piece of a strip: a fragment, or an image style shown at a tick.
    struct StripPiece {
        UIImageFragment* fragment = nullptr;
        const UIImageStyle* image = nullptr;
        uint32_t ticks = 0;
        int32_t Along(bool vertical) const;
        void DrawAt(UICanvas& canvas, int32_t x, int32_t y, uint32_t ticks) const;
        void DrawAt(UICanvas& canvas, int32_t x, int32_t y) const { DrawAt(canvas, x, y, ticks); }
    };
    void RenderStrip(StripKind kind, UICanvas& canvas, int32_t length,
                     const std::array<StripPiece, 3>& pieces, const UIColor* color);
    // Wheel scrolling of ProcessMessage.
    bool ScrollByWheel(const UIMessage& message);

    float mOpacity = 1.0f;
    UIColor mColor{255, 255, 255, 255};
    UIPoint mLocation;
    UIPoint mSize;
    UIPoint mScrollLocation;
    UIPoint mScrollExtent;
    float mRotation = 0.0f;
    UIRef<UIBaseObject> mCursor;
    UIRef<UIBaseObject> mDragBadCursor;
    UIRef<UIBaseObject> mDragGoodCursor;
    std::u16string mTooltip;
    std::u16string mLocalTooltip;
    UIRef<UIBaseObject> mTooltipStyle;
    std::unique_ptr<std::vector<UIEventCallback*>> mCallbacks;
    uint32_t mFlags = kDefaultFlags;
    std::unique_ptr<UIPackSizeRecord> mPackSize[2];
    std::unique_ptr<UIPackLocationRecord> mPackLocation[2];
    UIColor mBackgroundColor{0, 0, 0, 0};
    UIColor mBackgroundTint{255, 255, 255, 0};
    RectangleStyleSet mRectangleStyles;
    UIPoint mMinimumSize;
    UIPoint mMaximumSize{16384, 16384};
    UIPoint mMinimumScrollExtent;
    UIPoint mSizeIncrement{1, 1};
    UIFloatPoint mShear;
    int32_t mDragZone = kZoneNone;
    UIPoint mPressPoint;
    UIRect mPressRect;
    UIRef<UIBaseObject> mCursorSet;
    std::unique_ptr<UIHitArea> mHitArea;
    UIPoint mLineStep{1, 1};
    // The copy of the child list a DispatchToChildren walks, while it walks.
    UIObjectList* mDispatchWalk = nullptr;
};
