// The facade's mesh-state operations: the run-time records of doors, lifts,
// lights and other animated parts of placed interiors.
#include "game_engine/Engine3dMeshStates.h"

#include <utility>

#include "core/FileLocal.h"
#include "core/math/Quaternion.h"
#include "game_engine/Engine3d.h"
#include "game_engine/Validate.h"
#include "game_engine/animation/MeshSequence.h"
#include "game_engine/mesh/MeshItem.h"
#include "game_engine/mesh/MeshState.h"
#include "game_engine/world/Engine3dWorld.h"
#include "game_engine/world/QuadTree.h"

namespace engine3d {

namespace {
namespace FILE_LOCAL {

// The placement a state belongs to, when it is a leaf of a quad tree.
LeafNode* LeafOf(const MeshState& state) {
    // The cast gives null for a missing owner and for an owner of another type alike, so callers
    // need only one test.
    return dynamic_cast<LeafNode*>(state.GetOwner());
}

}  // namespace FILE_LOCAL
}  // namespace

bool Engine3dMeshStates::SetMeshStateGuid(E3DHandle handle, int32_t guid) {
    return Validate::With<MeshState>(handle, "SetMeshStateGuid",
                                     [&](MeshState& state) { state.SetGuid(guid); });
}

// The state's own result is discarded, so the answer doesn't tell whether the state really opened.
// CloseMeshState follows the same rule.
bool Engine3dMeshStates::OpenMeshState(E3DHandle handle, int32_t value) {
    return Validate::With<MeshState>(handle, "OpenMeshState",
                                     [&](MeshState& state) { (void)state.Open(value); });
}

bool Engine3dMeshStates::CloseMeshState(E3DHandle handle, int32_t value) {
    return Validate::With<MeshState>(handle, "CloseMeshState",
                                     [&](MeshState& state) { (void)state.Close(value); });
}

StringRef Engine3dMeshStates::GetMeshStateName(E3DHandle handle) {
    // A refused call leaves the slot with the last good answer.
    if (MeshState* state = Validate::Get<MeshState>(handle, "GetMeshStateName"); state != nullptr) {
        // This slot in the world object is shared by all callers. A good state without an item
        // overwrites it with an empty name, but a bad handle leaves it alone: after a call that
        // answered "door", a call with a bad handle answers "door" again. A non-empty name is thus
        // no proof of a good handle. The slot is read on both paths, so the world must exist even
        // when the handle is refused.
        engine_.world_->meshStateName =
            state->GetItem() != nullptr ? state->GetItem()->name : StringRef();
    }
    return engine_.world_->meshStateName;
}

// Either field of the item is enough: its group or its kind may hold kOutsideRegion. A bad handle
// or a state without an item answers false, which reads the same as being inside.
bool Engine3dMeshStates::IsMeshStateOutside(E3DHandle handle) {
    MeshState* state = Validate::Get<MeshState>(handle, "GetMeshStateName");
    const MeshItem* item = state != nullptr ? state->GetItem() : nullptr;
    return item != nullptr &&
           (item->group == MeshItem::kOutsideRegion || item->kind == MeshItem::kOutsideRegion);
}

bool Engine3dMeshStates::HideMeshState(E3DHandle handle) {
    return Validate::With<MeshState>(handle, "HideMeshState",
                                     [&](MeshState& state) { state.SetFlags(MeshState::kHidden); });
}

// The state gives its rotation as a quaternion, which is turned into three integer angles for the
// caller. The outputs are written only inside the callback, so callers should check the answer
// before they read them.
bool Engine3dMeshStates::GetMeshStateLocation(E3DHandle handle, Vector3d& position,
                                              int32_t angles[3]) {
    return Validate::With<MeshState>(handle, "GetMeshStateLocation:int", [&](MeshState& state) {
        Quaternion rotation;
        state.GetLocation(position, rotation);
        rotation.GetAngles(angles[0], angles[1], angles[2]);
    });
}

// An empty handle means either that the given handle was bad or that the state gave no sequence.
E3DHandle Engine3dMeshStates::GetMeshStateSequence(E3DHandle handle) {
    MeshState* state = Validate::Get<MeshState>(handle, "GetMeshStateSequence");
    MeshSequence* sequence = state != nullptr ? state->GetSequence(false) : nullptr;
    return sequence != nullptr ? sequence->GetHandle() : E3DHandle{};
}

// The parent is the quad-tree leaf that owns the state. A state with another kind of owner, or
// none, answers an empty handle, just as a bad handle does.
E3DHandle Engine3dMeshStates::GetMeshStateParent(E3DHandle handle) {
    MeshState* state = Validate::Get<MeshState>(handle, "GetMeshStateParent");
    LeafNode* leaf = state != nullptr ? FILE_LOCAL::LeafOf(*state) : nullptr;
    return leaf != nullptr ? leaf->Handle() : E3DHandle{};
}

// 0 also stands for a bad handle and for a state without an item, so an item numbered 0 can't be
// told from either.
int32_t Engine3dMeshStates::GetMeshStateInstanceInfo(E3DHandle handle) {
    MeshState* state = Validate::Get<MeshState>(handle, "GetMeshStateInstanceInfo");
    return state != nullptr && state->GetItem() != nullptr ? state->GetItem()->number : 0;
}

// The state's own answer is passed on, so false covers both a bad handle and a key that the state
// refused. The label given to Validate is the general "meshstate", shared with ToggleMeshStateKey,
// ClearMeshStateKey and SendMeshStateCommand, so it doesn't identify the operation.
bool Engine3dMeshStates::SetMeshStateKey(E3DHandle handle, StringRef key, StringRef rule,
                                         StringRef material) {
    MeshState* state = Validate::Get<MeshState>(handle, "meshstate");
    return state != nullptr && state->PlayItemEffectKey(key, rule, material);
}

bool Engine3dMeshStates::ToggleMeshStateKey(E3DHandle handle, StringRef key, int32_t kind,
                                            StringRef name) {
    MeshState* state = Validate::Get<MeshState>(handle, "meshstate");
    return state != nullptr && state->ToggleMeshStateKey(key, kind, name);
}

bool Engine3dMeshStates::ClearMeshStateKey(E3DHandle handle, int32_t kind) {
    MeshState* state = Validate::Get<MeshState>(handle, "meshstate");
    return state != nullptr && state->ClearMeshStateKey(kind);
}

// Goes through PlayKey with a kind and a text, not through PlayItemEffectKey as SetMeshStateKey
// does.
bool Engine3dMeshStates::SendMeshStateCommand(E3DHandle handle, int32_t kind, StringRef text) {
    MeshState* state = Validate::Get<MeshState>(handle, "meshstate");
    return state != nullptr && state->PlayKey(kind, text);
}

bool Engine3dMeshStates::FadeInKey(E3DHandle handle, StringRef key, float time, int32_t kind) {
    MeshState* state = Validate::Get<MeshState>(handle, "FadeInKey");
    return state != nullptr && state->FadeInKey(key, time, kind);
}

bool Engine3dMeshStates::FadeOutKey(E3DHandle handle, StringRef key, float time, int32_t kind) {
    MeshState* state = Validate::Get<MeshState>(handle, "FadeOutKey");
    return state != nullptr && state->FadeOutKey(key, time, kind);
}

bool Engine3dMeshStates::ToggleKey(E3DHandle handle, StringRef key, float time, int32_t kind) {
    MeshState* state = Validate::Get<MeshState>(handle, "ToggleKey");
    return state != nullptr && state->ToggleKey(key, time, kind);
}

bool Engine3dMeshStates::TriggerAnimation(E3DHandle handle, StringRef name, int32_t kind) {
    MeshState* state = Validate::Get<MeshState>(handle, "TriggerAnimation");
    return state != nullptr && state->TriggerAnimation(name, kind);
}

bool Engine3dMeshStates::StopAnimation(E3DHandle handle, StringRef name, int32_t kind) {
    MeshState* state = Validate::Get<MeshState>(handle, "StopAnimation");
    return state != nullptr && state->StopAnimation(name, kind);
}

// The scope is fixed to kScopeOwner, so callers can't choose another one through this method.
bool Engine3dMeshStates::SetInteriorLighting(E3DHandle handle, StringRef name, float time) {
    MeshState* state = Validate::Get<MeshState>(handle, "SetInteriorLighting");
    return state != nullptr && state->SetInteriorLighting(name, time, MeshState::kScopeOwner);
}

bool Engine3dMeshStates::IsVisible(E3DHandle handle) {
    MeshState* state = Validate::Get<MeshState>(handle, "IsVisible");
    return state != nullptr && state->IsVisible();
}

// Discards the state's result, unlike SetAlpha below, whose answer is the state's own.
bool Engine3dMeshStates::SetTfactor(E3DHandle handle, uint32_t colour) {
    return Validate::With<MeshState>(handle, "SetTfactor",
                                     [&](MeshState& state) { (void)state.SetTfactor(colour); });
}

bool Engine3dMeshStates::SetAlpha(E3DHandle handle, float a, float b, float c, float d) {
    MeshState* state = Validate::Get<MeshState>(handle, "SetAlpha");
    return state != nullptr && state->SetAlpha(a, b, c, d);
}

// The bit is read from the item's flags, not from the state's, so states that share an item answer
// alike, and a state without an item is not editable.
bool Engine3dMeshStates::PE_IsEditable(E3DHandle handle) {
    MeshState* state = Validate::Get<MeshState>(handle, "PE_IsEditable");
    return state != nullptr && state->GetItem() != nullptr &&
           (state->GetItem()->flags & MeshItem::kListedState) != 0;
}

// Serves the mesh-state branches of CullMeshRaytracing and CullMeshRendering, which pass their own
// leaf flag and their own name as the label for Validate. A bad handle or a state not owned by a
// leaf changes nothing, and the caller isn't told.
void Engine3dMeshStates::CullMeshStateLeaf(E3DHandle handle, uint32_t flag, bool on,
                                           const char* op) {
    MeshState* state = Validate::Get<MeshState>(handle, op);
    LeafNode* leaf = state != nullptr ? FILE_LOCAL::LeafOf(*state) : nullptr;
    if (leaf == nullptr) {
        return;
    }
    // Changes only the given bits: with flags 0x5 and flag 0x4, on leaves 0x5 and off leaves 0x1.
    // The bit isn't counted, so a single call with off undoes any number of calls with on.
    leaf->flags = on ? leaf->flags | flag : leaf->flags & ~flag;
}

}  // namespace engine3d
