// The soldier's physics overrides: an anchored heavy exosuit stands on the
// fixed "avatar_fixed" models instead of a moving body, and a falling or
// dead soldier's new body is put into the world at once.
#include "knclient/game/session/SessionFace.h"
#include "knclient/objects/avatar/ClientAvatar.h"
#include "knclient/physics/PhysicsFactory.h"
#include "knclient/physics/Physics_C.h"
#include "knobjects/shared/avatar/Avatar.h"

namespace {
namespace FILE_LOCAL {

const StringRef& FixedModelName() {
    static const StringRef name = InternName("avatar_fixed");
    return name;
}

}  // namespace FILE_LOCAL
}  // namespace

void ClientAvatar::CreatePhysics() {
    const Avatar& avatar = *GetAvatar();
    if (!avatar.IsDestroyed() && avatar.TestAvatarFlag(Avatar::kAnchored)) {
        // Anchored in a friendly spawn tube he stays without any body, so
        // the tube's walls do not throw him about.
        const SessionFace* game = Session();
        const GameObject* player = game != nullptr ? game->GetPlayerObject() : nullptr;
        if (mStateBits.Test(kBitInSpawnTube) && player != nullptr &&
            player->GetEmpire() == avatar.GetEmpire()) {
            return;
        }
        mPhysicsPart.CreateFixedPhysics();
        return;
    }
    ClientGameObject::CreatePhysics();
    if (mPhysics != nullptr && (avatar.IsDestroyed() || mStateBits.Test(kBitBailing37))) {
        mPhysics->ActivateModel();
    }
}

void ClientAvatar::DestroyPhysics() {
    if (!mFixedPhysics.empty()) {
        mPhysicsPart.DestroyFixedPhysics();
        return;
    }
    ClientGameObject::DestroyPhysics();
}

void AvatarPhysics::CreateFixedPhysics() {
    PhysicsFactory* physics = mSoldier.Physics();
    if (physics == nullptr || !mSoldier.mFixedPhysics.empty()) {
        return;
    }
    // A factory without the model makes no parts; the soldier then has none.
    (void)physics->CreateFixedPhysics(
        FILE_LOCAL::FixedModelName(), mSoldier.mGameObject->GetPosition(),
        mSoldier.mGameObject->GetOrientation().data(), (&mSoldier), mSoldier.mFixedPhysics);
}

void AvatarPhysics::DestroyFixedPhysics() {
    PhysicsFactory* physics = mSoldier.Physics();
    while (!mSoldier.mFixedPhysics.empty()) {
        StaticModelRecord* part = mSoldier.mFixedPhysics.back();
        mSoldier.mFixedPhysics.pop_back();
        if (physics != nullptr) {
            physics->ReleaseFixedModel(part, true);
        }
    }
}
