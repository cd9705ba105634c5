/*
 * Runs the shared behaviour of HUD windows: tying a window to its widget, showing, activating and
 * minimizing it, dragging it, and working out which input the HUD should take. AttachWidget enters
 * the window in a process-wide registry and registers it for the widget's callbacks; messages,
 * hover and focus changes then arrive here and mostly end in SetActive or SetVisible. Both lead to
 * UpdateInputMode, which looks at this window and the others in the registry to settle cursor and
 * keyboard. The registry's order matters: active windows come first, the latest activated at its
 * head.
 */
#include "knclient/ui/HUDWindow.h"

#include <algorithm>

#include "core/diagnostics/Log.h"
#include "knclient/input/KeyMapManager.h"
#include "knclient/ui/KorvaneUI.h"
#include "knclient/ui/KorvaneUIHud.h"
#include "ui/UICursor.h"
#include "ui/UIData.h"
#include "ui/UIDataSource.h"
#include "ui/UIManager.h"
#include "ui/UIPage.h"
#include "ui/UIWidget.h"
#include "ui/templates/UITemplate.h"
#include "ui/widgets/UIListbox.h"

namespace {
namespace FILE_LOCAL {

// Process-wide window state; main thread only.
std::vector<HUDWindow*>& Registry() {
    // A function-local static is built on the first call, so the list exists however early a
    // window asks for it. The pointers are not owned; the destructor takes each window out.
    static std::vector<HUDWindow*> windows;
    return windows;
}
UIRect gArea;
// One flag shared by all windows. The next hover event that reaches its window's own widget, in or
// out, uses it up.
bool gSkipHover = false;

// The six window cursors, looked up at the first attach.
struct CursorSet {
    UIRef<UICursor> pan, grab, resizeSE, resizeSW, resizeNS, resizeEW;
};
CursorSet& Cursors() {
    static CursorSet set;
    return set;
}

// Opposite corners and opposite sides share a cursor, so six cursors cover all regions plus the
// grab. The centre falls to the default and gets the pan cursor.
UICursor* RegionCursor(int32_t region) {
    CursorSet& set = Cursors();
    switch (region) {
        case HUDWindow::kTopLeft:
        case HUDWindow::kBottomRight:
            return set.resizeSE.Get();
        case HUDWindow::kTop:
        case HUDWindow::kBottom:
            return set.resizeNS.Get();
        case HUDWindow::kTopRight:
        case HUDWindow::kBottomLeft:
            return set.resizeSW.Get();
        case HUDWindow::kRight:
        case HUDWindow::kLeft:
            return set.resizeEW.Get();
        default:
            return set.pan.Get();
    }
}

// Null when there is no widget, no parent, or a parent that isn't a page. The type check is what
// makes the cast valid, and callers skip their page work on null.
UIPage* ParentPage(const UIWidget* widget) {
    UIBaseObject* parent = widget != nullptr ? widget->GetParent() : nullptr;
    return parent != nullptr && parent->IsA(UITypeId::Page) ? static_cast<UIPage*>(parent)
                                                            : nullptr;
}

UIWidget* ChildImage(UIWidget* in, const char* path) {
    UIBaseObject* found = in->GetChild(path);
    return found != nullptr && found->IsA(UITypeId::Image) ? static_cast<UIWidget*>(found)
                                                           : nullptr;
}

}  // namespace FILE_LOCAL
}  // namespace

HUDWindow::HUDWindow() = default;

// Detaching comes first because it still works on the widget and the minimize bar. Only here does
// a window leave the registry; DetachWidget keeps it listed.
HUDWindow::~HUDWindow() {
    DetachSteps(true);
    auto& windows = FILE_LOCAL::Registry();
    windows.erase(std::remove(windows.begin(), windows.end(), this), windows.end());
}

const std::vector<HUDWindow*>& HUDWindow::GetWindows() {
    return FILE_LOCAL::Registry();
}

