// What the frame's occupants see and do from inside: the pilot's eye pose,
// whose pitch is smoothed over the last steps so the cockpit rocks gently,
// the body raised while the frame turns in place or strafes, the bail
// request that a standing driver is refused, and the seats' mount and
// dismount animations.
#include <algorithm>
#include <cmath>
#include <string>

#include "core/FileLocal.h"
#include "core/math/Matrix.h"
#include "game_engine/Engine3d.h"
#include "knclient/engine/ClientSettings.h"
#include "knclient/game/objects/ClientObjectFlags.h"
#include "knclient/game/session/SessionFace.h"
#include "knclient/objects/avatar/ClientAvatar.h"
#include "knclient/objects/vehicles/frame/ClientFrameVehicle.h"
#include "knclient/objects/vehicles/mounts/ClientVehicleAvatarMountPoint.h"
#include "knclient/objects/vehicles/mounts/ClientVehicleWeaponMountPoint.h"
#include "knclient/objects/weapons/ClientWeapon.h"
#include "knclient/properties/ClientFrameVehicleProperties.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/registry/ObjectClassId.h"
#include "knobjects/shared/vehicles/FrameVehicle.h"
#include "knobjects/shared/vehicles/VehicleAvatarMountPoint.h"
#include "knobjects/shared/vehicles/VehicleAvatarMountPointProperties.h"
#include "knobjects/shared/vehicles/VehicleProperties.h"
#include "knobjects/shared/vehicles/VehicleWeaponMountPoint.h"

namespace {
namespace FILE_LOCAL {

Vector3d Raised(const std::array<int32_t, 3>& angles, float height) {
    Matrix r;
    r.SetRotation(angles.data());
    return r.RotateVector(Vector3d(0.0f, 0.0f, height));
}

}  // namespace FILE_LOCAL
}  // namespace

void ClientFrameVehicle::GetChildEyePose(const ClientGameObject* child, Vector3d& position,
                                         std::array<int32_t, 3>& orientation) const {
    auto* self = const_cast<ClientFrameVehicle*>(this);
    // The base keeps one pose a frame; the smoothing runs when it is made.
    const bool fresh = !mStateBits.Test(kEyePoseCached);
    self->GetOccupantEyePose(child, position, orientation);
    if (mFrameBits.Test(kGunnerView)) {
        // The player rides as a gunner: in first person he sees from his
        // weapon; the third-person camera keeps the seat's pose.
        const GameObject* occupant = child != nullptr ? child->GetGameObject() : nullptr;
        if (occupant != nullptr && occupant->IsKindOf(ObjectClassId::Avatar) &&
            !IsThirdPersonView()) {
            self->mView.ComputeGunnerViewpoint(*occupant, position, orientation, fresh);
        }
        return;
    }
    if (fresh) {
        self->mView.SmoothEyePitch(position, orientation);
    }
    position =
        position + FILE_LOCAL::Raised(GetGameObject()->GetOrientation(), mView.mBodyElevation);
}

void ClientFrameVehicle::DrawPhysicsDebug(uint32_t flags) {
    // The console's "showhitspheres".
    if ((flags & ClientSettings::kOptionShowHitSpheres) != 0) {
        (void)mSpheres.DrawPhysicsDebug();
    }
}

void ClientFrameVehicle::Render(const ClientRenderContext& context) {
    GameObject& shared = *GetGameObject();
    // A frame in its destroyed sub-state is not drawn.
    if (shared.TestFlag(GameObject::kFlagDestroyedSubState)) {
        return;
    }
    // A player riding as gunner (another drives) sees his own weapons in
    // his first-person view, off the arms; otherwise they stay on them.
    SessionFace* game = Session();
    const GameObject* player = game != nullptr ? game->GetPlayerAvatar() : nullptr;
    bool drawAttached = true;
    bool gunnerView = false;
    if (player != nullptr && player->GetParent() == &shared) {
        drawAttached = IsThirdPersonView() || shared.GetParent() != nullptr;
        gunnerView = !IsControlledLocally();
    }
    std::vector<bool> shown;
    if (gunnerView) {
        mView.PlaceGunnerWeapons(shown, drawAttached);
        SetFlag2Bit1(drawAttached);
    }
    const float elevation = mView.UpdateBodyElevation();
    if (!(elevation > 0.0f)) {
        ClientVehicle::Render(context);
    } else {
        // The body is drawn raised; the shared position stays where it is.
        const Vector3d saved = shared.GetPosition();
        Physics_C* physics = mPhysics;
        mPhysics = nullptr;
        shared.SetPosition(saved + FILE_LOCAL::Raised(shared.GetOrientation(), elevation));
        ClientVehicle::Render(context);
        shared.SetPosition(saved);
        mPhysics = physics;
    }
    if (TestFlag(ClientObjectFlags::kDrawn) && drawAttached) {
        mView.DrawAttachedMeshes(context);
    } else if (gunnerView && !drawAttached) {
        mView.DrawGunnerWeapons(context, shown);
    }
}

