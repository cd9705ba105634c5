// What the physics asks of a soldier and the hooks around each of its
// steps: the zip line's collision options, the health the contact rules
// read, and the per-step ground and building-field contacts.
#include "knclient/objects/avatar/ClientAvatar.h"
#include "knclient/world/ZipLineManager.h"
#include "knobjects/shared/avatar/Avatar.h"

namespace {
namespace FILE_LOCAL {

// True off a line; on one, whether the zone's line options carry the flag.
bool RiderFlag(const Avatar& avatar, uint32_t flag) {
    if (avatar.GetZipLinePath() == -1) {
        return true;
    }
    return (ZipLineManager::GetInstance().GetFlags() & flag) != 0;
}

}  // namespace FILE_LOCAL
}  // namespace

bool ClientAvatar::ZipLineAllowsFire() const {
    return FILE_LOCAL::RiderFlag(*GetAvatar(), ZipLineManager::kTerrainCollision);
}

bool ClientAvatar::ZipLineAllowsOption10() const {
    return FILE_LOCAL::RiderFlag(*GetAvatar(), ZipLineManager::kVehicleCollision);
}

bool ClientAvatar::ZipLineAllowsOption4() const {
    return FILE_LOCAL::RiderFlag(*GetAvatar(), ZipLineManager::kAvatarCollision);
}

float ClientAvatar::GetHealth() {
    return GetAvatar()->GetHealth();
}

void ClientAvatar::OnPhysicsStepBegin() {
    mGroundObject = nullptr;
    mContactCount = 0;
}

void ClientAvatar::OnPhysicsStepEnd() {
    // Out of every building field: the field's forced walk and its shield
    // phase end.
    if (mContactCount == 0 && mStateBits.Test(kBitWalkForced)) {
        mStateBits.Clear(kBitWalkForced);
        mStateBits.Clear(kBitShieldPhase);
    }
}
