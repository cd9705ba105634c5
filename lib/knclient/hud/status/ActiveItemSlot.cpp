/*
 * Fills one weapon slot of the HUD: item icon, ammunition count and bar, reserve count, and a row
 * of lamps for the fire modes. Attach binds the child widgets by name, and the methods skip a
 * child the page lacks. GetItem decides afresh on each call which object the slot shows, so the
 * refreshers do not hand on a stored item. Update redraws the whole slot and ends by calling the
 * partial refreshers, which can also run alone after a smaller change. Their order in Update
 * matters, since two of them set the visibility of the same text.
 */
#include "knclient/hud/status/ActiveItemSlot.h"

#include <string>
#include <vector>

#include "knclient/game/objects/ClientPropertyCaches.h"
#include "knclient/hud/HUD.h"
#include "knclient/input/KeyMapManager.h"
#include "knclient/properties/ClientWeaponFireMode.h"
#include "knclient/properties/ClientWeaponProperties.h"
#include "knclient/ui/StringTable.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/items/InventoryObject.h"
#include "knobjects/shared/properties/PropertiesManager.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/vehicles/FrameVehicle.h"
#include "knobjects/shared/vehicles/Vehicle.h"
#include "knobjects/shared/weapons/Ammunition.h"
#include "knobjects/shared/weapons/Weapon.h"
#include "ui/UIPage.h"
#include "ui/UITypeIds.h"
#include "ui/UIUtils.h"
#include "ui/styles/UIImageStyle.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UIImage.h"
#include "ui/widgets/UIProgressbar.h"
#include "ui/widgets/UIText.h"

namespace {
namespace FILE_LOCAL {

// The weapon component whose damage wrecks the weapon.
constexpr int32_t kWreckedComponent = 28;
// Inventory slots from here on are the backpack (below are the holsters).
constexpr uint32_t kFirstInventorySlot = 6;
constexpr const char* kIconPrefix = "/ItemIcons1GridHigh.";

// The cast is unchecked, so T has to be the class that the type id stands for. A null page gives
// null, which lets a lookup below a missing page fail quietly.
template <class T>
T* Find(UIPage* page, const char* path, int32_t type) {
    return page != nullptr ? static_cast<T*>(page->GetObjectFromPathTyped(path, type)) : nullptr;
}

void Show(UIWidget* widget, bool shown) {
    if (widget != nullptr) {
        widget->SetVisible(shown);
    }
}

std::u16string Decimal(int32_t value) {
    const std::string text = std::to_string(value);
    return std::u16string(text.begin(), text.end());
}

// Lowers just the letters A to Z of the text, so the ending has to be passed in lower case. With
// the 8 characters of "gun_LEFT" and the ending "_left", the comparison starts at index 8 - 5 = 3
// and matches.
bool EndsWithNoCase(const std::string& text, const std::string& end) {
    if (text.size() < end.size()) {
        return false;
    }
    for (size_t i = 0; i < end.size(); ++i) {
        const char a = text[text.size() - end.size() + i];
        const char lower = (a >= 'A' && a <= 'Z') ? static_cast<char>(a - 'A' + 'a') : a;
        if (lower != end[i]) {
            return false;
        }
    }
    return true;
}

// The rounds of a class in the avatar's slots from `first` on.
int32_t CountItems(const Avatar& avatar, StringRef className, uint32_t first,
                   const GameObject* except) {
    int32_t count = 0;
    // The whole child table: the avatar's own count stops at its holsters.
    for (uint32_t slot = first; slot < avatar.GameObject::GetSlotCount(); ++slot) {
        const GameObject* object = avatar.GetSlotObject(slot);
        if (object != nullptr && object != except && object->GetClassName() == className) {
            // A stack counts with its quantity, other objects as one: stacks of 50 and 20 give 70.
            count += object->IsKindOf(ObjectClassId::InventoryObject)
                         ? static_cast<const InventoryObject*>(object)->GetQuantity()
                         : 1;
        }
    }
    return count;
}

// A flag of the weapon's current client fire mode ("hide_ammo",
// "hide_reserve_ammo"); clear without a client record for the weapon.
bool CurrentModeHas(const Weapon& weapon, uint32_t flag) {
    // The lookup may come up empty at several steps: no manager, no record of the weapon kind, or
    // no entry for the current fire mode. The flag then counts as clear, so the ammunition is not
    // hidden.
    PropertiesManager* records = PropertiesManager::Instance();
    const auto* record = records != nullptr
                             ? dynamic_cast<const ClientWeaponProperties*>(GetClientRecordOfKind(
                                   *records, ClientRecordKind::Weapon, weapon.GetClassName()))
                             : nullptr;
    const ClientWeaponFireMode* mode =
        record != nullptr ? record->GetClientFireMode(weapon.GetFireMode()) : nullptr;
    return mode != nullptr && mode->HasFlag(flag);
}

bool HidesAmmo(const Weapon& weapon) {
    return CurrentModeHas(weapon, ClientWeaponFireMode::kHideAmmo);
}

bool HidesReserveAmmo(const Weapon& weapon) {
    return CurrentModeHas(weapon, ClientWeaponFireMode::kHideReserveAmmo);
}

}  // namespace FILE_LOCAL
}  // namespace

