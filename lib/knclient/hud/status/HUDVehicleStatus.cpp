/*
 * Lists a vehicle's damaged components as rows of a list box's data source and keeps the display
 * placed beside the icon window. AttachWidget finds the widgets, the data source and the icon
 * window; where one is missing, the steps that need it are skipped. Rows are identified by damage
 * type and location, and both adding and removing one end in a sort. Placement runs both ways: on
 * show the display takes its position from the icon, while during a drag it moves the icon along.
 */
#include "knclient/hud/status/HUDVehicleStatus.h"

#include <charconv>
#include <string>
#include <vector>

#include "knclient/hud/HUD.h"
#include "knclient/hud/status/HUDVehicleIcon.h"
#include "knclient/ui/StringTable.h"
#include "knclient/ui/TextFormat.h"
#include "knshare/DamageTokens.h"
#include "ui/UIData.h"
#include "ui/UIDataSource.h"
#include "ui/UIMessage.h"
#include "ui/UIPage.h"
#include "ui/widgets/UIListbox.h"

namespace {
namespace FILE_LOCAL {

constexpr const char16_t* kRed = u"#FF0000";
constexpr const char16_t* kYellow = u"#FFFF00";

// Digits and the minus sign are ASCII, so widening char by char is exact. The 64-bit parameter
// lets an unsigned severity above 2147483647 through without turning negative.
std::u16string Decimal(int64_t value) {
    const std::string text = std::to_string(value);
    return std::u16string(text.begin(), text.end());
}

// A property that cannot be read counts as 0 and would match type or location 0; AddDamageEntry
// therefore writes both on every row.
int32_t IntegerProperty(const UIBaseObject& row, const char* name) {
    int32_t value = 0;
    return row.GetPropertyInteger(name, value) ? value : 0;
}

HUD* TheHUD(HUDWindow& window) {
    return GameHudOf(window.GetHUD());
}

}  // namespace FILE_LOCAL
}  // namespace

HUDVehicleStatus::~HUDVehicleStatus() {
    if (mPage != nullptr) {
        HUDVehicleStatus::DetachWidget();
    }
}

HUDVehicleStatus::HUDVehicleStatus(const ClientContext& context) : mContext(context) {}

bool HUDVehicleStatus::AttachWidget(UIWidget* widget) {
    // Such a widget is accepted without being attached: the base class is not called and the
    // result is still true.
    if (widget == nullptr || !widget->IsA(UITypeId::Page)) {
        mPage = nullptr;
        return true;
    }
    const bool attached = HUDWindow::AttachWidget(widget);
    mPage = static_cast<UIPage*>(widget);
    mDamageListPage =
        static_cast<UIPage*>(mPage->GetObjectFromPathTyped("DamageListPage", UITypeId::Page));
    // The list page's original x is remembered because OnShow moves that page to 0 when opening to
    // the left and must be able to put it back.
    if (mDamageListPage != nullptr) {
        mListPageX = mDamageListPage->GetLocation().x;
    }
    mDamageList = static_cast<UIListbox*>(
        mPage->GetObjectFromPathTyped("DamageListPage.DamageList", UITypeId::Listbox));
    mDamageSource = mDamageList != nullptr ? mDamageList->GetDataSource() : nullptr;
    // Rows that the list's source already holds are dropped, so the display starts empty.
    if (mDamageSource != nullptr) {
        mDamageSource->Clear();
    }
    if (mDamageListPage != nullptr) {
        const auto find = [this](const char* name, int32_t type) {
            return static_cast<UIWidget*>(mDamageListPage->GetObjectFromPathTyped(name, type));
        };
        mGunnerName = find("GunnerName", UITypeId::Text);
        mWeaponIcon = find("WeaponIcon", UITypeId::Image);
        mAmmoIcon = find("AmmoIcon", UITypeId::Image);
        mAmmoCount = find("AmmoCount", UITypeId::Text);
        mAmmoReserve = find("AmmoReserve", UITypeId::Text);
        SetDetailsVisible(false);
    }
    if (HUD* hud = FILE_LOCAL::TheHUD(*this)) {
        mAnchor = hud->GetWindowAs<HUDVehicleIcon>(HUDRole::kVehicleIcons);
    }
    SetFlag(kWholeScreenBounds | kKeepPlacementOnShow | kActivateOnHover | kHideOnCancelKey, true);
    return attached;
}

