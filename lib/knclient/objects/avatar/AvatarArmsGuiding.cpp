// The soldier steering a shot: he takes control of it when it leaves the
// weapon and lets go when it hits, detonates, goes away or when he pulls the
// trigger again.
#include "core/FileLocal.h"
#include "knclient/objects/avatar/ClientAvatar.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/registry/GameObjectMessageCode.h"
#include "knobjects/shared/registry/ObjectClassId.h"
#include "knobjects/shared/weapons/Projectile.h"

namespace {
namespace FILE_LOCAL {

// What ends the guiding: an impact, a detonation, the shot going away.
constexpr uint32_t kGuidedShotCodes[] = {Projectile_Impacted, Projectile_Detonated,
                                         GameObject_Deleting};

}  // namespace FILE_LOCAL
}  // namespace

void AvatarArms::BeginGuiding(GameObject& shot) {
    Avatar& avatar = *mSoldier.GetAvatar();
    if (avatar.GetGuidedObject() == &shot) {
        return;
    }
    if (avatar.GetGuidedObject() != nullptr) {
        EndGuiding(false);
    }
    avatar.SetGuidedObject(&shot);
    // The trigger that launched the shot is still down: only a fresh pull
    // sets it off.
    mSoldier.mStateBits.Set(ClientAvatar::kBitFireReleaseNeeded);
    for (uint32_t code : FILE_LOCAL::kGuidedShotCodes) {
        (void)shot.AddObserver((&mSoldier), code);
    }
}

void AvatarArms::EndGuiding(bool detonate) {
    Avatar& avatar = *mSoldier.GetAvatar();
    GameObject* shot = avatar.GetGuidedObject();
    if (shot == nullptr) {
        return;
    }
    for (uint32_t code : FILE_LOCAL::kGuidedShotCodes) {
        shot->RemoveObserver((&mSoldier), code);
    }
    // The view follows the guided object: without one it is the soldier's.
    avatar.ClearGuidedObject();
    if (detonate && shot->IsKindOf(ObjectClassId::Projectile)) {
        auto* projectile = static_cast<Projectile*>(shot);
        if (!projectile->TestProjectileFlag(Projectile::kFlagFinished)) {
            projectile->Detonate(nullptr, 0, nullptr, false, 0);
        }
    }
}

bool AvatarArms::OnGuidedShotNotice(const GameObjectMessage& message) {
    const GameObject* shot = mSoldier.GetAvatar()->GetGuidedObject();
    if (shot == nullptr || message.mSubject != shot) {
        return false;
    }
    for (uint32_t code : FILE_LOCAL::kGuidedShotCodes) {
        if (message.mCode == code) {
            EndGuiding(false);
            return true;
        }
    }
    return false;
}
