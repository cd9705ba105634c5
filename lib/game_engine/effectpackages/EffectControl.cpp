/*
 * Runs one named effect for its owner, showing, hiding, placing and restarting it. An infinite
 * effect has one lasting instance, held through a generation-checked handle and stepped by Update;
 * other effects are made anew when a fade asks for one and are not kept. Start or PlaceEmbedded
 * must find the script first, and a null script turns Update into a no-op and stops new instances
 * from being acquired. Every path that replaces or drops the lasting instance goes through
 * ReleaseEffect.
 */
#include "game_engine/effectpackages/EffectControl.h"

#include <cmath>

#include "core/math/Angle.h"
#include "core/math/Matrix.h"
#include "core/math/Quaternion.h"
#include "game_engine/animation/MeshSequence.h"
#include "game_engine/effects/Effect.h"
#include "game_engine/effects/EffectFactory.h"

namespace engine3d {

EffectControl::EffectControl(EffectFactory* effects, StringRef controlKey, StringRef effectName,
                             EffectActionReceiver* receiver)
    : key(controlKey), effect(effectName), object(receiver), effects_(effects) {}

EffectControl::~EffectControl() {
    ReleaseEffect();
}

// The handle can outlive its effect: an emptied record, or one whose generation has moved on,
// gives null instead of a stranger's object.
Effect* EffectControl::GetPersistent() const {
    const HandleRecord* record = persistent_.record;
    if (record == nullptr || record->object == nullptr ||
        record->generation != persistent_.generation) {
        return nullptr;
    }
    return static_cast<Effect*>(record->object);
}

// An instance made while the control is not shown starts hidden, so kShown must be up to date
// before this runs. Without keep, the control holds no handle to the instance.
void EffectControl::Adopt(Effect& made, bool keep) {
    if (!Has(kShown)) {
        made.stateFlags |= EffectState::Hidden;
    }
    made.actionReceiver = object;
    made.name = key;
    if (keep) {
        persistent_ = made.GetHandle();
    }
}

void EffectControl::Start() {
    script = effects_ != nullptr ? effects_->LocateEffector(effect, EffectFactory::AnyEffector)
                                 : nullptr;
    // A script that is not infinite stays set here with no instance; AcquireEffect makes one from
    // it on demand.
    if (script == nullptr || !script->Has(Effector::Infinite)) {
        return;
    }
    flags |= kPersistentTried;
    if (!MakePersistent(EffectFactory::InfiniteOnly)) {
        script = nullptr;
        return;
    }
    scriptRevision = script->revision;
}

// Chooses a beam for a completed point pair, a fixed place for a single point, and otherwise the
// sequence and bone. It overwrites the handle without releasing the old instance, so callers that
// may hold one release it first.
bool EffectControl::MakePersistent(int mode) {
    if (effects_ == nullptr) {
        return false;
    }
    Effect* made = nullptr;
    if (Has(kPlaced) && Has(kPointPair)) {
        made = effects_->CreateBeam(effect, startPoint, position, angles, nullptr, 0, nullptr, true,
                                    mode);
    } else if (Has(kPlaced)) {
        made = effects_->CreateEffectByName(effect, position, angles, nullptr, 0, nullptr, true,
                                            mode, 0);
    } else {
        const int32_t none[3] = {0, 0, 0};
        made = effects_->CreateEffectByName(effect, Vector3d(), none, sequence, bone, nullptr, true,
                                            mode, 0);
    }
    if (made == nullptr) {
        return false;
    }
    Adopt(*made, true);
    return true;
}

void EffectControl::Update(const Vector3d& camera, float timeStep, int32_t alpha) {
    if (script == nullptr) {
        return;
    }
    Effect* kept = GetPersistent();
    // Tested before the hidden check, so a hidden instance is remade too; Adopt then hides the new
    // one again.
    if (kept != nullptr && script->revision != scriptRevision) {
        // The script was compiled again: its instance is remade from it.
        scriptRevision = script->revision;
        ReleaseEffect();
        if (!MakePersistent(EffectFactory::AnyEffector)) {
            script = nullptr;
            return;
        }
        kept = GetPersistent();
    }
    if (kept == nullptr || kept->HasState(EffectState::Hidden)) {
        return;
    }
    kept->SetGlobalAlpha(alpha);
    if (!kept->Update(camera, timeStep)) {
        // An instance that ended on its own is given back, not stepped again.
        ReleaseEffect();
    }
}

Effect* EffectControl::AcquireEffect() {
    if (Effect* kept = GetPersistent()) {
        return kept;
    }
    // An infinite effect whose instance is gone is not restarted from here; the caller gets null.
    if (script == nullptr || script->Has(Effector::Infinite) || effects_ == nullptr) {
        return nullptr;
    }
    Effect* made =
        effects_->CreateEffect(script, position, angles, sequence, bone, nullptr, false, 0);
    if (made != nullptr) {
        Adopt(*made, false);
    }
    return made;
}

void EffectControl::ReleaseEffect() {
    Effect* kept = GetPersistent();
    // The handle is dropped once the pointer has been read, so the control no longer reaches the
    // instance whichever way it is given back.
    persistent_ = E3DHandle();
    if (kept == nullptr) {
        return;
    }
    if (kept->HasState(EffectState::Packaged) && effects_ != nullptr) {
        effects_->ReleasePackaged(kept);
        return;
    }
    // Outside a package the instance is not destroyed here: it loses its infinite state and is
    // marked to terminate.
    kept->stateFlags &= ~EffectState::EffectInfinite;
    kept->stateFlags |= EffectState::Terminate;
}

void EffectControl::FadeIn(float time) {
    // Set before acquiring, or Adopt would hide a newly made instance. A kept one may have been
    // made hidden, so its bit is cleared as well, without which Update would skip it.
    flags |= kShown;
    if (Effect* e = AcquireEffect()) {
        e->stateFlags &= ~EffectState::Hidden;
        e->FadeIn(time);
    }
}

void EffectControl::FadeOut(float time) {
    // Only the control's flag changes; the instance is not marked hidden, so Update goes on
    // stepping it through the fade.
    flags &= ~kShown;
    if (Effect* e = AcquireEffect()) {
        e->FadeOut(time, false);
    }
}

// Variant 0 places the effect at one point at once; 1 and 2 give the start and end of a beam, in
// either order, and nothing is made until both are known. Other variants place nothing. The
// rotation matters only to variant 0.
void EffectControl::PlaceEmbedded(StringRef effectName, const Vector3d& point, const Matrix* world,
                                  int32_t variant, const Quaternion* rotation) {
    effect = effectName;
    script = effects_ != nullptr ? effects_->LocateEffector(effectName, EffectFactory::InfiniteOnly)
                                 : nullptr;
    if (script == nullptr) {
        return;
    }
    flags |= kPlaced | kPersistentTried;
    scriptRevision = script->revision;
    if (variant == 0) {
        Matrix local;
        local.SetIdentity();
        if (rotation != nullptr) {
            rotation->ToMatrix(local);
        }
        local.SetTranslation(point);
        const Matrix placed = world != nullptr ? Matrix::Multiply(local, *world) : local;
        position = placed.GetTranslation();
        placed.GetAngles(angles[0], angles[1], angles[2]);
        // A point placed again replaces its instance rather than leaving the
        // first one running with no control.
        ReleaseEffect();
        if (!MakePersistent(EffectFactory::InfiniteOnly)) {
            script = nullptr;
        }
        return;
    }
    if (variant == 1) {
        startPoint = point;
        flags |= kStartPoint;
    } else if (variant == 2) {
        endPoint = point;
        flags |= kEndPoint;
    } else {
        return;
    }
    if (!Has(kStartPoint) || !Has(kEndPoint)) {
        return;
    }
    // Points wait untransformed until the pair is complete; the matrix of the completing call then
    // carries both into the world.
    if (world != nullptr) {
        startPoint = world->TransformPoint(startPoint);
        endPoint = world->TransformPoint(endPoint);
    }
    const Vector3d d = endPoint - startPoint;
    // Length over the ground only; height enters through the pitch. For d = (3, 4, 0), h is 5 and
    // the position becomes (5, 0, 0), while startPoint keeps the world origin of the beam.
    const float h = std::sqrt(d.x * d.x + d.y * d.y);
    const float unitsPerRadian = float(kAngleUnitsPerTurn) / (2.0f * float(M_PI));
    // The mask brings negative angles into one turn. An end as far above the start as h gives a
    // pitch of minus an eighth of a turn, stored as about seven eighths.
    const int32_t yaw = int32_t(std::atan2(d.y, d.x) * unitsPerRadian) & kAngleMask;
    const int32_t pitch =
        int32_t(std::atan2(startPoint.z - endPoint.z, h) * unitsPerRadian) & kAngleMask;
    position = Vector3d(h, 0, 0);
    angles[0] = 0;
    angles[1] = pitch;
    angles[2] = yaw;
    // Set before MakePersistent, which picks the beam by this flag, as does a later remake in
    // Update.
    flags |= kPointPair;
    ReleaseEffect();
    if (!MakePersistent(EffectFactory::InfiniteOnly)) {
        script = nullptr;
    }
}

}  // namespace engine3d
