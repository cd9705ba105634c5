/*
 * Builds a ring of buttons from the records of a data source and opens a pop-up for the button the
 * pointer rests on. A change of style or source, or a notice from the source, rebuilds all buttons
 * and lays them out again. Mouse messages only note which item is hovered; the clock's
 * notifications add up the time and decide when the pop-up opens, switches or closes. The pop-up
 * is a child of the menu's parent page, not of the menu, so SetPopup must attach and detach it.
 * Child position, record index and hovered index are used as the same number throughout.
 */
#include "ui/widgets/UIRadialMenu.h"

#include <algorithm>

#include "core/FileLocal.h"
#include "ui/UIClock.h"
#include "ui/UIData.h"
#include "ui/UIDataSource.h"
#include "ui/UIMessage.h"
#include "ui/UINamespace.h"
#include "ui/UIUtils.h"
#include "ui/styles/UIButtonStyle.h"
#include "ui/styles/UIPopupMenuStyle.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UIPopupMenu.h"
#include "ui/widgets/UIReferenceProperty.h"

namespace {
namespace FILE_LOCAL {

constexpr int32_t kSizeLimit = 16384;

}  // namespace FILE_LOCAL
}  // namespace

UIRadialMenu::UIRadialMenu() {
    // The menu listens to its own callbacks; that is how OnShow and OnHide reach it to start and
    // stop the clock.
    AddCallback(this);
    WatchClock(true);
}

UIRadialMenu::~UIRadialMenu() {
    RemoveCallback(this);
    WatchClock(false);
    // With the style gone, RebuildItems removes the buttons and their callbacks and returns before
    // it builds new ones.
    mStyle.Reset();
    RebuildItems();
    if (mDataSource) {
        mDataSource->RemoveObserver(this);
        mDataSource.Reset();
    }
    // The pop-up hangs on the parent page and calls back into this menu, so it has to be detached
    // here or it would outlive its listener.
    SetPopup(nullptr);
}

void UIRadialMenu::WatchClock(bool on) {
    // Keeps what Rewatch returns, since the next call needs it as the clock to leave, and Notify
    // takes null to mean that no time is being counted.
    mWatchedClock = UIClock::Rewatch(mWatchedClock, this, on ? UIClock::GetGlobal() : nullptr);
}

const UIPropertyTable<UIRadialMenu>& UIRadialMenu::Properties() {
    using C = UIRadialMenu;
    static const UIPropertyTable<C> table{
        UIProperty::ReferenceThrough<&C::mDataSource, &C::SetDataSource, UITypeId::DataSource>(
            "DataSource"),
        UIProperty::ReferenceThrough<&C::mStyle, &C::SetRadialStyle, UITypeId::RadialMenuStyle>(
            "Style"),
        UIProperty::ReferenceThrough<&C::mPopupNamespace, &C::SetPopupDataNamespace,
                                     UITypeId::Namespace>("PopupDataNamespace"),
    };
    return table;
}

void UIRadialMenu::SetRadialStyle(UIRadialMenuStyle* style) {
    mStyle.Reset(style);
    RebuildItems();
}

void UIRadialMenu::SetDataSource(UIDataSource* source) {
    // Setting the source already held changes nothing, so the buttons survive it.
    if (RebindObserved(mDataSource, source, static_cast<UINotification*>(this))) {
        RebuildItems();
    }
}

void UIRadialMenu::SetPopupDataNamespace(UINamespace* space) {
    mPopupNamespace.Reset(space);
}

UIBaseObject* UIRadialMenu::GetStyle() const {
    return mStyle.Get();
}

void UIRadialMenu::Link() {
    UIPage::Link();
    if (mStyle) {
        mStyle->Link();
    }
    RebuildItems();
}

