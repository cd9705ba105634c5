/*
 * Builds a 32-bit category mask for a game object and passes the object with that mask to a
 * registration function installed at run time. The mask grows by OR: the kept caller flags, then
 * bits looked up from the type id or, for vehicles, from the type name, and last the empire's bit.
 * One hook pointer serves all objects, and registration returns 0 without effect until it is set.
 * The two callbacks at the end are defaults for derived classes to override.
 */
#include "core/text/KorvaneSearch.h"

#include "core/FileLocal.h"

namespace {
namespace FILE_LOCAL {

// Null until the hook is installed; installing null switches registration off again.
KorvaneSearch::SetSpherePackListenerFunction g_setListener = nullptr;

uint32_t TypeBits(int32_t typeId) {
    switch (typeId) {
        case 1:
        case 4:
        case 20:
        case 21:
        case 26:
        case 33:
        case 35:
        case 46:
        case 47:
        case 55:
        case 57:
        case 66:
        case 69:
        case 73:
        case 81:
        case 83:
            return 0x00000010;
        case 3:
            return 0x04000010;
        case 7:
        case 8:
            return 0x00000001;
        case 9:
        case 18:
        case 51:
        case 77:
            return 0x00800000;
        case 12:
        case 61:
            return 0x02000010;
        case 14:
        case 39:
            return 0x00008000;
        case 17:
            return 0x00100010;
        case 25:
            return 0x00000410;
        case 29:
            return 0x00000006;
        case 32:
            return 0x0000000A;
        case 36:
        case 72:
            return 0x01000000;
        case 40:
            return 0x00000002;
        case 48:
        case 58:
            return 0x00020010;
        case 52:
        case 65:
            return 0x00001000;
        case 59:
            return 0x00000200;
        case 60:
            return 0x08000000;
        case 64:
            return 0x00400010;
        case 71:
            return 0x00080010;
        case 78:
            return 0x10000010;
        case 84:
            return 0x00000810;
        case 85:
            return 0x00010010;
        default:
            return 0;
    }
}

constexpr int32_t kVehicleType = 80;

uint32_t VehicleBits(StringRef typeName) {
    // Function-local statics intern these names on the first call, not during static
    // initialisation and not again on later calls.
    static const StringRef kMannedTurret("manned_turret");
    static const StringRef kZureSentryTurret("zure_sentry_turret");
    static const StringRef kSpitfireTurret("spitfire_turret");
    static const StringRef kAms("ams");
    // Set for each vehicle whatever its name, so a vehicle's mask is never 0; an "ams" gets
    // 0x00200002.
    uint32_t bits = 0x00000002;
    if (typeName == kMannedTurret || typeName == kZureSentryTurret) {
        bits |= 0x00004000;
    } else if (typeName == kSpitfireTurret) {
        bits |= 0x00002000;
    } else if (typeName == kAms) {
        bits |= 0x00200000;
    }
    return bits;
}

uint32_t EmpireBit(int32_t empire) {
    switch (empire) {
        case 0:
            return 0x40;
        case 1:
            return 0x20;
        case 2:
            return 0x80;
        default:
            return 0;
    }
}

}  // namespace FILE_LOCAL
}  // namespace

void KorvaneSearch::SetSpherePackListenerHook(SetSpherePackListenerFunction function) {
    FILE_LOCAL::g_setListener = function;
}

uint32_t KorvaneSearch::ComputeCategoryMask(int32_t typeId, int32_t empire, StringRef typeName,
                                            uint32_t callerFlags) {
    uint32_t mask = callerFlags & kCallerFlagMask;
    mask |= typeId == FILE_LOCAL::kVehicleType ? FILE_LOCAL::VehicleBits(typeName)
                                               : FILE_LOCAL::TypeBits(typeId);
    // Tested before the empire is added, so an empire alone registers nothing. Without kept caller
    // flags, type 7 with empire 1 gives 0x21, while the unlisted type 2 with empire 1 gives 0.
    if (mask == 0) {
        return 0;
    }
    return mask | FILE_LOCAL::EmpireBit(empire);
}

int KorvaneSearch::RegisterListener(void* spherePack, int32_t typeId, int32_t empire,
                                    StringRef typeName, uint32_t callerFlags) {
    const uint32_t mask = ComputeCategoryMask(typeId, empire, typeName, callerFlags);
    if (mask == 0 || FILE_LOCAL::g_setListener == nullptr) {
        return 0;
    }
    return FILE_LOCAL::g_setListener(spherePack, this, 0, 0, mask);
}

int KorvaneSearch::Match(void*) {
    return 0;
}

int KorvaneSearch::OnSpherePackMessage(int32_t, int32_t, int32_t) {
    return 0;
}
