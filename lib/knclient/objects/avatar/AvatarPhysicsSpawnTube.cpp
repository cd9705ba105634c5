// A soldier standing in a spawn tube of his own empire has no physics of
// his own, so the tube's walls do not push him out while he spawns.
#include "knclient/objects/avatar/ClientAvatar.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knobjects/shared/registry/ObjectClassId.h"

namespace {
// Three units, squared.
constexpr float kSpawnTubeReachSquared = 9.0f;
}  // namespace

bool AvatarPhysics::CheckSpawnTubeOverlap() {
    mSoldier.mStateBits.Clear(ClientAvatar::kBitInSpawnTube);
    GameObjectManager* manager = mSoldier.mGameObject->GetManager();
    const Vector3d& at = mSoldier.mGameObject->GetPosition();
    GameObject* tube =
        manager != nullptr ? manager->FindNearestObject(at, ObjectClassId::SpawnTube) : nullptr;
    if (tube == nullptr || tube->GetEmpire() != mSoldier.mGameObject->GetEmpire()) {
        return false;
    }
    const Vector3d offset = tube->GetPosition() - at;
    if (offset.Dot(offset) >= kSpawnTubeReachSquared) {
        return false;
    }
    mSoldier.DestroyPhysics();
    mSoldier.mStateBits.Set(ClientAvatar::kBitInSpawnTube);
    return true;
}
