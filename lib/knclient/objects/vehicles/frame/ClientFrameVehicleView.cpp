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
#include "knclient/game/session/KorvaneGame.h"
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

constexpr float kDegreesPerUnit = 360.0f / 16384.0f;
constexpr uint32_t kStrafeLeftKey = 8;
constexpr uint32_t kStrafeRightKey = 9;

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
            self->ComputeGunnerViewpoint(*occupant, position, orientation, fresh);
        }
        return;
    }
    if (fresh) {
        self->SmoothEyePitch(position, orientation);
    }
    position = position + FILE_LOCAL::Raised(GetGameObject()->GetOrientation(), mBodyElevation);
}

void ClientFrameVehicle::ClearViewPitchSamples() {
    mFrameBits.Clear(kViewSmoothingReset);
    mViewPitchSamples.clear();
    mViewPitchSum = 0.0;
}

void ClientFrameVehicle::AddViewPitchSample(std::array<int32_t, 3>& orientation) {
    const size_t size =
        mFrameProperties != nullptr ? mFrameProperties->movementCameraSmoothingSize : 100u;
    while (!mViewPitchSamples.empty() && mViewPitchSamples.size() >= size) {
        mViewPitchSum -= mViewPitchSamples.front();
        mViewPitchSamples.pop_front();
    }
    float pitch = static_cast<float>(orientation[1]) * FILE_LOCAL::kDegreesPerUnit;
    while (pitch > 180.0f) {
        pitch -= 360.0f;
    }
    while (pitch < -180.0f) {
        pitch += 360.0f;
    }
    mViewPitchSamples.push_back(pitch);
    mViewPitchSum += pitch;
    const double mean = mViewPitchSum / static_cast<double>(mViewPitchSamples.size());
    orientation[1] = static_cast<int32_t>(std::lround(mean * kUnitsPerDegree));
}

void ClientFrameVehicle::SmoothEyePitch(const Vector3d& position,
                                        std::array<int32_t, 3>& orientation) {
    if (mFrameBits.Test(kCrouched) || mFrameBits.Test(kStandingUp)) {
        // Neither smoothed nor kept while the posture changes; it starts
        // again afterwards.
        mFrameBits.Set(kViewSmoothingReset);
        return;
    }
    if (IsFlying() || mFrameBits.Test(kAirborneLong) || mFrameBits.Test(kViewSmoothingReset)) {
        ClearViewPitchSamples();
    }
    AddViewPitchSample(orientation);
    mEyePosition = position;
    mEyeOrientation = orientation;
}

void ClientFrameVehicle::ComputeGunnerViewpoint(const GameObject& occupant, Vector3d& position,
                                                std::array<int32_t, 3>& orientation,
                                                bool addSample) {
    const GameObject& shared = *GetGameObject();
    const bool crouched = IsCrouched();
    const Vehicle* vehicle = GetVehicle();
    const VehicleAvatarMountPoint* seat =
        vehicle != nullptr ? vehicle->GetMountPointOfChild(&occupant) : nullptr;
    const auto* avatar = As<const Avatar>(&occupant);
    const std::array<int32_t, 3> view =
        avatar != nullptr ? avatar->GetViewOrientation() : std::array<int32_t, 3>{0, 0, 0};

    // The gunner's weapon may carry the point he sees from.
    const VehicleWeaponMountPoint* mount =
        seat != nullptr ? seat->GetFirstWeaponMountPoint() : nullptr;
    const ClientGameObject* weapon =
        mount != nullptr && mount->GetWeapon() != nullptr ? Of(mount->GetWeapon()) : nullptr;
    engine3d::Engine3d* engine = Engine();
    const E3DHandle mesh = weapon != nullptr ? weapon->GetMeshSequence(0) : E3DHandle();
    static const StringRef viewBone = InternName("gunnera_viewpoint_bone");
    int32_t boneAngles[3] = {0, 0, 0};
    bool fromBone = false;
    if (engine != nullptr && !mesh.IsNull() && engine->HasBone(mesh, viewBone)) {
        const int32_t bone = engine->GetBoneIndex(mesh, viewBone);
        Vector3d at;
        if (engine->GetBonePos(mesh, bone, at) && engine->GetBoneRot(mesh, bone, boneAngles)) {
            position = at;
            orientation = {boneAngles[0], boneAngles[1] - view[1], boneAngles[2] - view[2]};
            fromBone = true;
        }
    }
    if (!fromBone) {
        // The seat's view point turned with the gunner's view, on the root
        // offset of the posture turned with the frame.
        Vector3d offset;
        if (seat != nullptr && seat->GetProperties() != nullptr) {
            const float* p = seat->GetProperties()->viewPoint;
            Matrix turn;
            turn.SetRotation(view.data());
            offset = turn.RotateVector(Vector3d(p[0], p[1], p[2]));
        }
        const float* root = mFrameProperties == nullptr ? nullptr
                            : crouched                  ? mFrameProperties->gunnerRootOffsetCrouched
                                       : mFrameProperties->gunnerRootOffsetStanding;
        Vector3d rootOffset;
        if (root != nullptr) {
            Matrix turn;
            turn.SetRotation(shared.GetOrientation().data());
            rootOffset = turn.RotateVector(Vector3d(root[0], root[1], root[2]));
        }
        position = shared.GetPosition() + rootOffset + offset;
        orientation = {shared.GetOrientation()[0], shared.GetOrientation()[1], 0};
    }
    if (mFrameBits.Test(kViewSmoothingReset) || crouched) {
        ClearViewPitchSamples();
    }
    if (addSample) {
        AddViewPitchSample(orientation);
    } else if (!mViewPitchSamples.empty()) {
        // Asked again within the frame: the mean already taken.
        orientation[1] = static_cast<int32_t>(std::lround(
            mViewPitchSum / static_cast<double>(mViewPitchSamples.size()) * kUnitsPerDegree));
    }
    position = position + FILE_LOCAL::Raised(shared.GetOrientation(), mBodyElevation);
}

