// Meshes, effect packages, alpha, visibility and drawing of the client object.
#include <algorithm>
#include <cmath>
#include <string>

#include "core/FileLocal.h"
#include "core/GameClock.h"
#include "core/diagnostics/Log.h"
#include "core/math/Quaternion.h"
#include "game_engine/Engine3d.h"
#include "knclient/engine/ClientSettings.h"
#include "knclient/engine/DeconstructEffect.h"
#include "knclient/engine/DeferredCommandQueue.h"
#include "knclient/game/objects/ClientGameObject.h"
#include "knclient/game/objects/ClientGameObjectManager.h"
#include "knclient/game/session/SessionFace.h"
#include "knclient/physics/Physics_C.h"
#include "knclient/properties/ClientGameObjectProperties.h"
#include "knobjects/shared/registry/EmpireNames.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knobjects/shared/registry/MyThunk.h"
#include "knobjects/shared/registry/ObjectClassId.h"

namespace {
namespace FILE_LOCAL {

// The longest animation step a long-undrawn object catches up.
constexpr float kLongestAnimationStep = 60.0f;
// Seconds of a force-field fade per unit of opacity.
constexpr float kOpacityFadeRate = 1.5f;
// The key group of a map mesh state that holds the empire's skin.
constexpr int32_t kSkinKeyGroup = 9;
// Session flag word bit 2: the virtual-reality look is off.
constexpr size_t kSessionBitVrOff = 2;

// A function-local static is built at the first call, so the name is not created during static
// initialisation of the program.
StringRef NoneName() {
    static const StringRef kNone = StringRef("none");
    return kNone;
}

StringRef VrEffectName() {
    static const StringRef kName = StringRef("vr_effect");
    return kName;
}

// Adds the mesh's own yaw to a copy of the orientation; the object's stored angles stay as they
// are. The sum is not wrapped: with 16,384 units a turn, a yaw of 16,000 and an offset of 1,000
// give 17,000.
std::array<int32_t, 3> Angles(const GameObject& object, int32_t yawOffset) {
    std::array<int32_t, 3> angles = object.GetOrientation();
    angles[2] += yawOffset;
    return angles;
}

}  // namespace FILE_LOCAL
}  // namespace

// --- meshes ------------------------------------------------------------------------

std::vector<StringRef> ClientGameObject::GetMeshNames() const {
    // A destroyed object has exactly one name, found in steps: the record's destroyed mesh, then
    // for a vehicle with a record its destroyed physics model, and otherwise the object's suffixed
    // name.
    if (IsDestroyed()) {
        StringRef name =
            mProperties != nullptr ? mProperties->destroyedMeshSequence : StringRef::EmptyName();
        // Both the null and the empty name count as not set, so each has to be tested before
        // falling back.
        if (name.IsNull() || name == StringRef::EmptyName()) {
            if (mGameObject->GetTypeId() == ObjectClassId::Vehicle && mProperties != nullptr) {
                name = mProperties->destroyedPhysicsModel;
            } else {
                name = mGameObject->GetSuffixedName();
            }
        }
        return {name};
    }
    // An intact object uses the record's whole list, one sequence per name. Without a record or
    // with an empty list, the class name doubles as the mesh name.
    if (mProperties != nullptr && !mProperties->meshSequences.empty()) {
        return mProperties->meshSequences;
    }
    return {mGameObject->GetClassName()};
}

bool ClientGameObject::HasMeshNames() const {
    // A map mesh state brings its own sequence, so there is nothing to create by name.
    if (!MeshState().IsNull()) {
        return false;
    }
    // An empty list still answers true, because GetMeshNames then falls back to the class name.
    // Only a list that starts with "none" turns the mesh off.
    if (mProperties == nullptr || mProperties->meshSequences.empty()) {
        return true;
    }
    return mProperties->meshSequences.front() != FILE_LOCAL::NoneName();
}

// Builds the mesh list anew, from the map's mesh state when there is one and otherwise by name.
// False means that at least one named sequence could not be created; having no engine, or no mesh
// by design, counts as success.
bool ClientGameObject::InitializeMeshSequence() {
    // The old sequences go first, since this also takes the children off them; ReattachChildren
    // below puts the children on the new ones.
    DestroyMeshes();
    mMeshSequences.clear();
    engine3d::Engine3d* engine = Engine();
    if (engine == nullptr) {
        return true;
    }
    const Vector3d& position = mGameObject->GetPosition();
    const std::array<float, 3>& scale = mGameObject->GetScale();
    const E3DHandle state = MeshState();
    if (!state.IsNull()) {
        E3DHandle sequence = engine->GetMeshStateSequence(state);
        // The state may have no sequence yet. The mesh list then stays empty and the result is
        // still true.
        if (!sequence.IsNull()) {
            mMeshSequences.push_back(sequence);
            const std::array<int32_t, 3> angles = mGameObject->GetOrientation();
            (void)engine->SetPosRot(sequence, 0, position, angles.data());
            (void)engine->SetBoneScale(sequence, 0, scale[0], scale[1], scale[2]);
            // These three need the sequence already in mMeshSequences: children attach to the
            // front one, skins go on each, and the sphere pack and target bone are taken from the
            // front one.
            ReattachChildren();
            ApplySkins();
            RegisterMeshes();
        }
        return true;
    }
    if (!HasMeshNames()) {
        return true;
    }
    bool result = true;
    mLastProbe = Vector3d(1e9f, 1e9f, 1e9f);
    for (StringRef name : GetMeshNames()) {
        E3DHandle sequence = engine->CreateMeshSequence(name);
        if (sequence.IsNull()) {
            klog::Error("ClientGameObject", "InitializeMeshSequence",
                        "Could not initialize mesh sequence %s for object %d of type %s",
                        name.c_str(), static_cast<int>(mGameObject->GetGuid()),
                        mGameObject->GetClassName().c_str());
            // One failed name does not stop the others. The list then holds only the sequences
            // that were created, so an index into it can be lower than the index of the name.
            result = false;
            continue;
        }
        const std::array<int32_t, 3> angles = FILE_LOCAL::Angles(*mGameObject, mMeshYawOffset);
        mMeshSequences.push_back(sequence);
        (void)engine->SetPosRot(sequence, 0, position, angles.data());
        (void)engine->SetBoneScale(sequence, 0, scale[0], scale[1], scale[2]);
        ReattachChildren();
        ApplySkins();
        RegisterMeshes();
        // The new sequence does not know the object's alpha yet. Render sends it at the next draw
        // when this flag is set; during the build-up Render leaves the flag alone as well.
        if (!mFlags.Test(Flag::kBuildingUp)) {
            mFlags.Set(Flag::kAlphaDirty);
        }
    }
    return result;
}

