// The moving parts of a deploying vehicle: made from the type's deploy
// entries, stepped every frame toward the pose of the deploy state, and in
// local play the arrival of every part completes the change.
#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "core/FileLocal.h"
#include "game_engine/Engine3d.h"
#include "knclient/game/session/SessionFace.h"
#include "knclient/objects/ContentName.h"
#include "knclient/objects/vehicles/ClientVehicle.h"
#include "knclient/objects/vehicles/VehicleMovingParts.h"
#include "knclient/objects/vehicles/effects/VehicleDeployPart.h"
#include "knclient/objects/vehicles/effects/VehicleSlidingModel.h"
#include "knclient/physics/ModelPart.h"
#include "knclient/physics/Physics_C.h"
#include "knclient/properties/ClientVehicleProperties.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/vehicles/Vehicle.h"
#include "knobjects/shared/vehicles/VehicleProperties.h"

namespace {
namespace FILE_LOCAL {

// The parts travel only in the two changing states, 1 and 2; in the resting states
// UpdateDeployParts puts them straight into their pose. The resting deployed state is
// Vehicle::kDeployed.
constexpr int32_t kUndeployed = 0;
constexpr int32_t kUndeploying = 1;
constexpr int32_t kDeploying = 2;
// Bones take their deploy angles as an absolute rotation.
constexpr int32_t kAbsoluteRotation = 0;

bool IsGiven(StringRef name) {
    return contentname::IsGiven(name);
}

// Gives -1 for a missing engine, mesh, name or bone, the same value ApplyDeployParts tests for
// before it turns or moves a bone.
int32_t BoneIn(engine3d::Engine3d* engine, engine3d::E3DHandle mesh, StringRef name) {
    if (engine == nullptr || mesh.IsNull() || !contentname::IsGiven(name) ||
        !engine->HasBone(mesh, name)) {
        return -1;
    }
    return engine->GetBoneIndex(mesh, name);
}

}  // namespace FILE_LOCAL
}  // namespace

VehicleMovingParts::VehicleMovingParts(ClientVehicle& vehicle) : mVehicle(vehicle) {}

// Destroying the records through unique_ptr needs the complete VehicleDeployPart, which is
// included here.
VehicleMovingParts::~VehicleMovingParts() = default;

void VehicleMovingParts::Clear() {
    mDeployRecords.clear();
    mDeployPartNames.clear();
    mRotatingBones.clear();
}

// Registers the bones that are posed through the sums. Parts on child and extra meshes are left
// out because ApplyDeployParts sets their bones directly on the engine. The deploy records must be
// built before this call, or their bones are missed.
void VehicleMovingParts::RegisterBones(VehicleBoneOverrides& sums) {
    for (const auto& part : mDeployRecords) {
        if (!part->onChildMesh) {
            sums.Register(part->rotationBone);
            sums.Register(part->translationBone);
        }
    }
    // Emptied first so that a repeated call does not list a bone twice.
    mRotatingBones.clear();
    if (const ClientVehicleProperties* properties = mVehicle.GetVehicleProperties()) {
        for (const StringRef name : properties->doohickeyBoneNames) {
            const int32_t bone = mVehicle.BoneOf(name);
            // Bone 0 is refused along with the negative results of a failed lookup.
            if (bone > 0) {
                sums.Register(bone);
                mRotatingBones.push_back(bone);
            }
        }
    }
}

// Rebuilds only the parts on the vehicle's own mesh and can be called again without doubling them.
// When the properties are missing, the old own parts are already gone and none replace them.
void VehicleMovingParts::BuildDeployRecords() {
    // The parts on children and on extra meshes came with them (the extra
    // meshes are made first) and stay.
    mDeployRecords.erase(std::remove_if(mDeployRecords.begin(), mDeployRecords.end(),
                                        [](const std::unique_ptr<VehicleDeployPart>& part) {
                                            return !part->onChildMesh;
                                        }),
                         mDeployRecords.end());
    const Vehicle* vehicle = mVehicle.GetVehicle();
    const ClientVehicleProperties* properties = mVehicle.GetVehicleProperties();
    if (properties == nullptr || vehicle == nullptr || vehicle->GetVehicleProperties() == nullptr) {
        return;
    }
    const float seconds = vehicle->GetVehicleProperties()->deploymentTime;
    std::vector<std::unique_ptr<VehicleDeployPart>> own;
    for (const auto& entry : properties->deploys) {
        // A child's parts come with the child (AddChildDeployRecords), an
        // extra mesh's with the mesh (AddAttachedMeshDeployRecords).
        if (entry == nullptr || entry->isChildObject || FILE_LOCAL::IsGiven(entry->childName)) {
            continue;
        }
        auto part = std::make_unique<VehicleDeployPart>();
        // An entry that Build turns down leaves no record.
        if (part->Build(*entry, mVehicle.BoneOf(entry->rotBoneName),
                        mVehicle.BoneOf(entry->transBoneName), seconds)) {
            own.push_back(std::move(part));
        }
    }
    // The vehicle's own parts go in front of the ones kept: with c1 and c2 kept and a and b built,
    // the order becomes a, b, c1, c2. The move iterators are needed because a unique_ptr cannot be
    // copied.
    mDeployRecords.insert(mDeployRecords.begin(), std::make_move_iterator(own.begin()),
                          std::make_move_iterator(own.end()));
}

