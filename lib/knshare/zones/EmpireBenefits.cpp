/*
 * Keeps, for each empire, the facilities it holds and the benefits it has, in one process-wide
 * array. An update replaces the whole state, and the facility sets from before and after are then
 * compared to tell observers what changed. The queries check their ranges first and answer false
 * outside them.
 */
#include "knshare/zones/EmpireBenefits.h"

#include "core/FileLocal.h"
#include "knobjects/shared/registry/GameObjectManager.h"

namespace {
namespace FILE_LOCAL {
// Object observers are told before code observers. Without a game object manager the change goes
// unannounced, though the stored state is already updated.
void Post(int32_t empire, StringRef facility) {
    if (gGameObjectManager == nullptr) {
        return;
    }
    EmpireBenefitChangedMessage message(empire, facility);
    gGameObjectManager->NotifyObjectObservers(&message);
    gGameObjectManager->NotifyCodeObservers(&message);
}
}  // namespace FILE_LOCAL
}  // namespace

std::array<EmpireBenefits, EmpireBenefits::kEmpireCount>& GetEmpireBenefits() {
    static std::array<EmpireBenefits, EmpireBenefits::kEmpireCount> benefits;
    return benefits;
}

bool EmpireBenefits::HasFacility(int32_t empire, StringRef facility) {
    if (empire < 0 || empire >= kEmpireCount) {
        return false;
    }
    return GetEmpireBenefits()[empire].facilities.count(facility) != 0;
}

bool EmpireBenefits::HasBenefit(int32_t empire, uint32_t benefit) {
    if (empire < 0 || empire >= kEmpireCount || benefit >= kBenefitCount) {
        return false;
    }
    return GetEmpireBenefits()[empire].benefits.test(benefit);
}

// Sends no messages; only ApplyMessage announces differences.
void EmpireBenefits::Clear() {
    for (EmpireBenefits& empire : GetEmpireBenefits()) {
        empire.facilities.clear();
        empire.benefits.reset();
    }
}

void EmpireBenefits::ApplyMessage(const Update& update) {
    auto& empires = GetEmpireBenefits();
    // Copied before Clear, which would otherwise wipe the only record of what each empire held.
    std::array<std::set<StringRef>, kEmpireCount> old;
    for (int e = 0; e < kEmpireCount; ++e) {
        old[e] = empires[e].facilities;
    }
    Clear();
    for (const auto& [empire, facility] : update.facilities) {
        if (empire >= 0 && empire < kEmpireCount) {
            empires[empire].facilities.insert(facility);
        }
    }
    for (const auto& [empire, benefit] : update.benefits) {
        // Benefit 0 is never stored from an update, so bit 0 stays unset here. Entries out of
        // range are skipped without affecting the rest.
        if (empire >= 0 && empire < kEmpireCount && benefit >= 1 && benefit < kBenefitCount) {
            empires[empire].benefits.set(benefit);
        }
    }
    // Observers may read or even replace the sets while they are told.
    std::array<std::set<StringRef>, kEmpireCount> now;
    for (int e = 0; e < kEmpireCount; ++e) {
        now[e] = empires[e].facilities;
    }
    // Losses are announced for all empires before any gain. If an empire goes from facilities A
    // and B to B and C, observers hear of A, then C, and nothing of B. A change in benefits alone
    // posts nothing.
    for (int e = 0; e < kEmpireCount; ++e) {
        for (StringRef facility : old[e]) {
            if (now[e].count(facility) == 0) {
                FILE_LOCAL::Post(e, facility);
            }
        }
    }
    for (int e = 0; e < kEmpireCount; ++e) {
        for (StringRef facility : now[e]) {
            if (old[e].count(facility) == 0) {
                FILE_LOCAL::Post(e, facility);
            }
        }
    }
}