// Takes the meshes away in a fixed order: children off, list emptied, sphere pack told, and only
// then the sequences released. With no meshes it ends after dropping the deconstruct effect.
void ClientGameObject::DestroyMeshes() {
    mDeconstructEffect.reset();
    if (mMeshSequences.empty()) {
        return;
    }
    // Children hang on the bones of this object's front sequence, so they are detached while that
    // sequence still exists.
    for (uint32_t slot = 0; slot < mGameObject->GetSlotCount(); ++slot) {
        if (ClientGameObject* child = Of(mGameObject->GetChildAt(slot))) {
            child->DetachMeshes();
        }
    }
    std::vector<E3DHandle> sequences;
    // The member list is emptied before RegisterMeshes runs. GetMeshSequence(0) then gives a null
    // handle, so the sphere pack lets go of the sequence about to be released and the target bone
    // goes back to -1.
    sequences.swap(mMeshSequences);
    RegisterMeshes();
    // The sequence of a map mesh came from its state and was not created here, so it is dropped
    // from the list but not released.
    if (!MeshState().IsNull()) {
        return;
    }
    engine3d::Engine3d* engine = Engine();
    DeferredCommandQueue* queue = Queue();
    for (E3DHandle sequence : sequences) {
        if (engine != nullptr) {
            (void)engine->ReleaseDecals(sequence);
        }
        ReleaseRequest request;
        request.kind = ReleaseRequest::kMeshSequence;
        request.sequence = sequence;
        // Without a frame queue nothing is drawing, and a full one would drop
        // the request: both release at once (freed at the frame's end).
        (void)DeferredCommandQueue::QueueOrRelease(queue, engine, request);
    }
}

// Takes the meshes off whatever they are attached to but keeps them alive. The recorded bone names
// also stay, so a later ReattachChildren of a container can use them again.
void ClientGameObject::DetachMeshes() {
    if (engine3d::Engine3d* engine = Engine()) {
        for (E3DHandle sequence : mMeshSequences) {
            (void)engine->DetachSequence(sequence);
        }
    }
    // Only the stored value is reset here; the engine learns of it with the next SetAlpha.
    mAlpha = 255;
}

// An index past the end gives a null handle instead of failing, which callers rely on when the
// object has no mesh.
engine3d::E3DHandle ClientGameObject::GetMeshSequence(size_t index) const {
    return index < mMeshSequences.size() ? mMeshSequences[index] : E3DHandle();
}

// Records the bone pair for one mesh and attaches at once if both sides have meshes. If the
// container's mesh is not there yet, the record is what lets its ReattachChildren do it later.
void ClientGameObject::AttachMeshToParent(StringRef parentBone, StringRef childBone, size_t index) {
    // Both lists grow together and are padded with null names. Setting index 2 on empty lists
    // gives three entries, of which 0 and 1 hold null names until they are set.
    if (mParentBones.size() < index + 1) {
        mParentBones.resize(index + 1, StringRef::NullName());
        mChildBones.resize(index + 1, StringRef::NullName());
    }
    mParentBones[index] = parentBone;
    mChildBones[index] = childBone;
    ClientGameObject* container = GetContainerObject();
    engine3d::Engine3d* engine = Engine();
    if (engine != nullptr && index < mMeshSequences.size() && container != nullptr &&
        !container->mMeshSequences.empty()) {
        (void)engine->AttachSequence(mMeshSequences[index], container->mMeshSequences.front(),
                                     parentBone, childBone);
    }
}

// Puts the children's meshes back on this object's front sequence after that sequence was created
// or replaced, using the bones each child recorded in AttachMeshToParent.
void ClientGameObject::ReattachChildren() {
    engine3d::Engine3d* engine = Engine();
    if (engine == nullptr || mMeshSequences.empty()) {
        return;
    }
    for (uint32_t slot = 0; slot < mGameObject->GetSlotCount(); ++slot) {
        ClientGameObject* child = Of(mGameObject->GetChildAt(slot));
        if (child == nullptr) {
            continue;
        }
        // A mesh without a recorded bone pair is left alone: a child with three sequences and one
        // pair gets only its first attached.
        const size_t count = std::min(child->mMeshSequences.size(), child->mParentBones.size());
        for (size_t i = 0; i < count; ++i) {
            (void)engine->AttachSequence(child->mMeshSequences[i], mMeshSequences.front(),
                                         child->mParentBones[i], child->mChildBones[i]);
        }
    }
}

// Attaches a child by bones the caller names, where OnChildAdded takes them from the child's
// record. A child without a client object is ignored.
void ClientGameObject::AttachChildObject(GameObject* child, StringRef parentBone,
                                         StringRef childBone, size_t index) {
    ClientGameObject* client = Of(child);
    if (client == nullptr) {
        return;
    }
    // An attached object follows its parent's bone, so its own physics instance goes. The player's
    // object is the exception and keeps its instance.
    if (client->mPhysics != nullptr && !client->mFlags.Test(Flag::kPlayerObject)) {
        client->DestroyPhysics();
    }
    if (ClientGameObjectManager* manager = GetClientManager()) {
        manager->DetachClientObject(client);
    }
    client->AttachMeshToParent(parentBone, childBone, index);
}

void ClientGameObject::OnChildAdded(GameObject* child, uint32_t slot) {
    (void)slot;
    ClientGameObject* client = Of(child);
    if (client == nullptr) {
        return;
    }
    // The player's object keeps its (deactivated) instance; the instance
    // operations come with the physics instances.
    if (client->mPhysics != nullptr && !client->mFlags.Test(Flag::kPlayerObject)) {
        client->DestroyPhysics();
    }
    if (ClientGameObjectManager* manager = GetClientManager()) {
        manager->DetachClientObject(client);
    }
    // Without a record, or with either bone name missing, the child is in the slot but its mesh is
    // not attached to a bone.
    const ClientGameObjectProperties* record = client->mProperties;
    if (record != nullptr && !record->parentAttachmentBone.IsNull() &&
        !record->childAttachmentBone.IsNull()) {
        client->AttachMeshToParent(record->parentAttachmentBone, record->childAttachmentBone, 0);
    }
}