bool ActiveItemSlot::Attach(UIPage* parent, const char* name, int32_t holsterIndex,
                            int32_t action) {
    using FILE_LOCAL::Find;
    if (parent == nullptr) {
        return true;
    }
    mPage = Find<UIPage>(parent, name, UITypeId::Page);
    if (mPage == nullptr) {
        return true;
    }
    mHolsterIndex = holsterIndex;
    mAction = action;
    mFrameArm1 = action == kFrameArm1Action;
    mFrameArm2 = action == kFrameArm2Action;
    mAmmoCount = Find<UIButton>(mPage, "AmmoCount", UITypeId::Button);
    mAmmoIcon = Find<UIImage>(mPage, "AmmoIcon", UITypeId::Image);
    mReserveAmmo = Find<UIText>(mPage, "ReserveAmmo", UITypeId::Text);
    for (int32_t i = 0; i < kLamps; ++i) {
        const std::string lamp = "Mode" + std::to_string(i + 1);
        // A reference to the array element, so that the assignment stores the widget. Names count
        // from 1: index 0 is "Mode1". The lamps stay hidden until Update assigns modes to them.
        UIButton*& button = mModes[static_cast<size_t>(i)];
        button = Find<UIButton>(mPage, lamp.c_str(), UITypeId::Button);
        FILE_LOCAL::Show(button, false);
    }
    mHolsterText = Find<UIText>(mPage, "HolsterText", UITypeId::Text);
    mAmmoProgress = Find<UIProgressbar>(mPage, "AmmoProgress", UITypeId::Progressbar);
    mHighlight = Find<UIWidget>(mPage, "Highlight", UITypeId::Widget);
    mWeaponIconPage = Find<UIPage>(mPage, "WeaponIconPage", UITypeId::Page);
    mWeaponIcon = Find<UIImage>(mWeaponIconPage, "WeaponIcon", UITypeId::Image);
    mDestroyed = Find<UIImage>(mPage, "Destroyed", UITypeId::Image);
    UpdateHolsterText();
    FILE_LOCAL::Show(mHighlight, false);
    mPage->SetOpacity(0.5f);
    return true;
}

// Goes back to a newly constructed slot that is given just the context and the HUD; the bound
// widgets, holster index and action are dropped, so Attach has to run again before the slot can
// draw.
void ActiveItemSlot::Reset() {
    *this = ActiveItemSlot(*mContext, mHud);
}

void ActiveItemSlot::SetVisible(bool visible) {
    FILE_LOCAL::Show(mPage, visible);
}

bool ActiveItemSlot::IsVisible() const {
    return mPage != nullptr && mPage->IsVisible();
}

UIPoint ActiveItemSlot::GetSize() const {
    return mPage != nullptr ? mPage->GetSize() : UIPoint(0, 0);
}

void ActiveItemSlot::SetLocation(UIPoint location) {
    if (mPage != nullptr) {
        mPage->SetLocation(location);
    }
}

