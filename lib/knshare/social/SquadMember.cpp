/*
 * Holds the last reported state of one squad member and answers questions about its squad and
 * platoon through mSquad. Joining, leaving and moving are passed to Squad, so this code never
 * writes mSquad itself. GetFormationWeight feeds the squad centre computed by
 * SquadExperienceManager.
 */
#include "knshare/social/SquadMember.h"

#include "core/text/WideText.h"
#include "knobjects/shared/properties/PropertiesManager.h"
#include "knobjects/shared/vehicles/VehicleProperties.h"
#include "knshare/social/Squad.h"
#include "knshare/social/SquadPlatoon.h"

// Leaves the squad so that no slot keeps a pointer to a dead member. Derived parts are already
// gone here, so virtual calls on the member reach this class's versions.
SquadMember::~SquadMember() {
    if (mSquad != nullptr) {
        mSquad->RemoveMember(this);
    }
}

void SquadMember::SetName(const std::u16string& name) {
    mName = name;
    mUpperName = ToUpperWide(name);
}

void SquadMember::SetPosition(const float xyz[3]) {
    mPosition[0] = xyz[0];
    mPosition[1] = xyz[1];
    mPosition[2] = xyz[2];
}

const float* SquadMember::GetPositionRecord() const {
    // The array is shared by all members: asking a second member overwrites what the first call's
    // pointer shows.
    static float record[3];
    GetPosition(record);
    return record;
}

bool SquadMember::GetPosition2D(float xy[2]) const {
    xy[0] = mPosition[0];
    xy[1] = mPosition[1];
    return true;
}

bool SquadMember::GetPosition(float xyz[3]) const {
    xyz[0] = mPosition[0];
    xyz[1] = mPosition[1];
    xyz[2] = mPosition[2];
    return true;
}

void SquadMember::SetHealth(int32_t current, int32_t maximum) {
    // The casts avoid integer division: 30 of 40 gives 75, not 0. Nothing is clamped, so 50 of 40
    // gives 125.
    mHealthPercent =
        maximum > 0 ? static_cast<float>(current) / static_cast<float>(maximum) * 100.0f : 0.0f;
}

void SquadMember::SetSquad(Squad* squad) {
    if (squad == mSquad) {
        return;
    }
    if (mSquad != nullptr) {
        mSquad->RemoveMember(this);
    }
    if (squad != nullptr) {
        squad->AddMember(this);
    }
}

void SquadMember::SetSlot(int32_t slot) {
    if (mSquad != nullptr) {
        mSquad->MoveMember(this, slot);
    } else {
        mSlot = slot;
    }
}

int32_t SquadMember::GetSquadId() const {
    // 0 is also the id of a squad that is not registered with a manager.
    return mSquad != nullptr ? mSquad->GetId() : 0;
}

bool SquadMember::IsSquadLeader() const {
    // The squad test matters because mSlot starts at 0, the leader's slot, outside a squad too.
    return mSquad != nullptr && mSlot == 0;
}

bool SquadMember::IsInPlatoon() const {
    return GetPlatoon() != nullptr;
}

SquadPlatoon* SquadMember::GetPlatoon() const {
    return mSquad != nullptr ? mSquad->GetPlatoon() : nullptr;
}

int32_t SquadMember::GetPlatoonPosition() const {
    return mSquad != nullptr ? mSquad->GetPlatoonPosition() : -1;
}

bool SquadMember::IsPlatoonLeader() const {
    SquadPlatoon* platoon = GetPlatoon();
    return platoon != nullptr && platoon->GetLeader() == this;
}

bool SquadMember::MatchesName(const std::u16string& name) const {
    // Both sides are upper-cased, so case is ignored: "aNa" matches a member named "Ana".
    return ToUpperWide(name) == mUpperName;
}

void SquadMember::SetInVehicle(bool inVehicle) {
    // Changes bit 1 alone: flags 5 become 7 and go back to 5. The vehicle type is left as it was.
    mFlags = inVehicle ? (mFlags | kInVehicleFlag) : (mFlags & ~kInVehicleFlag);
}

void SquadMember::SetBind(uint32_t building, int32_t zone, bool flag) {
    mBindBuilding = building;
    mBindZone = zone;
    mBindFlag = flag ? 1 : 0;
    // Tells a reported binding from the initial values, where mBindFlag already reads 1.
    mBindKnown = 1;
}

void SquadMember::SetRadar(int32_t level1, int32_t level2, bool flag) {
    mRadarLevel1 = level1;
    mRadarLevel2 = level2;
    mRadarFlag = flag ? 1 : 0;
}

float SquadMember::GetFormationWeight() const {
    PropertiesManager* manager = PropertiesManager::Instance();
    StringRef typeName;
    // The order matters: the manager is tested before it is used, and FindTypeName comes last
    // because it fills typeName for the lookup below.
    if (!IsInVehicle() || mVehicleType == 0 || manager == nullptr ||
        !manager->FindTypeName(mVehicleType, typeName)) {
        return 1.0f;
    }
    const VehicleProperties* record = manager->FindVehicleProperties(typeName);
    std::string text;
    float weight = 1.0f;
    if (record != nullptr && record->GetPropertyText(InternName("formation_weight"), text)) {
        Properties::ParseFloat(text.c_str(), weight);
    }
    return weight;
}