UIRect HUDWindow::GetWindowArea() {
    return FILE_LOCAL::gArea;
}

void HUDWindow::SetWindowArea(const UIRect& area) {
    FILE_LOCAL::gArea = area;
}

void HUDWindow::SetSkipNextHover(bool skip) {
    FILE_LOCAL::gSkipHover = skip;
}

bool HUDWindow::GetSkipNextHover() {
    return FILE_LOCAL::gSkipHover;
}

UICursor* HUDWindow::GetGrabCursor() {
    return FILE_LOCAL::Cursors().grab.Get();
}

// Dropping the references also empties resizeSE, the entry LoadCursorSet tests, so the next attach
// looks all the cursors up again.
void HUDWindow::ResetCursorSet() {
    FILE_LOCAL::Cursors() = FILE_LOCAL::CursorSet();
}

// A missing cursor is logged and returned as null; the caller stores that null and the window goes
// on without it.
UICursor* HUDWindow::GetCursorHelper(const UIBaseObject* root, const char* path) {
    UIBaseObject* found =
        root != nullptr ? root->GetObjectFromPathTyped(path, UITypeId::Cursor) : nullptr;
    if (found == nullptr) {
        klog::Error("HUDEditMode", "GetCursorHelper",
                    "Could not locate object '%s' of type UICursor", path);
        return nullptr;
    }
    return static_cast<UICursor*>(found);
}

void HUDWindow::LoadCursorSet(UIWidget* widget) {
    FILE_LOCAL::CursorSet& set = FILE_LOCAL::Cursors();
    // Looked up again only while the first region's cursor is missing.
    if (set.resizeSE) {
        return;
    }
    const UIBaseObject* root = widget->GetRoot();
    set.pan.Reset(GetCursorHelper(root, "Cursors.Pan"));
    set.grab.Reset(GetCursorHelper(root, "Cursors.PanGrab"));
    set.resizeSE.Reset(GetCursorHelper(root, "Cursors.ResizeSE"));
    set.resizeSW.Reset(GetCursorHelper(root, "Cursors.ResizeSW"));
    set.resizeNS.Reset(GetCursorHelper(root, "Cursors.ResizeNS"));
    set.resizeEW.Reset(GetCursorHelper(root, "Cursors.ResizeEW"));
}

KorvaneUIHud* HUDWindow::GetHUD() {
    // Asked of the module each time rather than cached: a window may outlive
    // the HUD it was made under (the options screens), and a kept pointer
    // would dangle.
    KorvaneUI* ui = KorvaneUI::GetInstance();
    return ui != nullptr ? ui->GetHUD() : nullptr;
}

// Both references are cleared first, so an image missing under the new frame doesn't leave the old
// frame's image in use. The background may sit directly under the frame or one level deeper,
// inside a child also named "Background".
void HUDWindow::LookUpImages(UIWidget* in) {
    mBackground.Reset(nullptr);
    mTitle.Reset(nullptr);
    if (in == nullptr) {
        return;
    }
    UIWidget* background = FILE_LOCAL::ChildImage(in, "Background");
    if (background == nullptr) {
        background = FILE_LOCAL::ChildImage(in, "Background.Background");
    }
    mBackground.Reset(background);
    mTitle.Reset(FILE_LOCAL::ChildImage(in, "Title"));
}

