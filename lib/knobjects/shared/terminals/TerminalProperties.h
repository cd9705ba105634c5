#pragma once
#include <cstdint>
#include <map>

#include "core/text/StringRef.h"
#include "knobjects/shared/properties/GameObjectProperties.h"

// The sale entry of one item of a terminal's sale list (the client's terminal
// screens use it for their own item lists too).
struct TerminalSaleInfo {
    StringRef orderType = StringRef::EmptyName();
    int32_t armorId = 0;
    int32_t thirdValue = 9999;
    int32_t fourthValue = 0;
};

// What the ancient-weapon recharge rule needs to know of a weapon and of the
// building its terminal stands in (filled by the recharge terminal object).
struct AncientWeaponRechargeCheck {
    bool isWeapon = false;         // the object is a weapon (type id 86)
    bool isAncientWeapon = false;  // its weapon record has the ancient flag
    bool weaponHasParent = false;
    bool weaponParentIsSoldier = false;  // the weapon's parent is a soldier (type id 7)
    bool weaponRootIsVehicle = false;    // the weapon's top-most ancestor is a vehicle
    bool terminalInBuilding = false;     // the terminal's top-most ancestor is a building
    bool buildingIsFacility = false;     // building type 1 to 5
    uint8_t buildingFlags = 0;           // bit 4: vehicle, bit 5: soldier weapons recharged
    bool mainTerminalHacked = false;
};

// The record of terminals: what they sell, what they repair, rearm and
// recharge, their pain field, the resource levels of the silos they stand
// for and the charge time.  Every key, handled or not, also reaches the
// game-object part (so the text store keeps the terminal keys too).
class TerminalProperties : public virtual GameObjectProperties {
public:
    // Terminal flag bits (no key sets bits 26 to 31).
    enum TerminalFlag : uint32_t {
        kAdvancedMedicalTerminal = 0,
        kCanRepairAvatarArmor = 1,
        kCanRepairFlightVehicles = 2,
        kCanRepairGroundVehicles = 3,
        kCanRepairAncientZureFlightVehicles = 4,
        kCanRepairAncientZureGroundVehicles = 5,
        kCanRepairFrameVehicles = 6,
        kCanRearmFlightVehicles = 7,
        kCanRearmGroundVehicles = 8,
        kCanRearmAncientZureFlightVehicles = 9,
        kCanRearmAncientZureGroundVehicles = 10,
        kCanRearmFrameVehicles = 11,
        kHasAggregateRearmTerminal = 12,
        kHasAggregateRechargeTerminal = 13,
        kHasAggregateBfmTerminal = 14,
        kCanRechargeAncientVehicleWeapons = 15,
        kCanRechargeAncientAvatarWeapons = 16,
        kInflictsDamage = 17,
        kIsCrystal = 18,
        kUserMustFaceFront = 19,
        kDamageRadiusTypePainTerminal = 20,
        kPainTerminalEmitsLowLevelDamage = 21,
        kHasNearestDoorDependency = 22,
        kIsTerminalVisible = 23,
        kRequiresModuleForActivation = 24,
        kUserCanHaveParent = 25,
    };

    TerminalProperties();
    ~TerminalProperties() override;

    bool SetProperty(StringRef key, const char* text) override;

    bool TestTerminalFlag(uint32_t bit) const {
        return bit < 32 && ((terminalFlags >> bit) & 1u) != 0;
    }
    // The sale entry of item, or null when the terminal doesn't sell it.
    const TerminalSaleInfo* FindSaleInfo(StringRef item) const;
    // The resource level cap of a facility's silo by building type: 1 amp
    // station, 2 comm station, 3 cryo facility, 4 tech plant, 5 dropship
    // center; 0 for any other type.
    float GetMaxResourceLevel(int32_t buildingType) const;
    // Whether a terminal of this record recharges the ancient weapon that
    // check describes.  A crystal, or a terminal outside any building, needs
    // only its own flags; one inside a facility also needs the facility's
    // offer and an unhacked main terminal.
    bool CanRechargeAncientWeapon(const AncientWeaponRechargeCheck& check) const;

    uint32_t terminalFlags = 0;
    std::map<StringRef, TerminalSaleInfo> saleList;
    float techPlantMaxResourceLevel = 1000.0f;
    float ampStationMaxResourceLevel = 1000.0f;
    float cryoFacilityMaxResourceLevel = 1000.0f;
    float commStationMaxResourceLevel = 1000.0f;
    float dropshipCenterMaxResourceLevel = 1000.0f;
    int32_t refuelInterval = 1000;
    float siloRefuelIncrement = 10.0f;
    float painTerminalWarningRadius = 10.0f;
    float painTerminalAvatarZOffset = 1.0f;
    int32_t terminalChargeTime = 60000;

private:
    // A "forsale_<item>" key: the item's entry with the order type and armour
    // id its words give.
    void SetSaleEntry(const char* item, const char* text);
    void RemoveSaleEntries(const char* text);
};
