#include "knclient/objects/weapons/ClientLazer.h"
#include "knclient/game/parts/KorvaneGameFire.h"

#include <cmath>

#include "core/FileLocal.h"
#include "core/GameClock.h"
#include "game_engine/Engine3d.h"
#include "knclient/game/links/GameHud.h"
#include "knclient/game/links/GameSquadHost.h"
#include "knclient/game/links/GameWorldHost.h"
#include "knclient/game/session/SessionFace.h"
#include "knclient/game/view/CameraManager.h"
#include "knclient/objects/avatar/ClientAvatar.h"
#include "knclient/properties/ClientWeaponProperties.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knobjects/shared/registry/GameObjectMessage.h"
#include "knobjects/shared/registry/ObjectClassId.h"
#include "knobjects/shared/weapons/Weapon.h"

namespace {
namespace FILE_LOCAL {

// What an acquisition holds on its soldier: still, his orientation held.
constexpr uint32_t kHeldSoldierBits[] = {ClientAvatar::kBitInteraction, ClientAvatar::kControlHalt,
                                         ClientAvatar::kControlOrientationHold};
constexpr uint32_t kHolderCodes[] = {GameObject_Destroyed, GameObject_Deleting};

constexpr double kUnitsToRadians = 2.0 * 3.14159265358979323846 / 16384.0;

// The unit vector of a pitch and heading in angle units (pitch down positive).
Vector3d DirectionOf(int32_t pitch, int32_t heading) {
    const double p = pitch * kUnitsToRadians;
    const double h = heading * kUnitsToRadians;
    return Vector3d(static_cast<float>(std::cos(p) * std::cos(h)),
                    static_cast<float>(std::cos(p) * std::sin(h)),
                    static_cast<float>(-std::sin(p)));
}

// The aim along a way: its heading and pitch as whole angle units, turned
// back into a unit vector.
Vector3d AimAlong(const Vector3d& way) {
    const double horizontal = std::sqrt(double(way.x) * way.x + double(way.y) * way.y);
    if (horizontal == 0.0 && way.z == 0.0f) {
        return Vector3d(1.0f, 0.0f, 0.0f);
    }
    const auto units = [](double radians) {
        return static_cast<int32_t>(static_cast<int64_t>(radians / kUnitsToRadians) & 16383);
    };
    return DirectionOf(units(std::atan2(-double(way.z), horizontal)),
                       units(std::atan2(double(way.y), double(way.x))));
}

void ReleaseSoldier(ClientAvatar& soldier) {
    for (uint32_t bit : kHeldSoldierBits) {
        soldier.GetStateBits().Clear(bit);
    }
}

}  // namespace FILE_LOCAL
}  // namespace

ClientLazer::~ClientLazer() {
    // A soldier held still by an acquisition is let go with it.
    StopAcquiring();
    // No answer may reach a destroyed designator.
    GameObject* shared = GetGameObject();
    GameObjectManager* objects = shared != nullptr ? shared->GetManager() : nullptr;
    if (MyThunk* world = objects != nullptr ? objects->GetEngine() : nullptr) {
        (void)world->CancelRayTraces(this);
    }
}

uint32_t ClientLazer::GetAcquireTime() const {
    const ClientWeaponProperties* record = GetWeaponRecord();
    return record != nullptr ? record->lazerAcquisitionTime : 0;
}

GameObject* ClientLazer::Owner() const {
    GameObject* shared = GetGameObject();
    return shared != nullptr ? shared->GetRootParent() : nullptr;
}

ClientAvatar* ClientLazer::HoldingSoldier() const {
    GameObject* shared = GetGameObject();
    GameObject* holder = shared != nullptr ? shared->GetParent() : nullptr;
    return holder != nullptr && holder->IsKindOf(ObjectClassId::Avatar)
               ? As<ClientAvatar>(Of(holder))
               : nullptr;
}

void ClientLazer::ObserveHolder(GameObject* holder) {
    if (mObservedHolder == holder) {
        return;
    }
    if (mObservedHolder != nullptr) {
        for (uint32_t code : FILE_LOCAL::kHolderCodes) {
            mObservedHolder->RemoveObserver(this, code);
        }
    }
    mObservedHolder = holder;
    if (mObservedHolder != nullptr) {
        for (uint32_t code : FILE_LOCAL::kHolderCodes) {
            (void)mObservedHolder->AddObserver(this, code);
        }
    }
}

