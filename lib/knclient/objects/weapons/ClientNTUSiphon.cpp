/*
 * Runs the client's side of the siphon: finds what it may draw from or fill, asks the session to
 * use it, and shows the matching effects. In fire mode 0, FireSpecial looks for a target on each
 * call and sends a use request or drops the held target; in other modes it sends an action at a
 * position instead. Action codes switch draining and discharging on the shared siphon, and its
 * state notices lead to ShowEffects. The bits in mStateBits remember between calls whether a
 * target is held and which effects are showing.
 */
#include "knclient/objects/weapons/ClientNTUSiphon.h"
#include "knclient/game/parts/KorvaneGameActions.h"
#include "knclient/game/parts/KorvaneGameFeedback.h"

#include <array>
#include <limits>
#include <vector>

#include "core/math/Matrix.h"
#include "game_engine/Engine3d.h"
#include "knclient/engine/DeferredCommandQueue.h"
#include "knclient/game/objects/ClientGameObjectManager.h"
#include "knclient/game/session/SessionFace.h"
#include "knclient/game/session/KorvaneGameHost.h"
#include "knclient/messages/ActionResultMessage.h"
#include "knclient/properties/ClientWeaponProperties.h"
#include "knclient/session/KorvaneComm.h"
#include "knobjects/shared/buildings/generators/NTUSiphon.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knobjects/shared/registry/GameObjectMessage.h"
#include "knobjects/shared/registry/ObjectClassId.h"

namespace {

// Flag bit 12 of a soldier: it stands inside a warpgate.
constexpr uint32_t kSiphonInWarpgateFlag = GameObject::kFlag12;
// Without a muzzle the secondary shot leaves from the holder's chest.
constexpr float kChestHeight = 0.8f;

KorvaneComm* CommOf(SessionFace* game) {
    KorvaneGameHost* host = game != nullptr ? game->GetGameHost() : nullptr;
    return host != nullptr ? host->GetWorldSession() : nullptr;
}

}  // namespace

ClientNTUSiphon::~ClientNTUSiphon() = default;

NTUSiphon* ClientNTUSiphon::GetSiphon() const {
    return mGameObject->IsKindOf(ObjectClassId::NTUSiphon) ? static_cast<NTUSiphon*>(mGameObject)
                                                           : nullptr;
}

// Both results are written only when this returns true; on false the caller's variables keep their
// old values.
bool ClientNTUSiphon::GetSiphonState(bool& firing, bool& working) const {
    const NTUSiphon* siphon = GetSiphon();
    if (siphon == nullptr) {
        return false;
    }
    firing = siphon->IsFiring();
    working = siphon->IsDraining() || siphon->IsDischarging();
    return true;
}

void ClientNTUSiphon::Notify(GameObjectMessage* message) {
    ClientWeapon::Notify(message);
    NTUSiphon* siphon = GetSiphon();
    if (message == nullptr || siphon == nullptr || message->mSubject != siphon) {
        return;
    }
    switch (message->mCode) {
        case Weapon_FiringChanged:
            if (!siphon->IsFiring()) {
                // The bit is cleared here directly, not through DropTarget, so SendStop is not
                // called on this path, and a later DropTarget returns at once.
                mStateBits &= ~kTargetHeld;
                siphon->SetDraining(false, true);
                siphon->SetDischarging(false, true);
            }
            break;
        case Siphon_StateChanged:
            ShowEffects();
            break;
        default:
            break;
    }
}