void UIRadialMenu::RebuildItems() {
    // The children are gathered into a list first, so that removing them does not disturb the
    // walk. All of them go, not just buttons, because positions must match record indices
    // afterwards.
    UIObjectList children;
    GetChildren(children);
    for (UIBaseObject* child : children) {
        if (child->IsA(UITypeId::Button)) {
            static_cast<UIWidget*>(child)->RemoveCallback(this);
        }
        (void)RemoveChild(child);
    }
    if (!mDataSource || !mStyle) {
        return;
    }
    // One button per record, in record order; ShowItemPopup later uses a button's position to
    // fetch its record.
    const int32_t count = mDataSource->GetChildCount();
    for (int32_t i = 0; i < count; ++i) {
        const UIData* item = mDataSource->GetChildByIndex(i);
        UIRef<UIButton> button = MakeUIRef<UIButton>();
        button->SetMenuItemMode(true);
        button->AddCallback(this);
        // The record's name becomes the button's name, which OnButtonPressed reports as the
        // selection.
        button->SetName(item->GetName());
        std::u16string text;
        if (!item->GetProperty("Text", text)) {
            text = u"UNNAMED";
        }
        button->SetText(text);
        bool enabled = true;
        // A record without a readable flag counts as enabled.
        if (!item->GetPropertyBoolean("Enabled", enabled)) {
            enabled = true;
        }
        button->SetEnabled(enabled);
        button->SetTransient(true);
        (void)AddChild(button.Get());
    }
    LayoutItems();
}

// Position 0 is the top and, for an even count, the last is the bottom. Odd positions between go
// left and even ones right, from top to bottom. For n = 8 the order is N, NW, NE, W, E, SW, SE, S;
// for n = 5 it is N, NW, NE, SW, SE, as the last pair takes the lower corners.
int32_t UIRadialMenu::DirectionOf(int32_t i, int32_t n) {
    if (i == 0) {
        return kN;
    }
    if (n % 2 == 0 && i == n - 1) {
        return kS;
    }
    if (i % 2 == 1) {
        return i == 1 ? kNW : (i < n - 3 ? kW : kSW);
    }
    return i == 2 ? kNE : (i < n - 2 ? kE : kSE);
}

void UIRadialMenu::LayoutItems() {
    UIObjectList children;
    GetChildren(children);
    const auto n = static_cast<int32_t>(children.size());
    if (!mStyle || n == 0) {
        return;
    }
    // The first pass sets the styles and measures: top and bottom share one width, the side items
    // another. The style comes before the measuring because the text size may depend on it.
    int32_t centreWidth = 0;
    int32_t sideWidth = 0;
    for (int32_t i = 0; i < n; ++i) {
        if (!children[static_cast<size_t>(i)]->IsA(UITypeId::Button)) {
            continue;
        }
        auto* button = static_cast<UIButton*>(children[static_cast<size_t>(i)]);
        const int32_t direction = DirectionOf(i, n);
        UIButtonStyle* style = mStyle->GetButtonStyle(direction);
        // A direction without a style of its own borrows the top button's.
        button->SetStyle(style != nullptr ? style : mStyle->GetButtonStyle(kN));
        int32_t w = 0;
        int32_t h = 0;
        if (button->GetTextSize(w, h)) {
            int32_t& widest = (direction == kN || direction == kS) ? centreWidth : sideWidth;
            // Leaves one text height free at each end of the label: a text 60 wide and 12 high
            // asks for 84.
            widest = std::max(widest, w + 2 * h);
        }
    }
    const int32_t itemHeight = mStyle->GetItemHeight();
    const UIPoint margin = mStyle->GetItemMargin();
    // Rows of side pairs. With n = 8, item height 20 and vertical margin 4 there are 3 rows, half
    // is (3 * 24 + 4) / 2 = 38 and the height is 2 * (38 + 20) = 116.
    const int32_t rows = (n - 1) / 2;
    const int32_t half = (rows * (itemHeight + margin.y) + margin.y) / 2;
    const int32_t width = std::max(2 * (sideWidth + margin.x), centreWidth);
    int32_t height = 2 * (half + itemHeight);
    // An odd count has no bottom item, so its row and one margin go: n = 7 with the same sizes
    // gives 116 - 24 = 92.
    if (n % 2 == 1) {
        height -= margin.y + itemHeight;
    }
    const UIPoint size(width, height);
    // The limits are opened first, so that those pinned by the last layout cannot hold back the
    // new size; afterwards both are pinned to it.
    SetMaximumSize(UIPoint(FILE_LOCAL::kSizeLimit, FILE_LOCAL::kSizeLimit));
    SetMinimumSize(UIPoint(0, 0));
    SetSize(size);
    SetMinimumSize(size);
    SetMaximumSize(size);
    int32_t y = itemHeight + margin.y;
    for (int32_t i = 0; i < n; ++i) {
        if (!children[static_cast<size_t>(i)]->IsA(UITypeId::Widget)) {
            continue;
        }
        auto* button = static_cast<UIWidget*>(children[static_cast<size_t>(i)]);
        const int32_t direction = DirectionOf(i, n);
        if (direction == kN || direction == kS) {
            button->SetSize(UIPoint(centreWidth, itemHeight));
            button->SetLocation(UIPoint(width / 2 - button->GetWidth() / 2,
                                        direction == kN ? 0 : 2 * half + itemHeight));
        } else {
            button->SetSize(UIPoint(sideWidth, itemHeight));
            if (i % 2 == 1) {
                button->SetLocation(UIPoint(width / 2 - button->GetWidth() - margin.x, y));
            } else {
                button->SetLocation(UIPoint(width / 2 + margin.x, y));
                // The row moves on only after the right-hand item, since the left one of the pair
                // comes just before it. In the example the rows start at 24, 48 and 72, and the
                // bottom item at 96.
                y += itemHeight + margin.y;
            }
        }
    }
}