bool ClientLazer::AcceptRayTraceHit(uint32_t objectId) const {
    const GameObject* owner = Owner();
    const GameObject* shared = GetGameObject();
    GameObjectManager* objects = shared != nullptr ? shared->GetManager() : nullptr;
    const GameObject* hit = objects != nullptr && objectId < 65535
                                ? objects->GetObject(static_cast<uint16_t>(objectId))
                                : nullptr;
    if (hit == nullptr || owner == nullptr) {
        return true;
    }
    const bool body = hit->IsKindOf(ObjectClassId::Avatar) || hit->IsKindOf(ObjectClassId::Vehicle);
    return !(body && hit->GetEmpire() == owner->GetEmpire());
}

bool ClientLazer::FilterHit(uint32_t objectId, const Vector3d& position) {
    (void)position;
    return AcceptRayTraceHit(objectId);
}

void ClientLazer::Notify(GameObjectMessage* message) {
    ClientWeapon::Notify(message);
    Weapon* weapon = GetWeapon();
    if (message == nullptr || weapon == nullptr) {
        return;
    }
    // The soldier held by an acquisition is destroyed or goes: it ends,
    // also when the session has already stopped calling him its player.
    GameObject* subject = message->mSubject;
    if (subject != nullptr && subject == mObservedHolder &&
        (message->mCode == GameObject_Destroyed || message->mCode == GameObject_Deleting)) {
        StopAcquiring();
        return;
    }
    // Another soldier's designator acquires on his own client, not here.
    if (const ClientAvatar* soldier = HoldingSoldier();
        soldier != nullptr && !soldier->TestFlag(ClientObjectFlags::kPlayerObject)) {
        return;
    }
    if (subject != weapon) {
        return;
    }
    if (message->mCode == GameObject_ParentChanged) {
        // Taken into another soldier's hold: the acquisition ends untaken.
        const auto* change = static_cast<const GameObjectParentChangedMessage*>(message);
        GameObject* parent = change->mNewParent;
        if (IsAcquiring() && parent != nullptr && parent->IsKindOf(ObjectClassId::Avatar)) {
            if (auto* soldier = As<ClientAvatar>(Of(parent))) {
                FILE_LOCAL::ReleaseSoldier(*soldier);
            }
            StopAcquiring();
        }
        return;
    }
    if (message->mCode != Weapon_FiringChanged) {
        return;
    }
    if (weapon->IsFiring()) {
        StartAcquiring();
        return;
    }
    if (IsAcquiring()) {
        const uint32_t now = GameClock::Get()->now;
        // Released at or after the end: the target is taken; earlier: nothing.
        if (static_cast<int32_t>(now - mAcquireEnd) >= 0) {
            ReportTarget();
        }
        StopAcquiring();
    }
}

void ClientLazer::StartAcquiring() {
    SetState(kAcquiring, true);
    SetState(kFresh, false);
    // The soldier stands still while he designates.
    if (ClientAvatar* soldier = HoldingSoldier()) {
        soldier->GetStateBits().Set(ClientAvatar::kBitInteraction);
        ObserveHolder(soldier->GetGameObject());
    }
    mAcquireStart = GameClock::Get()->now;
    mAcquireEnd = mAcquireStart + GetAcquireTime();
    mTargetPosition = ComputeTargetPosition();
    mHasTarget = true;
    UpdateBeam();
    if (SessionFace* game = Session(); game != nullptr && game->GetHud() != nullptr) {
        const GameHud& hud = *game->GetHud();
        hud.player->SetActionProgressValue(0);
        hud.player->ShowActionText("@AcquiringTargetPosition");
        hud.player->ShowActionProgressBar(true, kProgressBarType);
    }
}

void ClientLazer::StopAcquiring() {
    if (!IsAcquiring()) {
        return;
    }
    if (mObservedHolder != nullptr) {
        if (auto* soldier = As<ClientAvatar>(Of(mObservedHolder))) {
            FILE_LOCAL::ReleaseSoldier(*soldier);
        }
        ObserveHolder(nullptr);
    }
    if (SessionFace* game = Session(); game != nullptr && game->GetHud() != nullptr) {
        game->GetHud()->player->ShowActionProgressBar(false, 0);
    }
    SetState(kAcquiring, false);
}

void ClientLazer::ReportTarget() {
    // The spot goes to the player's squad as his laze waypoint; it is also
    // kept as the laze point the session sends with the designator's shot.
    ++mReports;
    SessionFace* game = Session();
    if (GameSquadHost* squads = game != nullptr ? game->GetSquadHandler() : nullptr) {
        (void)squads->RequestSetLazeWaypoint(game->GetZone(), mTargetPosition);
    }
}