void ClientNTUSiphon::ShowEffects() {
    static const StringRef kSiphon = InternName("siphon");
    static const StringRef kDischarge = InternName("discharge");
    const NTUSiphon* siphon = GetSiphon();
    using Command = EffectPackageCommand;
    // Draining takes precedence if both states are set. The shown bits limit each fade-out to an
    // effect that was faded in before, while a fade-in is sent again on every notice.
    if (siphon->IsDraining()) {
        if ((mStateBits & kDischargeShown) != 0) {
            EffectCommand(Command::kFadeOutKey, kDischarge, kFadeOut);
            mStateBits &= ~kDischargeShown;
        }
        EffectCommand(Command::kFadeInKey, kSiphon, kFadeIn);
        mStateBits |= kSiphonShown;
    } else {
        if ((mStateBits & kSiphonShown) != 0) {
            EffectCommand(Command::kFadeOutKey, kSiphon, kFadeOut);
            mStateBits &= ~kSiphonShown;
        }
        // By now the siphon effect is gone. Going from draining to discharging therefore fades
        // siphon out and clears its bit, then fades discharge in and sets the other bit, within
        // one call.
        if (siphon->IsDischarging()) {
            EffectCommand(Command::kFadeInKey, kDischarge, kFadeIn);
            mStateBits |= kDischargeShown;
        } else if ((mStateBits & kDischargeShown) != 0) {
            EffectCommand(Command::kFadeOutKey, kDischarge, kFadeOut);
            mStateBits &= ~kDischargeShown;
        }
    }
    if (siphon->IsDraining() || siphon->IsDischarging()) {
        TakeSoundOwner();
    }
}

bool ClientNTUSiphon::HandleAction(uint32_t code) {
    NTUSiphon* siphon = GetSiphon();
    if (siphon == nullptr) {
        return ClientWeapon::HandleAction(code);
    }
    switch (code) {
        case kActionSiphon:
            // A start that arrives after firing has ended changes nothing, yet the code still
            // counts as handled and does not go on to the base class.
            if (siphon->IsFiring()) {
                siphon->SetDraining(true, true);
            }
            return true;
        case kActionDischarge:
            if (siphon->IsFiring()) {
                siphon->SetDischarging(true, true);
            }
            return true;
        case kActionStop:
            // Stopping applies whether or not the siphon is firing. It leaves kTargetHeld set, so
            // DropTarget can still call SendStop afterwards.
            siphon->SetDraining(false, true);
            siphon->SetDischarging(false, true);
            return true;
        default:
            return ClientWeapon::HandleAction(code);
    }
}

GameObject* ClientNTUSiphon::FindSilo(GameObject& holder, int32_t ammo, int32_t capacity) {
    engine3d::Engine3d* engine = Engine();
    ClientGameObjectManager* manager = GetClientManager();
    const ClientWeaponFireMode* mode = ClientMode();
    // A mode flagged as sharing the common mesh looks up its muzzle under index 0, whatever mode
    // is current.
    const int32_t m = mode != nullptr && mode->HasFlag(ClientWeaponFireMode::kCommonMesh)
                          ? 0
                          : static_cast<int32_t>(CurrentMode());
    engine3d::E3DHandle mesh;
    int32_t bone = 0;
    Vector3d muzzle;
    int32_t rotation[3] = {0, 0, 0};
    // The order matters: FindMuzzleBone supplies the mesh and bone that the next two calls read.
    // Without a muzzle pose there is no cone to search, so no silo is found.
    if (engine == nullptr || manager == nullptr || !FindMuzzleBone(m, mesh, bone) ||
        !engine->GetBonePos(mesh, bone, muzzle) || !engine->GetBoneRot(mesh, bone, rotation)) {
        return nullptr;
    }
    std::vector<ClientGameObject*> found;
    manager->FindObjectsInCone(muzzle, {rotation[0], rotation[1], rotation[2]}, kConeHalfAngle,
                               mGameObject->GetUseRadius(), found, 0xFFFFFFFFu);
    GameObject* silo = nullptr;
    float best = std::numeric_limits<float>::max();
    for (ClientGameObject* client : found) {
        GameObject* object = client != nullptr ? client->GetGameObject() : nullptr;
        if (object == nullptr || !object->IsKindOf(ObjectClassId::BuildingResourceSilo)) {
            continue;
        }
        const Vector3d d = object->GetPosition() - muzzle;
        // Squared distance ranks the silos as true distance would, without a square root. The
        // strict comparison below keeps the first of two equally near ones.
        const float distance = d.x * d.x + d.y * d.y + d.z * d.z;
        if (distance < best) {
            best = distance;
            silo = object;
        }
    }
    if (silo == nullptr) {
        return nullptr;
    }
    // Only from the silo's front side.
    Matrix turn;
    turn.SetRotation(silo->GetOrientation().data());
    const Vector3d forward = turn.RotateVector(Vector3d(1.0f, 0.0f, 0.0f));
    const Vector3d toHolder = holder.GetPosition() - silo->GetPosition();
    // The dot product is positive only in front of the silo. For an unturned silo at the origin, a
    // holder at (3, 1, 0) gives 3 and passes, one at (-3, 1, 0) gives -3 and is refused, and one
    // exactly abreast gives 0 and is refused too.
    if (forward.x * toHolder.x + forward.y * toHolder.y + forward.z * toHolder.z <= 0.0f) {
        return nullptr;
    }
    const int32_t empire = silo->GetEmpire();
    // Neutral does not count as enemy. With a capacity of 100, a full siphon gets null from an
    // enemy silo but may fill a friendly one; at 0 rounds it is the other way round.
    const bool enemy = empire != holder.GetEmpire() && empire != GameObject::kNeutralEmpire;
    // An enemy silo is drawn from while there is room; a friendly or
    // neutral one is filled while there is something to give.
    return (enemy ? ammo < capacity : ammo != 0) ? silo : nullptr;
}

