/*
 * Holds the mesh states of one placement in three arrays, together with the interior light it is
 * drawn with. The constructor binds item and object states at once, while listed states wait until
 * GetListedState first runs. Key and animation calls share one fan-out over objects and then
 * items. SetInteriorLighting records a fade, and UpdateLighting moves it on and passes the result
 * to the mesh queue. Release drops the states, takes the light back from the queue and also runs
 * from the destructor.
 */
#include "game_engine/portal/PortalSystemState.h"

#include <algorithm>

#include "core/math/Rotation.h"
#include "game_engine/mesh/MeshItem.h"
#include "game_engine/mesh/MeshRender.h"
#include "game_engine/render/RenderCore.h"

namespace engine3d {

namespace {

const StringRef kGlobalInterior("global_interior");

}  // namespace

// The binder is kept by pointer and called again later, so it must live until Release. A negative
// count is taken as 0, and a count of 0 leaves the array null with no bind call.
PortalSystemState::PortalSystemState(PortalStateBinder& system, MeshStateOwner* owner,
                                     const InteriorLightLinks& links)
    : system_(&system), owner_(owner), links_(links), blended_(StringRef()) {
    name_ = system.GetStateName();
    itemCount_ = std::max(system.GetItemCount(), 0);
    if (itemCount_ != 0) {
        items_ = std::make_unique<MeshState[]>(size_t(itemCount_));
        system.BindItemStates(items_.get(), owner);
    }
    objectCount_ = std::max(system.GetObjectStateCount(), 0);
    if (objectCount_ != 0) {
        objects_ = std::make_unique<MeshState[]>(size_t(objectCount_));
        system.BindObjectStates(objects_.get(), owner);
    }
}

PortalSystemState::~PortalSystemState() {
    Release();
}

MeshState* PortalSystemState::GetItemState(int32_t i) const {
    return i >= 0 && i < itemCount_ && items_ != nullptr ? &items_[size_t(i)] : nullptr;
}

// Bounds-checked: the index comes from item data.
MeshState* PortalSystemState::GetObjectState(int32_t i) const {
    return i >= 0 && i < objectCount_ && objects_ != nullptr ? &objects_[size_t(i)] : nullptr;
}

MeshState* PortalSystemState::GetListedState(int32_t i) {
    if (!listedMade_ && system_ != nullptr) {
        // Set before the count is asked, so the list is read once even when it is empty; entries
        // added to it afterwards get no state here.
        listedMade_ = true;
        listedCount_ = std::max(system_->GetListedCount(), 0);
        if (listedCount_ != 0) {
            listed_ = std::make_unique<MeshState[]>(size_t(listedCount_));
            system_->BindListedStates(listed_.get(), owner_);
        }
    }
    return i >= 0 && i < listedCount_ && listed_ != nullptr ? &listed_[size_t(i)] : nullptr;
}

void PortalSystemState::ForEachState(E3D_MeshStateInterface& callback) {
    for (int32_t i = 0; i < itemCount_; ++i) {
        MeshState& s = items_[size_t(i)];
        // Hidden item states are still reported, unlike the hidden listed states below; a state
        // without an item passes too.
        if (s.GetItem() == nullptr || (s.GetItem()->flags & MeshItem::kNoQueries) == 0) {
            callback.OnMeshState(s.GetHandle());
        }
    }
    (void)GetListedState(0);
    for (int32_t i = 0; i < listedCount_; ++i) {
        MeshState& s = listed_[size_t(i)];
        if ((s.GetItem() == nullptr || (s.GetItem()->flags & MeshItem::kNoQueries) == 0) &&
            !s.IsHidden()) {
            callback.OnMeshState(s.GetHandle());
        }
    }
}

// bestDistanceSquared goes in as the search limit and comes out as the distance found, so several
// placements can be searched in turn with the same variables. When nothing lies within the limit,
// null is returned and the outputs keep their old values.
MeshState* PortalSystemState::FindNearestState(StringRef itemName, const Vector3d& point,
                                               int32_t& id, float& bestDistanceSquared,
                                               Vector3d& position, int32_t angles[3]) {
    MeshState* best = nullptr;
    const int32_t ownerId = owner_ != nullptr ? owner_->GetOwnerId() : 0;
    auto consider = [&](MeshState& s) {
        const MeshItem* item = s.GetItem();
        if (item == nullptr || s.IsHidden() || (item->flags & MeshItem::kNoQueries) != 0 ||
            item->name != itemName) {
            return;
        }
        const Matrix world = s.GetWorldMatrix();
        const Vector3d at = world.GetTranslation();
        const Vector3d d = at - point;
        const float distance = d.x * d.x + d.y * d.y + d.z * d.z;
        // An equal distance passes, so the last one wins a tie: with a limit of 100 and candidates
        // at 25, 36 and 25, the third is returned.
        if (distance > bestDistanceSquared) {
            return;
        }
        bestDistanceSquared = distance;
        position = at;
        Quaternion rotation;
        MatrixToQuaternion(rotation, world);
        rotation.GetAngles(angles[0], angles[1], angles[2]);
        // The group fills the low 10 bits and the owner id starts at bit 10: group 3 of owner 2
        // gives 3 + 2048 = 2051. Groups must lie in 0 to 1023 to stay out of the owner's bits.
        id = int32_t(uint32_t(item->group) | (uint32_t(ownerId) << 10));
        best = &s;
    };
    for (int32_t i = 0; i < itemCount_; ++i) {
        consider(items_[size_t(i)]);
    }
    (void)GetListedState(0);
    for (int32_t i = 0; i < listedCount_; ++i) {
        consider(listed_[size_t(i)]);
    }
    return best;
}

// Group -1 also takes states without an item, which a specific group passes over. Listed states
// are not reached.
template <typename Op>
bool PortalSystemState::FanOut(int32_t group, Op&& op) {
    bool any = false;
    auto apply = [&](MeshState& s) {
        if (group == -1 || (s.GetItem() != nullptr && s.GetItem()->group == group)) {
            // op stands to the left of ||, so it runs on each matching state even after one has
            // returned true.
            any = op(s) || any;
        }
    };
    for (int32_t i = 0; i < objectCount_; ++i) {
        apply(objects_[size_t(i)]);
    }
    for (int32_t i = 0; i < itemCount_; ++i) {
        apply(items_[size_t(i)]);
    }
    return any;
}

bool PortalSystemState::FadeInKey(StringRef key, float time, int32_t group) {
    return FanOut(group,
                  [&](MeshState& s) { return s.FadeInKey(key, time, MeshState::kScopeSelf); });
}

bool PortalSystemState::FadeOutKey(StringRef key, float time, int32_t group) {
    return FanOut(group,
                  [&](MeshState& s) { return s.FadeOutKey(key, time, MeshState::kScopeSelf); });
}

bool PortalSystemState::ToggleKey(StringRef key, float time, int32_t group) {
    return FanOut(group,
                  [&](MeshState& s) { return s.ToggleKey(key, time, MeshState::kScopeSelf); });
}

bool PortalSystemState::TriggerAnimation(StringRef name, int32_t group) {
    return FanOut(group,
                  [&](MeshState& s) { return s.TriggerAnimation(name, MeshState::kScopeSelf); });
}

bool PortalSystemState::StopAnimation(StringRef name, int32_t group) {
    return FanOut(group,
                  [&](MeshState& s) { return s.StopAnimation(name, MeshState::kScopeSelf); });
}

bool PortalSystemState::PlayKey(StringRef name, int32_t group) {
    return FanOut(group, [&](MeshState& s) { return s.PlayKey(MeshState::kScopeSelf, name); });
}

LightSetup* PortalSystemState::FindSetup(StringRef name) const {
    return links_.lights != nullptr ? links_.lights->FindLight(name, false) : nullptr;
}

float PortalSystemState::Now() const {
    return links_.core != nullptr ? links_.core->GetAccumulatedTime() : 0.0f;
}

// The old target becomes the start of the new fade, even if the earlier fade was still running. A
// name that is not found falls back to the global interior setup, as does a missing start. False
// means that neither setup changed and no fade runs.
bool PortalSystemState::SetInteriorLighting(StringRef lightName, float time) {
    LightSetup* const oldNew = newSetup_;
    LightSetup* const oldPrevious = previousSetup_;
    lightFlags_ = 0;
    fadeStart_ = Now();
    fadeDuration_ = time;
    previousSetup_ = oldNew;
    newSetup_ = FindSetup(lightName);
    if (newSetup_ == nullptr) {
        newSetup_ = FindSetup(kGlobalInterior);
    }
    if (previousSetup_ == nullptr) {
        previousSetup_ = FindSetup(kGlobalInterior);
    }
    if (newSetup_ != previousSetup_ || previousSetup_ != oldPrevious || newSetup_ != oldNew) {
        lightFlags_ |= kFadeForward;
    }
    return lightFlags_ != 0;
}

bool PortalSystemState::UpdateLighting() {
    LightSetup* effect = nullptr;
    // One direction of a fade: blend while it runs, then settle on `to` and
    // forget `from`.
    auto fade = [&](LightSetup*& from, LightSetup*& to, uint32_t flag) {
        const float elapsed = Now() - fadeStart_;
        // A fade started at 10 with time 2 blends by 0.25 at 10.5 and settles from 12 on. A time
        // of 0 settles at once and so never reaches the division.
        if (elapsed < fadeDuration_ && from != nullptr && to != nullptr) {
            LightSetup::Blend(blended_, *from, *to, elapsed / fadeDuration_);
            effect = &blended_;
        } else {
            from = nullptr;
            lightFlags_ &= ~flag;
            effect = to;
        }
    };
    if ((lightFlags_ & kFadeForward) != 0) {
        fade(previousSetup_, newSetup_, kFadeForward);
    } else if ((lightFlags_ & kFadeBack) != 0) {
        fade(newSetup_, previousSetup_, kFadeBack);
    } else {
        // A finished fade has nulled its start, so the pointer that is left is the settled setup.
        effect = previousSetup_ != nullptr ? previousSetup_ : newSetup_;
    }
    if (effect == nullptr) {
        return false;
    }
    currentLighting_ = effect;
    queueLight_ = effect;
    if (links_.queue != nullptr) {
        // The queue is given the address of queueLight_, not its value, so this object must stay
        // in place until Release takes the reference back.
        links_.queue->SetCurrentLightReference(&queueLight_);
        queueInstalled_ = true;
    }
    return true;
}

void PortalSystemState::Release() {
    for (std::unique_ptr<MeshState[]>* array : {&items_, &objects_, &listed_}) {
        array->reset();
    }
    itemCount_ = objectCount_ = listedCount_ = 0;
    // Clearing system_ makes a second Release, such as the destructor's after an explicit one,
    // skip the binder.
    if (system_ != nullptr) {
        system_->ReleaseStates();
        system_ = nullptr;
    }
    blended_.CopyValues(LightSetup(StringRef()));
    currentLighting_ = nullptr;
    queueLight_ = nullptr;
    // The queue must not keep reading a word of a placement that is gone.
    if (queueInstalled_ && links_.queue != nullptr) {
        links_.queue->SetCurrentLightReference(nullptr);
    }
    queueInstalled_ = false;
}

}  // namespace engine3d
