/*
 * Turns the small numbers of ball types, battle-frame hard points and viruses into names, and ball
 * words back into numbers. Each number is an index into a fixed table, so the order of the entries
 * is part of their meaning. Out-of-range numbers get a fallback entry instead of reading past a
 * table.
 */
#include "knobjects/shared/BallTypeNames.h"

#include <cstring>

namespace balltypenames_detail {
constexpr const char* kBallTypeWords[kBallTypeCount] = {
    "", "capture_flag", "monolith_unit", "zure_module", "rabbit",
};

constexpr const char* kHardPointKeys[] = {
    "@BFMHardPointPilotLeftWeapon",
    "@BFMHardPointPilotRightWeapon",
    "@BFMHardPointGunnerWeapon",
};

// The last entry is the fallback for unknown viruses, so new keys belong before it.
constexpr const char* kVirusKeys[] = {
    "@virus_unlock",  "@virus_module",    "@virus_resource",
    "@virus_radar",   "@virus_equipment", "@virus_iff",
    "@virus_control", "@virus_pain",      "",
};
constexpr uint32_t kVirusCount = sizeof(kVirusKeys) / sizeof(kVirusKeys[0]);
}  // namespace balltypenames_detail

int32_t BallTypeFromName(const char* text) {
    if (text == nullptr) {
        return 0;
    }
    // Starts at 1 because entry 0 stands for no type. The match is exact in case: "rabbit" gives
    // 4, "Rabbit" gives 0.
    for (int32_t type = 1; type < kBallTypeCount; ++type) {
        if (std::strcmp(text, balltypenames_detail::kBallTypeWords[type]) == 0) {
            return type;
        }
    }
    return 0;
}

const char* BallTypeName(int32_t ballType) {
    if (ballType < 0 || ballType >= kBallTypeCount) {
        return balltypenames_detail::kBallTypeWords[0];
    }
    return balltypenames_detail::kBallTypeWords[ballType];
}

const char* BfmHardPointName(int32_t hardPoint) {
    constexpr int32_t count = sizeof(balltypenames_detail::kHardPointKeys) /
                              sizeof(balltypenames_detail::kHardPointKeys[0]);
    if (hardPoint < 0 || hardPoint >= count) {
        return "invalid";
    }
    return balltypenames_detail::kHardPointKeys[hardPoint];
}

const StringRef& VirusName(uint32_t virus) {
    using balltypenames_detail::kVirusCount;
    // Interned once on the first call; being static, the names outlive each reference returned.
    static const struct VirusAtoms {
        StringRef names[kVirusCount];
        VirusAtoms() {
            for (uint32_t i = 0; i < kVirusCount; ++i) {
                names[i] = InternName(balltypenames_detail::kVirusKeys[i]);
            }
        }
    } atoms;
    // The table has nine entries, so 8 and above give the last one.
    return atoms.names[virus < kVirusCount ? virus : kVirusCount - 1];
}