bool UIRadialMenu::OnMessage(UIWidget* widget, const UIMessage& message) {
    // Messages from widgets other than the menu's direct children leave the hover state alone.
    if (widget == nullptr || widget->GetParent() != this) {
        return true;
    }
    if (message.kind == UIMessage::MouseEnter) {
        mHoverTime = 0;
        UIObjectList children;
        GetChildren(children);
        const auto found = std::find(children.begin(), children.end(), widget);
        mHoveredItem =
            found == children.end() ? -1 : static_cast<int32_t>(found - children.begin());
    } else if (message.kind == UIMessage::MouseExit) {
        // Leaving an item restarts both counts; Notify then measures how long the pointer stays
        // away.
        mHoverTime = 0;
        mAwayTime = 0;
        mHoveredItem = -1;
    }
    return true;
}

void UIRadialMenu::OnShow(UIWidget* widget) {
    if (widget == this) {
        WatchClock(true);
    }
}

void UIRadialMenu::OnHide(UIWidget* widget) {
    if (widget == this) {
        WatchClock(false);
    }
}

void UIRadialMenu::OnButtonPressed(UIWidget* button) {
    if (button == nullptr) {
        return;
    }
    mSelectedItemName = button->GetName();
    SendCallback(kOnPopupMenuSelect, this, nullptr);
}

void UIRadialMenu::OnPopupMenuSelect(UIWidget* widget) {
    // Reacts to its own pop-up only. As the menu is among its own callbacks, the event sent below
    // can come straight back here, and mReentry stops that from recursing.
    if (!mPopup || widget != mPopup.Get() || mReentry) {
        return;
    }
    mReentry = true;
    SendCallback(kOnPopupMenuSelect, widget, nullptr);
    mReentry = false;
}

void UIRadialMenu::Notify(UINotificationServer* server, UIBaseObject* context, int32_t code) {
    (void)context;
    // Notices from the data source end here whatever their code; the rest of the method treats the
    // caller as the clock.
    if (mDataSource && server == static_cast<UINotificationServer*>(mDataSource.Get())) {
        if (code == kUINotifyChildAdded || code == kUINotifyChildRemoved ||
            code == kUINotifyChildChanged) {
            RebuildItems();
        }
        return;
    }
    if (!mStyle || mWatchedClock == nullptr) {
        return;
    }
    const uint32_t now = mWatchedClock->GetTickCount();
    // Several notifications of one tick count once.
    if (now == mLastTick) {
        return;
    }
    // The unsigned difference stays right when the tick counter wraps: from 0xFFFFFFFB to 5 is 10.
    const auto dt = static_cast<int32_t>(now - mLastTick);
    const int32_t timeout = mStyle->GetItemPopupTimeout();
    // Showing or hiding the pop-up can run listeners that let go of this menu; the reference keeps
    // it alive until mLastTick is written.
    const UIRef<UIWidget> self = KeepAlive(static_cast<UIWidget*>(this));
    const bool popupShown = mPopup && mPopup->IsVisible();
    // Time away counts only while the pointer is on neither the pop-up nor an item. With a timeout
    // of 300 the pop-up closes after 600, which leaves time to cross over to it.
    if (popupShown && !mPopup->HasFlag(kUnderMouse) && mHoveredItem < 0) {
        mAwayTime += dt;
        if (mAwayTime >= 2 * timeout) {
            mPopup->SetVisible(false);
            mPopupItem = -1;
        }
    }
    if (mHoveredItem >= 0 && !(popupShown && mHoveredItem == mPopupItem)) {
        mHoverTime += dt;
        // The first pop-up waits for the timeout; while one is open, moving to another item
        // switches at the next tick.
        if ((mPopup && mPopup->IsVisible()) || mHoverTime >= timeout) {
            ShowItemPopup(mHoveredItem);
        }
    }
    mLastTick = now;
}