GameObject* ClientNTUSiphon::FindTarget() {
    NTUSiphon* siphon = GetSiphon();
    GameObject* holder = Holder();
    if (siphon == nullptr || holder == nullptr) {
        return nullptr;
    }
    const int32_t ammo = siphon->GetAmmoCount(-1);
    const int32_t capacity = siphon->GetCapacity();
    // Inside a warpgate silos are not considered at all: the gate only fills the siphon, so a full
    // one finds no target.
    if (holder->TestFlag(kSiphonInWarpgateFlag)) {
        GameObjectManager* manager = mGameObject->GetManager();
        return ammo < capacity && manager != nullptr
                   ? manager->FindNearestObject(holder->GetPosition(), ObjectClassId::Warpgate)
                   : nullptr;
    }
    return FindSilo(*holder, ammo, capacity);
}

void ClientNTUSiphon::DropTarget() {
    // This guard makes the stop go out once per held target: further calls that find nothing end
    // here.
    if ((mStateBits & kTargetHeld) == 0) {
        return;
    }
    mStateBits &= ~kTargetHeld;
    NTUSiphon* siphon = GetSiphon();
    siphon->SetDraining(false, true);
    siphon->SetDischarging(false, true);
    SendStop();
}

bool ClientNTUSiphon::FireSpecial() {
    NTUSiphon* siphon = GetSiphon();
    SessionFace* game = Session();
    if (siphon == nullptr) {
        return true;
    }
    // Modes other than 0 need no target and leave the held one as it is.
    if (CurrentMode() != 0) {
        Vector3d at;
        if (!GetMuzzlePosition(at, -1)) {
            at = mGameObject->GetRootParent()->GetPosition();
            at.z += kChestHeight;
        }
        if (KorvaneComm* comm = CommOf(game)) {
            const float position[3] = {at.x, at.y, at.z};
            comm->SendGenericObjectActionAtPosition(mGameObject->GetGuid(), position);
        }
        return true;
    }
    GameObject* target = FindTarget();
    // Losing the target while firing, for example by turning away from the silo, ends the draining
    // or discharging here without waiting for firing to stop.
    if (target == nullptr) {
        DropTarget();
        return true;
    }
    if (game != nullptr) {
        game->Actions().UseItem(target, mGameObject, true);
        // Holder() is not null here, because FindTarget returns null without a holder. Feedback
        // appears only while drawing from another empire's object, not while filling.
        if (siphon->IsDraining() && target->GetEmpire() != Holder()->GetEmpire()) {
            game->Feedback().SetHitFeedback(target->GetEmpire(), kHitFeedback);
        }
    }
    // Set after every request, so that the next call without a target knows there is something to
    // stop.
    mStateBits |= kTargetHeld;
    return true;
}
