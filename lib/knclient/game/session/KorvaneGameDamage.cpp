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

// Turns damage and destruction messages into HUD feedback, vehicle reactions, object events and,
// for the player's own death, cancelled actions and ended combat music. Ordinary damage goes on
// only when the victim shares the player's root parent, while damage with a position is applied to
// the player directly. Aggravated damage is rewritten as a DamageMessage without direction and
// sent through the ordinary handler. Both damage paths meet in ReactToVehicleHit when a vehicle is
// involved.
constexpr int32_t kHitSides = 4;

// Damage and deaths reach only objects the client already shows: one whose
// client object is not made yet has nothing to flash or to kill.
bool HasClient(const KorvaneGame& game, GameObject& object) {
    // Without a client object host the answer is true, so the game-side work still runs; callers
    // must therefore test the host again before they use it.
    return game.GetClientObjects() == nullptr || game.GetClientObjects()->HasClientObject(object);
}

}  // namespace FILE_LOCAL
}  // namespace

void KorvaneGameFeedback::ReactToVehicleHit(GameObject& vehicle, float damage, bool byWeapon) {
    // The side is drawn at random and says nothing of where the hit came from. The draw is made
    // even without a client object host, so it uses up a number of the global generator either
    // way.
    const int32_t side = CRandom::Global().Next() % FILE_LOCAL::kHitSides;
    if (mGame.mClientObjects != nullptr) {
        mGame.mClientObjects->VehicleOf(vehicle).VehicleHit(side, damage, byWeapon);
    }
}

void GameMessageReceiver::OnReceive(const DamageMessage& message) {
    GameObject* victim = mGame.FindObjectByGuid(message.mObjectGuid);
    // Comparing root parents lets a hit on the player's vehicle, or on another rider of it, count
    // as felt by the player. A hit on an unrelated object ends here.
    if (victim == nullptr || !FILE_LOCAL::HasClient(mGame, *victim) ||
        mGame.mPlayerObject == nullptr ||
        victim->GetRootParent() != mGame.mPlayerObject->GetRootParent()) {
        return;
    }
    const auto damage = static_cast<float>(message.mDamage);
    GameObject* attacker = mGame.FindObjectByGuid(message.mAttackerGuid);
    if (mGame.mHud != nullptr) {
        // With no attacker object there is no position to take a bearing from, so only the flash
        // remains.
        if (message.mNoDirection != 0 || attacker == nullptr) {
            mGame.mHud->combat->ShowDamageFlash(damage);
        } else {
            // The source is the attacker, or what carries it short of a
            // building (a turret's gunner fires from the turret's place).
            GameObject* source = attacker;
            // The depth limit ends the climb even if the parent chain is very long or loops. For a
            // gunner in a turret on a building, the first step moves the source to the turret and
            // the second stops at the building.
            for (int depth = 0; depth < KorvaneGame::kMaxParentDepth; ++depth) {
                GameObject* parent = source->GetParent();
                if (parent == nullptr || parent->IsKindOf(ObjectClassId::Building)) {
                    break;
                }
                source = parent;
            }
            // Damage that starts from the player's own root has no outside direction to point at.
            if (source == mGame.mPlayerObject->GetRootParent()) {
                mGame.mHud->combat->ShowDamageFlash(damage);
            } else {
                // The marker's guid names the attacker's controller when there is one, while its
                // angle still comes from the source found above, so the two may belong to
                // different objects.
                GameObject* controller = attacker->GetController();
                const uint16_t guid =
                    controller != nullptr ? controller->GetGuid() : message.mAttackerGuid;
                mGame.mHud->combat->ShowDamageMarker(
                    guid, damage,
                    KorvaneGameFeedback::HudAngle(source->GetPosition(), victim->GetPosition()), 0);
            }
        }
    }
    if (victim->IsKindOf(ObjectClassId::Vehicle)) {
        mGame.Feedback().ReactToVehicleHit(*victim, damage,
                                           IsOfClass(attacker, ObjectClassId::Weapon));
    }
    victim->PostEvent(KorvaneGameFeedback::kEventDamage, static_cast<int32_t>(message.mDamage), 0);
}

