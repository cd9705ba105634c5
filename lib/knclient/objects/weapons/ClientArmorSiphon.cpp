/*
 * Turns tool shots into use requests on a visible target, and changes of the siphon's state into
 * its effect and sound. FireSpecial traces to the aim target and asks the game to use the weapon
 * on it, HandleAction switches the shared siphoning bit, and Notify fades the effect when the
 * state message arrives. The kTargetHeld bit remembers that a shot had a target, so that losing it
 * sends a single stop.
 */
#include "knclient/objects/weapons/ClientArmorSiphon.h"
#include "knclient/game/parts/KorvaneGameActions.h"
#include "knclient/game/parts/KorvaneGameFeedback.h"

#include "game_engine/Engine3d.h"
#include "knclient/engine/DeferredCommandQueue.h"
#include "knclient/game/session/SessionFace.h"
#include "knclient/game/session/KorvaneGameHost.h"
#include "knclient/messages/ActionResultMessage.h"
#include "knclient/properties/ClientWeaponProperties.h"
#include "knclient/session/KorvaneComm.h"
#include "knobjects/shared/items/ArmorSiphon.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knobjects/shared/registry/GameObjectMessage.h"
#include "knobjects/shared/registry/MyThunk.h"
#include "knobjects/shared/registry/ObjectClassId.h"

ClientArmorSiphon::~ClientArmorSiphon() = default;

ArmorSiphon* ClientArmorSiphon::GetSiphon() const {
    // The kind check is what makes the static_cast valid; callers handle the null for other
    // objects.
    return mGameObject->IsKindOf(ObjectClassId::ArmorSiphon)
               ? static_cast<ArmorSiphon*>(mGameObject)
               : nullptr;
}

bool ClientArmorSiphon::GetSiphonState(bool& firing, bool& working) const {
    const ArmorSiphon* siphon = GetSiphon();
    if (siphon == nullptr) {
        return false;
    }
    firing = siphon->IsFiring();
    working = siphon->IsSiphonActive();
    return true;
}

void ClientArmorSiphon::Notify(GameObjectMessage* message) {
    ClientWeapon::Notify(message);
    ArmorSiphon* siphon = GetSiphon();
    // The base has already seen the message; from here on only those about this siphon matter.
    if (message == nullptr || siphon == nullptr || message->mSubject != siphon) {
        return;
    }
    static const StringRef kSiphon = InternName("siphon");
    switch (message->mCode) {
        case Weapon_FiringChanged:
            if (!siphon->IsFiring()) {
                // With the bit cleared here, the next shot without a target does not send a stop
                // for a target held before firing ended.
                mStateBits &= ~kTargetHeld;
                siphon->SetActive(false, true);
            }
            break;
        case Weapon_OutOfAmmunition:
        case Weapon_CannotFire:
            siphon->SetActive(false, true);
            break;
        case Siphon_StateChanged:
            if (siphon->IsSiphonActive()) {
                (void)FadeInEffectKey(kSiphon, kFadeIn);
                TakeSoundOwner();
            } else {
                (void)FadeOutEffectKey(kSiphon, kFadeOut);
            }
            break;
        default:
            break;
    }
}

bool ClientArmorSiphon::HandleAction(uint32_t code) {
    ArmorSiphon* siphon = GetSiphon();
    if (siphon == nullptr) {
        return ClientWeapon::HandleAction(code);
    }
    switch (code) {
        case kActionSiphon:
            // A start that arrives after firing has ended is consumed without switching siphoning
            // on.
            if (siphon->IsFiring()) {
                siphon->SetActive(true, true);
            }
            return true;
        case kActionStop:
            siphon->SetActive(false, true);
            return true;
        default:
            return ClientWeapon::HandleAction(code);
    }
}

GameObject* ClientArmorSiphon::VisibleTarget() {
    GameObject* target = GetAimTarget();
    GameObjectManager* objects = mGameObject->GetManager();
    MyThunk* world = objects != nullptr ? objects->GetEngine() : nullptr;
    Vector3d muzzle;
    Vector3d axis;
    if (target == nullptr || world == nullptr || !GetMuzzleTransform(muzzle, axis, -1)) {
        return nullptr;
    }
    RayTraceHit hit;
    // The ray starts at the weapon's muzzle, so the root object holding the weapon is ignored to
    // keep it from blocking its own shot.
    const uint32_t ignore = mGameObject->GetRootParent()->GetGuid();
    // Only a hit on the target itself counts: a wall in between gives a hit without the target's
    // id, and a ray that meets nothing fails as well.
    if (!world->RayTrace(muzzle, target->GetCentroid(), ignore, kTraceFlags, nullptr, hit) ||
        !hit.hit || !hit.HasObject() || hit.objectId != target->GetGuid()) {
        return nullptr;
    }
    return ClientGameObject::Of(target) != nullptr ? target : nullptr;
}

bool ClientArmorSiphon::FireSpecial() {
    ArmorSiphon* siphon = GetSiphon();
    if (siphon == nullptr) {
        return true;
    }
    SessionFace* game = Session();
    if (GameObject* target = VisibleTarget()) {
        if (game != nullptr) {
            game->Actions().UseItem(target, mGameObject, true);
            // Hit feedback waits until siphoning is on, so a shot that has only asked for the use
            // shows none.
            if (siphon->IsSiphonActive()) {
                game->Feedback().SetHitFeedback(target->GetEmpire(), kHitFeedback);
            }
        }
        mStateBits |= kTargetHeld;
        return true;
    }
    // Only the first shot after losing the target gets here; clearing the bit keeps the following
    // ones from stopping again until a target has been held once more.
    if ((mStateBits & kTargetHeld) != 0) {
        mStateBits &= ~kTargetHeld;
        siphon->SetActive(false, true);
        SendStop();
    }
    return true;
}