bool ClientFrameVehicle::RequestBail() {
    SessionFace* game = Session();
    GameObject* player = game != nullptr ? game->GetPlayerAvatar() : nullptr;
    auto* avatar = player != nullptr ? As<ClientAvatar>(Of(player)) : nullptr;
    if (avatar == nullptr) {
        return false;
    }
    const GameObject* container = GetGameObject()->GetParent();
    if (container != nullptr && container->IsKindOf(ObjectClassId::FlightVehicle)) {
        // Cargo of a carrier: the carrier's rules.
        return ClientVehicle::RequestBail();
    }
    const Vehicle* vehicle = GetVehicle();
    if (container == nullptr && vehicle != nullptr && vehicle->IsChildInDriverSeat(player) &&
        !mStateBits.Test(kCarrierActionsOnly) && !IsFlying()) {
        ShowCenterMessage("@Bail_DriversCannotBail");
        return false;
    }
    avatar->RequestBail();
    return true;
}

void ClientFrameVehicle::OnLocalPlayerEntered() {
    SessionFace* game = Session();
    const GameObject* player = game != nullptr ? game->GetPlayerAvatar() : nullptr;
    if (player != nullptr && player->GetParent() == GetGameObject()) {
        GetOccupants().ApplyChaseDistances();
    }
}

float ClientFrameVehicle::GetSeatAnimationDuration(StringRef name) const {
    engine3d::Engine3d* engine = Engine();
    return engine != nullptr && !mAnimationSystem.IsNull()
               ? engine->GetAnimationDuration(mAnimationSystem, name)
               : 0.0f;
}

bool ClientFrameVehicle::PlayMountAnimation(StringRef seatName, void* data, bool skip,
                                            int32_t seat) {
    FrameVehicle* frame = GetFrameVehicle();
    const VehicleProperties* properties =
        frame != nullptr ? frame->GetVehicleProperties() : nullptr;
    const bool driverSeat = properties != nullptr && properties->IsDriverSeat(seat);
    ReleaseAnimationInfluence();
    const bool played = ClientVehicle::PlayMountAnimation(seatName, data, skip, seat);
    if (frame == nullptr) {
        return played;
    }
    if (skip && data == nullptr) {
        // Put in place without an animation: the frame takes the posture it
        // is found in.
        const GameObject* container = frame->GetParent();
        const bool onPad =
            container != nullptr && container->IsKindOf(ObjectClassId::VehicleCreationPad);
        if (onPad || (IsControlledLocally() && driverSeat)) {
            if (onPad) {
                CancelFrameEvent(kEventCrouchOver);
            }
            mDrive.SetFrameState(PlayStateAnimation(kStateIdle, 1.0f) ? kStateIdle : kStateNone);
            if (!onPad) {
                frame->SetFrameFlag(false);
            }
        } else if (!IsControlledLocally()) {
            if (IsCrouched()) {
                SettleCrouched();
            } else {
                StandUp(true);
            }
        }
        return played;
    }
    // The seat's own mount animation runs; the frame waits in the mounting
    // state for its length and a little more.
    mDrive.SetFrameState(kStateMounting);
    VehicleAvatarMountPoint* mountPoint = frame->GetMountPoint(seat);
    const ClientVehicleAvatarMountPoint* client = ClientVehicleAvatarMountPoint::Of(mountPoint);
    const std::string name = MountAnimationName(seatName.IsNull() ? "" : seatName.c_str(),
                                                client != nullptr ? client->GetMountVariant() : 0);
    (void)StartTimedEvent(kEventMountOver,
                          GetSeatAnimationDuration(InternName(name.c_str())) + kSeatAnimationLinger,
                          seat);
    mFrameBits.Set(kMountAnimation);
    // The player's own arm weapon in a gunner seat waits for the animation.
    const GameObject* occupant = frame->GetSeatOccupant(seat);
    if (!driverSeat && mountPoint != nullptr && occupant != nullptr &&
        occupant->TestFlag(GameObject::kFlagPlayerObject)) {
        mountPoint->mFlags = (mountPoint->mFlags | kSeatMountAnimating) & ~kSeatMountSettling;
    }
    return played;
}

bool ClientFrameVehicle::PlayDismountAnimation(StringRef seatName, int32_t seat, bool death,
                                               bool skip, bool bail) {
    ReleaseAnimationInfluence();
    const bool played = ClientVehicle::PlayDismountAnimation(seatName, seat, death, skip, bail);
    FrameVehicle* frame = GetFrameVehicle();
    if (frame == nullptr) {
        return played;
    }
    const VehicleProperties* properties = frame->GetVehicleProperties();
    const bool driverSeat = properties != nullptr && properties->IsDriverSeat(seat);
    if (skip || death || bail) {
        if (IsControlledLocally() && driverSeat) {
            frame->SetFrameFlag(true);
        }
        return played;
    }
    mDrive.SetFrameState(kStateDismounting);
    const ClientVehicleAvatarMountPoint* client =
        ClientVehicleAvatarMountPoint::Of(frame->GetMountPoint(seat));
    const std::string name =
        DismountAnimationName(seatName.IsNull() ? "" : seatName.c_str(), false, false,
                              client != nullptr ? client->GetDismountVariant() : 0, 0, nullptr);
    (void)StartTimedEvent(kEventFootfallMute,
                          GetSeatAnimationDuration(InternName(name.c_str())) + kSeatAnimationLinger,
                          0);
    return played;
}