void ClientGameObject::OnChildRemoved(GameObject* child, uint32_t slot) {
    (void)slot;
    ClientGameObject* client = Of(child);
    // A child on its way to destruction must not be given a sphere pack again, so it is left
    // untouched.
    if (client == nullptr || child->IsBeingDestroyed()) {
        return;
    }
    // The child stands in the world by itself again: its meshes leave the parent's bones first,
    // then the manager sees to it that it has a sphere pack.
    client->DetachMeshes();
    if (ClientGameObjectManager* manager = GetClientManager()) {
        (void)manager->EnsureSpherePack(client);
    }
}

// Rebuilds all skins from nothing, so it can be called again after any change: old materials off,
// then the empire's skin on a map mesh, then the swaps the object's properties ask for.
void ClientGameObject::ApplySkins() {
    engine3d::Engine3d* engine = Engine();
    if (engine == nullptr) {
        return;
    }
    const E3DHandle state = MeshState();
    // The empire's skin of the map's own mesh is key group 9 of its state:
    // the old one goes first, so a neutral object shows its own materials.
    if (!state.IsNull()) {
        (void)engine->ClearMeshStateKey(state, FILE_LOCAL::kSkinKeyGroup);
    }
    for (E3DHandle sequence : mMeshSequences) {
        (void)engine->RemoveMaterial(sequence, StringRef::NullName());
    }
    // Empire skins are switched by key only on map meshes. The key is "gen" followed by the
    // empire's code, and it goes into the same group that was cleared above.
    const int32_t empire = mGameObject->GetEmpire();
    if (!state.IsNull() && empire != GameObject::kNeutralEmpire) {
        const StringRef key =
            StringRef((std::string("gen") + mGameObject->GetEmpireCode()).c_str());
        (void)engine->ToggleMeshStateKey(state, key, FILE_LOCAL::kSkinKeyGroup,
                                         StringRef::NullName());
    }
    for (E3DHandle sequence : mMeshSequences) {
        // The properties are read as skin1, skin2 and so on until one is missing. The numbers must
        // therefore have no gap: with skin1 and skin3 set, skin3 is not reached.
        for (int n = 1;; ++n) {
            StringRef value;
            const std::string key = "skin" + std::to_string(n);
            if (!mGameObject->LookupProperty(StringRef(key.c_str()), value)) {
                break;
            }
            const std::string text = value.c_str();
            const size_t blank = text.find(' ');
            // A value must be two material names with exactly one blank between them. "a b" swaps
            // a for b; "a" and "a b c" are passed over, and the search goes on with the next
            // number.
            if (blank == std::string::npos || text.find(' ', blank + 1) != std::string::npos) {
                continue;
            }
            (void)engine->SwapMaterial(sequence, StringRef(text.substr(0, blank).c_str()),
                                       StringRef(text.substr(blank + 1).c_str()),
                                       StringRef::NullName());
        }
    }
}

// Tells the sphere pack which sequence is the object's first and looks up the target bone. It has
// to run after every change of the mesh list, because a bone index belongs to one particular
// sequence.
void ClientGameObject::RegisterMeshes() {
    engine3d::Engine3d* engine = Engine();
    if (engine != nullptr && !mSpherePack.IsNull()) {
        (void)engine->SetSpherePackMeshSequence(mSpherePack, GetMeshSequence(0));
    }
    // A value of -1 stands for no bone, and UpdateTargetPosition then uses the sphere's centre. It
    // is set before the early return so that no index from an earlier mesh survives.
    mTargetBone = -1;
    if (engine == nullptr || mMeshSequences.empty() || mProperties == nullptr) {
        return;
    }
    const StringRef bone = mProperties->targetPositionBone;
    if (bone != StringRef::EmptyName() && !bone.IsNull() &&
        engine->HasBone(mMeshSequences.front(), bone)) {
        mTargetBone = engine->GetBoneIndex(mMeshSequences.front(), bone);
        const float* offset = mProperties->targetPositionOffset;
        // The flag is refreshed only when the bone is found. That is enough, since
        // UpdateTargetPosition looks at the bone index before it looks at the flag.
        mFlags.Set(Flag::kHasTargetOffset,
                   offset[0] != 0.0f || offset[1] != 0.0f || offset[2] != 0.0f);
    }
}

// A new pack knows nothing of the object, so the search settings and the first mesh are both given
// to it again. A null handle just clears the member.
void ClientGameObject::SetSpherePack(E3DHandle pack) {
    mSpherePack = pack;
    RegisterSearch();
    if (engine3d::Engine3d* engine = Engine(); engine != nullptr && !pack.IsNull()) {
        (void)engine->SetSpherePackMeshSequence(pack, GetMeshSequence(0));
    }
}

// Sets how the engine's searches treat the pack, then registers the object's type, empire, class
// and flags under the pack's record. Without a pack or an engine nothing is registered.
void ClientGameObject::RegisterSearch() {
    engine3d::Engine3d* engine = Engine();
    if (mSpherePack.IsNull() || engine == nullptr) {
        return;
    }
    const uint32_t type = mGameObject->GetTypeId();
    const E3DHandle state = MeshState();
    // Projectiles, buildings and spawn points are kept out of ray tests and portal tracking. This
    // test comes first, so a building with a map mesh does not get the outside setting of the next
    // case.
    if (type == ObjectClassId::Projectile || type == ObjectClassId::Building ||
        type == ObjectClassId::SpawnPoint) {
        (void)engine->SetSpherePackRaytrace(mSpherePack, false);
        (void)engine->SetSpherePackPortalState(mSpherePack, false);
    } else if (!state.IsNull()) {
        (void)engine->SetSpherePackRaytrace(mSpherePack, false);
        (void)engine->SetSpherePackPortalState(mSpherePack, false);
        (void)engine->SetSpherePackOutside(mSpherePack, engine->IsMeshStateOutside(state));
    } else {
        (void)engine->SetSpherePackRaytrace(mSpherePack, true);
        (void)engine->SetSpherePackPortalState(mSpherePack, true);
    }
    // The flag word carries two facts: bit 0x40000 for a class with an ambient sound, and bit
    // 0x20000000 for one whose deployable interference range is above zero. An object with both
    // gets 0x20040000.
    uint32_t flags = 0;
    if (mProperties != nullptr && mProperties->ambientSound != StringRef::EmptyName() &&
        !mProperties->ambientSound.IsNull()) {
        flags |= 0x40000;
    }
    if (mGameObject->GetRecord().deployableInterferenceRange > 0.0f) {
        flags |= 0x20000000;
    }
    (void)RegisterListener(mSpherePack.record, static_cast<int32_t>(type), mGameObject->GetEmpire(),
                           mGameObject->GetClassName(), flags);
}