UIDataSource* UIRadialMenu::GetItemPopupSource(std::string_view name) const {
    if (!mPopupNamespace) {
        return nullptr;
    }
    UIBaseObject* child = mPopupNamespace->GetChild(name);
    return child != nullptr && child->IsA(UITypeId::DataSource) ? static_cast<UIDataSource*>(child)
                                                                : nullptr;
}

// Needs a style, which Notify checks before calling. An item without an entry of its own name in
// the pop-up namespace closes the current pop-up.
void UIRadialMenu::ShowItemPopup(int32_t index) {
    const UIData* item = mDataSource ? mDataSource->GetChildByIndex(index) : nullptr;
    UIDataSource* source = item != nullptr ? GetItemPopupSource(item->GetName()) : nullptr;
    if (source == nullptr) {
        SetPopup(nullptr);
        return;
    }
    if (!mPopup) {
        UIRef<UIPopupMenu> popup = MakeUIRef<UIPopupMenu>();
        popup->SetStyle(mStyle->GetItemPopupMenuStyle());
        SetPopup(popup.Get());
    }
    // The pop-up is filled and linked before it is placed, because PlacePopup works from its size.
    mPopup->SetDataSource(source);
    mPopup->Link();
    mPopup->SetTransient(true);
    mPopup->SetVisible(true);
    mPopup->SetEnabled(true);
    mPopupItem = index;
    PlacePopup(index, *mPopup);
}

void UIRadialMenu::SetPopup(UIPopupMenu* popup) {
    // Holds the new pop-up while the old one is detached; if both are the same object, removing it
    // from the page could otherwise drop the last reference.
    UIRef<UIPopupMenu> held(popup);
    if (mPopup) {
        UIBaseObject* parent = mPopup->GetParent();
        if (parent != nullptr) {
            (void)parent->RemoveChild(mPopup.Get());
        }
        mPopup->RemoveCallback(this);
    }
    mPopup = held;
    if (!popup) {
        mPopupItem = -1;
    }
    UIBaseObject* parent = GetParent();
    if (mPopup && parent != nullptr && parent->IsA(UITypeId::Page)) {
        mPopup->AddCallback(this);
        if (parent->AddChild(mPopup.Get())) {
            (void)parent->MoveChild(mPopup.Get(), kMoveToFront);
        }
    }
}

void UIRadialMenu::PlacePopup(int32_t index, UIPopupMenu& popup) {
    UIObjectList children;
    GetChildren(children);
    if (index < 0 || index >= static_cast<int32_t>(children.size()) ||
        !children[static_cast<size_t>(index)]->IsA(UITypeId::Button)) {
        return;
    }
    const auto* button = static_cast<const UIWidget*>(children[static_cast<size_t>(index)]);
    const UIPoint menuAt = GetLocation();
    const UIPoint at = button->GetLocation();
    const UIPoint size = button->GetSize();
    // The pop-up is inset by 4 at each side of the button. If it stays wider than that it is
    // centred instead: a button at 100, 80 wide, with a pop-up of 100 gives (200 + 80 - 100) / 2 =
    // 90.
    int32_t x = menuAt.x + at.x + 4;
    int32_t y = index > 2 ? menuAt.y + at.y + size.y : menuAt.y + at.y - popup.GetHeight();
    popup.SetMinimumWidth(size.x - 8);
    const int32_t pw = popup.GetWidth();
    if (pw != size.x - 8) {
        x = (2 * (menuAt.x + at.x) + size.x - pw) / 2;
    }
    const UIBaseObject* parent = GetParent();
    if (parent != nullptr && parent->IsA(UITypeId::Page)) {
        const auto* page = static_cast<const UIWidget*>(parent);
        y = std::min(y, page->GetHeight() - popup.GetHeight());
        x = std::min(x, page->GetWidth() - pw);
    }
    // The limit at 0 comes after the page's far edges, so a pop-up larger than the page keeps its
    // top left corner visible.
    popup.SetLocation(UIPoint(std::max(x, 0), std::max(y, 0)));
}
