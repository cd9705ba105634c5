#pragma once
#include <cstdint>

#include "knobjects/shared/MapObject.h"
#include "knobjects/shared/TerminalProperties.h"

// The base of every terminal: the use prompt a prospective user sees and
// the check whether that user may use the terminal now.
class Terminal : public MapObject {
public:
    static constexpr uint32_t kTypeId = 73;

    Terminal(TerminalProperties* properties, uint16_t guid);
    ~Terminal() override;
    bool IsKindOf(uint32_t typeId) const override;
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
    bool HasAggregateRearmTerminal() const {
        return HasTerminalFlag(TerminalProperties::kHasAggregateRearmTerminal);
    }
    bool HasAggregateRechargeTerminal() const {
        return HasTerminalFlag(TerminalProperties::kHasAggregateRechargeTerminal);
    }
    bool HasAggregateBFMTerminal() const {
        return HasTerminalFlag(TerminalProperties::kHasAggregateBfmTerminal);
    }
    bool InflictsDamage() const { return HasTerminalFlag(TerminalProperties::kInflictsDamage); }
    bool HasPropertyFlag18() const { return HasTerminalFlag(TerminalProperties::kIsCrystal); }
    bool HasNearestDoorDependency() const {
        return HasTerminalFlag(TerminalProperties::kHasNearestDoorDependency);
    }
    bool RequiresModuleForActivation() const {
        return HasTerminalFlag(TerminalProperties::kRequiresModuleForActivation);
    }
    float GetPainTerminalAvatarZOffset() const;

protected:
    // Whether the user stands within the use radius (squares compared; the
    // limit itself passes).
    bool IsWithinUseRadius(const GameObject* user) const;

private:
    TerminalProperties* mTerminalProperties;
};