void GameMessageReceiver::OnReceive(const DamageWithPositionMessage& message) {
    if (mGame.mPlayerObject == nullptr) {
        return;
    }
    const auto damage = static_cast<float>(message.mDamage);
    if (mGame.mHud != nullptr) {
        if (message.HasDirection()) {
            const Vector3d source(message.mSourcePosition[0], message.mSourcePosition[1],
                                  message.mSourcePosition[2]);
            // No attacker is looked up here: the marker carries the player's own guid, and the
            // bearing comes from the position in the message.
            mGame.mHud->combat->ShowDamageMarker(
                mGame.mPlayerObject->GetGuid(), damage,
                KorvaneGameFeedback::HudAngle(source, mGame.mPlayerObject->GetPosition()), 0);
        } else {
            mGame.mHud->combat->ShowDamageFlash(damage);
        }
    }
    // Only the direct parent is tested, so a vehicle further up the chain does not react.
    GameObject* seat = mGame.mPlayerObject->GetParent();
    if (IsOfClass(seat, ObjectClassId::Vehicle)) {
        mGame.Feedback().ReactToVehicleHit(*seat, damage, true);
    }
    mGame.mPlayerObject->PostEvent(KorvaneGameFeedback::kEventDamage,
                                   static_cast<int32_t>(message.mDamage), 0);
}

void GameMessageReceiver::OnReceive(const AggravatedDamageMessage& message) {
    GameObject* object = mGame.FindObjectByGuid(message.mObjectGuid);
    if (object == nullptr) {
        return;
    }
    // The player feels it only on himself or what carries him; every
    // object shows its own reaction.
    GameObject* avatar = mGame.GetPlayerAvatar();
    // A hit on the carrier counts for the avatar inside it, but a hit on something the avatar
    // carries does not.
    if (avatar != nullptr && (avatar == object || avatar->IsDescendantOf(object))) {
        DamageMessage damage;
        damage.mObjectGuid = message.mObjectGuid;
        damage.mAttackerGuid = 0;
        damage.mDamage = message.mValue;
        // This flag forces the flash branch of the DamageMessage handler, whatever the attacker
        // lookup gives.
        damage.mNoDirection = 1;
        OnReceive(damage);
    }
    if (mGame.mClientObjects != nullptr) {
        mGame.mClientObjects->ObjectOf(*object).PlayHitReaction(0);
    }
}

void GameMessageReceiver::OnReceive(const DestroyMessage& message) {
    GameObject* victim = mGame.FindObjectByGuid(message.mDestroyedGuid);
    if (victim == nullptr || !FILE_LOCAL::HasClient(mGame, *victim)) {
        return;
    }
    // Both links and the final position are set before the destroy event is posted, so whatever
    // handles the event finds them in place. A guid that is not found stores null.
    victim->SetDestroyedBy(mGame.FindObjectByGuid(message.mSecondGuid));
    victim->SetDestroyedWith(mGame.FindObjectByGuid(message.mThirdGuid));
    victim->SetPosition(Vector3d(message.mPosition[0], message.mPosition[1], message.mPosition[2]));
    // A fallen player gives up the terminal use he was waiting on.
    if (victim == mGame.mPlayerObject && victim->IsKindOf(ObjectClassId::Avatar) &&
        mGame.mClientObjects != nullptr) {
        mGame.mClientObjects->SoldierOf(*victim).SendPendingActionCancel();
    }
    victim->PostEvent(KorvaneGame::kEventDestroy, 0, 0);
    if (victim != mGame.mPlayerObject) {
        return;
    }
    if (victim->IsKindOf(ObjectClassId::Avatar) && mGame.mClientObjects != nullptr) {
        ClientAvatarAction* action = mGame.mClientObjects->SoldierOf(*victim).GetCurrentAction();
        // An action that has already ended is left alone; only an active one is cancelled.
        if (action != nullptr && action->active) {
            mGame.mClientObjects->SoldierOf(*victim).CancelAction();
        }
    }
    // This runs for the player's object of whatever class, not just for an avatar.
    if (mGame.mSound.music != nullptr) {
        mGame.mSound.music->EndCombat();
        mGame.mSound.music->EndThreat();
    }
}
