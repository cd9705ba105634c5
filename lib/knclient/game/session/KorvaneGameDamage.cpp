// Damage the player takes, turned into the HUD's flash and direction marker,
// and the deaths the server reports.
#include "core/FileLocal.h"
#include "core/math/CRandom.h"
#include "knclient/game/links/GameHud.h"
#include "knclient/game/objects/ClientObjectHost.h"
#include "knclient/game/objects/ObjectKind.h"
#include "knclient/game/objects/SoldierPort.h"
#include "knclient/game/objects/VehiclePort.h"
#include "knclient/game/session/KorvaneGame.h"
#include "knclient/messages/DamageMessage.h"
#include "knclient/messages/HitMessage.h"
#include "knclient/sound/MusicManager.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/registry/ObjectClassId.h"

namespace {
namespace FILE_LOCAL {

constexpr int32_t kHitSides = 4;

}  // namespace FILE_LOCAL
}  // namespace

void KorvaneGame::ReactToVehicleHit(GameObject& vehicle, float damage, bool byWeapon) {
    const int32_t side = CRandom::Global().Next() % FILE_LOCAL::kHitSides;
    if (mClientObjects != nullptr) {
        mClientObjects->VehicleOf(vehicle).VehicleHit(side, damage, byWeapon);
    }
}

void KorvaneGame::OnReceive(const DamageMessage& message) {
    GameObject* victim = FindObjectByGuid(message.mObjectGuid);
    if (victim == nullptr || mPlayerObject == nullptr ||
        victim->GetRootParent() != mPlayerObject->GetRootParent()) {
        return;
    }
    const auto damage = static_cast<float>(message.mDamage);
    GameObject* attacker = FindObjectByGuid(message.mAttackerGuid);
    if (mHud != nullptr) {
        if (message.mNoDirection != 0 || attacker == nullptr) {
            mHud->combat->ShowDamageFlash(damage);
        } else {
            // The source is the attacker, or what carries it short of a
            // building (a turret's gunner fires from the turret's place).
            GameObject* source = attacker;
            for (int depth = 0; depth < kMaxParentDepth; ++depth) {
                GameObject* parent = source->GetParent();
                if (parent == nullptr || parent->IsKindOf(ObjectClassId::Building)) {
                    break;
                }
                source = parent;
            }
            if (source == mPlayerObject->GetRootParent()) {
                mHud->combat->ShowDamageFlash(damage);
            } else {
                GameObject* controller = attacker->GetController();
                const uint16_t guid =
                    controller != nullptr ? controller->GetGuid() : message.mAttackerGuid;
                mHud->combat->ShowDamageMarker(
                    guid, damage, HudAngle(source->GetPosition(), victim->GetPosition()), 0);
            }
        }
    }
    if (victim->IsKindOf(ObjectClassId::Vehicle)) {
        ReactToVehicleHit(*victim, damage, IsOfClass(attacker, ObjectClassId::Weapon));
    }
    victim->PostEvent(kEventDamage, static_cast<int32_t>(message.mDamage), 0);
}

void KorvaneGame::OnReceive(const DamageWithPositionMessage& message) {
    if (mPlayerObject == nullptr) {
        return;
    }
    const auto damage = static_cast<float>(message.mDamage);
    if (mHud != nullptr) {
        if (message.HasDirection()) {
            const Vector3d source(message.mSourcePosition[0], message.mSourcePosition[1],
                                  message.mSourcePosition[2]);
            mHud->combat->ShowDamageMarker(mPlayerObject->GetGuid(), damage,
                                           HudAngle(source, mPlayerObject->GetPosition()), 0);
        } else {
            mHud->combat->ShowDamageFlash(damage);
        }
    }
    GameObject* seat = mPlayerObject->GetParent();
    if (IsOfClass(seat, ObjectClassId::Vehicle)) {
        ReactToVehicleHit(*seat, damage, true);
    }
    mPlayerObject->PostEvent(kEventDamage, static_cast<int32_t>(message.mDamage), 0);
}

void KorvaneGame::OnReceive(const AggravatedDamageMessage& message) {
    GameObject* object = FindObjectByGuid(message.mObjectGuid);
    if (object == nullptr) {
        return;
    }
    // The player feels it only on himself or what carries him; every
    // object shows its own reaction.
    GameObject* avatar = GetPlayerAvatar();
    if (avatar != nullptr && (avatar == object || avatar->IsDescendantOf(object))) {
        DamageMessage damage;
        damage.mObjectGuid = message.mObjectGuid;
        damage.mAttackerGuid = 0;
        damage.mDamage = message.mValue;
        damage.mNoDirection = 1;
        OnReceive(damage);
    }
    if (mClientObjects != nullptr) {
        mClientObjects->ObjectOf(*object).PlayHitReaction(0);
    }
}

void KorvaneGame::OnReceive(const DestroyMessage& message) {
    GameObject* victim = FindObjectByGuid(message.mDestroyedGuid);
    if (victim == nullptr) {
        return;
    }
    victim->SetDestroyedBy(FindObjectByGuid(message.mSecondGuid));
    victim->SetDestroyedWith(FindObjectByGuid(message.mThirdGuid));
    victim->SetPosition(Vector3d(message.mPosition[0], message.mPosition[1], message.mPosition[2]));
    // A fallen player gives up the terminal use he was waiting on.
    if (victim == mPlayerObject && victim->IsKindOf(ObjectClassId::Avatar) &&
        mClientObjects != nullptr) {
        mClientObjects->SoldierOf(*victim).SendPendingActionCancel();
    }
    victim->PostEvent(kEventDestroy, 0, 0);
    if (victim != mPlayerObject) {
        return;
    }
    if (victim->IsKindOf(ObjectClassId::Avatar) && mClientObjects != nullptr) {
        ClientAvatarAction* action = mClientObjects->SoldierOf(*victim).GetCurrentAction();
        if (action != nullptr && action->active) {
            mClientObjects->SoldierOf(*victim).CancelAction();
        }
    }
    if (mSound.music != nullptr) {
        mSound.music->EndCombat();
        mSound.music->EndThreat();
    }
}
