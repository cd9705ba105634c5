#pragma once
#include <cstdint>
#include <string>

#include "knclient/objects/terminals/ClientTerminal.h"

// The equipment terminal: the user's empire list split into four pages
// (weapons, armour, equipment, vehicle ammunition); the weapon and armour
// pages are grouped by certification under heading rows, and items that take
// ammunition are followed by a sub-row per ammunition type.
class ClientOrderTerminal : public ClientTerminal {
public:
    enum Page : int32_t { kWeapons = 0, kArmor = 1, kEquipment = 2, kVehicleAmmo = 3 };

    using ClientTerminal::ClientTerminal;
    ~ClientOrderTerminal() override;

    bool IsUsable() const override { return true; }
    void RefreshItemList(Avatar* user) override;
    void GetTerminalItems(Avatar* user) override;
    void MarkTerminalRestrictions(Avatar* user, Rows& rows) override;

    // Whether an armour type is the kind an order's short name means ("si",
    // "lite", "med", "sth" or a heavy suit's "hev" name).
    static bool MatchesArmorName(const std::string& typeName, const std::string& orderName);
    // Whether the terminal sells the armour the order names to the user.
    bool CanBuyArmor(const std::string& orderName, Avatar* user) const;

    // The screens' names of them.
    static bool IsSameArmor(const std::string& entryName, const std::string& modelName) {
        return MatchesArmorName(entryName, modelName);
    }
    bool OffersArmor(const std::string& armorName, Avatar* user) const {
        return CanBuyArmor(armorName, user);
    }

    const Rows& GetPageItems(int32_t which) const;
    void SetSelectedPage(int32_t selected) override { page = selected; }
    int32_t GetSelectedPage() const override { return page; }

    int32_t page = kWeapons;

private:
    // The list of a page already known to be 0-3.
    Rows& PageItems(int32_t which);
    void BuildWeaponRows(Rows& items);
    void BuildArmorRows(Rows& items);
    TerminalItem* MakeHeading(const char* group);
    // The shared terminal's first flag: it sits in a vehicle.
    bool IsVehicleMounted() const;

    Rows weaponItems;
    Rows armorItems;
    Rows equipmentItems;
    Rows vehicleAmmoItems;
};
