#pragma once

class Building;
class GameObject;

// The benefit shield of an object whose record has
// `has_facility_benefit_shield`: its strength and whether it is up.  Owned
// by the object (created in its PostCreate).
class FacilityBenefitShield {
public:
    explicit FacilityBenefitShield(GameObject* owner) : mOwner(owner) {}
    virtual ~FacilityBenefitShield() = default;

    // A value at or below 0 stores 0 and lowers the shield; a rise from 0
    // raises it; every change tells the owner (GameObject_ShieldChanged).
    void SetStrength(float strength);
    // Whether the building may charge the shield: it is below the owner's
    // maximum and the building is of the owner's empire, powered and not
    // being captured.
    bool CanBeChargedBy(const Building* building) const;
    float GetStrength() const { return mStrength; }
    float GetPreviousStrength() const { return mPreviousStrength; }
    bool IsActive() const { return mActive; }
    void SetActive(bool active) { mActive = active; }
    GameObject* GetOwner() const { return mOwner; }

private:
    GameObject* mOwner;
    float mStrength = 0.0f;
    float mPreviousStrength = 0.0f;
    bool mActive = false;
};