void ActiveItemSlot::SetHighlighted(bool highlighted) {
    FILE_LOCAL::Show(mHighlight, highlighted);
    if (mPage != nullptr) {
        mPage->SetOpacity(highlighted ? 1.0f : 0.5f);
    }
}

void ActiveItemSlot::UpdateHolsterText() {
    if (mHolsterText == nullptr) {
        return;
    }
    std::vector<std::u16string> keys;
    (void)mContext->keyMaps.GetKeysForAction(mAction, keys);
    mHolsterText->SetLocalText(keys.empty() ? std::u16string() : keys.front());
}

GameObject* ActiveItemSlot::GetItem(Avatar* avatar) const {
    // No parent means the soldier is on foot, and the slot shows its holster. A negative index
    // yields no item; it is tested before the cast to unsigned would turn it into a huge slot
    // number.
    if (avatar != nullptr && avatar->GetParent() == nullptr) {
        return mHolsterIndex >= 0 ? avatar->GetSlotObject(static_cast<uint32_t>(mHolsterIndex))
                                  : nullptr;
    }
    // With a parent, a slot that belongs to no frame arm prefers the weapon the HUD was given to
    // the seat's weapons. A null avatar comes here too and can still yield that held weapon.
    if (!mFrameArm1 && !mFrameArm2) {
        if (GameObject* held = mHud != nullptr ? mHud->GetHeldWeapon() : nullptr) {
            return held;
        }
        // No held weapon given to the HUD: the seat's first weapon.
        auto* vehicle = avatar != nullptr ? As<Vehicle>(avatar->GetParent()) : nullptr;
        std::vector<GameObject*> weapons;
        if (vehicle != nullptr && vehicle->GetSeatWeapons(avatar, weapons) && !weapons.empty()) {
            return weapons.front();
        }
        return nullptr;
    }
    GameObject* parent = avatar != nullptr ? avatar->GetParent() : nullptr;
    if (parent != nullptr && parent->IsKindOf(ObjectClassId::FrameVehicle)) {
        return static_cast<FrameVehicle*>(parent)->GetArmWeapon(mFrameArm1 ? 0 : 1);
    }
    return nullptr;
}

void ActiveItemSlot::SetBarColor(const UIColor& colour) {
    if (mAmmoProgress == nullptr) {
        return;
    }
    mAmmoProgress->SetBackgroundColor(colour);
    std::u16string text;
    if (UIUtils::FormatColor(colour, text)) {
        (void)mAmmoProgress->SetProperty("BarBackgroundColor", text);
    }
}

