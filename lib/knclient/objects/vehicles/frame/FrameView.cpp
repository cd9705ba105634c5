// The occupants' view from inside the frame: the smoothed eye pitch, the
// raised body, the attached meshes and the gunner's own weapons.
#include "knclient/objects/vehicles/frame/FrameView.h"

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

constexpr float kDegreesPerUnit = 360.0f / 16384.0f;
constexpr uint32_t kStrafeLeftKey = 8;
constexpr uint32_t kStrafeRightKey = 9;

Vector3d Raised(const std::array<int32_t, 3>& angles, float height) {
    // The height is taken along the frame's own up axis, so on a leaning frame the offset leans
    // with it.
    Matrix r;
    r.SetRotation(angles.data());
    return r.RotateVector(Vector3d(0.0f, 0.0f, height));
}

}  // namespace FILE_LOCAL
}  // namespace

FrameView::FrameView(ClientFrameVehicle& frame) : mFrame(frame) {}

void FrameView::ClearViewPitchSamples() {
    // The reset request is used up here. The list and its running sum must be emptied together, or
    // the next mean would include samples that are gone.
    mFrame.mFrameBits.Clear(ClientFrameVehicle::kViewSmoothingReset);
    mViewPitchSamples.clear();
    mViewPitchSum = 0.0;
}

void FrameView::AddViewPitchSample(std::array<int32_t, 3>& orientation) {
    const size_t size = mFrame.mFrameProperties != nullptr
                            ? mFrame.mFrameProperties->movementCameraSmoothingSize
                            : 100u;
    // Makes room for one more sample, and drops several when the configured size has shrunk. With
    // a size of 0 or 1 the list is emptied first, so the mean is simply the new pitch.
    while (!mViewPitchSamples.empty() && mViewPitchSamples.size() >= size) {
        // The sum is kept up to date by subtracting what leaves and adding what enters, which
        // avoids adding up the whole list for each sample.
        mViewPitchSum -= mViewPitchSamples.front();
        mViewPitchSamples.pop_front();
    }
    float pitch = static_cast<float>(orientation[1]) * FILE_LOCAL::kDegreesPerUnit;
    // Brings the pitch into -180..180 before averaging. 16000 units are 351.56° and become -8.44°;
    // averaged as they stood with a pitch of 5°, they would give a view pointing far away from
    // both.
    while (pitch > 180.0f) {
        pitch -= 360.0f;
    }
    while (pitch < -180.0f) {
        pitch += 360.0f;
    }
    mViewPitchSamples.push_back(pitch);
    mViewPitchSum += pitch;
    const double mean = mViewPitchSum / static_cast<double>(mViewPitchSamples.size());
    // The mean is written back over the caller's pitch and may be negative, as it is not masked to
    // 0..16383.
    orientation[1] = static_cast<int32_t>(std::lround(mean * ClientFrameVehicle::kUnitsPerDegree));
}

void FrameView::SmoothEyePitch(const Vector3d& position, std::array<int32_t, 3>& orientation) {
    // Returning here leaves the caller's orientation unsmoothed and the stored eye position and
    // orientation as they were.
    if (mFrame.mFrameBits.Test(ClientFrameVehicle::kCrouched) ||
        mFrame.mFrameBits.Test(ClientFrameVehicle::kStandingUp)) {
        // Neither smoothed nor kept while the posture changes; it starts
        // again afterwards.
        mFrame.mFrameBits.Set(ClientFrameVehicle::kViewSmoothingReset);
        return;
    }
    // While flying or long airborne the samples are dropped on each call, so the mean holds one
    // sample and the pitch passes through without lag.
    if (mFrame.IsFlying() || mFrame.mFrameBits.Test(ClientFrameVehicle::kAirborneLong) ||
        mFrame.mFrameBits.Test(ClientFrameVehicle::kViewSmoothingReset)) {
        ClearViewPitchSamples();
    }
    AddViewPitchSample(orientation);
    mFrame.mEyePosition = position;
    mFrame.mEyeOrientation = orientation;
}

