/*
 * Runs a live package as an ordered list of effect controls and passes fades, hiding, placement
 * and the per-frame step on to them. Index calls go through At, so a bad index does nothing; the
 * key calls for fading and toggling reach each control with that key, while TriggerEffect acts on
 * the first alone. A mesh sequence, if given, is told of the package at construction and
 * destruction, unless DetachSequence has cut the tie in between. Embedded events add controls on
 * demand, one for each pair of effect and number.
 */
#include "game_engine/effectpackages/EffectPackage.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

#include <strings.h>

#include "core/math/Matrix.h"
#include "core/math/Quaternion.h"
#include "game_engine/animation/MeshSequence.h"
#include "game_engine/effectpackages/EffectPackageFactory.h"
#include "game_engine/effects/Effect.h"
#include "game_engine/effects/EffectFactory.h"

namespace engine3d {

// Peels the name from the back, so the effect part may hold '_' itself: "ef_big_fire_7_a" gives
// variant 1, then number 7, then effect "big_fire".
bool ParseEmbeddedEventName(const char* event, EmbeddedEventName& out) {
    if (event == nullptr || strncasecmp(event, "ef_", 3) != 0) {
        return false;
    }
    std::string rest(event + 3);
    out.variant = 0;
    const size_t n = rest.size();
    // Only a lower-case letter counts as a variant, and it needs no number before it: "ef_ring_a"
    // is effect "ring", number 0, variant 1.
    if (n >= 2 && rest[n - 2] == '_' && rest[n - 1] >= 'a' && rest[n - 1] <= 'z') {
        out.variant = rest[n - 1] - 'a' + 1;
        rest.resize(n - 2);
    }
    const size_t cut = rest.rfind('_');
    // Without a '_' of its own the name is all effect (the prefix's '_' is
    // where the search ends), and the number is 0.
    const std::string number = cut == std::string::npos ? std::string() : rest.substr(cut + 1);
    // The last part is cut off even when it isn't numeric: "ef_big_fire" becomes effect "big", and
    // strtol turns "fire" into 0.
    const std::string effect = cut == std::string::npos ? rest : rest.substr(0, cut);
    errno = 0;
    const long value = std::strtol(number.c_str(), nullptr, 10);
    // Clamped before the cast, as long can be wider than 32 bits and a plain cast could change the
    // value.
    out.number = value > INT32_MAX ? INT32_MAX : value < INT32_MIN ? INT32_MIN : int32_t(value);
    out.effect = InternName(effect.c_str());
    return true;
}

EffectPackage::EffectPackage(EffectPackageFactory& factory, StringRef packageName,
                             int32_t packageId, MeshSequence* sequence,
                             EffectActionReceiver* object, EffectPackageRecord* record)
    : factory_(factory),
      name_(packageName),
      id_(packageId),
      sequence_(sequence),
      object_(object),
      record_(record) {
    handle_.Install(this, HandleTag::EffectPackage);
    // Paired with the detach in the destructor; sequence_ stays non-null just as long as that
    // detach is still due.
    if (sequence_ != nullptr) {
        sequence_->AttachEffectPackage(this);
    }
}

EffectPackage::~EffectPackage() {
    if (sequence_ != nullptr) {
        sequence_->DetachEffectPackage(this);
    }
    // Popping one by one fixes the order as last to first, which a vector's own destruction
    // doesn't promise. The handle is released afterwards, so it stays installed while the controls
    // go.
    while (!controls_.empty()) {
        controls_.pop_back();
    }
    handle_.Release();
}

// The control gets the effect factory held at this moment, which may be null. The returned
// reference survives later additions, since the vector holds pointers and its growth doesn't move
// the controls.
EffectControl& EffectPackage::AddControl(StringRef key, StringRef effect) {
    controls_.push_back(
        std::make_unique<EffectControl>(factory_.GetEffectFactory(), key, effect, object_));
    return *controls_.back();
}

// With duplicate keys the first control added wins.
int32_t EffectPackage::GetEffectIndex(StringRef key) const {
    for (size_t i = 0; i < controls_.size(); ++i) {
        if (controls_[i]->key == key) {
            return int32_t(i);
        }
    }
    return -1;
}

StringRef EffectPackage::GetActualEffectName(uint32_t index) const {
    const EffectControl* c = At(index);
    return c != nullptr ? c->effect : StringRef();
}

// A valid control can also give -1: placed packages store it for a bone that their skeleton lacks.
int32_t EffectPackage::GetBoneIndex(uint32_t index) const {
    const EffectControl* c = At(index);
    return c != nullptr ? c->bone : -1;
}

bool EffectPackage::IsInfinite(uint32_t index) const {
    const EffectControl* c = At(index);
    return c != nullptr && c->script != nullptr && c->script->Has(Effector::Infinite);
}

void EffectPackage::FadeIn(uint32_t index, float time) {
    if (EffectControl* c = At(index)) {
        c->FadeIn(time);
    }
}

void EffectPackage::FadeOut(uint32_t index, float time) {
    if (EffectControl* c = At(index)) {
        c->FadeOut(time);
    }
}

void EffectPackage::Hide(uint32_t index) {
    EffectControl* c = At(index);
    if (Effect* e = c != nullptr ? c->AcquireEffect() : nullptr) {
        e->SetHiddenByRequest(true);
    }
}

void EffectPackage::Show(uint32_t index) {
    EffectControl* c = At(index);
    if (Effect* e = c != nullptr ? c->AcquireEffect() : nullptr) {
        e->SetHiddenByRequest(false);
    }
}

bool EffectPackage::TriggerEffect(StringRef key) {
    const int32_t index = GetEffectIndex(key);
    if (index < 0) {
        return false;
    }
    EffectControl& c = *controls_[size_t(index)];
    Effect* e = c.AcquireEffect();
    if (e == nullptr) {
        return false;
    }
    // Comparing with the kept instance separates the two cases: a kept one is toggled by its
    // Hidden state, any other was made for this call and is simply shown.
    if (e == c.GetPersistent()) {
        if (e->HasState(EffectState::Hidden)) {
            e->FadeIn(0.5f);
            c.flags |= EffectControl::kShown;
            return true;
        }
        e->FadeOut(0.5f, false);
        c.flags &= ~EffectControl::kShown;
        return false;
    }
    c.flags |= EffectControl::kShown;
    e->stateFlags &= ~EffectState::Hidden;
    return true;
}

// Has no early exit, so controls sharing a key all get the action. act must not add controls to
// the package, as that could invalidate the running loop.
template <class Act>
bool EffectPackage::ForKey(StringRef key, Act act) {
    bool any = false;
    for (auto& c : controls_) {
        if (c->key == key) {
            act(*c);
            any = true;
        }
    }
    return any;
}

bool EffectPackage::FadeInKey(StringRef key, float time) {
    return ForKey(key, [time](EffectControl& c) { c.FadeIn(time); });
}

bool EffectPackage::FadeOutKey(StringRef key, float time) {
    return ForKey(key, [time](EffectControl& c) { c.FadeOut(time); });
}

bool EffectPackage::ToggleKey(StringRef key, float time) {
    // Each control decides for itself, so two controls of one key in opposite states swap them.
    // One without a kept instance counts as hidden and is faded in.
    return ForKey(key, [time](EffectControl& c) {
        const Effect* kept = c.GetPersistent();
        if (kept != nullptr && !kept->HasState(EffectState::Hidden)) {
            c.FadeOut(time);
        } else {
            c.FadeIn(time);
        }
    });
}

void EffectPackage::FadeInAll(float time) {
    for (auto& c : controls_) {
        c->FadeIn(time);
    }
}

void EffectPackage::SetWorldPositionAndOrientation(uint32_t index, const Vector3d& at,
                                                   const int32_t orientation[3]) {
    EffectControl* c = At(index);
    Effect* kept = c != nullptr ? c->GetPersistent() : nullptr;
    if (kept == nullptr) {
        return;
    }
    kept->SetAttachment(nullptr, 0);
    const Vector3d placed = kept->rotation.RotateVector(kept->attachOffset) + at;
    if (placed.x != kept->position.x || placed.y != kept->position.y ||
        placed.z != kept->position.z) {
        // The velocity is the plain displacement of this move, not divided by time: going from x
        // 10 to x 12 gives 2.
        kept->velocity = placed - kept->position;
        kept->position = placed;
    }
    const int32_t angles[3] = {orientation[0], orientation[1], orientation[2]};
    kept->SetOrientation(angles);
}

bool EffectPackage::TriggerEmbeddedEffect(StringRef event, const Vector3d& point,
                                          const Quaternion* rotation, const Matrix* world) {
    EmbeddedEventName parsed;
    if (!ParseEmbeddedEventName(event.c_str(), parsed)) {
        return false;
    }
    EffectFactory* effects = factory_.GetEffectFactory();
    // Checked before the search, so a refused event leaves no control behind.
    if (effects == nullptr ||
        effects->LocateEffector(parsed.effect, EffectFactory::InfiniteOnly) == nullptr) {
        return false;
    }
    EffectControl* control = nullptr;
    for (auto& c : controls_) {
        // The variant is left out of the match on purpose of pairing: "ef_beam_502_a" and
        // "ef_beam_502_b" must reach one control, as they are the two ends of its point pair.
        if (c->embeddedIndex == parsed.number && c->effect == parsed.effect) {
            control = c.get();
            break;
        }
    }
    if (control == nullptr) {
        // The effect name doubles as the key, so the key calls can find embedded controls too.
        control = &AddControl(parsed.effect, parsed.effect);
        control->embeddedIndex = parsed.number;
        control->embeddedVariant = parsed.variant;
    }
    control->PlaceEmbedded(parsed.effect, point, world, parsed.variant, rotation);
    return true;
}

// A sequence other than the package's own is ignored. Clearing sequence_ keeps the destructor from
// calling into a sequence that is gone.
void EffectPackage::DetachSequence(MeshSequence* going) {
    if (going == nullptr || going != sequence_) {
        return;
    }
    for (auto& c : controls_) {
        c->ReleaseEffect();
        c->sequence = nullptr;
    }
    sequence_ = nullptr;
}

// lodAlpha is the value QueueForUpdate last set; it stays at 255 for packages without a distance
// fade.
void EffectPackage::UpdateControls(const Vector3d& camera, float timeStep) {
    for (auto& c : controls_) {
        c->Update(camera, timeStep, lodAlpha);
    }
}

}  // namespace engine3d