void ClientGameObject::UpdateTargetPosition() {
    engine3d::Engine3d* engine = Engine();
    // The fallback still writes a centroid, so an object without a mesh or a target bone has one
    // at its sphere's centre.
    if (mTargetBone < 0 || engine == nullptr || mMeshSequences.empty()) {
        mGameObject->SetCentroid(mGameObject->GetSphereCenter());
        return;
    }
    Vector3d position;
    if (mFlags.Test(Flag::kHasTargetOffset) && mProperties != nullptr) {
        // The offset turns with the bone.
        const float* offset = mProperties->targetPositionOffset;
        (void)engine->GetBoneOffsetPos(mMeshSequences.front(), mTargetBone,
                                       Vector3d(offset[0], offset[1], offset[2]), position);
    } else {
        (void)engine->GetBonePos(mMeshSequences.front(), mTargetBone, position);
    }
    mGameObject->SetCentroid(position);
}

// Carries a new position of the shared object over to everything that shows it: an awake physics
// body, the sphere pack, the root bone of each mesh, and the markers.
void ClientGameObject::OnPositionChanged() {
    const Vector3d& position = mGameObject->GetPosition();
    // A move of the shared object takes an awake body along; a dormant or
    // resting one stays where the simulation left it, and the body's own
    // steps reach here with it taken off.
    if (mPhysics != nullptr && mPhysics->IsActive() && mPhysics->IsPrimaryBodyEnabled()) {
        mPhysics->WarpToPosition(position, false);
    }
    engine3d::Engine3d* engine = Engine();
    if (engine == nullptr) {
        return;
    }
    if (!mSpherePack.IsNull()) {
        (void)engine->SetSpherePackPos(mSpherePack, position);
    }
    for (E3DHandle sequence : mMeshSequences) {
        (void)engine->SetPos(sequence, 0, position);
    }
    // The help marker sits at an offset given in the object's own space, so it is worked out again
    // from the object's current placement instead of being shifted.
    if (!mFirstTimeMarker.IsNull()) {
        Vector3d marker;
        const GameObjectProperties& record = mGameObject->GetRecord();
        mGameObject->LocalToWorld(
            Vector3d(record.xpHelpXOffset, record.xpHelpYOffset, record.xpHelpZOffset), marker);
        (void)engine->SetEffectPosition(mFirstTimeMarker, marker);
    }
    // The range marker is not moved along but ended. Its handle is cleared so that the next move
    // does not end it a second time.
    if (!mRangeMarker.IsNull()) {
        (void)engine->TerminateEffect(mRangeMarker);
        mRangeMarker = E3DHandle();
    }
}

void ClientGameObject::OnOrientationChanged() {
    // The same conditions as for a move: only an active body whose primary body is enabled is
    // turned along.
    if (mPhysics != nullptr && mPhysics->IsActive() && mPhysics->IsPrimaryBodyEnabled()) {
        mPhysics->WarpToOrientation(mGameObject->GetOrientation().data(), false);
    }
    engine3d::Engine3d* engine = Engine();
    if (engine == nullptr) {
        return;
    }
    // The yaw offset is a matter of the mesh alone; the physics body above receives the
    // orientation without it.
    const std::array<int32_t, 3> angles = FILE_LOCAL::Angles(*mGameObject, mMeshYawOffset);
    for (E3DHandle sequence : mMeshSequences) {
        (void)engine->SetRot(sequence, 0, angles.data(), 0);
    }
}

// Poses bones of the front sequence directly. Positions and rotations are separate pairs of lists,
// and a pair whose lengths differ is skipped whole while the other is still applied.
void ClientGameObject::SetBonePositions(const std::vector<int32_t>& bones,
                                        const std::vector<Vector3d>& positions,
                                        const std::vector<int32_t>& rotationBones,
                                        const std::vector<std::array<float, 4>>& rotations) {
    engine3d::Engine3d* engine = Engine();
    if (engine == nullptr || mMeshSequences.empty()) {
        return;
    }
    if (bones.size() == positions.size()) {
        for (size_t i = 0; i < bones.size(); ++i) {
            (void)engine->SetPos(mMeshSequences.front(), bones[i], positions[i]);
        }
    }
    if (rotationBones.size() == rotations.size()) {
        for (size_t i = 0; i < rotationBones.size(); ++i) {
            Quaternion q;
            // Each rotation is four floats in the order x, y, z, w.
            q.x = rotations[i][0];
            q.y = rotations[i][1];
            q.z = rotations[i][2];
            q.w = rotations[i][3];
            engine->SetQuat(mMeshSequences.front(), rotationBones[i], q, 0);
        }
    }
}

// Runs the animations forward without drawing. Children are advanced by the same step even when
// this object has no mesh of its own.
void ClientGameObject::AdvanceAnimation(float step) {
    engine3d::Engine3d* engine = Engine();
    if (engine != nullptr && !mMeshSequences.empty()) {
        TouchTimestamp();
        for (E3DHandle sequence : mMeshSequences) {
            (void)engine->ProcessAnims(sequence, step);
        }
    }
    for (uint32_t slot = 0; slot < mGameObject->GetSlotCount(); ++slot) {
        if (ClientGameObject* child = Of(mGameObject->GetChildAt(slot))) {
            child->AdvanceAnimation(step);
        }
    }
}

void ClientGameObject::SetFullDetail(bool on) {
    engine3d::Engine3d* engine = Engine();
    // Map meshes are left out, but the loop below still reaches the children of such an object.
    if (engine != nullptr && MeshState().IsNull()) {
        for (E3DHandle sequence : mMeshSequences) {
            engine->SetForceFullRes(sequence, on);
        }
    }
    for (uint32_t slot = 0; slot < mGameObject->GetSlotCount(); ++slot) {
        if (ClientGameObject* child = Of(mGameObject->GetChildAt(slot))) {
            child->SetFullDetail(on);
        }
    }
}

