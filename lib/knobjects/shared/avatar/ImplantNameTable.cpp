/*
 * Maps implant and battle-frame numbers to interned names, and implant names back to numbers. Two
 * constant lists define the numbering by position; their interned copies and the reverse map are
 * each built once, when first needed. Numbers out of range are caught before any list is indexed.
 */
#include "knobjects/shared/avatar/ImplantNameTable.h"

#include "core/FileLocal.h"

#include <array>
#include <map>

namespace {
namespace FILE_LOCAL {

// The order is the numbering: "surge" is 9. ImplantProperties uses the same numbers as its
// interference bits, so moving an entry changes their meaning too.
constexpr std::array<const char*, 10> kImplantNames = {
    "advanced_regen",  "targeting",       "audio_amplifier", "shadowsight_vision", "melee_booster",
    "personal_shield", "range_magnifier", "second_wind",     "silent_run",         "surge"};

constexpr std::array<const char*, 9> kBattleFrameNames = {
    "aphelion",        "aphelion_flight", "aphelion_gunner",  "colossus",        "colossus_flight",
    "colossus_gunner", "peregrine",       "peregrine_flight", "peregrine_gunner"};

// Interned on first use, so no name is made before the name pool exists.
template <size_t N>
const std::array<StringRef, N>& Interned(const std::array<const char*, N>& texts) {
    static const std::array<StringRef, N> names = [&texts] {
        std::array<StringRef, N> made;
        for (size_t i = 0; i < N; ++i) {
            made[i] = InternName(texts[i]);
        }
        return made;
    }();
    return names;
}

}  // namespace FILE_LOCAL
}  // namespace

StringRef ImplantNameFromType(int type) {
    const auto& names = FILE_LOCAL::Interned(FILE_LOCAL::kImplantNames);
    if (type < 0 || type >= static_cast<int>(names.size())) {
        return StringRef::NullName();
    }
    return names[static_cast<size_t>(type)];
}

int ImplantTypeFromName(StringRef name) {
    // Built from the same interned array as the forward lookup, so both directions agree: 4 gives
    // "melee_booster" and that name gives 4.
    static const std::map<StringRef, int> types = [] {
        std::map<StringRef, int> made;
        const auto& names = FILE_LOCAL::Interned(FILE_LOCAL::kImplantNames);
        for (size_t i = 0; i < names.size(); ++i) {
            made.emplace(names[i], static_cast<int>(i));
        }
        return made;
    }();
    const auto found = types.find(name);
    return found == types.end() ? -1 : found->second;
}

StringRef BattleFrameNameFromType(int type) {
    const auto& names = FILE_LOCAL::Interned(FILE_LOCAL::kBattleFrameNames);
    if (type < 0 || type >= static_cast<int>(names.size())) {
        return StringRef::NullName();
    }
    return names[static_cast<size_t>(type)];
}