// Attaching a different widget first detaches the old one, including its save. Attaching the same
// widget again skips that and only refreshes the rest; neither the registry nor the widget's
// callbacks get a second entry. The widget ends up hidden, and it takes SetVisible(true) to show
// it.
bool HUDWindow::AttachWidget(UIWidget* widget) {
    if (widget == nullptr) {
        return false;
    }
    if (mWidget.Get() != widget) {
        DetachSteps(false);
        mWidget.Reset(widget);
    }
    auto& windows = FILE_LOCAL::Registry();
    if (std::find(windows.begin(), windows.end(), this) == windows.end()) {
        windows.push_back(this);
    }
    mFrame.Reset(widget);
    mName = widget->GetName();
    if (!widget->HasCallback(this)) {
        widget->AddCallback(this);
    }
    // An absent property leaves the flag as the window set it.
    const struct {
        const char* name;
        uint32_t flag;
    } switches[] = {{"resizable", kResizable}, {"movable", kMovable}, {"snaptoedge", kSnapToEdge}};
    for (const auto& s : switches) {
        bool on = false;
        if (widget->GetPropertyBoolean(s.name, on)) {
            SetFlag(s.flag, on);
        }
    }
    LookUpImages(widget);
    UpdateAlignment();
    LoadCursorSet(widget);
    // SetActive does nothing when the state is unchanged, so kActive is cleared to make it run in
    // full. The guard keeps focus callbacks set off by the selection from calling SetActive again
    // in the middle of it.
    SetFlag(kGuard, true);
    SetFlag(kActive, false);
    SetActive(true, false);
    SetFlag(kGuard, false);
    widget->SetVisible(false);
    return true;
}

void HUDWindow::DetachWidget() {
    DetachSteps(false);
}

// Saving comes first, while mWidget is still attached. A minimized window is taken off the bar,
// since the bar would otherwise keep an entry for a window without a widget. The callback is
// removed before the reference is dropped, as mWidget is needed to reach the widget.
void HUDWindow::DetachSteps(bool destroying) {
    if (IsPersistent()) {
        // Destruction runs the base's own save: a derived window is gone.
        (void)(destroying ? HUDWindow::SaveLayout() : SaveLayout());
    }
    if (mWidget) {
        if (IsMinimized()) {
            KorvaneUIHud* hud = GetHUD();
            if (KorvaneUIMinimizeBar* bar = hud != nullptr ? hud->GetMinimizeBar() : nullptr) {
                bar->RemoveWindow(this);
            }
            SetFlag(kMinimized, false);
            if (!destroying) {
                (void)SetVisible(true);
            }
        }
        mWidget->SetVisible(false);
        mWidget->RemoveCallback(this);
        mWidget.Reset(nullptr);
    }
    mFrame.Reset(nullptr);
    mBackground.Reset(nullptr);
    mTitle.Reset(nullptr);
}

bool HUDWindow::LoadWindowSettings(const char* section, const IniFile& file) {
    (void)section;
    (void)file;
    return true;
}

bool HUDWindow::SaveWindowSettings(const char* section, const IniFile& file) {
    (void)section;
    (void)file;
    return true;
}

void HUDWindow::SetBackgroundOpacity(float opacity) {
    if (mBackground) {
        mBackground->SetOpacity(opacity);
    }
}

// Lets another widget stand in as the frame for hit tests and for the background and title images.
// Null goes back to the window's own widget, and in that case the opacity is left as it is.
void HUDWindow::SetFrame(UIWidget* frame) {
    if (frame != nullptr) {
        mFrame.Reset(frame);
        LookUpImages(frame);
        SetBackgroundOpacity(mNormalOpacity);
        return;
    }
    mFrame = mWidget;
    LookUpImages(mWidget.Get());
}

void HUDWindow::SetHighlighted(bool highlighted) {
    SetBackgroundOpacity(highlighted ? mHoverOpacity : mNormalOpacity);
}

void HUDWindow::BringToFront() {
    if (UIPage* parent = FILE_LOCAL::ParentPage(mWidget.Get())) {
        (void)parent->MoveChild(mWidget.Get(), UIBaseObject::kMoveToFront);
    }
}

// Climbs from the widget through its parents, and one hidden ancestor is enough for false. The
// climb ends at the first parent that isn't a widget. IsWidgetVisible, by contrast, asks only the
// widget itself.
bool HUDWindow::IsVisible() const {
    if (!mWidget) {
        return false;
    }
    for (const UIBaseObject* at = mWidget.Get(); at != nullptr; at = at->GetParent()) {
        if (!at->IsA(UITypeId::Widget)) {
            break;
        }
        if (!static_cast<const UIWidget*>(at)->IsVisible()) {
            return false;
        }
    }
    return true;
}