float ClientFrameVehicle::UpdateBodyElevation() {
    const bool moving = mFrameBits.Test(kTurningInPlace) ||
                        (!IsFlying() && (mVehicleFlags.Test(FILE_LOCAL::kStrafeLeftKey) ||
                                         mVehicleFlags.Test(FILE_LOCAL::kStrafeRightKey)));
    const float top =
        mFrameProperties != nullptr ? mFrameProperties->turnRenderElevationHeight : 0.3f;
    if (moving) {
        mBodyElevation = std::min(mBodyElevation + mElevationStep, top);
    } else {
        mBodyElevation -= mElevationStep;
        if (mBodyElevation < 0.0f) {
            mBodyElevation = 0.0f;
        }
    }
    return mBodyElevation;
}

void ClientFrameVehicle::Render(const ClientRenderContext& context) {
    // The console's "showhitspheres" shows what shots meet of the frame.
    if ((ClientSettings::Get().optionFlags & ClientSettings::kOptionShowHitSpheres) != 0) {
        (void)DrawPhysicsDebug();
    }
    GameObject& shared = *GetGameObject();
    // A frame in its destroyed sub-state is not drawn.
    if (shared.TestFlag(GameObject::kFlagDestroyedSubState)) {
        return;
    }
    // A player riding as gunner (another drives) sees his own weapons in
    // his first-person view, off the arms; otherwise they stay on them.
    KorvaneGame* game = Session();
    const GameObject* player = game != nullptr ? game->GetPlayerAvatar() : nullptr;
    bool drawAttached = true;
    bool gunnerView = false;
    if (player != nullptr && player->GetParent() == &shared) {
        drawAttached = IsThirdPersonView() || shared.GetParent() != nullptr;
        gunnerView = !IsControlledLocally();
    }
    std::vector<bool> shown;
    if (gunnerView) {
        PlaceGunnerWeapons(shown, drawAttached);
        SetFlag2Bit1(drawAttached);
    }
    const float elevation = UpdateBodyElevation();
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
        DrawAttachedMeshes(context);
    } else if (gunnerView && !drawAttached) {
        DrawGunnerWeapons(context, shown);
    }
}

void ClientFrameVehicle::DrawAttachedMeshes(const ClientRenderContext& context) {
    engine3d::Engine3d* engine = Engine();
    if (engine == nullptr) {
        return;
    }
    const bool skeletons =
        (ClientSettings::Get().stateFlags & ClientSettings::kStateShowSkeletons) != 0;
    for (const E3DHandle mesh : {mShieldGeneratorMesh, mFlightPackMesh}) {
        if (mesh.IsNull()) {
            continue;
        }
        (void)engine->RenderMeshSequence(mesh, context.dt, context.eye);
        if (skeletons) {
            (void)engine->RenderSkeleton(mesh, StringRef::NullName());
        }
    }
}

