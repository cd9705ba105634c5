#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "ui/UIEventCallback.h"
#include "ui/UIRef.h"
#include "ui/UITypes.h"

class IniFile;
class KorvaneUIHud;
class UICursor;
class UIListbox;
class UIPage;
class UIWidget;

// Where the UI layout file of the current user lives ("<user>_ui.lst"); the
// UI module installs it in the service hub.  Without it no window reads or
// writes a layout.
struct HUDLayoutFile {
    std::string path;
};

// The base of every game-screen window (and of the screens' tabs): not a
// widget itself but the callback of one page, which it gives the behaviour
// of a desktop window: dragged and resized by its frame with snapping,
// anchored to one of nine screen points, moved out of the way when shown,
// an active state, the minimise bar, Escape, and its say in whether the HUD
// shows the cursor and takes the keyboard.  Placement, minimised state and
// opacities live in the user's layout file.
//
// Split along its seams: state, events and input mode in HUDWindow.cpp, the
// geometry in HUDWindowPlacement.cpp, the layout file in HUDWindowLayout.cpp.
class HUDWindow : public UIEventCallback {
public:
    // Flags by bit position; the numbering is the one every window uses.
    enum Flag : uint32_t {
        kLayoutChanged = 1u << 0,
        kResizable = 1u << 1,
        kMovable = 1u << 2,
        kActive = 1u << 3,
        kMinimized = 1u << 4,
        kAlignmentFixed = 1u << 5,
        kMoving = 1u << 6,
        kResizing = 1u << 7,
        kWholeRootBounds = 1u << 8,
        kFixedPlacement = 1u << 9,
        kRaiseOverMap = 1u << 10,
        kSnapToEdge = 1u << 11,
        kNeedsMouse = 1u << 12,
        kHideOnEscape = 1u << 13,
        kMouseLookDeactivates = 1u << 14,
        kGuard = 1u << 15,
        kTitleFollowsActive = 1u << 17,
        kActivateOnHover = 1u << 18,
    };
    // The names other windows use for the same bits.
    static constexpr uint32_t kPersist = kLayoutChanged;
    static constexpr uint32_t kPersistLayout = kLayoutChanged;
    static constexpr uint32_t kWholeScreenBounds = kWholeRootBounds;
    static constexpr uint32_t kKeepPlacementOnShow = kFixedPlacement;
    static constexpr uint32_t kHideOnCancelKey = kHideOnEscape;
    static constexpr uint32_t kDefaultFlags =
        kRaiseOverMap | kSnapToEdge | kHideOnEscape | kMouseLookDeactivates | kTitleFollowsActive;

    // Keyboard modes: the window takes the keyboard while active, while
    // visible, or both tests must hold.
    static constexpr uint32_t kKeyboardWhileActive = 0x1;
    static constexpr uint32_t kKeyboardWhileVisible = 0x2;

    // Frame regions and anchors share one numbering.
    enum Region : int32_t {
        kTopLeft = 0,
        kTop = 1,
        kTopRight = 2,
        kRight = 3,
        kBottomRight = 4,
        kBottom = 5,
        kBottomLeft = 6,
        kLeft = 7,
        kCentre = 8,
    };

    static constexpr float kDefaultHoverOpacity = 0.95f;
    static constexpr float kDefaultNormalOpacity = 0.85f;
    // Frame bands of the hit test, and the snapping distance.
    static constexpr int32_t kEdgeBandX = 20;
    static constexpr int32_t kEdgeBandY = 8;
    static constexpr int32_t kSnapDistance = 5;
    // The key code of Escape in UI messages.
    static constexpr uint16_t kEscapeKey = 27;
    // The key-map action that toggles mouse look.
    static constexpr int32_t kToggleMouseLookAction = 93;

    HUDWindow();
    // A pending layout is written before the widget goes; a minimised window
    // comes off the bar; the window leaves the registry.
    ~HUDWindow() override;

    // Binds the window to its page (one reference held) and registers it;
    // the page starts hidden and, with a HUD, the window active.  The layout
    // is not read here: derived windows call LoadLayout last.  False for a
    // null widget.
    virtual bool AttachWidget(UIWidget* widget);
    // Saves a pending layout, takes the window off the bar, hides the page,
    // unregisters from it and lets it go; the window stays registered.
    virtual void DetachWidget();
    // Keys of a derived window in its own section of the layout file.
    virtual bool LoadWindowSettings(const char* section, const IniFile& file);
    virtual bool SaveWindowSettings(const char* section, const IniFile& file);
    virtual void OnActiveChanged(bool active) { (void)active; }
    virtual void OnInputModeChanged(bool keyboard) { (void)keyboard; }
    virtual void OnMoveStart() {}
    virtual void OnMoveEnd() {}
    virtual void OnResizeStart() {}
    virtual void OnResizeEnd() {}
    virtual void OnHUDAreaChanged() {}
    // Reads and applies the window's section; always true.
    virtual bool LoadLayout();
    // Writes the section when the layout changed; always true.
    virtual bool SaveLayout();
    // Always true; nothing without a widget.
    virtual bool SetVisible(bool show);
    virtual void Hide() { (void)SetVisible(false); }

    // UIEventCallback.
    bool OnMessage(UIWidget* widget, const UIMessage& message) override;
    void OnHoverIn(UIWidget* widget) override;
    void OnHoverOut(UIWidget* widget) override;
    void OnChildFocused(UIWidget* widget) override;
    void OnChildUnfocused(UIWidget* widget) override;