bool HUDWindow::IsWidgetVisible() const {
    return mWidget && mWidget->IsVisible();
}

// One matching condition is enough: with both bits set, a window that is visible but not active
// still wants the keyboard.
bool HUDWindow::WantsKeyboard() const {
    return ((mKeyboardMode & kKeyboardWhileVisible) != 0 && IsVisible()) ||
           ((mKeyboardMode & kKeyboardWhileActive) != 0 && IsActive());
}

std::string HUDWindow::GetPageName() const {
    return mWidget ? mWidget->GetName() : std::string();
}

void HUDWindow::MoveToPage(UIPage* page) {
    UIPage* parent = FILE_LOCAL::ParentPage(mWidget.Get());
    if (parent == nullptr || page == nullptr) {
        return;
    }
    // A local reference, so both AddChild calls get the same widget even if a callback changes
    // mWidget meanwhile. If the new page refuses the widget, it goes back to its old parent.
    const UIRef<UIWidget> hold = mWidget;
    if (!parent->RemoveChild(hold.Get())) {
        return;
    }
    if (!page->AddChild(hold.Get())) {
        (void)parent->AddChild(hold.Get());
    }
}

// Rotates only the part up to the window, so the others keep their order: with A, B, C, D, moving
// C gives C, A, B, D. A window that isn't in the registry changes nothing.
void HUDWindow::MoveToHead(HUDWindow* window) {
    auto& windows = FILE_LOCAL::Registry();
    auto at = std::find(windows.begin(), windows.end(), window);
    if (at != windows.end()) {
        std::rotate(windows.begin(), at, at + 1);
    }
}

void HUDWindow::SetActive(bool active, bool releaseCursor) {
    KorvaneUIHud* hud = GetHUD();
    if (hud == nullptr || !mWidget || active == IsActive()) {
        return;
    }
    // The flag is set before anything that can call back. Selecting the child below may report
    // focus and ask for SetActive(true) again; that nested call then finds the state unchanged and
    // returns.
    SetFlag(kActive, active);
    SetBackgroundOpacity(active ? mHoverOpacity : mNormalOpacity);
    if (HasFlag(kTitleFollowsActive) && mTitle) {
        mTitle->SetActivated(active);
    }
    if (active) {
        if (!mWidget->HasFlag(UIWidget::kFocused)) {
            if (UIPage* parent = FILE_LOCAL::ParentPage(mWidget.Get())) {
                parent->SelectChild(mWidget.Get());
            }
        }
        MoveToHead(this);
    }
    if (releaseCursor) {
        hud->ReleaseMouseCursor(true);
    } else {
        UpdateInputMode();
    }
    // Told last, after the order of windows and the input have been dealt with.
    OnActiveChanged(active);
}

bool HUDWindow::SetVisible(bool show) {
    if (!mWidget) {
        return true;
    }
    // The widget is shown before UpdateInputMode runs, because that method counts only visible
    // windows. While the overhead map is open, the window is not raised above it unless
    // kRaiseOverMap is set.
    if (show) {
        mWidget->SetVisible(true);
        if (!HasFlag(kFixedPlacement)) {
            PlaceWindow();
        }
        KorvaneUIHud* hud = GetHUD();
        if (HasFlag(kRaiseOverMap) || hud == nullptr || !hud->IsOverheadMapOpen()) {
            BringToFront();
        }
        UpdateInputMode();
        return true;
    }
    // Hidden first, so the input modes worked out by SetActive and at the end no longer count this
    // window as visible.
    mWidget->SetVisible(false);
    SetActive(false, false);
    if (KorvaneUIHud* hud = GetHUD()) {
        hud->ReleaseMouseCursor(false);
    }
    UpdateInputMode();
    return true;
}