void ClientGameObject::MarkVisible() {
    // An object hidden in its container stops the walk: neither it nor anything it holds is
    // marked, so its own children keep the state they had.
    if (mFlags.Test(Flag::kHiddenInContainer)) {
        return;
    }
    mFlags.Set(Flag::kVisible);
    for (uint32_t slot = 0; slot < mGameObject->GetSlotCount(); ++slot) {
        if (ClientGameObject* child = Of(mGameObject->GetChildAt(slot))) {
            child->MarkVisible();
        }
    }
}

// Unlike MarkVisible this does not stop at an object hidden in its container, so the whole tree
// below loses the flag.
void ClientGameObject::MarkHidden() {
    mFlags.Clear(Flag::kVisible);
    for (uint32_t slot = 0; slot < mGameObject->GetSlotCount(); ++slot) {
        if (ClientGameObject* child = Of(mGameObject->GetChildAt(slot))) {
            child->MarkHidden();
        }
    }
}

void ClientGameObject::SetShown(bool shown) {
    if (shown) {
        MarkVisible();
    } else {
        MarkHidden();
    }
    // RefreshVisibility returns at once for false, so hiding comes down to clearing the flags,
    // while showing also sets the opacity again.
    RefreshVisibility(shown);
}

// --- effect packages ---------------------------------------------------------------

void ClientGameObject::InitializeEffectPackages() {
    mEffectPackages.clear();
    // The flag means that creation was tried, not that packages exist. It is set before the early
    // return, so FadeEffect does not try again on every call for an object without meshes;
    // DestroyEffectPackages clears it.
    mHasEffectPackages = true;
    engine3d::Engine3d* engine = Engine();
    if (engine == nullptr || mMeshSequences.empty()) {
        return;
    }
    const std::vector<StringRef> names = GetMeshNames();
    const bool single =
        mProperties != nullptr &&
        mProperties->TestClientFlag(ClientGameObjectProperties::kMultMeshSequencesSingleEffects);
    for (size_t i = 0; i < mMeshSequences.size() && i < names.size(); ++i) {
        // The result is stored even when it is null, which keeps the index of a package equal to
        // the index of its sequence.
        mEffectPackages.push_back(engine->CreateEffectPackage(mMeshSequences[i], names[i]));
        // For classes with this client flag the first sequence alone carries the effects, so only
        // index 0 has a package.
        if (single) {
            break;
        }
    }
}

void ClientGameObject::DestroyEffectPackages() {
    DeferredCommandQueue* queue = Queue();
    engine3d::Engine3d* engine = Engine();
    for (E3DHandle package : mEffectPackages) {
        if (package.IsNull()) {
            continue;
        }
        ReleaseRequest request;
        request.kind = ReleaseRequest::kEffectPackage;
        request.package = package;
        (void)DeferredCommandQueue::QueueOrRelease(queue, engine, request);
    }
    mEffectPackages.clear();
    mHasEffectPackages = false;
}

engine3d::E3DHandle ClientGameObject::GetEffectPackage(size_t index) const {
    return index < mEffectPackages.size() ? mEffectPackages[index] : E3DHandle();
}

// Starts a fade of one named effect through the frame queue. Nothing happens without an engine, a
// queue or a package, or when the package does not have the effect.
void ClientGameObject::FadeEffect(StringRef name, uint32_t milliseconds, bool fadeIn,
                                  size_t index) {
    // Packages are made at the first need, and this must come before GetEffectPackage below, which
    // would otherwise give a null handle.
    if (!mHasEffectPackages) {
        InitializeEffectPackages();
    }
    engine3d::Engine3d* engine = Engine();
    DeferredCommandQueue* queue = Queue();
    const E3DHandle package = GetEffectPackage(index);
    if (engine == nullptr || queue == nullptr || package.IsNull()) {
        return;
    }
    const int32_t effect = engine->GetEffectIndex(package, name);
    if (effect < 0) {
        return;
    }
    EffectPackageCommand command;
    command.kind =
        fadeIn ? EffectPackageCommand::kFadeInEffect : EffectPackageCommand::kFadeOutEffect;
    command.package = package;
    command.index = effect;
    // The command takes seconds: 250 milliseconds become 0.25.
    command.time = static_cast<float>(milliseconds) * 0.001f;
    (void)queue->QueueEffectPackageCommand(command);
}

namespace {
namespace FILE_LOCAL {

// The result says whether there is a package, not whether the command was queued: with a package
// but no queue it is still true.
bool QueueKeyCommand(DeferredCommandQueue* queue, engine3d::E3DHandle package, uint32_t kind,
                     StringRef key, float time) {
    if (package.IsNull()) {
        return false;
    }
    if (queue != nullptr) {
        EffectPackageCommand command;
        command.kind = kind;
        command.package = package;
        command.key = key;
        command.time = time;
        (void)queue->QueueEffectPackageCommand(command);
    }
    return true;
}

}  // namespace FILE_LOCAL
}  // namespace

// The three key methods work on package 0 only and, unlike FadeEffect, do not create packages.
// Before InitializeEffectPackages has run they return false.
bool ClientGameObject::PlayEffectKey(StringRef key) {
    return FILE_LOCAL::QueueKeyCommand(Queue(), GetEffectPackage(0),
                                       EffectPackageCommand::kTriggerKey, key, 0.0f);
}

bool ClientGameObject::FadeOutEffectKey(StringRef key, float time) {
    return FILE_LOCAL::QueueKeyCommand(Queue(), GetEffectPackage(0),
                                       EffectPackageCommand::kFadeOutKey, key, time);
}

bool ClientGameObject::FadeInEffectKey(StringRef key, float time) {
    return FILE_LOCAL::QueueKeyCommand(Queue(), GetEffectPackage(0),
                                       EffectPackageCommand::kFadeInKey, key, time);
}

// --- alpha ---------------------------------------------------------------------------