// The pointers refer to parts of the page and to another window, none of them owned here, so they
// are dropped together with the page.
void HUDVehicleStatus::DetachWidget() {
    mPage = nullptr;
    mDamageListPage = nullptr;
    mDamageList = nullptr;
    mDamageSource = nullptr;
    mGunnerName = mWeaponIcon = mAmmoIcon = mAmmoCount = mAmmoReserve = nullptr;
    mAnchor = nullptr;
    HUDWindow::DetachWidget();
}

bool HUDVehicleStatus::OnMessage(UIWidget* widget, const UIMessage& message) {
    // Dragged, the display carries the icon window along.
    if (mMoving && mAnchor != nullptr && widget == mPage && message.kind == UIMessage::MouseMove &&
        mAnchor->GetWidget() != nullptr) {
        // Undoes the offset that OnShow adds when it opens to the right. mMoving is set only
        // between OnMoveStart and OnMoveEnd, so ordinary pointer movement leaves the icon where it
        // is.
        const UIPoint at = mPage->GetLocation();
        mAnchor->GetWidget()->SetLocation(UIPoint(at.x - kAnchorOffsetX, at.y - kAnchorOffsetY));
        mAnchor->CapturePlacement();
        mAnchor->ApplyPlacement();
    }
    return HUDWindow::OnMessage(widget, message);
}

void HUDVehicleStatus::OnShow(UIWidget* widget) {
    if (widget != mPage || mPage == nullptr || mAnchor == nullptr) {
        return;
    }
    const UIPoint anchor =
        mAnchor->GetWidget() != nullptr ? mAnchor->GetWidget()->GetLocation() : UIPoint(0, 0);
    const int32_t width = mPage->GetWidth();
    const HUD* hud = FILE_LOCAL::TheHUD(*this);
    const UIPage* hudPage = hud != nullptr ? hud->GetHUDPage() : nullptr;
    // With a HUD 1920 wide, an icon at 1800 and a display 300 wide, 2100 exceeds 1920 and the list
    // opens to the left. Without a HUD page it opens to the right.
    if (hudPage != nullptr && anchor.x + width > hudPage->GetWidth()) {
        // Near the right edge the list opens to the icon's left.
        mPage->SetLocation(
            UIPoint(anchor.x + mListPageX - width + kAnchorOffsetX, anchor.y + kAnchorOffsetY));
        if (mDamageListPage != nullptr) {
            mDamageListPage->SetLocation(UIPoint(0, 0));
        }
    } else {
        // The list page goes back to its original x, since an earlier show near the edge may have
        // left it at 0.
        mPage->SetLocation(UIPoint(anchor.x + kAnchorOffsetX, anchor.y + kAnchorOffsetY));
        if (mDamageListPage != nullptr) {
            mDamageListPage->SetLocation(UIPoint(mListPageX, 0));
        }
    }
    CapturePlacement();
    ApplyPlacement();
}

void HUDVehicleStatus::OnHoverOut(UIWidget* widget) {
    if (widget == mPage) {
        // Counterpart of the icon's OnHoverIn, which asks the HUD to show this display.
        if (HUD* hud = FILE_LOCAL::TheHUD(*this)) {
            hud->ShowVehicleStatus(false);
        }
    }
    HUDWindow::OnHoverOut(widget);
}

void HUDVehicleStatus::OnMoveStart() {
    if (mAnchor != nullptr) {
        mMoving = true;
    }
}

void HUDVehicleStatus::OnMoveEnd() {
    mMoving = false;
}

// Only showing goes through the base class. Hiding acts on the widget directly, deactivates the
// window and reports true even when there is no widget.
bool HUDVehicleStatus::SetVisible(bool show) {
    if (show) {
        return HUDWindow::SetVisible(true);
    }
    if (GetWidget() != nullptr) {
        GetWidget()->SetVisible(false);
    }
    SetActive(false, false);
    return true;
}

