// A soldier's model changes with his suit and once more when his corpse is
// released: head, body, pieces, effect packages, the armour's effects and
// loops, the cloak and the breath are all made again from the shared avatar.
#include <vector>

#include "core/FileLocal.h"
#include "game_engine/Engine3d.h"
#include "knclient/engine/DeferredCommandQueue.h"
#include "knclient/objects/CloakHandler.h"
#include "knclient/objects/avatar/ClientAvatar.h"
#include "knclient/properties/ClientArmorProperties.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/avatar/Implants.h"
#include "knobjects/shared/items/Armor.h"
#include "knobjects/shared/registry/GameObjectManager.h"

namespace {
namespace FILE_LOCAL {

constexpr int32_t kStealthExosuit = 3;
constexpr int32_t kSurgeImplant = 9;

}  // namespace FILE_LOCAL
}  // namespace

void AvatarLooks::RefreshArmorEffects() {
    using namespace FILE_LOCAL;
    static const StringRef kIdle = InternName("idle");
    static const StringRef kBurnKeys[4] = {InternName("plasma_burn"), InternName("comet_burn"),
                                           InternName("napalm_burn"), InternName("fire_burn")};
    if (IsCoffin()) {
        (void)mSoldier.FadeOutEffectKey(kIdle, 0.1f);
        return;
    }
    const ClientArmorProperties* armor = mSoldier.Condition().GetArmorRecord();
    if (armor == nullptr) {
        return;
    }
    // The package's keys start their effects when faded "out".
    if (!mSoldier.GetEffectPackage(0).IsNull()) {
        for (StringRef key : armor->armorEffects) {
            (void)mSoldier.FadeOutEffectKey(key, 0.2f);
        }
        mSoldier.SetModuleTrigger(mSoldier.mGameObject->IsCarryingModule());
        for (uint32_t bit = 0; bit < 4; ++bit) {
            if ((mSoldier.mBurnMask & (1u << bit)) != 0) {
                (void)mSoldier.FadeOutEffectKey(kBurnKeys[bit], 0.1f);
            }
        }
    }
    const Avatar& avatar = *mSoldier.GetAvatar();
    if (avatar.HasCarriedBall() && !avatar.IsCarryingModule()) {
        (void)mSoldier.StartKeyedEffect(0, GetCarrierEffectName(), 0);
    }
    DeferredCommandQueue* queue = mSoldier.Queue();
    if (!mHeadEffects.IsNull() && queue != nullptr) {
        for (StringRef key : armor->helmetEffects) {
            EffectPackageCommand command;
            command.kind = EffectPackageCommand::kFadeOutKey;
            command.package = mHeadEffects;
            command.key = key;
            command.time = 0.4f;
            (void)queue->QueueEffectPackageCommand(command);
        }
    }
    if (mSoldier.Condition().IsImplantActive(kSurgeImplant)) {
        // The rebuilt body carries the surge at its new toes.
        mSoldier.OnImplantStateChanged(kSurgeImplant, Implants::kStateActive);
    }
}

void AvatarLooks::OnModelChanged() {
    using namespace FILE_LOCAL;
    Avatar& avatar = *mSoldier.GetAvatar();
    RebuildModel();
    mSoldier.DestroyEffectPackages();
    mSoldier.InitializeEffectPackages();
    // The old suit's loops end; the new suit hums when it has a hum.
    mSoldier.mSounds.ReleaseLoopSlot(ClientAvatar::LoopSlot::kArmorAmbient);
    mSoldier.mSounds.StopArmorActiveLoop();
    const ClientArmorProperties* armor = mSoldier.Condition().GetArmorRecord();
    mSoldier.mStateBits.Set(ClientAvatar::kBitArmorAmbient,
                            armor != nullptr && !armor->ambientSound.name.IsNull() &&
                                !armor->ambientSound.name.IsEmpty());
    RefreshArmorEffects();
    mSoldier.MarkNearbyVehicles();
    // The new body casts a shadow while he lives.
    const engine3d::E3DHandle body = mSoldier.GetMeshSequence(0);
    if (engine3d::Engine3d* engine = mSoldier.Engine(); engine != nullptr && !body.IsNull()) {
        (void)engine->SetShadowState(body, !avatar.IsDestroyed());
    }
    // A soldier in view shows his new body at once.
    if (mSoldier.IsInView()) {
        mSoldier.RefreshVisibility(true);
    }
    // The new suit starts uncloaked.
    avatar.Uncloak();
    if (mSoldier.mCloakHandler != nullptr) {
        mSoldier.mCloakHandler->SetEnabled(avatar.GetExosuitType() == kStealthExosuit);
    }
    // A fresh suit brings a full breath.
    if (const Armor* worn = avatar.GetArmor(); worn != nullptr) {
        mSoldier.mOxygen = worn->GetWaterUnderwaterlifespan();
        mSoldier.mOxygenKnown = true;
    }
    mSoldier.UpdateCollisionShape();
    mSoldier.SetModuleTrigger(avatar.IsCarryingModule());
    // The heavy suit's keys and views come and go with it.
    mSoldier.RefreshCameraModes(false);
}

void AvatarLooks::OnCorpseReleased() {
    mSoldier.Arms().WatchHeldWeapon(nullptr, mSoldier.GetHeldObject());
    ReleaseAttachedMeshes();
    mSoldier.Arms().RefreshHolsterVisibility();
    // What the soldier carried goes with his corpse.  Collected first: each
    // destruction changes the child list.
    if (GameObjectManager* objects = mSoldier.mGameObject->GetManager()) {
        std::vector<GameObject*> children;
        // Every slot, not only the counted holsters: backpack items too.
        for (uint32_t i = 0; i < mSoldier.mGameObject->GameObject::GetSlotCount(); ++i) {
            if (GameObject* child = mSoldier.mGameObject->GetChildAt(i)) {
                children.push_back(child);
            }
        }
        for (GameObject* child : children) {
            objects->DestroyGameObject(child, true);
        }
    }
    OnModelChanged();
}