// Does nothing without a HUD or widget, or when the state is already right. Without a minimize bar
// the flag and the visibility stay as they are, but markChanged still makes the window persistent.
bool HUDWindow::SetMinimized(bool minimized, bool markChanged) {
    KorvaneUIHud* hud = GetHUD();
    if (hud == nullptr || !mWidget || minimized == IsMinimized()) {
        return true;
    }
    if (KorvaneUIMinimizeBar* bar = hud->GetMinimizeBar()) {
        if (minimized) {
            bar->AddWindow(this);
        } else {
            bar->RemoveWindow(this);
        }
        SetFlag(kMinimized, minimized);
        (void)SetVisible(!minimized);
    }
    if (markChanged) {
        SetPersistent(true);
    }
    return true;
}

// Works out mouse and keyboard as two separate answers and passes them to the HUD as one word:
// "True" for both, "Mouse" or "Keyboard" for one, "False" for neither. The other windows are
// consulted only while this one doesn't already need both.
void HUDWindow::UpdateInputMode() {
    KorvaneUIHud* hud = GetHUD();
    if (hud == nullptr || hud->GetHUDPage() == nullptr) {
        return;
    }
    bool mouse = hud->IsCursorShown() || (IsVisible() && HasFlag(kNeedsMouse));
    // Here every condition set in the mode must hold, whereas WantsKeyboard is content with one. A
    // mode of 0 never asks for the keyboard.
    bool keyboard = mKeyboardMode != 0 &&
                    ((mKeyboardMode & kKeyboardWhileActive) == 0 || IsActive()) &&
                    ((mKeyboardMode & kKeyboardWhileVisible) == 0 || IsVisible());
    if (!(mouse && keyboard)) {
        auto& windows = FILE_LOCAL::Registry();
        // Active windows move to the front and each group keeps its order, so an active window
        // that wants the keyboard is found before an inactive one. The search ends at the first
        // that wants it, and that window gets the mouse as well.
        std::stable_partition(windows.begin(), windows.end(),
                              [](const HUDWindow* w) { return w->IsActive(); });
        // A copy: selecting a child may run callbacks that change the list.
        const std::vector<HUDWindow*> order = windows;
        for (HUDWindow* other : order) {
            if (other == this || !other->IsVisible()) {
                continue;
            }
            if (other->WantsKeyboard()) {
                keyboard = true;
                mouse = true;
                if (UIPage* parent = FILE_LOCAL::ParentPage(other->mWidget.Get())) {
                    parent->SelectChild(other->mWidget.Get());
                }
                break;
            }
            if (other->HasFlag(kNeedsMouse)) {
                mouse = true;
            }
        }
    }
    if (mouse) {
        hud->SetShowCursor(true);
        hud->SetWantsInput(keyboard ? "True" : "Mouse");
    } else {
        hud->SetWantsInput(keyboard ? "Keyboard" : "False");
        hud->SetShowCursor(false);
    }
    if (KorvaneUI* ui = KorvaneUI::GetInstance()) {
        (void)ui->SetKeyboardCapture(keyboard);
    }
    OnInputModeChanged(keyboard);
}

// Needs an attached widget, which OnMessage has checked before calling. The point is in root
// coordinates, and the topmost hit decides: a control lying on the frame is not the frame, so
// pressing a button doesn't start a drag.
bool HUDWindow::IsOverFrame(UIPoint rootPoint) const {
    UIBaseObject* rootObject = mWidget->GetRoot();
    if (rootObject == nullptr || !rootObject->IsA(UITypeId::Widget)) {
        return false;
    }
    UIWidget* hit = static_cast<UIWidget*>(rootObject)->GetWidgetFromPoint(rootPoint, true);
    if (hit == nullptr) {
        return false;
    }
    if (hit == mFrame.Get()) {
        return true;
    }
    if (!hit->IsA(UITypeId::Page)) {
        return false;
    }
    // An empty area of one of the window's pages counts as the frame.
    const UIPoint world = hit->GetWorldLocation();
    // The second lookup takes a point relative to the page: with the page at (100, 50), root point
    // (130, 70) becomes (30, 20). Finding nothing, or the page itself, means the spot is empty.
    UIWidget* inner =
        hit->GetWidgetFromPoint(UIPoint(rootPoint.x - world.x, rootPoint.y - world.y), true);
    return inner == nullptr || inner == hit;
}