std::u16string HUDVehicleStatus::FormatPercent(float factor) {
    // The factor is a multiplier: 1.25 gives "+25", 0.9 gives "-10" and 1.0 gives "0" without a
    // sign. The number brings its own minus, so only the plus is added, and no percent sign is
    // appended.
    const double percent = (static_cast<double>(factor) - 1.0) * 100.0;
    // The float's own digits: six significant ones at most, the shortest
    // form, the same in every locale.
    char buffer[32];
    const std::to_chars_result result =
        std::to_chars(buffer, buffer + sizeof(buffer), static_cast<float>(percent),
                      std::chars_format::general, 6);
    std::u16string text = percent > 0.0 ? u"+" : u"";
    for (const char* c = buffer; c < result.ptr; ++c) {
        text += static_cast<char16_t>(*c);
    }
    return text;
}

// The red types are the ones HUDVehicleIcon shows as destroyed: 5 and 7 for the flight pack, 22
// and 23 for the shield generator, 28 and 30 for a weapon. Change both places together, or the
// list and the icon will disagree.
const char16_t* HUDVehicleStatus::RowColor(int32_t type) {
    switch (type) {
        case 5:
        case 7:
        case 22:
        case 23:
        case 28:
        case 30:
            return FILE_LOCAL::kRed;
        default:
            return FILE_LOCAL::kYellow;
    }
}

// Negative locations are hit locations with a key table of their own. 0 to 2 number the weapons in
// the same order as the icon's arm lights.
const char* HUDVehicleStatus::LocationKey(int32_t location) {
    if (location < 0) {
        return BFMHitLocationKey(location);
    }
    switch (location) {
        case 0:
            return "@BFMHardPointPilotLeftWeapon";
        case 1:
            return "@BFMHardPointPilotRightWeapon";
        case 2:
            return "@BFMHardPointGunnerWeapon";
        default:
            return "invalid";
    }
}

void HUDVehicleStatus::AddDamageEntry(int32_t type, int32_t location, uint32_t severity,
                                      float factor) {
    if (mDamageSource == nullptr) {
        return;
    }
    // Removing the old row first makes a repeated report replace it, so each pair of type and
    // location has one row at most.
    RemoveDamageEntry(type, location);
    UIRef<UIData> row = MakeUIRef<UIData>();
    (void)row->SetProperty("type", FILE_LOCAL::Decimal(type));
    (void)row->SetProperty("location", FILE_LOCAL::Decimal(location));
    (void)row->SetProperty("severity", FILE_LOCAL::Decimal(severity));
    (void)row->SetProperty("color", RowColor(type));
    StringTable& strings = mContext.strings;
    (void)row->SetProperty("DamageLocation", strings.Lookup(LocationKey(location)));
    // The percentage is put into the text of the damage type, so that text decides how the number
    // is presented.
    const std::u16string percent = FormatPercent(factor);
    std::u16string value;
    FormatText(value, strings.Lookup(DamageTokenKey(type)), percent.c_str());
    (void)row->SetProperty("DamageValue", value);
    (void)mDamageSource->AddChild(row.Get());
    Sort();
}

void HUDVehicleStatus::RemoveDamageEntry(int32_t type, int32_t location) {
    if (mDamageSource == nullptr) {
        return;
    }
    UIObjectList rows;
    mDamageSource->GetChildren(rows);
    // Walks a separate list of the children, so removing from the source does not disturb the
    // loop. One match is enough because AddDamageEntry keeps the pairs unique.
    for (UIBaseObject* row : rows) {
        if (row != nullptr && FILE_LOCAL::IntegerProperty(*row, "type") == type &&
            FILE_LOCAL::IntegerProperty(*row, "location") == location) {
            (void)mDamageSource->RemoveChild(row);
            break;
        }
    }
    Sort();
}

void HUDVehicleStatus::ClearDamageList() {
    if (mDamageSource != nullptr) {
        mDamageSource->Clear();
    }
}

// Needs a non-null source, which both callers test. Highest severity comes first and ties go by
// lower type: severity 3 type 5, severity 3 type 9, severity 1 type 2. The values are stored as
// text, hence the integer keys; compared as text, "10" would sort before "9".
void HUDVehicleStatus::Sort() {
    mDamageSource->SetSortKeys(UIDataSource::kSortDescending, UIDataSource::kSortInteger,
                               "severity", UIDataSource::kSortAscending, UIDataSource::kSortInteger,
                               "type");
}

void HUDVehicleStatus::SetDetailsVisible(bool shown) {
    for (UIWidget* widget : {mGunnerName, mWeaponIcon, mAmmoIcon, mAmmoCount, mAmmoReserve}) {
        if (widget != nullptr) {
            widget->SetVisible(shown);
        }
    }
}