void ActiveItemSlot::Update(Avatar* avatar) {
    if (avatar == nullptr) {
        return;
    }
    // Starts from the undamaged look, because the code further down switches the wreck marks on
    // but not off.
    FILE_LOCAL::Show(mDestroyed, false);
    SetBarColor(AmmoBarColor);
    GameObject* item = GetItem(avatar);
    if (item == nullptr || item->TestFlag(GameObject::kFlagBeingRemoved)) {
        for (UIButton* lamp : mModes) {
            FILE_LOCAL::Show(lamp, false);
        }
        FILE_LOCAL::Show(mAmmoIcon, false);
        FILE_LOCAL::Show(mAmmoCount, false);
        FILE_LOCAL::Show(mReserveAmmo, false);
        if (mAmmoProgress != nullptr) {
            mAmmoProgress->SetProgress(0.0f);
        }
        UpdateWeaponIcon(nullptr, avatar);
        return;
    }
    FILE_LOCAL::Show(mAmmoIcon, true);
    FILE_LOCAL::Show(mAmmoCount, true);
    FILE_LOCAL::Show(mReserveAmmo, true);
    if (auto* weapon = As<Weapon>(item)) {
        if (weapon->IsComponentDamaged(FILE_LOCAL::kWreckedComponent)) {
            FILE_LOCAL::Show(mDestroyed, true);
            SetBarColor(DestroyedAmmoBarColor);
        }
        // Modes come in groups of this size, and the lamps step from group to group at the current
        // offset: with size 3 and mode 4 the start is 4 % 3 = 1, then 4, 7 and so on. A size of 0
        // becomes 1, which avoids a modulo by zero and walks the modes one by one from 0.
        const uint32_t step = weapon->GetSpecialGroupSize() > 0 ? weapon->GetSpecialGroupSize() : 1;
        uint32_t mode = weapon->GetFireMode() % step;
        int32_t fill = 0;
        const std::string name = weapon->GetClassName().c_str();
        for (int32_t k = 0; k < kLamps; ++k, mode += step) {
            UIButton* lamp = mModes[static_cast<size_t>(k)];
            FILE_LOCAL::Show(lamp, false);
            // Usable modes fill the lamps from the first on without gaps: if mode 1 of 0, 1, 2 is
            // unusable, mode 2 takes the second lamp. As fill cannot be ahead of k, hiding lamp k
            // does not put out one already assigned.
            UIButton* target = fill < kLamps ? mModes[static_cast<size_t>(fill)] : nullptr;
            // A mode the owner lacks the certifications for takes no lamp.
            if (lamp == nullptr || target == nullptr || !weapon->IsFireModeUsable(mode)) {
                continue;
            }
            target->SetTooltip(std::u16string());
            if (mode < weapon->GetFireModeCount()) {
                target->SetColor(OtherFireModeColor);
                target->SetVisible(true);
                // String keys count modes from 1, so mode 0 of a class "gun" looks up
                // "@gun_firemode1". Without such a string the tooltip stays empty.
                const std::string key = "@" + name + "_firemode" + std::to_string(mode + 1);
                if (const char16_t* tip = mContext->strings.FindString(key.c_str())) {
                    target->SetTooltip(tip);
                }
                ++fill;
            }
        }
    } else {
        for (int32_t k = 1; k < kLamps; ++k) {
            FILE_LOCAL::Show(mModes[static_cast<size_t>(k)], false);
        }
        if (mModes[0] != nullptr) {
            mModes[0]->SetColor(CurrentFireModeColor);
            mModes[0]->SetVisible(true);
        }
    }
    UpdateAmmoIcon(avatar);
    UpdateFireModeColors(avatar);
    UpdateAmmoCount(avatar);
    // Runs after UpdateAmmoCount because both set the visibility of the reserve text, and this
    // one, which works out the reserve, has to have the last word.
    UpdateReserveAmmo(avatar);
    UpdateWeaponIcon(item, avatar);
}

void ActiveItemSlot::UpdateFireModeColors(Avatar* avatar) {
    if (avatar == nullptr) {
        return;
    }
    GameObject* item = GetItem(avatar);
    // The icon can depend on the fire mode, so it is refreshed along with the colours.
    UpdateWeaponIcon(item, avatar);
    auto* weapon = As<Weapon>(item);
    if (weapon == nullptr) {
        return;
    }
    // Has to walk the modes as Update does, with the same start, step and skipping of unusable
    // modes, or the colours land on the wrong lamps. It does not show or hide lamps or change
    // their tooltips.
    const uint32_t step = weapon->GetSpecialGroupSize() > 0 ? weapon->GetSpecialGroupSize() : 1;
    int32_t fill = 0;
    for (uint32_t mode = weapon->GetFireMode() % step;
         mode < weapon->GetFireModeCount() && fill < kLamps; mode += step) {
        UIButton* lamp = mModes[static_cast<size_t>(fill)];
        if (lamp != nullptr && weapon->IsFireModeUsable(mode)) {
            lamp->SetColor(mode == weapon->GetFireMode() ? CurrentFireModeColor
                                                         : OtherFireModeColor);
            ++fill;
        }
    }
}