// Messages for other widgets pass through with true. False is returned where the window keeps a
// message for itself, such as the start of a drag or a handled key.
bool HUDWindow::OnMessage(UIWidget* widget, const UIMessage& message) {
    if (widget == nullptr || widget != mWidget.Get()) {
        return true;
    }
    UIManager* manager = UIManager::GetInstance();
    const UIPoint at = message.location;
    switch (message.kind) {
        case UIMessage::LeftButtonDown: {
            if (!IsOverFrame(manager->GetLastMouseCoord())) {
                return true;
            }
            if (UIPage* parent = FILE_LOCAL::ParentPage(widget)) {
                (void)parent->MoveChild(widget, UIBaseObject::kMoveToFront);
                parent->SelectChild(widget);
                parent->SetMouseCapture(widget);
            }
            // The region and grab point are stored even if no drag starts. The centre can only
            // move the window and the other regions can only resize it, each if its flag allows,
            // so the two drags never run together.
            mDragRegion = HitTestFrame(at, widget->GetSize());
            mGrabPoint = at;
            if (mDragRegion == kCentre && HasFlag(kMovable)) {
                widget->SetCursor(GetGrabCursor());
                SetFlag(kMoving, true);
                SetFlag(kResizing, false);
                OnMoveStart();
                return false;
            }
            if (mDragRegion != kCentre && HasFlag(kResizable)) {
                SetFlag(kResizing, true);
                SetFlag(kMoving, false);
                OnResizeStart();
                return false;
            }
            return true;
        }
        case UIMessage::MouseMove: {
            if (HasFlag(kMoving)) {
                // The offset from the grab point goes through ClampDragPosition: grabbed at (10,
                // 5) and now at (14, 8), it passes (4, 3). The manager's mouse position is then
                // set to the grabbed spot at the window's new place, so a clamped move doesn't
                // leave the two apart.
                widget->SetLocation(
                    ClampDragPosition(UIPoint(at.x - mGrabPoint.x, at.y - mGrabPoint.y)));
                const UIPoint world = widget->GetWorldLocation();
                manager->SetLastMouseCoord(UIPoint(world.x + mGrabPoint.x, world.y + mGrabPoint.y));
                return false;
            }
            if (HasFlag(kResizing)) {
                return ResizeStep(at);
            }
            if (HasFlag(kMovable | kResizable) && IsOverFrame(manager->GetLastMouseCoord())) {
                mDragRegion = HitTestFrame(at, widget->GetSize());
                widget->SetCursor(FILE_LOCAL::RegionCursor(mDragRegion));
            } else {
                widget->SetCursor(nullptr);
            }
            return true;
        }
        case UIMessage::LeftButtonUp: {
            if (!HasFlag(kMoving | kResizing)) {
                return true;
            }
            // Both end hooks run whichever drag it was, and they run before the flags are cleared,
            // so they can still tell which one is ending.
            widget->SetCursor(nullptr);
            OnMoveEnd();
            OnResizeEnd();
            SetFlag(kMoving | kResizing, false);
            // The drag's end is written at once, from where it was left.
            SetPersistent(true);
            const UIPoint location = widget->GetLocation();
            // Left and top plus size give the far edges: a 200 by 100 window at (40, 30) yields
            // (40, 30, 240, 130).
            UIRect rect(location.x, location.y, location.x + widget->GetWidth(),
                        location.y + widget->GetHeight());
            OnUserResize(widget, rect);
            UpdateAlignment();
            return false;
        }
        default:
            break;
    }
    if (message.kind != UIMessage::KeyDown || !WantsKeyboard()) {
        return true;
    }
    // Keys get this far only when WantsKeyboard holds. Escape never reaches the mouse-look test
    // below, whether or not it hides the window.
    if (message.key == kEscapeKey) {
        if (!HasFlag(kHideOnEscape)) {
            return true;
        }
        Hide();
        return false;
    }
    if (HasFlag(kMouseLookDeactivates) && message.scanCode != 0) {
        int32_t action = -1;
        int32_t set = -1;
        if (KeyMapManager::GetInstance().FindAction(message.scanCode, action, set, -1) &&
            action == kToggleMouseLookAction) {
            // Set before deactivating, so a hover event set off by the change is swallowed and
            // can't activate the window again.
            FILE_LOCAL::gSkipHover = true;
            SetActive(false, true);
            return false;
        }
    }
    return true;
}

