// Vehicles this client sets in motion (one it bailed from or pushed): their
// physics runs here and their state goes to the server until they come to
// rest or the drive time runs out.
#include <algorithm>

#include "knclient/game/objects/ClientObjectHost.h"
#include "knclient/game/objects/VehiclePort.h"
#include "knclient/game/session/KorvaneGame.h"
#include "knclient/game/session/KorvaneGameHost.h"
#include "knclient/messages/VehicleStateMessage.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knobjects/shared/registry/ObjectClassId.h"

// Keeps the list of vehicles whose motion this client simulates, and reports their state upstream
// until the drive ends. Adding a vehicle starts its timer and sends a first report at once;
// UpdateDrivenVehicles then counts the timers down through UpdateDrivenVehicle. A vehicle that
// leaves the list moves to mDriveTimersLeft, where GetDriveTimer can still find its last timer.
// The deletion observer set on adding stays through both stages, until ClearDrivenVehicles takes
// it back.
bool KorvaneGameMounting::AddDrivenVehicle(GameObject* vehicle) {
    if (vehicle == nullptr) {
        return false;
    }
    // A vehicle driven again drops its kept timer, so that it sits in one container at a time.
    mDriveTimersLeft.erase(vehicle);
    for (DrivenVehicle& driven : mDrivenVehicles) {
        if (driven.vehicle == vehicle) {
            // Adding a listed vehicle again just restarts its time. A second entry would make it
            // report twice per update.
            driven.timer = kDriveSeconds;
            return false;
        }
    }
    mDrivenVehicles.push_back({vehicle, kDriveSeconds});
    if (mGame.mObjectManager != nullptr) {
        mGame.mObjectManager->AddObjectObserver((&mGame), vehicle, GameObject_Deleting);
    }
    if (mGame.mClientObjects != nullptr &&
        mGame.mClientObjects->VehicleOf(*vehicle).WakeVehicleBody()) {
        // Scaling by the mass gives light and heavy vehicles the same acceleration along z. The
        // force is applied only if the body woke.
        const float mass = mGame.mClientObjects->VehicleOf(*vehicle).GetVehicleMass();
        mGame.mClientObjects->VehicleOf(*vehicle).ApplyVehicleForce(
            Vector3d(0.0f, 0.0f, mass * kDriveDownForce));
    }
    (void)UpdateDrivenVehicle(vehicle, 0.0f);
    // True even if the report just sent has already ended the drive, as it does when the body is
    // at rest.
    return true;
}

bool KorvaneGameMounting::IsDrivenVehicle(const GameObject* vehicle) const {
    return std::any_of(
        mDrivenVehicles.begin(), mDrivenVehicles.end(),
        [vehicle](const DrivenVehicle& driven) { return driven.vehicle == vehicle; });
}

// A running timer comes first, then the kept one: -1 when UpdateDrivenVehicle ended the drive, 0
// or the last running value when RemoveDrivenVehicle did. No value means the vehicle is in neither
// container.
std::optional<float> KorvaneGameMounting::GetDriveTimer(const GameObject* vehicle) const {
    for (const DrivenVehicle& driven : mDrivenVehicles) {
        if (driven.vehicle == vehicle) {
            return driven.timer;
        }
    }
    if (auto left = mDriveTimersLeft.find(vehicle); left != mDriveTimersLeft.end()) {
        return left->second;
    }
    return std::nullopt;
}