bool ClientFrameVehicle::RequestBail() {
    KorvaneGame* game = Session();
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
    KorvaneGame* game = Session();
    const GameObject* player = game != nullptr ? game->GetPlayerAvatar() : nullptr;
    if (player != nullptr && player->GetParent() == GetGameObject()) {
        ApplyChaseDistances();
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
            SetFrameState(PlayStateAnimation(kStateIdle, 1.0f) ? kStateIdle : kStateNone);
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
    SetFrameState(kStateMounting);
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
    SetFrameState(kStateDismounting);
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

std::vector<ClientWeapon*> ClientFrameVehicle::GetPlayerSeatWeapons() const {
    std::vector<ClientWeapon*> weapons;
    KorvaneGame* game = Session();
    const GameObject* player = game != nullptr ? game->GetPlayerAvatar() : nullptr;
    const Vehicle* vehicle = GetVehicle();
    const VehicleAvatarMountPoint* seat =
        player != nullptr && vehicle != nullptr ? vehicle->GetMountPointOfChild(player) : nullptr;
    if (seat == nullptr) {
        return weapons;
    }
    for (const VehicleWeaponMountPoint* mount : seat->GetWeaponMountPoints()) {
        GameObject* weapon = mount != nullptr ? mount->GetWeapon() : nullptr;
        if (auto* client = weapon != nullptr ? As<ClientWeapon>(Of(weapon)) : nullptr) {
            weapons.push_back(client);
        }
    }
    return weapons;
}

Vector3d ClientFrameVehicle::GetGunnerRootPosition() const {
    const GameObject& shared = *GetGameObject();
    const bool crouched = IsCrouched();
    const float* root = mFrameProperties == nullptr ? nullptr
                        : crouched                  ? mFrameProperties->gunnerRootOffsetCrouched
                                                    : mFrameProperties->gunnerRootOffsetStanding;
    if (root == nullptr) {
        return shared.GetPosition();
    }
    Matrix turn;
    turn.SetRotation(shared.GetOrientation().data());
    return shared.GetPosition() + turn.RotateVector(Vector3d(root[0], root[1], root[2]));
}

void ClientFrameVehicle::PlaceGunnerWeapons(std::vector<bool>& saved, bool drawAttached) {
    using CF = ClientObjectFlags;
    engine3d::Engine3d* engine = Engine();
    saved.clear();
    const std::vector<ClientWeapon*> weapons = GetPlayerSeatWeapons();
    const bool placed = mFrameBits.Test(kGunnerWeaponsHidden);
    for (ClientWeapon* weapon : weapons) {
        saved.push_back(weapon->TestFlag(CF::kAutoTargetTouched) || weapon->TestFlag(CF::kVisible));
        if (drawAttached) {
            // Back on the arm, drawn with the frame.
            weapon->GetFlags().Set(CF::kVisible);
            if (placed) {
                (void)OnWeaponAttached(*weapon);
            }
            continue;
        }
        // Off the arm and in front of the gunner, drawn by the frame itself.
        weapon->GetFlags().Clear(CF::kVisible);
        if (!placed) {
            weapon->DetachMeshes();
            const E3DHandle mesh = weapon->GetMeshSequence(0);
            if (engine != nullptr && !mesh.IsNull()) {
                (void)engine->SetPos(mesh, 0, GetGunnerRootPosition());
            }
        }
    }
    if (drawAttached) {
        mFrameBits.Clear(kGunnerWeaponsHidden);
    } else if (!weapons.empty()) {
        mFrameBits.Set(kGunnerWeaponsHidden);
    }
}

void ClientFrameVehicle::RefreshOccupantView(const GameObject* occupant) {
    using CF = ClientObjectFlags;
    const Vehicle* vehicle = GetVehicle();
    if (!mFrameBits.Test(kGunnerWeaponsHidden) || vehicle == nullptr) {
        return;
    }
    const VehicleAvatarMountPoint* held =
        occupant != nullptr ? vehicle->GetMountPointOfChild(occupant) : nullptr;
    for (size_t n = 0; n < vehicle->GetSeatSlotCount(); ++n) {
        const VehicleAvatarMountPoint* seat = vehicle->GetMountPoint(static_cast<int32_t>(n));
        // A gunner who has left holds no seat any more: his weapons are
        // those of the empty seats.
        if (seat == nullptr || (held != nullptr ? seat != held : seat->GetOccupant() != nullptr)) {
            continue;
        }
        for (const VehicleWeaponMountPoint* mount : seat->GetWeaponMountPoints()) {
            GameObject* weaponObject = mount != nullptr ? mount->GetWeapon() : nullptr;
            auto* weapon = weaponObject != nullptr ? As<ClientWeapon>(Of(weaponObject)) : nullptr;
            if (weapon != nullptr) {
                weapon->GetFlags().Set(CF::kVisible);
                (void)OnWeaponAttached(*weapon);
            }
        }
    }
    mFrameBits.Clear(kGunnerWeaponsHidden);
}

void ClientFrameVehicle::DrawGunnerWeapons(const ClientRenderContext& context,
                                           const std::vector<bool>& saved) {
    using CF = ClientObjectFlags;
    engine3d::Engine3d* engine = Engine();
    KorvaneGame* game = Session();
    const auto* player = game != nullptr ? As<const Avatar>(game->GetPlayerAvatar()) : nullptr;
    const Vehicle* vehicle = GetVehicle();
    const VehicleAvatarMountPoint* seat =
        player != nullptr && vehicle != nullptr ? vehicle->GetMountPointOfChild(player) : nullptr;
    if (engine == nullptr || seat == nullptr) {
        return;
    }
    const std::array<int32_t, 3>& view = player->GetViewOrientation();
    GameObject& shared = *GetGameObject();
    size_t n = 0;
    for (const VehicleWeaponMountPoint* mount : seat->GetWeaponMountPoints()) {
        GameObject* weaponObject = mount != nullptr ? mount->GetWeapon() : nullptr;
        auto* weapon = weaponObject != nullptr ? As<ClientWeapon>(Of(weaponObject)) : nullptr;
        if (weapon == nullptr) {
            continue;
        }
        const size_t index = n++;
        const E3DHandle mesh = weapon->GetMeshSequence(0);
        if (mesh.IsNull()) {
            continue;
        }
        weapon->Render(context);
        // The gun's own turning bones follow the gunner's view.
        const ClientVehicleWeaponMountPoint* client = ClientVehicleWeaponMountPoint::Of(mount);
        if (client != nullptr && !client->pitchBones.empty() && !client->pitchStates.empty() &&
            client->pitchStates[0] == kBoneInWeaponMesh) {
            const int32_t pitch[3] = {0, view[1], 0};
            (void)engine->SetRot(mesh, client->pitchBones[0], pitch, 0);
        }
        if (client != nullptr && !client->yawBones.empty() && !client->yawStates.empty() &&
            client->yawStates[0] == kBoneInWeaponMesh) {
            const int32_t yaw[3] = {0, 0, view[2]};
            (void)engine->SetRot(mesh, client->yawBones[0], yaw, 0);
        }
        // The frame's turn with the gunner's heading against it.
        Matrix body;
        body.SetRotation(shared.GetOrientation().data());
        Matrix turn;
        turn.SetRotation(0, 0, view[2] - shared.GetOrientation()[2]);
        std::array<int32_t, 3> angles{};
        (body * turn).GetAngles(angles[0], angles[1], angles[2]);
        (void)engine->SetRot(mesh, 0, angles.data(), 0);
        GameObject& held = *weapon->GetGameObject();
        if (mFrameBits.Test(kGunnerWeaponsHidden)) {
            held.SetPosition(GetGunnerRootPosition() +
                             FILE_LOCAL::Raised(shared.GetOrientation(), mBodyElevation));
            held.SetOrientation(angles[0], angles[1], angles[2]);
        } else {
            (void)engine->SetPos(mesh, 0, held.GetPosition());
            (void)engine->SetRot(mesh, 0, held.GetOrientation().data(), 0);
        }
        if (index < saved.size()) {
            if (saved[index]) {
                weapon->GetFlags().Set(CF::kVisible);
            } else {
                weapon->GetFlags().Clear(CF::kVisible);
            }
        }
    }
}
