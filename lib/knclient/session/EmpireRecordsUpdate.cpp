/*
 * Converts the two empire messages into the update structures the empire records accept, then
 * applies them. The Make functions only read the message and build a value. The Apply functions
 * pass that value on in one call, so a half-converted message never reaches the records.
 */
#include "knclient/session/EmpireRecordsUpdate.h"

#include <cstring>

#include "core/FileLocal.h"
#include "knclient/messages/EmpireBenefitsMessage.h"

namespace {
namespace FILE_LOCAL {
// The figures travel as the bits of 32-bit floats.
float FigureValue(uint32_t bits) {
    float value = 0.0f;
    // Copies the bit pattern, not the number: 0x3F800000 becomes 1.0f, where a numeric cast would
    // give 1065353216.0f.
    std::memcpy(&value, &bits, sizeof value);
    return value;
}
}  // namespace FILE_LOCAL
}  // namespace

EmpireIncentives::Update MakeEmpireIncentivesUpdate(const EmpireIncentivesMessage& message) {
    using FILE_LOCAL::FigureValue;
    EmpireIncentives::Update update;
    for (int k = 0; k < EmpireIncentives::kValueCount; ++k) {
        for (int e = 0; e < EmpireIncentives::kEmpireCount; ++e) {
            update.worldValues[k][e] = FigureValue(message.GetFigure(k, e));
        }
    }
    for (const EmpireIncentivesZone& zone : message.GetZones()) {
        EmpireIncentives::ZoneEntry entry;
        entry.zone = zone.mZoneId;
        // Both flags arrive as numbers, and any non-zero value counts as set.
        entry.addWorldValues = zone.mFlag1 != 0;
        entry.hasOwnValues = zone.mFlag2 != 0;
        for (int k = 0; k < EmpireIncentives::kValueCount; ++k) {
            for (int e = 0; e < EmpireIncentives::kEmpireCount; ++e) {
                // Copied even when hasOwnValues is false, so readers of the entry must test that
                // flag first.
                entry.values[k][e] = FigureValue(zone.mFigures[k][e]);
            }
        }
        update.zones.push_back(entry);
    }
    return update;
}

EmpireBenefits::Update MakeEmpireBenefitsUpdate(const EmpireBenefitsMessage& message) {
    EmpireBenefits::Update update;
    for (const EmpireFacilityEntry& entry : message.GetFacilities()) {
        update.facilities.emplace_back(static_cast<int32_t>(entry.mEmpire),
                                       InternName(entry.mFacility.c_str()));
    }
    for (const EmpireBenefitEntry& entry : message.GetBenefits()) {
        // Entries keep the message's order, and duplicates are not merged here.
        update.benefits.emplace_back(static_cast<int32_t>(entry.mEmpire), entry.mBenefit);
    }
    return update;
}

void ApplyEmpireIncentivesMessage(const EmpireIncentivesMessage& message) {
    GetEmpireIncentives().ApplyMessage(MakeEmpireIncentivesUpdate(message));
}

void ApplyEmpireBenefitsMessage(const EmpireBenefitsMessage& message) {
    EmpireBenefits::ApplyMessage(MakeEmpireBenefitsUpdate(message));
}