// Adds a part for each child entry whose name equals the child's class name. Records the child may
// already have are not looked for, so call it once per attached child, or call
// RemoveChildDeployRecords with its guid first.
void VehicleMovingParts::AddChildDeployRecords(ClientGameObject& child) {
    const Vehicle* vehicle = mVehicle.GetVehicle();
    const ClientVehicleProperties* properties = mVehicle.GetVehicleProperties();
    const GameObject* shared = child.GetGameObject();
    const E3DHandle mesh = child.GetMeshSequence(0);
    if (properties == nullptr || vehicle == nullptr || shared == nullptr ||
        vehicle->GetVehicleProperties() == nullptr || mesh.IsNull()) {
        return;
    }
    const float seconds = vehicle->GetVehicleProperties()->deploymentTime;
    engine3d::Engine3d* engine = mVehicle.Engine();
    for (const auto& entry : properties->deploys) {
        if (entry == nullptr || !entry->isChildObject ||
            !(entry->childName == shared->GetClassName())) {
            continue;
        }
        auto part = std::make_unique<VehicleDeployPart>();
        if (part->Build(*entry, FILE_LOCAL::BoneIn(engine, mesh, entry->rotBoneName),
                        FILE_LOCAL::BoneIn(engine, mesh, entry->transBoneName), seconds)) {
            part->onChildMesh = true;
            part->mesh = mesh;
            // The guid is the key by which RemoveChildDeployRecords finds the part again.
            part->childGuid = shared->GetGuid();
            // A child arriving on a deployed vehicle shows the deployed pose.
            part->Snap(vehicle->GetDeployState() == Vehicle::kDeployed);
            mDeployRecords.push_back(std::move(part));
        }
    }
}

// Takes the name the mesh was really made under, full or low, and adds the parts of each entry
// that names it. CreateExtraMeshes calls it after attaching a mesh.
void VehicleMovingParts::AddAttachedMeshDeployRecords(StringRef meshName, E3DHandle mesh) {
    const Vehicle* vehicle = mVehicle.GetVehicle();
    const ClientVehicleProperties* properties = mVehicle.GetVehicleProperties();
    if (properties == nullptr || vehicle == nullptr || vehicle->GetVehicleProperties() == nullptr ||
        mesh.IsNull()) {
        return;
    }
    const float seconds = vehicle->GetVehicleProperties()->deploymentTime;
    const bool low = mVehicle.mMeshes.UsesLowResolutionForms();
    engine3d::Engine3d* engine = mVehicle.Engine();
    for (const auto& entry : properties->deploys) {
        if (entry == nullptr || !FILE_LOCAL::IsGiven(entry->childName)) {
            continue;
        }
        // The entry names the full mesh; the vehicle made its low form when
        // it draws those and the form exists, else the full one.
        const std::string full = entry->childName.c_str();
        // With the entry "turret", a mesh "turret" matches in either mode, and "turret_low" only
        // while low forms are in use. The comparison is by text, since full is a std::string.
        if (meshName.c_str() != full && !(low && meshName.c_str() == full + "_low")) {
            continue;
        }
        auto part = std::make_unique<VehicleDeployPart>();
        if (part->Build(*entry, FILE_LOCAL::BoneIn(engine, mesh, entry->rotBoneName),
                        FILE_LOCAL::BoneIn(engine, mesh, entry->transBoneName), seconds)) {
            // An extra mesh's part counts as one on a child mesh too: that keeps it through
            // BuildDeployRecords, out of the bone sums, and posed on its own mesh. onExtraMesh
            // then tells the two apart for removal.
            part->onChildMesh = true;
            part->mesh = mesh;
            part->onExtraMesh = true;
            part->Snap(vehicle->GetDeployState() == Vehicle::kDeployed);
            mDeployRecords.push_back(std::move(part));
        }
    }
}

// Takes out the parts of all extra meshes together, as ReleaseExtraMeshes gives up all of those
// meshes at once.
void VehicleMovingParts::RemoveAttachedMeshDeployRecords() {
    mDeployRecords.erase(std::remove_if(mDeployRecords.begin(), mDeployRecords.end(),
                                        [](const std::unique_ptr<VehicleDeployPart>& part) {
                                            return part->onExtraMesh;
                                        }),
                         mDeployRecords.end());
}

void VehicleMovingParts::RemoveChildDeployRecords(uint16_t guid) {
    mDeployRecords.erase(std::remove_if(mDeployRecords.begin(), mDeployRecords.end(),
                                        [guid](const std::unique_ptr<VehicleDeployPart>& part) {
                                            // Extra mesh parts are given no guid when they are
                                            // added, so they are ruled out by their flag and not
                                            // compared by a guid that says nothing about them.
                                            return part->onChildMesh && !part->onExtraMesh &&
                                                   part->childGuid == guid;
                                        }),
                         mDeployRecords.end());
}