void ClientGameObject::SetAlpha(uint32_t alpha, int32_t fadeA, int32_t fadeB, int32_t fadeC,
                                bool immediate, int32_t spare) {
    (void)spare;
    mAlpha = static_cast<uint16_t>(std::min<uint32_t>(alpha, 255));
    // The fraction is cut off. An alpha of 101 at an opacity of 0.5, with both scales at 1, gives
    // 50.
    int32_t value =
        static_cast<int32_t>(mAlphaScale2 * mOpacity * mAlphaScale * static_cast<float>(mAlpha));
    // Values near the ends snap to them: 5 becomes 0 and 250 becomes 255. At full opacity the
    // first two fade arguments are dropped as well.
    if (value <= 5) {
        value = 0;
    } else if (value >= 250) {
        value = 255;
        fadeA = 0;
        fadeB = 0;
    }
    // The object's minimum wins over the snap to 0, so with a minimum of 40 a computed 3 ends up
    // as 40.
    if (value < mMinAlpha) {
        value = mMinAlpha;
    } else {
        value = std::min(value, 255);
    }
    mAppliedAlpha = value;
    // An object that has not been drawn only remembers the value. The immediate form gets past
    // this test and is the one Render uses.
    if (!mFlags.Test(Flag::kDrawn) && !immediate) {
        return;
    }
    engine3d::Engine3d* engine = Engine();
    if (engine == nullptr) {
        return;
    }
    // A map mesh takes its alpha through the state, and its sequence is not touched.
    const E3DHandle state = MeshState();
    if (!state.IsNull()) {
        (void)engine->SetAlpha(state, static_cast<float>(value), static_cast<float>(fadeA),
                               static_cast<float>(fadeB), static_cast<float>(fadeC));
        return;
    }
    for (E3DHandle sequence : mMeshSequences) {
        // The immediate form sets the alpha directly; the other one hands the change to the engine
        // as a surface effect.
        if (immediate) {
            (void)engine->SetAlpha(sequence, value, fadeA, fadeB, fadeC != 0);
        } else {
            (void)engine->SurfaceEffectAlphaChange(sequence, value, 2.0f, fadeA, fadeB, fadeC != 0);
        }
    }
}

void ClientGameObject::SetAlphaScale(float factor) {
    mAlphaScale = factor;
    SetAlpha(mAlpha, 0, 2, 1, false);
    for (uint32_t slot = 0; slot < mGameObject->GetSlotCount(); ++slot) {
        if (ClientGameObject* child = Of(mGameObject->GetChildAt(slot))) {
            child->SetAlphaScale(factor);
        }
    }
}

void ClientGameObject::SetAlphaScale2(float factor) {
    mAlphaScale2 = factor;
    SetAlpha(mAlpha, 0, 2, 1, false);
    for (uint32_t slot = 0; slot < mGameObject->GetSlotCount(); ++slot) {
        if (ClientGameObject* child = Of(mGameObject->GetChildAt(slot))) {
            child->SetAlphaScale(factor);
        }
    }
}

void ClientGameObject::SetOpacity(float factor) {
    // The own factor is clamped to 0 to 1. Children receive the raw factor and clamp it themselves
    // in the same call.
    mOpacity = std::clamp(factor, 0.0f, 1.0f);
    SetAlpha(mAlpha, 0, 2, 1, false);
    for (uint32_t slot = 0; slot < mGameObject->GetSlotCount(); ++slot) {
        if (ClientGameObject* child = Of(mGameObject->GetChildAt(slot))) {
            child->SetOpacity(factor);
        }
    }
}

// Sends a faded alpha to the meshes without storing it, so mAlpha and mAppliedAlpha keep their
// values and the next SetAlpha replaces the result.
int32_t ClientGameObject::ApplyAlphaFade(uint32_t alpha, float time, int32_t fadeA, int32_t fadeB,
                                         int32_t fadeC, bool immediate) {
    const int32_t value = static_cast<int32_t>(mOpacity * mAlphaScale * static_cast<float>(alpha));
    if (!mFlags.Test(Flag::kDrawn) && !immediate) {
        // 255 is also the answer when no surface effect was started: not drawn, no engine, a map
        // mesh, an immediate change or no sequences.
        return 255;
    }
    engine3d::Engine3d* engine = Engine();
    if (engine == nullptr) {
        return 255;
    }
    const E3DHandle state = MeshState();
    if (!state.IsNull()) {
        (void)engine->SetAlpha(state, static_cast<float>(value), static_cast<float>(fadeA),
                               static_cast<float>(fadeB), static_cast<float>(fadeC));
        return 255;
    }
    int32_t result = 255;
    for (E3DHandle sequence : mMeshSequences) {
        if (immediate) {
            (void)engine->SetAlpha(sequence, value, 0, 0, true);
        } else {
            // With several sequences the result of the last one is returned.
            result =
                engine->SurfaceEffectAlphaChange(sequence, value, time, fadeA, fadeB, fadeC != 0);
        }
    }
    return result;
}

// Switches the half-transparent look for the object and everything in its slots. The flag keeps a
// repeated call from setting the opacity again, while the force-field id and the children are
// handled every time.
void ClientGameObject::SetTranslucent(bool on) {
    if (on) {
        if (!mFlags.Test(Flag::kTranslucent)) {
            mFlags.Set(Flag::kTranslucent);
            mOpacity = 0.5f;
            SetAlpha(mAlpha, 0, 2, 1, false);
            for (uint32_t slot = 0; slot < mGameObject->GetSlotCount(); ++slot) {
                if (ClientGameObject* child = Of(mGameObject->GetChildAt(slot))) {
                    child->SetOpacity(0.5f);
                }
            }
        }
        // The id -1 locks the opacity: SetForceFieldId then refuses new ids and UpdateOpacityFade
        // does nothing, so the 0.5 is not faded away.
        mForceFieldId = -1;
    } else {
        if (mFlags.Test(Flag::kTranslucent)) {
            mFlags.Clear(Flag::kTranslucent);
            mOpacity = 1.0f;
            SetAlpha(mAlpha, 0, 2, 1, false);
            for (uint32_t slot = 0; slot < mGameObject->GetSlotCount(); ++slot) {
                if (ClientGameObject* child = Of(mGameObject->GetChildAt(slot))) {
                    child->SetOpacity(1.0f);
                }
            }
        }
        // Zero lifts the lock, and from here on ids are accepted and fades run again.
        mForceFieldId = 0;
    }
    for (uint32_t slot = 0; slot < mGameObject->GetSlotCount(); ++slot) {
        if (ClientGameObject* child = Of(mGameObject->GetChildAt(slot))) {
            child->SetTranslucent(on);
        }
    }
}