void ActiveItemSlot::UpdateAmmoCount(Avatar* avatar) {
    GameObject* item = avatar != nullptr ? GetItem(avatar) : nullptr;
    if (item == nullptr) {
        return;
    }
    // One of one is the default for items without a magazine, which gives the number 1 and a full
    // bar. A count of -1 means no number at all: the text is hidden and the bar is full.
    int32_t count = 1;
    int32_t capacity = 1;
    bool hideReserve = false;
    if (auto* weapon = As<Weapon>(item)) {
        hideReserve = FILE_LOCAL::HidesReserveAmmo(*weapon);
        if (weapon->IsMelee() || FILE_LOCAL::HidesAmmo(*weapon)) {
            count = -1;
        } else if (weapon->GetAmmoBox() != nullptr) {
            count = weapon->GetAmmoCount();
            capacity = static_cast<int32_t>(weapon->GetMaxAmmo());
        }
    }
    FILE_LOCAL::Show(mReserveAmmo, !hideReserve && count >= 0);
    if (mAmmoCount != nullptr) {
        mAmmoCount->SetVisible(count >= 0);
        if (count >= 0) {
            mAmmoCount->SetLocalText(FILE_LOCAL::Decimal(count));
        }
    }
    // The casts keep the fraction: 15 rounds of 60 give 0.25, where integer division would give 0.
    if (mAmmoProgress != nullptr) {
        // A magazine of no capacity shows empty rather than a division by 0.
        mAmmoProgress->SetProgress(count < 0 ? 1.0f
                                   : capacity < 1
                                       ? 0.0f
                                       : static_cast<float>(count) / static_cast<float>(capacity));
    }
}

void ActiveItemSlot::UpdateReserveAmmo(Avatar* avatar) {
    GameObject* item = avatar != nullptr ? GetItem(avatar) : nullptr;
    // A reserve of -1 hides the number, while 0 is a real result and is shown. An item implies an
    // avatar here, so the branches below may dereference it.
    int32_t reserve = -1;
    if (item != nullptr && item->IsKindOf(ObjectClassId::HandGrenade)) {
        reserve = FILE_LOCAL::CountItems(*avatar, item->GetClassName(),
                                         FILE_LOCAL::kFirstInventorySlot, nullptr);
    } else if (auto* weapon = As<Weapon>(item)) {
        const Ammunition* box = weapon->GetAmmoBox();
        if (weapon->IsMelee() || weapon->GetAmmoCount() == -1 || FILE_LOCAL::HidesAmmo(*weapon) ||
            FILE_LOCAL::HidesReserveAmmo(*weapon)) {
            reserve = -1;
        } else if (box != nullptr) {
            // Inside a vehicle the reserve comes from its trunk, not from the soldier's backpack.
            auto* vehicle = As<Vehicle>(avatar->GetParent());
            reserve = vehicle != nullptr
                          ? vehicle->CountTrunkAmmo(box->GetClassName())
                          : FILE_LOCAL::CountItems(*avatar, box->GetClassName(),
                                                   FILE_LOCAL::kFirstInventorySlot, nullptr);
        } else {
            // Without a magazine the reserve is the other objects of the weapon's own class, in
            // the holsters as well as the backpack. With three single ones, one of them in this
            // slot, the reserve is 2.
            reserve = FILE_LOCAL::CountItems(*avatar, item->GetClassName(), 0, item);
        }
    } else if (item != nullptr) {
        reserve = FILE_LOCAL::CountItems(*avatar, item->GetClassName(), 0, item);
    }
    if (mReserveAmmo == nullptr || mAmmoIcon == nullptr) {
        return;
    }
    mReserveAmmo->SetVisible(reserve >= 0);
    if (reserve >= 0) {
        mReserveAmmo->SetLocalText(FILE_LOCAL::Decimal(reserve));
    }
}

