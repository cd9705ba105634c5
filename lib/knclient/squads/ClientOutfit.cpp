/*
 * Builds the material name of an outfit logo, preferring the empire's variant and falling back to
 * the plain name, with the caller's function deciding which exists.
 */
#include "knclient/squads/ClientOutfit.h"

#include <cstdio>

namespace {
namespace FILE_LOCAL {

constexpr int32_t kEmpireWithoutLogos = 3;

const char* EmpireCode(int32_t empire) {
    switch (empire) {
        case 0:
            return "AU";
        case 1:
            return "OL";
        case 2:
            return "ZU";
        default:
            return "NE";
    }
}

}  // namespace FILE_LOCAL
}  // namespace

std::string ClientOutfit::GetDecalName(
    uint32_t logo, int32_t empire, bool isFlag,
    const std::function<bool(const std::string&)>& materialExists) {
    // Calling an empty std::function would throw, so it counts as nothing found.
    if (logo == 0 || !materialExists) {
        return std::string();
    }
    char number[16];
    // Pads to two digits: logo 7 of empire 1 tries "oi_decal07_OL", then "oi_decal07".
    std::snprintf(number, sizeof number, "%02u", logo);
    const std::string base = std::string(isFlag ? "flag" : "oi") + "_decal" + number;
    if (empire != FILE_LOCAL::kEmpireWithoutLogos) {
        const std::string candidate = base + "_" + FILE_LOCAL::EmpireCode(empire);
        if (materialExists(candidate)) {
            return candidate;
        }
    }
    return materialExists(base) ? base : std::string();
}