void ClientGameObject::SetForceFieldId(int16_t id) {
    // While the object is translucent the id must stay -1, so a new one is dropped and no one is
    // notified.
    if (mForceFieldId == -1) {
        return;
    }
    const bool changed = id != mForceFieldId;
    mForceFieldId = id;
    // Observers are told only of a real change; setting the same id twice sends one message.
    if (!changed) {
        return;
    }
    // Told to the object's and the code's observers, not to this object.
    GameObjectMessage message(ClientObject_Notice318, mGameObject);
    if (GameObjectManager* manager = mGameObject->GetManager()) {
        manager->NotifyObjectObservers(&message);
        manager->NotifyCodeObservers(&message);
    }
}

// The test itself is an optional hook among the manager's services. Without a manager or a hook
// the object counts as not hidden.
bool ClientGameObject::IsHiddenByField() const {
    ClientGameObjectManager* manager = GetClientManager();
    return manager != nullptr && manager->GetServices().hiddenByField &&
           manager->GetServices().hiddenByField(*this);
}

void ClientGameObject::RefreshVisibility(bool on) {
    if (!on) {
        return;
    }
    TouchTimestamp();
    if (mFlags.Test(Flag::kBuildingUp)) {
        return;
    }
    // The opacity jumps straight to its final value, so an object that has just come into view
    // does not play the fade of UpdateOpacityFade.
    const float opacity = IsHiddenByField() ? 0.0f : 1.0f;
    mOpacity = opacity;
    SetAlpha(mAlpha, 0, 2, 1, false);
    for (uint32_t slot = 0; slot < mGameObject->GetSlotCount(); ++slot) {
        if (ClientGameObject* child = Of(mGameObject->GetChildAt(slot))) {
            child->SetOpacity(opacity);
        }
    }
}

// Moves the opacity toward 0 or 1 by 1.5 a second, so a full fade takes about 0.67 seconds and a
// step of 0.1 seconds changes it by 0.15. It only marks the alpha as dirty; Render sends the new
// value.
void ClientGameObject::UpdateOpacityFade(float dt) {
    if (mForceFieldId == -1) {
        return;
    }
    // An id of -2 fades the object out whatever the hook says.
    if (mForceFieldId == -2 || IsHiddenByField()) {
        if (mOpacity > 0.0f) {
            mOpacity = std::max(0.0f, mOpacity - dt * FILE_LOCAL::kOpacityFadeRate);
            mFlags.Set(Flag::kAlphaDirty);
        }
    } else if (mOpacity < 1.0f) {
        mOpacity = std::min(1.0f, mOpacity + dt * FILE_LOCAL::kOpacityFadeRate);
        mFlags.Set(Flag::kAlphaDirty);
    }
}

void ClientGameObject::StartSurfaceEffect(StringRef material, uint32_t colour, float a, float b,
                                          float c, int32_t spare) {
    (void)spare;
    engine3d::Engine3d* engine = Engine();
    // The virtual-reality look occupies the second material pass, which this effect would
    // overwrite, so the call is ignored while that look is on.
    if (engine == nullptr || mFlags.Test(Flag::kVrEffectOn)) {
        return;
    }
    for (E3DHandle sequence : mMeshSequences) {
        (void)engine->SurfaceEffectSecondPassChange(sequence, material, colour, a, b, c, true);
    }
}

void ClientGameObject::CancelSurfaceEffects(bool flag) {
    if (engine3d::Engine3d* engine = Engine()) {
        for (E3DHandle sequence : mMeshSequences) {
            (void)engine->CancelSurfaceEffects(sequence, flag);
        }
    }
}

// --- drawing -------------------------------------------------------------------------

void ClientGameObject::ApplyVrEffect(E3DHandle sequence) {
    engine3d::Engine3d* engine = Engine();
    SessionFace* game = Session();
    const bool training = SessionFace::IsTrainingZone() && game != nullptr &&
                          !game->TestStateBit(FILE_LOCAL::kSessionBitVrOff);
    // Outside training, or with the look switched off, the first-pass override is taken back. The
    // flag limits that to objects that have it on.
    if (!training || !mFlags.Test(Flag::kDrawn)) {
        if (mFlags.Test(Flag::kVrEffectOn)) {
            mFlags.Clear(Flag::kVrEffectOn);
            (void)engine->SetFirstPassState(sequence, false, true);
        }
        return;
    }
    const ClientGameObject* container = GetContainerObject();
    // A hidden or cloaked object must not be given the look, since its solid tint would show it. A
    // cloaked container counts too, so a held object does not give its holder away.
    if (IsHiddenByField() || IsCloakedForDraw() ||
        (container != nullptr && container->IsCloakedForDraw())) {
        if (mFlags.Test(Flag::kVrEffectOn)) {
            mFlags.Clear(Flag::kVrEffectOn);
            (void)engine->SetFirstPassState(sequence, false, true);
        }
        return;
    }
    // A blocked object does not get the look; if it is already on, it is neither renewed nor
    // removed here.
    if (mFlags.Test(Flag::kVrEffectBlocked)) {
        return;
    }
    mFlags.Set(Flag::kVrEffectOn);
    (void)engine->SetFirstPassState(sequence, true, true);
    (void)engine->SetTfactor(sequence, 0x80FFFFFFu, true);
    (void)engine->SetSecondPassMaterial(sequence, FILE_LOCAL::VrEffectName(), true);
}

