/*
 * Holds the incentive figures as one world block and a list of zone blocks indexed by zone number.
 * ApplyMessage clears both and refills them through SetValues, one empire at a time. World and
 * zone figures are stored apart and added only on reading, in GetValue, which the percentage and
 * modifier getters go through. GetProgress reads its value straight from the block instead.
 */
#include "knshare/zones/EmpireIncentives.h"

#include "core/Services.h"
#include "core/diagnostics/Log.h"
#include "knshare/zones/ZoneTable.h"

EmpireIncentives& GetEmpireIncentives() {
    return Services::Require<EmpireIncentives>();
}

void EmpireIncentives::Reset() {
    world_ = Block();
    zones_.clear();
}

// Writes one empire's column of a block and leaves the other two empires and the block's flags as
// they are. An empire outside 0..2 is ignored.
void EmpireIncentives::SetValues(uint32_t zone, int32_t empire, const float values[kValueCount]) {
    if (empire < 0 || empire >= kEmpireCount) {
        return;
    }
    Block* block = &world_;
    if (zone != 0) {
        if (zone >= zones_.size()) {
            // Zones skipped by the growth get default blocks with both flags set. Entry 0 of the
            // list stays unused, since zone 0 is the world block.
            zones_.resize(zone + 1);
        }
        block = &zones_[zone];
    }
    for (int k = 0; k < kValueCount; ++k) {
        block->values[k][empire] = values[k];
    }
}

void EmpireIncentives::ApplyMessage(const Update& update) {
    // Without the reset, zones that the update doesn't name would keep their old values.
    Reset();
    for (int32_t empire = 0; empire < kEmpireCount; ++empire) {
        float values[kValueCount];
        for (int k = 0; k < kValueCount; ++k) {
            values[k] = update.worldValues[k][empire];
        }
        SetValues(0, empire, values);
        for (const ZoneEntry& entry : update.zones) {
            // A zone number from the server never sizes the table by itself.
            if (entry.zone != 0 && !IsZoneNumberInTable(static_cast<int32_t>(entry.zone))) {
                // The zone list is walked once per empire, so this reports a bad entry once
                // instead of three times.
                if (empire == 0) {
                    klog::Error("EmpireIncentives", "ApplyMessage",
                                "Dropped the incentives of unknown zone %u", entry.zone);
                }
                continue;
            }
            if (entry.zone >= zones_.size()) {
                zones_.resize(entry.zone + 1);
            }
            // Taken after the resize, which may move the blocks. SetValues below finds the zone
            // already in range and doesn't resize again.
            Block& block = entry.zone == 0 ? world_ : zones_[entry.zone];
            block.addWorldValues = entry.addWorldValues;
            block.hasOwnValues = entry.hasOwnValues;
            for (int k = 0; k < kValueCount; ++k) {
                values[k] = entry.values[k][empire];
            }
            SetValues(entry.zone, empire, values);
        }
    }
}

float EmpireIncentives::GetValue(uint32_t zone, int32_t empire, int k) const {
    if (empire < 0 || empire >= kEmpireCount) {
        return 0.0f;
    }
    if (zone == 0) {
        return world_.values[k][empire];
    }
    if (zone >= zones_.size()) {
        return 0.0f;
    }
    const Block& block = zones_[zone];
    float value = 0.0f;
    // Value 6 never gets the world's share. With both flags set, a world value of 0.1 and a zone
    // value of 0.05 give 0.15 for values 0..5.
    if (block.addWorldValues && k <= 5) {
        value += world_.values[k][empire];
    }
    if (block.hasOwnValues) {
        value += block.values[k][empire];
    }
    return value;
}

void EmpireIncentives::GetValues(uint32_t zone, int32_t empire, float values[kValueCount]) const {
    for (int k = 0; k < kValueCount; ++k) {
        values[k] = GetValue(zone, empire, k);
    }
}

void EmpireIncentives::GetPercentages(uint32_t zone, int32_t empire,
                                      int32_t percentages[kValueCount]) const {
    float values[kValueCount];
    GetValues(zone, empire, values);
    for (int k = 0; k < kValueCount; ++k) {
        // The added half rounds positive values to the nearest percent: 0.156 becomes 15.6, then
        // 16.1, then 16.
        percentages[k] = static_cast<int32_t>(values[k] * 100.0f + 0.5f);
    }
}

float EmpireIncentives::GetExperienceModifier(uint32_t zone, int32_t empire) const {
    return GetValue(zone, empire, 0);
}

float EmpireIncentives::GetMaxHealthModifier(uint32_t zone, int32_t empire) const {
    return GetValue(zone, empire, 1);
}

float EmpireIncentives::GetDelayModifier(uint32_t zone, int32_t empire) const {
    return GetValue(zone, empire, 2);
}

// Reads the zone's stored value whatever its hasOwnValues flag says, unlike GetValue.
float EmpireIncentives::GetProgress(uint32_t zone, int32_t empire) const {
    if (empire < 0 || empire >= kEmpireCount) {
        return 0.0f;
    }
    if (zone == 0) {
        return world_.values[6][empire];
    }
    return zone < zones_.size() ? zones_[zone].values[6][empire] : 0.0f;
}
