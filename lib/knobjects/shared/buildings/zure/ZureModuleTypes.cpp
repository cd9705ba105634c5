/*
 * Answers name, text key, map colour and mask bit for a module type number from one constant
 * table. The four public functions go through Row, so they share the same treatment of unknown
 * numbers and cannot disagree about a type.
 */
#include "knobjects/shared/buildings/zure/ZureModuleTypes.h"

#include "core/FileLocal.h"

namespace {
namespace FILE_LOCAL {
struct ModuleTypeRow {
    const char* name;
    const char* chargedKey;
    const char* unchargedKey;
    uint32_t color;
    uint32_t bit;
};

// Row 0 answers for every value outside 1..9.
const ModuleTypeRow kRows[] = {
    {"invalid", "invalid", "invalid", 0xC8C8C8, 0},
    {"empty", "@ZureModuleEmpty", "@ZureModuleEmpty", 0xC8C8C8, 0},
    {"bind", "@ZureModuleBind", "@ZureModuleBindUncharged", 0xFF7F00, 0x4},
    {"defender", "@ZureModuleDefender", "@ZureModuleDefenderUncharged", 0x00FFFF, 0x8},
    {"vehicle", "@ZureModuleVehicle", "@ZureModuleVehicleUncharged", 0x500ADC, 0x10},
    {"weapon", "@ZureModuleWeapon", "@ZureModuleWeaponUncharged", 0x007FFF, 0x20},
    {"healing", "@ZureModuleHealing", "@ZureModuleHealingUncharged", 0xFFFF00, 0x40},
    {"pain", "@ZureModulePain", "@ZureModulePainUncharged", 0xE5C3A1, 0x80},
    {"bind_point", "@ZureModuleBindPoint", "@ZureModuleBindPointUncharged", 0xE5C3A1, 0x100},
    {"fortifier", "@ZureModuleFortifier", "@ZureModuleFortifierUncharged", 0xE5C3A1, 0x200},
};

// The type number is the row index, so rows must stay in numeric order, and a new type needs the
// limit 9 raised too. A negative int passed in converts to a large unsigned value and lands on row
// 0.
const ModuleTypeRow& Row(uint32_t moduleType) {
    return kRows[moduleType >= 1 && moduleType <= 9 ? moduleType : 0];
}
}  // namespace FILE_LOCAL
}  // namespace

const char* ZureModuleTypeName(uint32_t moduleType) {
    return FILE_LOCAL::Row(moduleType).name;
}

const char* ZureModuleTypeTextKey(uint32_t moduleType, bool charged) {
    const auto& row = FILE_LOCAL::Row(moduleType);
    return charged ? row.chargedKey : row.unchargedKey;
}

uint32_t ZureModuleTypeColor(uint32_t moduleType) {
    return FILE_LOCAL::Row(moduleType).color;
}

// From type 2 up the bit is 1 shifted left by the type: 3 gives 0x8 and 9 gives 0x200. Types 0 and
// 1 give 0, so combining them into a mask changes nothing.
uint32_t ZureModuleTypeBit(uint32_t moduleType) {
    return FILE_LOCAL::Row(moduleType).bit;
}