// The icon shows only if a style for the ammunition's class is found; the tooltip is set from the
// class name even without one.
void ActiveItemSlot::UpdateAmmoIcon(Avatar* avatar) {
    if (avatar == nullptr || mAmmoIcon == nullptr) {
        return;
    }
    mAmmoIcon->SetTooltip(std::u16string());
    bool found = false;
    auto* weapon = As<Weapon>(GetItem(avatar));
    if (weapon != nullptr && !weapon->IsMelee() && !FILE_LOCAL::HidesAmmo(*weapon)) {
        // The magazine's class, or what a placed deployable fires.
        std::string name;
        if (const Ammunition* box = weapon->GetAmmoBox()) {
            name = box->GetClassName().c_str();
        } else if (weapon->IsDeployableActive() &&
                   weapon->GetCurrentAmmoType().c_str() != nullptr) {
            name = weapon->GetCurrentAmmoType().c_str();
        }
        if (!name.empty()) {
            const std::string path = FILE_LOCAL::kIconPrefix + name;
            if (auto* style =
                    FILE_LOCAL::Find<UIImageStyle>(mPage, path.c_str(), UITypeId::ImageStyle)) {
                mAmmoIcon->SetVisible(true);
                mAmmoIcon->SetStyle(style);
                found = true;
            }
            mAmmoIcon->SetTooltip(mContext->strings.Lookup("@" + name));
        }
    }
    if (!found) {
        mAmmoIcon->SetVisible(false);
    }
}

// Left and right variants share one icon and one tooltip: "gun_left" and "gun_Right" both become
// "gun". At most one ending is removed.
std::string ActiveItemSlot::BaseItemName(const std::string& className) {
    for (const char* end : {"_left", "_right"}) {
        if (FILE_LOCAL::EndsWithNoCase(className, end)) {
            return className.substr(0, className.size() - std::string(end).size());
        }
    }
    return className;
}

UIPoint ActiveItemSlot::IconSize(UIPoint styleSize) {
    if (styleSize.x <= 0 || styleSize.y <= 0) {
        return UIPoint(0, 0);
    }
    // Scales to the fixed height or, if that comes out too wide, to the greatest width instead,
    // keeping the proportions. A 200 by 100 style becomes twice kIconHeight wide; past the limit
    // it is kIconMaxWidth wide and half as high. Fractions are cut off.
    const auto width = static_cast<int32_t>(static_cast<float>(styleSize.x) * kIconHeight /
                                            static_cast<float>(styleSize.y));
    if (width <= kIconMaxWidth) {
        return UIPoint(width, kIconHeight);
    }
    return UIPoint(kIconMaxWidth,
                   static_cast<int32_t>(static_cast<float>(styleSize.y) * kIconMaxWidth /
                                        static_cast<float>(styleSize.x)));
}

void ActiveItemSlot::UpdateWeaponIcon(GameObject* item, Avatar* avatar) {
    if (mWeaponIcon == nullptr) {
        return;
    }
    if (item == nullptr || avatar == nullptr) {
        mWeaponIcon->SetVisible(false);
        return;
    }
    const std::string base = BaseItemName(item->GetClassName().c_str());
    const std::string prefix = FILE_LOCAL::kIconPrefix + base;
    const std::string empire = avatar->GetEmpireCode() != nullptr ? avatar->GetEmpireCode() : "";
    const char* sex = GetSexAbbreviation(avatar->GetSex());
    auto* weapon = As<Weapon>(item);
    // Keys go from the most special to the plain one, and the first style found wins. A weapon
    // tries empire and sex, then fire mode, then its name alone; other items try the empire alone
    // in place of the fire mode.
    std::vector<std::string> keys{prefix + "_" + empire + "_" + (sex != nullptr ? sex : "")};
    if (weapon == nullptr) {
        keys.push_back(prefix + "_" + empire);
    } else {
        keys.push_back(prefix + "_fm" + std::to_string(weapon->GetFireMode() + 1));
    }
    keys.push_back(prefix);
    UIImageStyle* style = nullptr;
    for (const std::string& key : keys) {
        style = FILE_LOCAL::Find<UIImageStyle>(mPage, key.c_str(), UITypeId::ImageStyle);
        if (style != nullptr) {
            break;
        }
    }
    if (style != nullptr) {
        mWeaponIcon->SetStyle(style);
        // Sized before centring, so that the position fits the new size.
        mWeaponIcon->SetSize(IconSize(style->GetSize()));
        mWeaponIcon->Center();
        mWeaponIcon->SetVisible(true);
    } else {
        mWeaponIcon->SetVisible(false);
    }
    mWeaponIcon->SetTooltip(mContext->strings.Lookup("@" + base));
}