// False means the vehicle is not listed or there is no player avatar to name as the sender; its
// timer then stands still.
bool KorvaneGameMounting::UpdateDrivenVehicle(GameObject* vehicle, float dt) {
    auto found = std::find_if(mDrivenVehicles.begin(), mDrivenVehicles.end(),
                              [vehicle](const DrivenVehicle& d) { return d.vehicle == vehicle; });
    GameObject* avatar = mGame.GetPlayerAvatar();
    if (found == mDrivenVehicles.end() || avatar == nullptr) {
        return false;
    }
    bool finished = false;
    if (mGame.mClientObjects != nullptr &&
        mGame.mClientObjects->VehicleOf(*vehicle).IsVehicleBodyAtRest()) {
        mGame.mClientObjects->VehicleOf(*vehicle).FreezeVehicleBody();
        finished = true;
    }
    // With 0.05 s left and a dt of 0.1 this gives -0.05, which ends the drive. The dt of 0 that
    // AddDrivenVehicle passes costs no time.
    const float left = found->timer - dt;
    finished = finished || left <= 0.0f;
    if (finished) {
        // Still watched for its deletion, so the kept timer cannot outlive it.
        mDrivenVehicles.erase(found);
        // The erase has invalidated found, so nothing may be read through it from here on.
        mDriveTimersLeft[vehicle] = -1.0f;
    } else {
        found->timer = left;
    }
    VehicleSubStateMessage message;
    message.mObjectGuid = avatar->GetGuid();
    message.mValue1 = vehicle->GetGuid();
    const Vector3d& position = vehicle->GetPosition();
    const Vector3d& velocity = vehicle->GetVelocity();
    const std::array<int32_t, 3>& angles = vehicle->GetOrientation();
    message.mFloats[0] = position.x, message.mFloats[1] = position.y;
    message.mFloats[2] = position.z;
    message.mVelocity[0] = velocity.x, message.mVelocity[1] = velocity.y;
    message.mVelocity[2] = velocity.z;
    for (size_t i = 0; i < 3; ++i) {
        message.mAngles[i] = static_cast<uint32_t>(angles[i]);
    }
    // Marks the last report: the vehicle has left the list, so later updates no longer reach it.
    message.mFlag1 = finished ? 1 : 0;
    message.SetSubFlags(mGame.mClientObjects != nullptr
                            ? mGame.mClientObjects->VehicleOf(*vehicle).TakeContactMask()
                            : 0);
    if (mGame.mHost != nullptr) {
        mGame.mHost->SendUpstream(message);
    }
    return true;
}

void KorvaneGameMounting::UpdateDrivenVehicles(float dt) {
    // A report can take a vehicle off the list; walk a copy.
    std::vector<GameObject*> listed;
    listed.reserve(mDrivenVehicles.size());
    for (const DrivenVehicle& driven : mDrivenVehicles) {
        listed.push_back(driven.vehicle);
    }
    for (GameObject* vehicle : listed) {
        (void)UpdateDrivenVehicle(vehicle, dt);
    }
}

void KorvaneGameMounting::RemoveDrivenVehicle(GameObject* vehicle) {
    auto found = std::find_if(mDrivenVehicles.begin(), mDrivenVehicles.end(),
                              [vehicle](const DrivenVehicle& d) { return d.vehicle == vehicle; });
    if (found == mDrivenVehicles.end()) {
        return;
    }
    // Read before the erase, which invalidates found.
    const float timer = found->timer;
    mDrivenVehicles.erase(found);
    // Kept (and still watched for its deletion) so its last timer can be read.
    mDriveTimersLeft[vehicle] = vehicle->IsKindOf(ObjectClassId::Vehicle) ? 0.0f : timer;
    if (mGame.mClientObjects != nullptr) {
        mGame.mClientObjects->VehicleOf(*vehicle).FreezeVehicleBody();
    }
}

void KorvaneGameMounting::ClearDrivenVehicles() {
    // RemoveDrivenVehicle erases the entry it is given, so the loop ends. The removed vehicles
    // land in mDriveTimersLeft, and the walk below covers them too.
    while (!mDrivenVehicles.empty()) {
        RemoveDrivenVehicle(mDrivenVehicles.back().vehicle);
    }
    // Nothing the hub no longer lists may call it back.
    for (const auto& [vehicle, timer] : mDriveTimersLeft) {
        // The game is the observer for its other watches as well, so a vehicle still watched there
        // keeps its registration.
        if (mGame.mObjectManager != nullptr && !mGame.Watches().IsWatched(vehicle)) {
            mGame.mObjectManager->RemoveObjectObserver((&mGame), const_cast<GameObject*>(vehicle),
                                                       GameObject_Deleting);
        }
    }
    mDriveTimersLeft.clear();
}
