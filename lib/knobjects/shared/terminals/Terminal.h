#pragma once
#include <cstdint>
#include <initializer_list>

#include "knobjects/shared/buildings/MapObject.h"
#include "knobjects/shared/terminals/TerminalProperties.h"

class Building;
class VehicleCreationPad;

// The base of every terminal: the use prompt a prospective user sees and
// the check whether that user may use the terminal now.
class Terminal : public GameObjectKind<MapObject, ObjectClassId::Terminal> {
public:
    Terminal(TerminalProperties* properties, uint16_t guid);
    ~Terminal() override;
    void ResolveProperties() override;
    // The base behaviour, then the same empire on every child of the slots.
    void SetEmpire(int32_t empire) override;
    bool CanBeHacked() const override { return true; }
    // 1 for a user that cannot act; the parent building's power, repair,
    // capture and empire prompts; then the user's requirements.
    uint32_t GetUseAction(GameObject* user) const override;
    bool IsDamageableSelf() const override;
    // 0 when the user may use the terminal now, else the refusal code.
    virtual uint32_t CheckUser(GameObject* user) const;

    TerminalProperties* GetTerminalProperties() const { return mTerminalProperties; }
    // A flag of the terminal record; clear without a record.
    bool HasTerminalFlag(uint32_t bit) const;
    bool IsAdvancedMedicalTerminal() const {
        return HasTerminalFlag(TerminalProperties::kAdvancedMedicalTerminal);
    }
    bool CanRepairAvatarArmor() const {
        return HasTerminalFlag(TerminalProperties::kCanRepairAvatarArmor);
    }
    bool CanRepairFlightVehicles() const {
        return HasTerminalFlag(TerminalProperties::kCanRepairFlightVehicles);
    }
    bool CanRepairGroundVehicles() const {
        return HasTerminalFlag(TerminalProperties::kCanRepairGroundVehicles);
    }
    bool CanRepairAncientFlightVehicles() const {
        return HasTerminalFlag(TerminalProperties::kCanRepairAncientZureFlightVehicles);
    }
    bool CanRepairAncientGroundVehicles() const {
        return HasTerminalFlag(TerminalProperties::kCanRepairAncientZureGroundVehicles);
    }
    bool CanRepairFrameVehicles() const {
        return HasTerminalFlag(TerminalProperties::kCanRepairFrameVehicles);
    }
    bool CanRearmFlightVehicles() const {
        return HasTerminalFlag(TerminalProperties::kCanRearmFlightVehicles);
    }
    bool CanRearmGroundVehicles() const {
        return HasTerminalFlag(TerminalProperties::kCanRearmGroundVehicles);
    }
    bool CanRearmAncientFlightVehicles() const {
        return HasTerminalFlag(TerminalProperties::kCanRearmAncientZureFlightVehicles);
    }
    bool CanRearmAncientGroundVehicles() const {
        return HasTerminalFlag(TerminalProperties::kCanRearmAncientZureGroundVehicles);
    }
    bool CanRearmFrameVehicles() const {
        return HasTerminalFlag(TerminalProperties::kCanRearmFrameVehicles);
    }
    bool HasAggregateRearmTerminal() const {
        return HasTerminalFlag(TerminalProperties::kHasAggregateRearmTerminal);
    }
    bool HasAggregateRechargeTerminal() const {
        return HasTerminalFlag(TerminalProperties::kHasAggregateRechargeTerminal);
    }
    bool HasAggregateBFMTerminal() const {
        return HasTerminalFlag(TerminalProperties::kHasAggregateBfmTerminal);
    }
    bool CanRechargeAncientVehicleWeapons() const {
        return HasTerminalFlag(TerminalProperties::kCanRechargeAncientVehicleWeapons);
    }
    bool CanRechargeAncientAvatarWeapons() const {
        return HasTerminalFlag(TerminalProperties::kCanRechargeAncientAvatarWeapons);
    }
    bool InflictsDamage() const { return HasTerminalFlag(TerminalProperties::kInflictsDamage); }
    bool HasPropertyFlag18() const { return HasTerminalFlag(TerminalProperties::kIsCrystal); }
    bool IsDamageRadiusTypePainTerminal() const {
        return HasTerminalFlag(TerminalProperties::kDamageRadiusTypePainTerminal);
    }
    bool PainTerminalEmitsLowLevelDamage() const {
        return HasTerminalFlag(TerminalProperties::kPainTerminalEmitsLowLevelDamage);
    }
    bool HasNearestDoorDependency() const {
        return HasTerminalFlag(TerminalProperties::kHasNearestDoorDependency);
    }
    bool RequiresModuleForActivation() const {
        return HasTerminalFlag(TerminalProperties::kRequiresModuleForActivation);
    }
    float GetPainTerminalAvatarZOffset() const;
    // The object that locks the terminal, null while none does.
    GameObject* GetLock() const { return mLock; }
    void SetLock(GameObject* lock) { mLock = lock; }

protected:
    // Whether the user stands within the use radius (squares compared; the
    // limit itself passes).
    bool IsWithinUseRadius(const GameObject* user) const;
    // The avatar's certification and award requirements of this terminal:
    // 0 when met, 31 when only an award is missing, else 30.
    uint32_t GetRequirementAction(const GameObject* user) const;
    // Stores a proximity-use mark and announces a change (Terminal_ProximityUseChanged).
    void StoreProximityUse(bool& mark, bool active);
    // The prompt of the purchase terminals for what the user carries: the
    // code for no ball; 0 for a ball without a record or whose record lets
    // its carrier pilot by one of the flags; else 3 capture flag, 5 monolith
    // unit, 4 zure module, 6 any other ball.
    static uint32_t CarriedBallAction(const GameObject* user, uint32_t noBallCode,
                                      std::initializer_list<uint32_t> pilotFlags);
    // Buildings whose terminals serve vehicles whatever their kind.
    static bool IsServiceBuildingType(int32_t type) {
        return type == 21 || type == 23 || type == 53 || type == 54;
    }
    // The building a terminal stands in: its parent, when that is one.
    const Building* GetParentBuilding() const;
    // The nearest vehicle creation pad strictly within the radius; none
    // found writes the pad warning at the level under the class name.
    VehicleCreationPad* FindCreationPad(float radius, int32_t logLevel, const char* category) const;

private:
    TerminalProperties* mTerminalProperties;
    GameObject* mLock = nullptr;
};
