// The gunner weapon's details in the detailed damage display: the name of
// the soldier who fires it, its rounds, the reserve in the frame's trunk and
// its pictures.  The active item strip calls these with the player's avatar.
#include <string>

#include "knclient/hud/status/ActiveItemSlot.h"
#include "knclient/hud/status/HUDVehicleStatus.h"
#include "knclient/ui/StringTable.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/vehicles/FrameVehicle.h"
#include "knobjects/shared/weapons/Ammunition.h"
#include "knobjects/shared/weapons/Weapon.h"
#include "ui/UIPage.h"
#include "ui/UITypeIds.h"
#include "ui/styles/UIImageStyle.h"
#include "ui/widgets/UIImage.h"
#include "ui/widgets/UIText.h"

namespace {
namespace FILE_LOCAL {

// The frame's third arm weapon is the gunner's.
constexpr int32_t kGunnerArm = 2;
// Joined with an object's class name to give a style path, so an object of class "gun" is looked
// up as "/ItemIcons1GridHigh.gun", starting from the window's page.
constexpr const char* kIconPrefix = "/ItemIcons1GridHigh.";

// The gunner weapon of the battle frame the avatar sits in directly.
Weapon* GunnerWeapon(const Avatar* player) {
    // Null comes back for no avatar, no parent, or a parent that is not a battle frame. A non-null
    // weapon therefore proves that the player exists and that its parent is a FrameVehicle; the
    // callers below use both without testing again.
    GameObject* parent = player != nullptr ? player->GetParent() : nullptr;
    if (parent == nullptr || !parent->IsKindOf(ObjectClassId::FrameVehicle)) {
        return nullptr;
    }
    return As<Weapon>(static_cast<FrameVehicle*>(parent)->GetArmWeapon(kGunnerArm));
}

// The digits and the minus sign are ASCII, so widening them one char at a time gives valid UTF-16:
// -12 becomes "-12".
std::u16string Decimal(int32_t value) {
    const std::string text = std::to_string(value);
    return std::u16string(text.begin(), text.end());
}

bool Shown(const UIWidget* widget) {
    return widget != nullptr && widget->IsVisible();
}

// The lookup asks for the ImageStyle type because the static_cast itself checks nothing.
UIImageStyle* FindStyle(UIWidget* from, const std::string& path) {
    return from != nullptr ? static_cast<UIImageStyle*>(
                                 from->GetObjectFromPathTyped(path.c_str(), UITypeId::ImageStyle))
                           : nullptr;
}

}  // namespace FILE_LOCAL
}  // namespace

void HUDVehicleStatus::UpdateGunnerName(const Avatar* player) {
    if (!FILE_LOCAL::Shown(mGunnerName)) {
        return;
    }
    // Starts empty so that the old name is wiped when there is no gunner weapon or its controller
    // is not an avatar.
    std::u16string name;
    if (const Weapon* weapon = FILE_LOCAL::GunnerWeapon(player)) {
        if (const auto* gunner = As<const Avatar>(weapon->GetController())) {
            name = gunner->GetNameText();
        }
    }
    static_cast<UIText*>(mGunnerName)->SetLocalText(name);
}

void HUDVehicleStatus::UpdateAmmoCount(const Avatar* player) {
    if (!FILE_LOCAL::Shown(mAmmoCount)) {
        return;
    }
    const Weapon* weapon = FILE_LOCAL::GunnerWeapon(player);
    std::u16string text;
    if (weapon != nullptr) {
        // A weapon without an ammunition box reads "1", an emptied box reads its own count, and no
        // weapon at all leaves the text blank.
        text = FILE_LOCAL::Decimal(weapon->GetAmmoBox() != nullptr ? weapon->GetAmmoCount() : 1);
    }
    static_cast<UIText*>(mAmmoCount)->SetLocalText(text);
}

void HUDVehicleStatus::UpdateAmmoReserve(const Avatar* player) {
    if (!FILE_LOCAL::Shown(mAmmoReserve)) {
        return;
    }
    int32_t reserve = 0;
    const Weapon* weapon = FILE_LOCAL::GunnerWeapon(player);
    const Ammunition* ammo = weapon != nullptr ? weapon->GetAmmoBox() : nullptr;
    if (ammo != nullptr) {
        // The cast holds because a non-null ammo means GunnerWeapon has already checked the
        // parent. Without a box the widget reads "0", unlike the round count, which can go blank.
        reserve = static_cast<const FrameVehicle*>(player->GetParent())
                      ->CountTrunkAmmo(ammo->GetClassName());
    }
    static_cast<UIText*>(mAmmoReserve)->SetLocalText(FILE_LOCAL::Decimal(reserve));
}

void HUDVehicleStatus::UpdateGunnerWeaponIcon(const Avatar* player) {
    if (!FILE_LOCAL::Shown(mWeaponIcon)) {
        return;
    }
    auto* icon = static_cast<UIImage*>(mWeaponIcon);
    const Weapon* weapon = FILE_LOCAL::GunnerWeapon(player);
    if (weapon == nullptr) {
        icon->SetStyle(nullptr);
        return;
    }
    const std::string prefix =
        FILE_LOCAL::kIconPrefix + std::string(weapon->GetClassName().c_str());
    const std::string empire = player->GetEmpireCode() != nullptr ? player->GetEmpireCode() : "";
    const char* sex = GetSexAbbreviation(player->GetSex());
    UIImageStyle* style = nullptr;
    // Tried from the most specific picture to the plainest, and the first hit wins. For class
    // "gun", empire "xx", sex "m" and fire mode 0 the names end in gun_xx_m, gun_xx, gun_fm1 and
    // gun.
    for (const std::string& path :
         {prefix + "_" + empire + "_" + (sex != nullptr ? sex : ""), prefix + "_" + empire,
          prefix + "_fm" + std::to_string(weapon->GetFireMode() + 1), prefix}) {
        if ((style = FILE_LOCAL::FindStyle(mPage, path)) != nullptr) {
            break;
        }
    }
    icon->SetStyle(style);
    // When no path matched, the style is cleared above and the icon keeps its previous size, as
    // there is no picture to measure.
    if (style != nullptr) {
        icon->SetSize(ActiveItemSlot::IconSize(style->GetSize()));
    }
}

void HUDVehicleStatus::UpdateGunnerAmmoIcon(const Avatar* player) {
    if (!FILE_LOCAL::Shown(mAmmoIcon)) {
        return;
    }
    auto* icon = static_cast<UIImage*>(mAmmoIcon);
    const Weapon* weapon = FILE_LOCAL::GunnerWeapon(player);
    const Ammunition* ammo = weapon != nullptr ? weapon->GetAmmoBox() : nullptr;
    if (ammo == nullptr) {
        icon->SetStyle(nullptr);
        // Cleared together with the picture, otherwise the tooltip would still name the ammunition
        // shown before.
        icon->SetTooltip(std::u16string());
        return;
    }
    const std::string name = ammo->GetClassName().c_str();
    icon->SetStyle(FILE_LOCAL::FindStyle(mPage, FILE_LOCAL::kIconPrefix + name));
    icon->SetTooltip(mContext.strings.Lookup("@" + name));
}