bool ClientLazer::Update(float dt) {
    const bool result = ClientWeapon::Update(dt);
    if (!IsAcquiring()) {
        return result;
    }
    // An owner that died or is going ends the acquisition without a report.
    const GameObject* owner = Owner();
    if (owner == nullptr || owner->IsDestroyed() || owner->IsBeingDestroyed()) {
        StopAcquiring();
        return result;
    }
    const uint32_t now = GameClock::Get()->now;
    if (static_cast<int32_t>(now - mAcquireEnd) >= 0) {
        ReportTarget();
        // The acquisition ends before firing stops: the firing notice must
        // not take the target a second time.
        StopAcquiring();
        if (Weapon* weapon = GetWeapon()) {
            weapon->StopFiring();
        }
    } else if (SessionFace* game = Session(); game != nullptr && game->GetHud() != nullptr) {
        const uint32_t span = mAcquireEnd - mAcquireStart;
        const auto percent = static_cast<int32_t>(
            span > 0 ? static_cast<uint64_t>(now - mAcquireStart) * 100u / span : 100u);
        game->GetHud()->player->SetActionProgressValue(percent);
    }
    return result;
}

Vector3d ClientLazer::ComputeTargetPosition() {
    GameObject* shared = GetGameObject();
    GameObject* owner = Owner();
    SessionFace* game = Session();
    const CameraManager* camera = game != nullptr ? game->GetCameraManager() : nullptr;
    const bool external = camera != nullptr && camera->IsThirdPerson();
    // The beam leaves the muzzle of the designator that is in view: the
    // first-person model's for the player's own, else the weapon mesh's.
    Vector3d start = shared->GetPosition();
    Vector3d muzzle;
    std::array<int32_t, 3> muzzleAngles{};
    const bool players = game != nullptr && owner != nullptr && owner == game->GetPlayerObject();
    if (!external && players && game->Fire().GetFirstPersonMuzzle(muzzle, muzzleAngles)) {
        start = muzzle;
    } else if (GetMuzzlePosition(muzzle, -1)) {
        start = muzzle;
    }
    // An external camera more than 5 units off aims along its line through
    // the muzzle; otherwise the aim is the point 200 units ahead of the
    // owner's eye.
    Vector3d toward(1.0f, 0.0f, 0.0f);
    Vector3d cameraAt;
    GameWorldHost* world = game != nullptr ? game->GetWorldHost() : nullptr;
    if (external && world != nullptr && world->GetCameraPosition(cameraAt) &&
        (start - cameraAt).Dot(start - cameraAt) > kCameraNearSquared) {
        toward = start - cameraAt;
    } else if (ClientGameObject* ownerClient = owner != nullptr ? Of(owner) : nullptr) {
        Vector3d eye;
        std::array<int32_t, 3> angles{};
        ownerClient->GetEyePose(eye, angles);
        toward = eye + FILE_LOCAL::DirectionOf(angles[1], angles[2]) * kEyeReach - start;
    }
    const Weapon* weapon = GetWeapon();
    const float range =
        weapon != nullptr && weapon->GetRange() > 0.0f ? weapon->GetRange() : kEyeReach;
    const Vector3d end = start + FILE_LOCAL::AimAlong(toward) * range;
    GameObjectManager* objects = shared->GetManager();
    MyThunk* thunk = objects != nullptr ? objects->GetEngine() : nullptr;
    RayTraceHit hit;
    const uint32_t ignore = owner != nullptr ? owner->GetGuid() : 0;
    if (thunk != nullptr && thunk->RayTrace(start, end, ignore, kTraceFlags, this, hit) &&
        hit.hit) {
        return hit.hitPosition;
    }
    return end;
}

void ClientLazer::SetTargetPosition(const Vector3d& position) {
    mTargetPosition = position;
    mHasTarget = true;
    UpdateBeam();
}

void ClientLazer::UpdateBeam() {
    engine3d::Engine3d* engine = Engine();
    if (engine != nullptr && !GetBeamEffect().IsNull()) {
        (void)engine->SetEffectEndPoint(GetBeamEffect(), mTargetPosition);
    }
}

void ClientLazer::Render(const ClientRenderContext& context) {
    UpdateBeam();
    ClientWeapon::Render(context);
}