// The viewpoint comes from a bone of the gunner's weapon when there is one, and from the seat and
// posture offsets otherwise. Both ways then share the pitch smoothing and the raised body, so
// either source must leave position and orientation set in world terms.
void FrameView::ComputeGunnerViewpoint(const GameObject& occupant, Vector3d& position,
                                       std::array<int32_t, 3>& orientation, bool addSample) {
    const GameObject& shared = *mFrame.GetGameObject();
    const bool crouched = mFrame.IsCrouched();
    const Vehicle* vehicle = mFrame.GetVehicle();
    const VehicleAvatarMountPoint* seat =
        vehicle != nullptr ? vehicle->GetMountPointOfChild(&occupant) : nullptr;
    const auto* avatar = As<const Avatar>(&occupant);
    // An occupant who is not an avatar counts as looking straight ahead.
    const std::array<int32_t, 3> view =
        avatar != nullptr ? avatar->GetViewOrientation() : std::array<int32_t, 3>{0, 0, 0};

    // The gunner's weapon may carry the point he sees from.
    const VehicleWeaponMountPoint* mount =
        seat != nullptr ? seat->GetFirstWeaponMountPoint() : nullptr;
    const ClientGameObject* weapon = mount != nullptr && mount->GetWeapon() != nullptr
                                         ? ClientFrameVehicle::Of(mount->GetWeapon())
                                         : nullptr;
    engine3d::Engine3d* engine = mFrame.Engine();
    const E3DHandle mesh = weapon != nullptr ? weapon->GetMeshSequence(0) : E3DHandle();
    static const StringRef viewBone = InternName("gunnera_viewpoint_bone");
    int32_t boneAngles[3] = {0, 0, 0};
    bool fromBone = false;
    if (engine != nullptr && !mesh.IsNull() && engine->HasBone(mesh, viewBone)) {
        const int32_t bone = engine->GetBoneIndex(mesh, viewBone);
        Vector3d at;
        // Both reads must succeed before anything is taken from the bone; if one fails, the seat
        // offsets below give the whole viewpoint.
        if (engine->GetBonePos(mesh, bone, at) && engine->GetBoneRot(mesh, bone, boneAngles)) {
            position = at;
            // DrawGunnerWeapons turns the weapon by the gunner's view, so the bone already carries
            // it. The view is taken out again here: a bone heading of 3000 with a view heading of
            // 1000 leaves 2000.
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
        // Without properties there is no root offset, and the view point starts at the frame's own
        // position.
        const float* root = mFrame.mFrameProperties == nullptr ? nullptr
                            : crouched ? mFrame.mFrameProperties->gunnerRootOffsetCrouched
                                       : mFrame.mFrameProperties->gunnerRootOffsetStanding;
        Vector3d rootOffset;
        if (root != nullptr) {
            Matrix turn;
            turn.SetRotation(shared.GetOrientation().data());
            rootOffset = turn.RotateVector(Vector3d(root[0], root[1], root[2]));
        }
        position = shared.GetPosition() + rootOffset + offset;
        // Here the frame gives just its tilt, and the heading is left at zero.
        orientation = {shared.GetOrientation()[0], shared.GetOrientation()[1], 0};
    }
    // Crouching drops the samples on each call, so the pitch is not averaged with values from the
    // standing posture.
    if (mFrame.mFrameBits.Test(ClientFrameVehicle::kViewSmoothingReset) || crouched) {
        ClearViewPitchSamples();
    }
    // A caller that asks more than once in a frame should add a sample once; repeated samples
    // would give that frame extra weight and push older ones out early.
    if (addSample) {
        AddViewPitchSample(orientation);
    } else if (!mViewPitchSamples.empty()) {
        // Asked again within the frame: the mean already taken.
        orientation[1] = static_cast<int32_t>(
            std::lround(mViewPitchSum / static_cast<double>(mViewPitchSamples.size()) *
                        ClientFrameVehicle::kUnitsPerDegree));
    }
    // Added after both sources are settled, so the eye rises with the drawn body whichever one was
    // used.
    position = position + FILE_LOCAL::Raised(shared.GetOrientation(), mBodyElevation);
}

float FrameView::UpdateBodyElevation() {
    // The strafe keys count just on the ground, while turning in place counts in flight too.
    const bool moving =
        mFrame.mFrameBits.Test(ClientFrameVehicle::kTurningInPlace) ||
        (!mFrame.IsFlying() && (mFrame.mVehicleFlags.Test(FILE_LOCAL::kStrafeLeftKey) ||
                                mFrame.mVehicleFlags.Test(FILE_LOCAL::kStrafeRightKey)));
    const float top = mFrame.mFrameProperties != nullptr
                          ? mFrame.mFrameProperties->turnRenderElevationHeight
                          : 0.3f;
    if (moving) {
        // The height moves by a fixed step per call, not by elapsed time, so how often this runs
        // sets how fast the body rises and sinks. It stays between zero and the configured top:
        // with a top of 0.3, a value that would pass it stops at 0.3.
        mBodyElevation = std::min(mBodyElevation + mElevationStep, top);
    } else {
        mBodyElevation -= mElevationStep;
        if (mBodyElevation < 0.0f) {
            mBodyElevation = 0.0f;
        }
    }
    return mBodyElevation;
}

void FrameView::DrawAttachedMeshes(const ClientRenderContext& context) {
    engine3d::Engine3d* engine = mFrame.Engine();
    if (engine == nullptr) {
        return;
    }
    const bool skeletons =
        (ClientSettings::Get().stateFlags & ClientSettings::kStateShowSkeletons) != 0;
    for (const E3DHandle mesh : {mFrame.mShieldGeneratorMesh, mFrame.mFlightPackMesh}) {
        // A frame may have either mesh, both or neither; a null handle is skipped.
        if (mesh.IsNull()) {
            continue;
        }
        (void)engine->RenderMeshSequence(mesh, context.dt, context.eye);
        if (skeletons) {
            (void)engine->RenderSkeleton(mesh, StringRef::NullName());
        }
    }
}

std::vector<ClientWeapon*> FrameView::GetPlayerSeatWeapons() const {
    std::vector<ClientWeapon*> weapons;
    SessionFace* game = mFrame.Session();
    const GameObject* player = game != nullptr ? game->GetPlayerAvatar() : nullptr;
    const Vehicle* vehicle = mFrame.GetVehicle();
    const VehicleAvatarMountPoint* seat =
        player != nullptr && vehicle != nullptr ? vehicle->GetMountPointOfChild(player) : nullptr;
    if (seat == nullptr) {
        return weapons;
    }
    for (const VehicleWeaponMountPoint* mount : seat->GetWeaponMountPoints()) {
        // Mounts without a client weapon are left out, in the seat's mount order.
        // DrawGunnerWeapons counts the same way, and that is what lets a saved flag be matched to
        // its weapon by position.
        GameObject* weapon = mount != nullptr ? mount->GetWeapon() : nullptr;
        if (auto* client =
                weapon != nullptr ? As<ClientWeapon>(ClientFrameVehicle::Of(weapon)) : nullptr) {
            weapons.push_back(client);
        }
    }
    return weapons;
}

Vector3d FrameView::GetGunnerRootPosition() const {
    const GameObject& shared = *mFrame.GetGameObject();
    const bool crouched = mFrame.IsCrouched();
    const float* root = mFrame.mFrameProperties == nullptr ? nullptr
                        : crouched ? mFrame.mFrameProperties->gunnerRootOffsetCrouched
                                   : mFrame.mFrameProperties->gunnerRootOffsetStanding;
    // Without properties the frame's own position stands in for the root.
    if (root == nullptr) {
        return shared.GetPosition();
    }
    Matrix turn;
    turn.SetRotation(shared.GetOrientation().data());
    return shared.GetPosition() + turn.RotateVector(Vector3d(root[0], root[1], root[2]));
}

void FrameView::PlaceGunnerWeapons(std::vector<bool>& saved, bool drawAttached) {
    using CF = ClientObjectFlags;
    engine3d::Engine3d* engine = mFrame.Engine();
    saved.clear();
    const std::vector<ClientWeapon*> weapons = GetPlayerSeatWeapons();
    // Read once before the loop, because the bit changes at the end: each weapon of the seat must
    // be treated by the state they were all in when the call began.
    const bool placed = mFrame.mFrameBits.Test(ClientFrameVehicle::kGunnerWeaponsHidden);
    for (ClientWeapon* weapon : weapons) {
        // Must be read before the flags below are changed, as this is the value DrawGunnerWeapons
        // puts back later.
        saved.push_back(weapon->TestFlag(CF::kAutoTargetTouched) || weapon->TestFlag(CF::kVisible));
        if (drawAttached) {
            // Back on the arm, drawn with the frame.
            weapon->GetFlags().Set(CF::kVisible);
            // Weapons that were not taken off the arm are still attached, so attaching is needed
            // just after an earlier placing.
            if (placed) {
                (void)mFrame.OnWeaponAttached(*weapon);
            }
            continue;
        }
        // Off the arm and in front of the gunner, drawn by the frame itself.
        weapon->GetFlags().Clear(CF::kVisible);
        // Detaching and placing happen on the first call; later calls while the weapons are off
        // the arm just clear the flag again.
        if (!placed) {
            weapon->DetachMeshes();
            const E3DHandle mesh = weapon->GetMeshSequence(0);
            if (engine != nullptr && !mesh.IsNull()) {
                (void)engine->SetPos(mesh, 0, GetGunnerRootPosition());
            }
        }
    }
    if (drawAttached) {
        // The bit follows what was done above. With no weapons to take off it is not set, so a
        // later call does not try to put any back.
        mFrame.mFrameBits.Clear(ClientFrameVehicle::kGunnerWeaponsHidden);
    } else if (!weapons.empty()) {
        mFrame.mFrameBits.Set(ClientFrameVehicle::kGunnerWeaponsHidden);
    }
}

void FrameView::RefreshOccupantView(const GameObject* occupant) {
    using CF = ClientObjectFlags;
    const Vehicle* vehicle = mFrame.GetVehicle();
    // Nothing to undo unless PlaceGunnerWeapons took weapons off the arm.
    if (!mFrame.mFrameBits.Test(ClientFrameVehicle::kGunnerWeaponsHidden) || vehicle == nullptr) {
        return;
    }
    const VehicleAvatarMountPoint* held =
        occupant != nullptr ? vehicle->GetMountPointOfChild(occupant) : nullptr;
    // With an occupant who still holds a seat, the weapons of that seat alone are put back;
    // otherwise those of each unoccupied seat are.
    for (size_t n = 0; n < vehicle->GetSeatSlotCount(); ++n) {
        const VehicleAvatarMountPoint* seat = vehicle->GetMountPoint(static_cast<int32_t>(n));
        // A gunner who has left holds no seat any more: his weapons are
        // those of the empty seats.
        if (seat == nullptr || (held != nullptr ? seat != held : seat->GetOccupant() != nullptr)) {
            continue;
        }
        for (const VehicleWeaponMountPoint* mount : seat->GetWeaponMountPoints()) {
            GameObject* weaponObject = mount != nullptr ? mount->GetWeapon() : nullptr;
            auto* weapon = weaponObject != nullptr
                               ? As<ClientWeapon>(ClientFrameVehicle::Of(weaponObject))
                               : nullptr;
            if (weapon != nullptr) {
                weapon->GetFlags().Set(CF::kVisible);
                (void)mFrame.OnWeaponAttached(*weapon);
            }
        }
    }
    // Cleared even when no weapon was found, so the restoring is not tried again.
    mFrame.mFrameBits.Clear(ClientFrameVehicle::kGunnerWeaponsHidden);
}

void FrameView::DrawGunnerWeapons(const ClientRenderContext& context,
                                  const std::vector<bool>& saved) {
    using CF = ClientObjectFlags;
    engine3d::Engine3d* engine = mFrame.Engine();
    SessionFace* game = mFrame.Session();
    const auto* player = game != nullptr ? As<const Avatar>(game->GetPlayerAvatar()) : nullptr;
    const Vehicle* vehicle = mFrame.GetVehicle();
    const VehicleAvatarMountPoint* seat =
        player != nullptr && vehicle != nullptr ? vehicle->GetMountPointOfChild(player) : nullptr;
    if (engine == nullptr || seat == nullptr) {
        return;
    }
    // A seat was found above, which needs a player, so the pointer is not null here.
    const std::array<int32_t, 3>& view = player->GetViewOrientation();
    GameObject& shared = *mFrame.GetGameObject();
    size_t n = 0;
    for (const VehicleWeaponMountPoint* mount : seat->GetWeaponMountPoints()) {
        GameObject* weaponObject = mount != nullptr ? mount->GetWeapon() : nullptr;
        auto* weapon = weaponObject != nullptr
                           ? As<ClientWeapon>(ClientFrameVehicle::Of(weaponObject))
                           : nullptr;
        if (weapon == nullptr) {
            continue;
        }
        // Counted before the mesh test, so a weapon without a mesh still uses up its saved flag
        // and the ones after it keep theirs.
        const size_t index = n++;
        const E3DHandle mesh = weapon->GetMeshSequence(0);
        if (mesh.IsNull()) {
            continue;
        }
        weapon->Render(context);
        // The gun's own turning bones follow the gunner's view.
        const ClientVehicleWeaponMountPoint* client = ClientVehicleWeaponMountPoint::Of(mount);
        // Just the first pitch bone is turned, and then only when it belongs to the weapon's mesh
        // and not to the frame's.
        if (client != nullptr && !client->pitchBones.empty() && !client->pitchStates.empty() &&
            client->pitchStates[0] == ClientFrameVehicle::kBoneInWeaponMesh) {
            const int32_t pitch[3] = {0, view[1], 0};
            (void)engine->SetRot(mesh, client->pitchBones[0], pitch, 0);
        }
        if (client != nullptr && !client->yawBones.empty() && !client->yawStates.empty() &&
            client->yawStates[0] == ClientFrameVehicle::kBoneInWeaponMesh) {
            const int32_t yaw[3] = {0, 0, view[2]};
            (void)engine->SetRot(mesh, client->yawBones[0], yaw, 0);
        }
        // The frame's turn with the gunner's heading against it.
        Matrix body;
        body.SetRotation(shared.GetOrientation().data());
        Matrix turn;
        // The difference of headings is added on top of the frame's full rotation, so the gun
        // keeps the frame's tilt yet points where the gunner looks. On level ground a frame
        // heading of 3000 and a view heading of 5000 give a turn of 2000 and a gun heading of
        // 5000.
        turn.SetRotation(0, 0, view[2] - shared.GetOrientation()[2]);
        std::array<int32_t, 3> angles{};
        (body * turn).GetAngles(angles[0], angles[1], angles[2]);
        (void)engine->SetRot(mesh, 0, angles.data(), 0);
        GameObject& held = *weapon->GetGameObject();
        // Off the arm, the weapon object itself is moved to the gunner's root and raised by the
        // same height as his eye, so gun and view stay together. On the arm, the mesh root is put
        // back to the object's own place, which replaces the rotation set just above.
        if (mFrame.mFrameBits.Test(ClientFrameVehicle::kGunnerWeaponsHidden)) {
            held.SetPosition(GetGunnerRootPosition() +
                             FILE_LOCAL::Raised(shared.GetOrientation(), mBodyElevation));
            held.SetOrientation(angles[0], angles[1], angles[2]);
        } else {
            (void)engine->SetPos(mesh, 0, held.GetPosition());
            (void)engine->SetRot(mesh, 0, held.GetOrientation().data(), 0);
        }
        // Weapons past the end of the saved list, as when the list is empty, keep the flag they
        // have.
        if (index < saved.size()) {
            if (saved[index]) {
                weapon->GetFlags().Set(CF::kVisible);
            } else {
                weapon->GetFlags().Clear(CF::kVisible);
            }
        }
    }
}