// Draws the object and then its visible children. The object may be shifted for the length of the
// call, so whatever leaves in between must not skip the restoring at the end.
void ClientGameObject::Render(const ClientRenderContext& context) {
    // A request to skip holds for one draw: it is used up here, and the children are not drawn in
    // that frame either.
    if (mFlags.Test(Flag::kSkipDraw)) {
        mFlags.Clear(Flag::kSkipDraw);
        return;
    }
    mFlags.Set(Flag::kDrawn);
    // Opacity fades and new meshes leave their alpha to this point. The flag is cleared only after
    // the value was sent, and it waits as long as the object is building up.
    if (mFlags.Test(Flag::kAlphaDirty) && !mFlags.Test(Flag::kBuildingUp)) {
        SetAlpha(mAlpha, 0, 2, 1, true);
        mFlags.Clear(Flag::kAlphaDirty);
    }
    Vector3d offset;
    Physics_C* physics = mPhysics;
    const Vector3d savedPosition = mGameObject->GetPosition();
    const bool moved = context.allowAttachOffset && GetAttachOffset(offset);
    if (moved) {
        // The body is taken off before the object is shifted, because OnPositionChanged would
        // otherwise warp the body to a place meant only for this drawing.
        mPhysics = nullptr;
        mGameObject->SetPosition(savedPosition + offset);
    }
    engine3d::Engine3d* engine = Engine();
    // Map meshes are not drawn from here, but the children of such an object still are, further
    // down.
    if (engine != nullptr && !mMeshSequences.empty() && MeshState().IsNull()) {
        bool revealed = false;
        const ClientGameObject* viewer = context.viewer;
        const float range = GetCloakRevealRange();
        // A cloaked object shimmers for a viewer in range. Squares are compared, which saves the
        // root: a range of 10 admits a squared distance up to 100. An object hidden by a field is
        // not revealed.
        if (IsCloakedForDraw() && !IsHiddenByField() && context.cloakRevealTest &&
            viewer != nullptr &&
            SquaredLength(viewer->GetGameObject()->GetPosition() - mGameObject->GetPosition()) <=
                range * range) {
            if (mGameObject->GetTypeId() == ObjectClassId::Vehicle &&
                !mFlags.Test(Flag::kAlphaSavedForReveal)) {
                // SetAlpha below overwrites mAlpha with 100, so a vehicle's own value is saved
                // first. The flag makes that happen once per reveal; a second save in the next
                // frame would store the 100.
                mFlags.Set(Flag::kAlphaSavedForReveal);
                mSavedAlpha = mAlpha;
            }
            StartSurfaceEffect(
                mProperties != nullptr ? mProperties->cloakEffect : StringRef::NullName(),
                0xFFFFFFFFu, 0.0f, 0.5f, 0.0005f);
            SetAlpha(100, 0, 2, 1, false);
            mFlags.Set(Flag::kCloakRevealed);
            revealed = true;
        } else if (mFlags.Test(Flag::kCloakRevealed)) {
            CancelSurfaceEffects(false);
            mFlags.Clear(Flag::kCloakRevealed);
            if (mFlags.Test(Flag::kAlphaSavedForReveal)) {
                mFlags.Clear(Flag::kAlphaSavedForReveal);
                SetAlpha(mSavedAlpha, 0, 2, 1, true);
            }
        }
        float step = context.dt;
        const uint32_t now = NowMilliseconds();
        if (step > 0.0f) {
            // An object not drawn for a while catches up on its animation. With a step of 0.02, a
            // gap of 0.05 seconds keeps 0.02, a gap of 0.5 is used whole, and one of 90 is cut to
            // 60. A step of zero, as in a paused frame, stays zero.
            const float since = static_cast<float>(now - mLastTouched) * 0.001f;
            if (5.0f * step < since) {
                step = since;
            }
            step = std::clamp(step, 0.0f, FILE_LOCAL::kLongestAnimationStep);
        }
        mLastTouched = now;
        mLastDrawStep = step;
        // During a deconstruction the effect decides where the mesh is, so each sequence is moved
        // there just before it is drawn.
        if (mDeconstructEffect != nullptr) {
            const Vector3d at = mDeconstructEffect->GetMeshPosition();
            for (E3DHandle sequence : mMeshSequences) {
                (void)engine->SetPos(sequence, 0, at);
                (void)engine->RenderMeshSequence(sequence, step, context.eye);
            }
        } else {
            for (E3DHandle sequence : mMeshSequences) {
                // A revealed object is drawn without fog, which is turned on again right after. It
                // also passes by the virtual-reality look and the visibility tests below.
                if (revealed) {
                    (void)engine->SetFogState(sequence, false);
                    (void)engine->RenderMeshSequence(sequence, step, context.eye);
                    (void)engine->SetFogState(sequence, true);
                    continue;
                }
                ApplyVrEffect(sequence);
                // The look is updated even when the draw is then refused, so its state is right
                // once the object shows again.
                if (mFlags.Test(Flag::kDrawn) && !mFlags.Test(Flag::kHiddenInContainer) &&
                    mAlphaScale > 0.01f && GetDrawMeshes()) {
                    (void)engine->RenderMeshSequence(sequence, step, context.eye);
                }
            }
        }
    }
    // The number of children to draw can be larger than the number of slots, and the smaller of
    // the two keeps the slot index in range.
    const uint32_t count = std::min(GetVisibleChildCount(), mGameObject->GetSlotCount());
    for (uint32_t slot = 0; slot < count; ++slot) {
        ClientGameObject* child = Of(mGameObject->GetChildAt(slot));
        // Children vanish together with a parent that is scaled to almost nothing. Otherwise a
        // child needs one of the two flags: visible, or touched by auto-targeting.
        if (child != nullptr && mAlphaScale > 0.01f &&
            (child->mFlags.Test(Flag::kAutoTargetTouched) || child->mFlags.Test(Flag::kVisible))) {
            RenderChild(*child, context);
        }
    }
    if (moved) {
        // The position goes back before the body is put on again. In the opposite order the return
        // move would warp the body.
        mGameObject->SetPosition(savedPosition);
        mPhysics = physics;
    }
}

// Draws the developer's aids for this object and then for its shown children. Without an engine it
// draws nothing but still walks the children.
void ClientGameObject::DebugDraw(const ClientRenderContext& context) {
    engine3d::Engine3d* engine = Engine();
    if (engine != nullptr) {
        // The client's debug switches ("showphysics", "showskeleton",
        // "showcentroid"): bits 3 and 18 of its first word, 22 of its second.
        const ClientSettings& settings = ClientSettings::Get();
        if ((settings.stateFlags & ClientSettings::kStateShowPhysics) != 0 && mPhysics != nullptr) {
            mPhysics->DebugDraw();
        }
        if ((settings.stateFlags & ClientSettings::kStateShowSkeletons) != 0 &&
            !mMeshSequences.empty()) {
            (void)engine->RenderSkeleton(mMeshSequences.front(), StringRef::NullName());
        }
        if ((settings.optionFlags & ClientSettings::kOptionShowCentroids) != 0) {
            engine->DrawSphere(mGameObject->GetSphereCenter(), 0.5f, 0xFF0000u, 0.0f);
        }
    }
    // All slots are walked here, where Render stops at the visible child count, so a child can
    // show its aids without being drawn.
    for (uint32_t slot = 0; slot < mGameObject->GetSlotCount(); ++slot) {
        ClientGameObject* child = Of(mGameObject->GetChildAt(slot));
        if (child != nullptr &&
            (child->mFlags.Test(Flag::kAutoTargetTouched) || child->mFlags.Test(Flag::kVisible))) {
            child->DebugDraw(context);
        }
    }
}