    void SetActive(bool active, bool releaseCursor);
    // Always true; nothing without a HUD or widget or when unchanged.
    bool SetMinimized(bool minimized, bool markChanged);
    // Turning the flag on writes the layout at once; when it is already on
    // the pending write happens at detach.
    void SetPersistent(bool changed);
    void SetFrame(UIWidget* frame);
    void SetHighlighted(bool highlighted);
    void BringToFront();
    // The widget and every ancestor widget are visible.
    bool IsVisible() const;
    bool IsWidgetVisible() const;
    bool WantsKeyboard() const;
    KorvaneUIHud* GetHUD();
    void MoveToPage(UIPage* page);
    void UpdateInputMode();
    // The attached page's name; empty without one.
    std::string GetPageName() const;

    // Geometry (HUDWindowPlacement.cpp).
    int32_t HitTestFrame(UIPoint point, UIPoint size) const;
    UIPoint ClampDragPosition(UIPoint delta) const;
    void UpdateAlignment();
    bool ApplyAlignment();
    void PlaceWindow();
    void SetSizeKeepingAspect(UIPoint size, bool keepAspect);
    static void RepositionAll();
    // The names other windows use.
    void ApplyPlacement() { (void)ApplyAlignment(); }
    void CapturePlacement() { UpdateAlignment(); }
    bool LoadLayoutExtras(const char* section, const IniFile& file) {
        return LoadWindowSettings(section, file);
    }
    bool SaveLayoutExtras(const char* section, const IniFile& file) {
        return SaveWindowSettings(section, file);
    }
    void OnActivated(bool active) { OnActiveChanged(active); }

    static UICursor* GetGrabCursor();

    bool IsPersistent() const { return HasFlag(kLayoutChanged); }
    bool IsActive() const { return HasFlag(kActive); }
    bool IsMinimized() const { return HasFlag(kMinimized); }
    uint32_t GetWindowFlags() const { return mWindowFlags; }
    bool HasFlag(uint32_t mask) const { return (mWindowFlags & mask) != 0; }
    void SetFlag(uint32_t mask, bool on) {
        mWindowFlags = on ? (mWindowFlags | mask) : (mWindowFlags & ~mask);
    }
    uint32_t GetKeyboardMode() const { return mKeyboardMode; }
    void SetKeyboardMode(uint32_t mode) { mKeyboardMode = mode; }
    int32_t GetAlignment() const { return mAlignment; }
    void SetAlignment(int32_t alignment) { mAlignment = alignment; }
    UIPoint GetOffset() const { return mOffset; }
    void SetOffset(UIPoint offset) { mOffset = offset; }
    int32_t GetDragRegion() const { return mDragRegion; }
    UIPoint GetGrabPoint() const { return mGrabPoint; }

    UIWidget* GetWidget() const { return mWidget.Get(); }
    UIWidget* GetFrame() const { return mFrame.Get(); }
    UIWidget* GetBackground() const { return mBackground.Get(); }
    UIWidget* GetTitle() const { return mTitle.Get(); }
    const std::string& GetName() const { return mName; }
    // The window's section in the layout file; a window renamed after it was
    // attached saves under its new name.
    void SetName(const std::string& name) { mName = name; }
    float GetNormalOpacity() const { return mNormalOpacity; }
    float GetHoverOpacity() const { return mHoverOpacity; }
    void SetNormalOpacity(float opacity) { mNormalOpacity = opacity; }
    void SetHoverOpacity(float opacity) { mHoverOpacity = opacity; }

    // The registry, most recently activated first.
    static const std::vector<HUDWindow*>& GetWindows();
    // The area windows are kept in (root-page pixels).
    static UIRect GetWindowArea();
    static void SetWindowArea(const UIRect& area);
    // The next hover event of any window is ignored.
    static void SetSkipNextHover(bool skip);
    static bool GetSkipNextHover();
    // Looks the path up under the root; logs and answers null when missing.
    static UICursor* GetCursorHelper(const UIBaseObject* root, const char* path);
    // Tests: forgets the looked-up cursor set.
    static void ResetCursorSet();
    // Writes the width of the list's row template, as decimal text, into the
    // "Width" property of every row of its data source (nothing without
    // template or source).
    static void SetRowWidths(UIListbox* list);
    // Stretches the list's row template to the list's width (its height
    // kept), sets the row widths and lets the list build its rows again.
    static void StretchRowTemplate(UIListbox* list);

protected:
    // The layout file's path, empty when none is installed.
    static std::string LayoutPath();

private:
    void DetachSteps(bool destroying);
    void LookUpImages(UIWidget* in);
    void LoadCursorSet(UIWidget* widget);
    bool ResizeStep(UIPoint point);
    // True when the point (root coordinates) lies on the frame or on an
    // empty area of one of the window's pages.
    bool IsOverFrame(UIPoint rootPoint) const;
    void SetBackgroundOpacity(float opacity);
    UIRect Bounds() const;
    UIPoint RootSize() const;
    UIPoint AnchorPoint(int32_t alignment, UIPoint root) const;
    // The ratio of "AspectRatio" (else MinimumSize, stored back); 0 is none.
    float AspectRatio();
    static void MoveToHead(HUDWindow* window);

    uint32_t mWindowFlags = kDefaultFlags;
    std::string mName;
    UIRef<UIWidget> mWidget;
    UIRef<UIWidget> mFrame;
    int32_t mAlignment = 0;
    UIPoint mOffset;
    UIPoint mGrabPoint;
    int32_t mDragRegion = kCentre;
    uint32_t mKeyboardMode = 0;
    float mHoverOpacity = kDefaultHoverOpacity;
    float mNormalOpacity = kDefaultNormalOpacity;
    UIRef<UIWidget> mBackground;
    UIRef<UIWidget> mTitle;
};
