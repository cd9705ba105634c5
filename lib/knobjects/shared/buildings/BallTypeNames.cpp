/*
 * Translates between small numbers and fixed words by indexing constant tables, where an entry's
 * place is its number. Each lookup checks its range and has a fixed answer for numbers outside it,
 * so callers always get a valid text or name.
 */
#include "knobjects/shared/buildings/BallTypeNames.h"

#include "core/FileLocal.h"

#include <cstring>

namespace {
namespace FILE_LOCAL {
// The index is the ball type, so reordering the words changes what BallTypeFromName returns and
// which case ByBallType picks.
constexpr const char* kBallTypeWords[kBallTypeCount] = {
    "", "capture_flag", "monolith_unit", "zure_module", "rabbit",
};

constexpr const char* kHardPointKeys[] = {
    "@BFMHardPointPilotLeftWeapon",
    "@BFMHardPointPilotRightWeapon",
    "@BFMHardPointGunnerWeapon",
};

constexpr const char* kVirusKeys[] = {
    "@virus_unlock",  "@virus_module",    "@virus_resource",
    "@virus_radar",   "@virus_equipment", "@virus_iff",
    "@virus_control", "@virus_pain",      "",
};
// Counts the closing entry too: 9 entries, of which 0..7 are viruses and 8 is the answer for
// everything above.
constexpr uint32_t kVirusCount = sizeof(kVirusKeys) / sizeof(kVirusKeys[0]);
}  // namespace FILE_LOCAL
}  // namespace

int32_t BallTypeFromName(const char* text) {
    if (text == nullptr) {
        return 0;
    }
    // Starts at 1 because entry 0 stands for no type; 0 is returned only when no word matches.
    for (int32_t type = 1; type < kBallTypeCount; ++type) {
        if (std::strcmp(text, FILE_LOCAL::kBallTypeWords[type]) == 0) {
            return type;
        }
    }
    return 0;
}

const char* BallTypeName(int32_t ballType) {
    if (ballType < 0 || ballType >= kBallTypeCount) {
        return FILE_LOCAL::kBallTypeWords[0];
    }
    return FILE_LOCAL::kBallTypeWords[ballType];
}

const char* BfmHardPointName(int32_t hardPoint) {
    constexpr int32_t count =
        sizeof(FILE_LOCAL::kHardPointKeys) / sizeof(FILE_LOCAL::kHardPointKeys[0]);
    if (hardPoint < 0 || hardPoint >= count) {
        return "invalid";
    }
    return FILE_LOCAL::kHardPointKeys[hardPoint];
}

const StringRef& VirusName(uint32_t virus) {
    using FILE_LOCAL::kVirusCount;
    // The names are interned once, on the first call, and live until the program ends, so the
    // returned reference stays valid.
    static const struct VirusAtoms {
        StringRef names[kVirusCount];
        VirusAtoms() {
            for (uint32_t i = 0; i < kVirusCount; ++i) {
                names[i] = InternName(FILE_LOCAL::kVirusKeys[i]);
            }
        }
    } atoms;
    // Virus 3 reads entry 3; virus 20 is not below 9 and reads entry 8.
    return atoms.names[virus < kVirusCount ? virus : kVirusCount - 1];
}