// The widget test comes before the skip flag, so an event for some child doesn't use the flag up.
// A skipped event changes neither opacity nor activation.
void HUDWindow::OnHoverIn(UIWidget* widget) {
    if (widget != mWidget.Get()) {
        return;
    }
    if (FILE_LOCAL::gSkipHover) {
        FILE_LOCAL::gSkipHover = false;
        return;
    }
    SetBackgroundOpacity(mHoverOpacity);
    if (HasFlag(kActivateOnHover)) {
        SetFlag(kGuard, true);
        SetActive(true, false);
        SetFlag(kGuard, false);
    }
}

void HUDWindow::OnHoverOut(UIWidget* widget) {
    if (widget != mWidget.Get()) {
        return;
    }
    if (FILE_LOCAL::gSkipHover) {
        FILE_LOCAL::gSkipHover = false;
        return;
    }
    SetBackgroundOpacity(mNormalOpacity);
    if (HasFlag(kActivateOnHover)) {
        SetFlag(kGuard, true);
        SetActive(false, false);
        SetFlag(kGuard, false);
    }
}

// The guard marks activation already under way. SetActive selects the window's widget, which can
// report focus again, and that inner report must end here.
void HUDWindow::OnChildFocused(UIWidget* widget) {
    (void)widget;
    if (HasFlag(kGuard)) {
        return;
    }
    SetFlag(kGuard, true);
    SetActive(true, false);
    SetFlag(kGuard, false);
}

void HUDWindow::OnChildUnfocused(UIWidget* widget) {
    (void)widget;
    if (HasFlag(kGuard)) {
        return;
    }
    SetFlag(kGuard, true);
    SetActive(false, false);
    SetFlag(kGuard, false);
}

// Writes the row template's width into each child of the data source as decimal text, so 240
// becomes "240". Copying char by char into UTF-16 works because the digits are plain ASCII.
void HUDWindow::SetRowWidths(UIListbox* list) {
    UIDataSource* source = list != nullptr ? list->GetDataSource() : nullptr;
    UITemplate* rowTemplate = list != nullptr ? list->GetRowTemplate() : nullptr;
    if (source == nullptr || rowTemplate == nullptr) {
        return;
    }
    const std::string digits = std::to_string(rowTemplate->GetSize().x);
    const std::u16string width(digits.begin(), digits.end());
    for (int32_t i = 0; i < source->GetChildCount(); ++i) {
        (void)source->GetChildByIndex(i)->SetProperty("Width", width);
    }
}

void HUDWindow::StretchRowTemplate(UIListbox* list) {
    UITemplate* rowTemplate = list != nullptr ? list->GetRowTemplate() : nullptr;
    if (rowTemplate == nullptr) {
        return;
    }
    // The template is resized first because SetRowWidths reads its width from there; the height is
    // kept. The cache is cleared last, once template and rows agree.
    rowTemplate->SetSize(list->GetWidth(), rowTemplate->GetSize().y);
    SetRowWidths(list);
    list->ClearCache();
}
