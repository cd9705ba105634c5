/*
 * Keeps the run-time state of one placed mesh item and passes requests on to its mesh action or to
 * the owner's portal system state. Attach supplies the item and owner that most operations read.
 * The action is made on first need by MakeAction, through one maker shared by all states, so
 * SetActionMaker has to run before any action can exist. Operations that should not create an
 * action test action_ themselves and answer without one. Release destroys the action and gives up
 * the handle, and the destructor calls it too.
 */
#include "game_engine/mesh/MeshState.h"

#include <new>

#include "core/math/Rotation.h"
#include "core/memory/MyMem.h"
#include "core/memory/MyPool.h"
#include "game_engine/materials/CustomMaterial.h"
#include "game_engine/mesh/MeshItem.h"
#include "game_engine/portal/PortalSystemState.h"
#include "game_engine/render/RenderGlobals.h"

namespace engine3d {

namespace {

// Elements of the engine's MeshAction pool.
constexpr size_t kPooledActionBytes = 88;

// Guids count down from -1, so the first state gets -1 and the second -2, until SetGuid replaces
// the value.
int32_t gNextGuid = -1;
MeshActionMaker* gActionMaker = nullptr;

MyPool* ActionPool() {
    return MyMem::Instance() != nullptr ? MyMem::Instance()->pools.get() : nullptr;
}

}  // namespace

MeshState::MeshState() : guid_(gNextGuid--) {
    handle_.Install(this, HandleTag::MeshState);
}

MeshState::~MeshState() {
    Release();
}

void MeshState::SetActionMaker(MeshActionMaker* maker) {
    gActionMaker = maker;
}

int32_t MeshState::PeekNextGuid() {
    return gNextGuid;
}

// Answers the existing action when there is one, so callers may call it freely; the result must be
// tested for null, since no maker may be installed.
MeshActionLink* MeshState::MakeAction() {
    if (action_ != nullptr || gActionMaker == nullptr) {
        return action_;
    }
    MyPool* pool = ActionPool();
    const size_t size = gActionMaker->StorageSize();
    // The pool's elements are sized for the original record; an action that
    // needs more on a 64-bit build takes its storage from the heap instead.
    actionPooled_ = pool != nullptr && size <= kPooledActionBytes;
    // The storage address is kept apart from action_ because the interface pointer need not equal
    // the start of the block, and the block is what must be given back. Only the pool branch can
    // yield null, as plain operator new throws on failure.
    actionStorage_ = actionPooled_ ? pool->NewMeshAction() : ::operator new(size);
    if (actionStorage_ == nullptr) {
        return nullptr;
    }
    action_ = gActionMaker->Make(actionStorage_);
    flags_ |= kOwnsAction;
    // Bind runs after action_ and its flag are set, so a call back into this state already finds
    // the action.
    action_->Bind(*this);
    return action_;
}

void MeshState::Release() {
    if (action_ != nullptr) {
        // The object was built in storage obtained separately, so its destructor is called by hand
        // before the block is returned.
        action_->~MeshActionLink();
        if (actionPooled_ && ActionPool() != nullptr) {
            ActionPool()->FreeMeshAction(actionStorage_);
        } else {
            ::operator delete(actionStorage_);
        }
        // With the pointer cleared, a second Release, such as the destructor's after an explicit
        // call, skips the action, and a later MakeAction can build a new one.
        action_ = nullptr;
        actionStorage_ = nullptr;
        flags_ &= ~kOwnsAction;
    }
    handle_.Release();
}

// Keeps both pointers without owning them, so item and owner must outlive their use here. A null
// item only stores the pointers and starts nothing.
void MeshState::Attach(MeshItem* item, MeshStateOwner* owner) {
    item_ = item;
    owner_ = owner;
    if (item == nullptr) {
        return;
    }
    // The animated flag wins over a LOD curve: an item with both gets a sequence and no LOD state.
    if ((item->flags & MeshItem::kAnimated) != 0) {
        if (MeshActionLink* action = MakeAction();
            action != nullptr && action->GetSequence(item->meshSystemName, false) != nullptr) {
            flags_ |= kHasSequence;
        }
    } else if (item->lodCurve != nullptr) {
        if (MeshActionLink* action = MakeAction()) {
            action->SetLodState(item->lodCurve);
            flags_ |= kLodState;
        }
    }
    // Effects start last, when any action the item needs has been made; the matrix passed is null
    // without an owner or when the owner has none.
    item->StartEffects(*this, owner != nullptr ? owner->GetWorldMatrix() : nullptr);
}

// The untouched flag is dropped even if no action can be made and the call answers false.
bool MeshState::Open(int32_t arg) {
    flags_ &= ~kUntouched;
    MeshActionLink* action = MakeAction();
    return action != nullptr && action->Open(arg);
}

bool MeshState::Close(int32_t arg) {
    flags_ &= ~kUntouched;
    MeshActionLink* action = MakeAction();
    return action != nullptr && action->Close(arg);
}

Matrix MeshState::GetWorldMatrix() const {
    Matrix itemMatrix;
    itemMatrix.SetIdentity();
    // Without an item the identity stands in, so an owned state still reports its owner's
    // placement.
    if (item_ != nullptr) {
        itemMatrix = item_->matrix;
    }
    const Matrix* ownerMatrix = owner_ != nullptr ? owner_->GetWorldMatrix() : nullptr;
    return ownerMatrix != nullptr ? Matrix::Multiply(itemMatrix, *ownerMatrix) : itemMatrix;
}

// Without create this only reads the current sequence and moves nothing. With create the sequence
// is placed again at the present world matrix on each successful call.
MeshSequence* MeshState::GetSequence(bool create) {
    if (!create) {
        return action_ != nullptr ? action_->GetCurrentSequence() : nullptr;
    }
    MeshActionLink* action = MakeAction();
    if (action == nullptr || item_ == nullptr) {
        return nullptr;
    }
    MeshSequence* sequence = action->GetSequence(item_->meshSystemName, (flags_ & kAlternate) != 0);
    if (sequence == nullptr) {
        return nullptr;
    }
    flags_ |= kHasSequence;
    const Matrix world = GetWorldMatrix();
    Vector3d position = world.GetTranslation();
    Quaternion rotation;
    MatrixToQuaternion(rotation, world);
    // The shift is along the world axes, not turned with the item: a position of (1, 2, 3) becomes
    // (1, 1.92, 3.19).
    if ((flags_ & kAlternate) != 0) {
        position.y -= kAlternateDropY;
        position.z += kAlternateRaiseZ;
    }
    action->PlaceSequence(*sequence, position, rotation);
    return sequence;
}

void MeshState::GetLocation(Vector3d& position, Quaternion& rotation) {
    const Matrix world = GetWorldMatrix();
    position = world.GetTranslation();
    MatrixToQuaternion(rotation, world);
}

bool MeshState::IsVisible() const {
    // A state last drawn in frame 100 counts as visible up to frame 102 and no longer in 103. The
    // subtraction is signed, so a stamp ahead of the counter also counts as visible.
    return int32_t(gRenderFrameCount) - lastDrawnFrame_ <= 2;
}

// A state without an action was never opened through one and counts as closed.
bool MeshState::IsClosed() {
    if (action_ == nullptr) {
        return true;
    }
    constexpr uint32_t kMoving = MeshActionLink::kOpening | MeshActionLink::kClosing;
    // The fade is brought up to date first because that may change the flags, which is why they
    // are read again below.
    if ((action_->GetFlags() & kMoving) != 0) {
        action_->UpdateFade();
    }
    // Closed means all three bits are clear (mask 0x340), so a mesh still closing, with 0x200 set,
    // is not closed yet.
    return (action_->GetFlags() & (MeshActionLink::kOpen | kMoving)) == 0;
}

void MeshState::Update() {
    if (action_ != nullptr) {
        action_->Update();
    }
}

PortalSystemState* MeshState::OwnerStates() const {
    return owner_ != nullptr ? owner_->GetPortalSystemState() : nullptr;
}

namespace {

// The group a scope selects: -1 every state of the owner.
int32_t ScopeGroup(const MeshItem* item, int32_t scope) {
    // With no item there is no group to read, so the group scope widens to -1 as well.
    return scope == MeshState::kScopeOwner || item == nullptr ? -1 : item->group;
}

}  // namespace

// The action is required for every scope, so a state without one answers false before its owner's
// states are asked; ToggleKey and FadeOutKey follow the same order.
bool MeshState::FadeInKey(StringRef key, float time, int32_t scope) {
    if (action_ == nullptr) {
        return false;
    }
    if (scope == kScopeSelf) {
        return action_->FadeInKey(key, time);
    }
    PortalSystemState* states = OwnerStates();
    return states != nullptr && states->FadeInKey(key, time, ScopeGroup(item_, scope));
}

bool MeshState::ToggleKey(StringRef key, float time, int32_t scope) {
    if (action_ == nullptr) {
        return false;
    }
    if (scope == kScopeSelf) {
        return action_->ToggleKey(key, time);
    }
    PortalSystemState* states = OwnerStates();
    return states != nullptr && states->ToggleKey(key, time, ScopeGroup(item_, scope));
}

bool MeshState::FadeOutKey(StringRef key, float time, int32_t scope) {
    if (action_ == nullptr) {
        return false;
    }
    if (scope == kScopeSelf) {
        return action_->FadeOutKey(key, time);
    }
    PortalSystemState* states = OwnerStates();
    return states != nullptr && states->FadeOutKey(key, time, ScopeGroup(item_, scope));
}

// Lighting belongs to the owner's portal system state alone, so other scopes are refused and no
// action is needed.
bool MeshState::SetInteriorLighting(StringRef lightName, float time, int32_t scope) {
    if (scope != kScopeOwner) {
        return false;
    }
    PortalSystemState* states = OwnerStates();
    return states != nullptr && states->SetInteriorLighting(lightName, time);
}

bool MeshState::ToggleMeshStateKey(StringRef key, int32_t scope, StringRef name) {
    // All refusals come before MakeAction, so a key the item does not know never creates an
    // action.
    if (scope != kScopeSelf || item_ == nullptr || (item_->flags & MeshItem::kSwapPackages) == 0 ||
        !item_->HasEffectKey(key)) {
        return false;
    }
    MeshActionLink* action = MakeAction();
    if (action == nullptr) {
        return false;
    }
    return item_->ApplyMaterialSwap(action->GetCustomMaterial(), key, name,
                                    action->GetCurrentSequence());
}

bool MeshState::ClearMeshStateKey(int32_t scope) {
    if (scope != kScopeSelf || item_ == nullptr) {
        return false;
    }
    // No action yet: no key was ever switched.
    if (action_ == nullptr || action_->GetCurrentSequence() != nullptr) {
        // One return serves both cases: true without an action, as there is nothing to take back,
        // and false while the action has a current sequence, with the swaps left as they are.
        return action_ == nullptr;
    }
    CustomMaterial* list = action_->GetCustomMaterial();
    if (list == nullptr) {
        return false;
    }
    item_->ResetMaterialSwaps(*list, StringRef::NullName());
    return true;
}

// At self scope true means only that an action was there; what ToggleEffectKey answers is not
// passed on.
bool MeshState::PlayKey(int32_t scope, StringRef name) {
    if (scope == kScopeSelf) {
        if (action_ == nullptr) {
            return false;
        }
        action_->ToggleEffectKey(item_ != nullptr ? item_->customMaterials : nullptr, name);
        return true;
    }
    PortalSystemState* states = OwnerStates();
    return states != nullptr && states->PlayKey(name, ScopeGroup(item_, scope));
}

// Only self scope needs this state's own action; the wider scopes go straight to the owner's
// states, unlike the fade keys. StopAnimation works the same way.
bool MeshState::TriggerAnimation(StringRef name, int32_t scope) {
    if (scope == kScopeSelf) {
        return action_ != nullptr && action_->TriggerAnimation(name);
    }
    PortalSystemState* states = OwnerStates();
    return states != nullptr && states->TriggerAnimation(name, ScopeGroup(item_, scope));
}

bool MeshState::StopAnimation(StringRef name, int32_t scope) {
    if (scope == kScopeSelf) {
        return action_ != nullptr && action_->StopAnimation(name);
    }
    PortalSystemState* states = OwnerStates();
    return states != nullptr && states->StopAnimation(name, ScopeGroup(item_, scope));
}

// Makes the action when missing, whereas SetAlpha acts only on one that already exists.
bool MeshState::SetTfactor(uint32_t colour) {
    MeshActionLink* action = MakeAction();
    return action != nullptr && action->SetTfactor(colour);
}

bool MeshState::SetAlpha(float a, float b, float c, float d) {
    return action_ != nullptr && action_->SetAlpha(a, b, c, d);
}

bool MeshState::PlayItemEffectKey(StringRef key, StringRef rule, StringRef material) {
    return item_ != nullptr && item_->PlayEffectKey(key, rule, material);
}

bool MeshState::AttachEffectPackages(const Skeleton* attachments, const Matrix& matrix) {
    MeshActionLink* action = MakeAction();
    return action != nullptr && action->AttachEffectPackages(attachments, matrix);
}

bool MeshState::AttachEffectPackage(StringRef meshSystemName, const Skeleton* attachments,
                                    const Matrix& matrix) {
    MeshActionLink* action = MakeAction();
    return action != nullptr && action->AttachEffectPackage(meshSystemName, attachments, matrix);
}

LODCache* MeshState::GetLodState() const {
    // Release leaves kLodState set, so the flag alone does not prove that an action is there.
    return (flags_ & kLodState) != 0 && action_ != nullptr ? action_->GetLodState() : nullptr;
}

CustomMaterial* MeshState::GetCustomMaterial() const {
    CustomMaterial* own = item_ != nullptr ? item_->customMaterials : nullptr;
    if (action_ == nullptr) {
        return own;
    }
    CustomMaterial* actions = action_->GetCustomMaterial();
    // The action's set replaces the item's own only once it holds a swap or a listed entry; an
    // empty one must not hide the item's materials.
    const bool hasEntries =
        actions != nullptr && (!actions->Swaps().empty() || !actions->Listed().empty());
    return hasEntries ? actions : own;
}

}  // namespace engine3d