// Runs one frame of the deploy movement: brings each part to its pose for the current state,
// writes the poses out, and offline ends the change once the last part has arrived. With no
// records it returns before any of this.
void VehicleMovingParts::UpdateDeployParts(float dt) {
    using namespace FILE_LOCAL;
    Vehicle* vehicle = mVehicle.GetVehicle();
    if (vehicle == nullptr || mDeployRecords.empty() ||
        mVehicle.GetGameObject()->TestFlag(GameObject::kFlagDestroyed)) {
        return;
    }
    const int32_t state = vehicle->GetDeployState();
    // The pose to head for, not the state reached: deploying already aims at the deployed pose and
    // undeploying at the undeployed one.
    const bool deployed = state == kDeploying || state == Vehicle::kDeployed;
    bool allDone = true;
    for (auto& part : mDeployRecords) {
        bool done = true;
        if (state == kDeploying || state == kUndeploying) {
            // The step is taken in its own statement, ahead of the && below, so a part still under
            // way does not keep the later ones from moving in the same frame.
            done = part->StepToward(deployed, dt);
        } else {
            part->Snap(deployed);
        }
        allDone = allDone && done;
    }
    // Written out before the state can change, so the arrived pose is on the bones when
    // SetDeployState runs.
    ApplyDeployParts();
    if ((state == kDeploying || state == kUndeploying) && allDone) {
        SessionFace* game = mVehicle.Session();
        // Without a server the client finishes the change itself.
        if (game != nullptr && game->TestStateBit(SessionFace::kBitOffline)) {
            (void)mVehicle.SetDeployState(state == kDeploying ? Vehicle::kDeployed : kUndeployed,
                                          true, true);
        }
    }
}

// Shows the deployed pose whatever the deploy state is. The next UpdateDeployParts follows the
// state again, so on an undeployed vehicle it snaps the parts back.
void VehicleMovingParts::SnapDeployPartsToTarget() {
    for (auto& part : mDeployRecords) {
        part->Snap(true);
    }
    ApplyDeployParts();
}

// Writes the current angles and offsets to the bones without advancing them. A part on the
// vehicle's own mesh goes through the bone sums if the vehicle has them; a part on a child or
// extra mesh, or on a vehicle without sums, is set on the engine.
void VehicleMovingParts::ApplyDeployParts() {
    engine3d::Engine3d* engine = mVehicle.Engine();
    if (engine == nullptr) {
        return;
    }
    VehicleBoneOverrides* sums = mVehicle.GetBoneRotationAccumulator();
    Physics_C* physics = mVehicle.GetPhysics();
    for (const auto& part : mDeployRecords) {
        const E3DHandle mesh = part->onChildMesh ? part->mesh : mVehicle.GetMeshSequence(0);
        if (mesh.IsNull()) {
            continue;
        }
        // The kinds that gather bone sums turn their own parts through them,
        // and the physics parts follow.
        const bool gathered = sums != nullptr && !part->onChildMesh;
        // Rotation and translation are handled separately, so a part may have either bone or both.
        if (part->rotationBone != -1) {
            if (gathered) {
                if (physics != nullptr && FILE_LOCAL::IsGiven(part->rotationPart) &&
                    FILE_LOCAL::IsGiven(part->rotationBody)) {
                    if (ModelPart* body = physics->FindPartByName(part->rotationPart)) {
                        // The physics part takes the middle angle with its sign reversed, while
                        // the bone sum below takes the angles as they are: 10, 20, 30 turns the
                        // physics part by 10, -20, 30.
                        const int32_t turned[3] = {part->angles[0], -part->angles[1],
                                                   part->angles[2]};
                        physics->SetPartOrientation(body, turned);
                    }
                }
                // The bone is turned even when there is no physics or the named part is not found.
                sums->AddRotation(part->rotationBone, part->angles);
            } else {
                (void)engine->SetRot(mesh, part->rotationBone, part->angles.data(),
                                     FILE_LOCAL::kAbsoluteRotation);
            }
        }
        if (part->translationBone != -1) {
            if (gathered) {
                if (physics != nullptr && FILE_LOCAL::IsGiven(part->translationPart) &&
                    FILE_LOCAL::IsGiven(part->translationBody)) {
                    ModelPart* moved = physics->FindPartByName(part->translationPart);
                    ModelPart* body = physics->FindPartByName(part->translationBody);
                    if (moved != nullptr && body != nullptr) {
                        Vector3d at;
                        physics->GetPartPosition(body, at);
                        // The place is counted from the body part and not from where the moved
                        // part stands, so as long as the two are different parts the offset does
                        // not pile up from frame to frame. With the body at (0, 0, 100) and an
                        // offset of (0, 0, -20) the part goes to (0, 0, 80) each time.
                        physics->SetPartPosition(moved, at + part->offset);
                    }
                }
                sums->AddTranslation(part->translationBone, part->offset);
            } else {
                (void)engine->SetPos(mesh, part->translationBone, part->offset);
            }
        }
    }
}
