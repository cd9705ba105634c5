/*
 * Runs two timed effects on a model instance: an alpha change and a fading second pass. The start
 * calls only record targets, times and an active bit; Update then reads the clock, works out the
 * current values and hands them to the owning sequence. Values come from the time since the start
 * rather than from per-frame steps, so the frame rate does not alter an effect's length.
 * ApplyAlpha works apart from the clock and writes a given alpha into a custom material record.
 */
#include "game_engine/surfaceeffects/SurfaceEffects.h"

#include <algorithm>

#include "game_engine/animation/MeshSequence.h"
#include "game_engine/materials/CustomMaterial.h"
#include "game_engine/render/RenderCore.h"
#include "game_engine/render/RenderGlobals.h"

namespace engine3d {

SurfaceEffects::~SurfaceEffects() {
    // The record belongs to this object, so a pointer from GetCustomMaterial must not be used
    // after this.
    FreeCustomMaterial(customMaterial_);
}

float SurfaceEffects::Now() {
    return gRenderCore != nullptr ? gRenderCore->GetAccumulatedTime() : 0.0f;
}

CustomMaterial* SurfaceEffects::GetCustomMaterial(bool create) {
    if (customMaterial_ == nullptr && create) {
        customMaterial_ = NewCustomMaterial();
    }
    return customMaterial_;
}

void SurfaceEffects::StartAlphaChange(int32_t target, float speed, int32_t overrideA,
                                      int32_t overrideB, bool recurse) {
    // Starting from the current value lets a new change take over from a running one without a
    // jump.
    alpha_.start = alpha_.current;
    alpha_.target = target;
    alpha_.overrideA = overrideA;
    alpha_.overrideB = overrideB;
    alpha_.startTime = Now();
    // A speed of 0.5 gives 128 alpha units a second, so going from 255 to 127 takes one second.
    alpha_.rate = speed * 256.0f;
    alpha_.recurse = recurse;
    active_ |= kAlphaChange;
}

void SurfaceEffects::ApplyAlpha(int32_t alpha, int32_t overrideA, int32_t overrideB,
                                CustomMaterial* record) {
    // The block's own state is updated even when there is no record to write.
    alpha_.current = alpha;
    alpha_.overrideA = overrideA;
    alpha_.overrideB = overrideB;
    if (record == nullptr) {
        return;
    }
    const uint32_t colour = (uint32_t(alpha) << 24) | 0xFFFFFFu;
    // Only alpha 255 gives this value. The flags are then all cleared, so the overrides have no
    // flag set even if they are nonzero.
    if (colour == 0xFFFFFFFFu) {
        // An opaque model is drawn normally.
        record->flags &= ~kAlphaFlags;
        return;
    }
    CustomColor* c = record->GetColor();
    // The two override words are the colour record's blend pair: the first
    // value in the source word, the second in the destination word.
    if (overrideA != 0) {
        record->flags |= kOverrideA;
        c->sourceBlend = overrideA;
    } else {
        // Zero means no override: the flag goes, while the blend word keeps its former value.
        record->flags &= ~kOverrideA;
    }
    if (overrideB != 0) {
        record->flags |= kOverrideB;
        c->destBlend = overrideB;
    } else {
        record->flags &= ~kOverrideB;
    }
    c->textureFactor = colour;
    record->flags |= kModulateAlpha | kModulateColour | kFading;
}

void SurfaceEffects::StartSecondPass(Material* material, uint32_t colour, float fadeIn, float hold,
                                     float fadeOut, bool recurse) {
    const float now = Now();
    pass_.material = material;
    pass_.colour = colour;
    // The peak is kept apart because each step overwrites the alpha byte of the colour. 0x80FF0000
    // gives a peak of 128.
    pass_.peak = int32_t(colour >> 24);
    pass_.startTime = now;
    // The phases are stored as absolute end times: started at 10 with 1, 2 and 1 seconds, they end
    // at 11, 13 and 14.
    pass_.fadeInEnd = now + fadeIn;
    pass_.holdEnd = pass_.fadeInEnd + hold;
    pass_.fadeOutEnd = pass_.endTime = pass_.holdEnd + fadeOut;
    pass_.recurse = recurse;
    pass_.pending = true;
    active_ |= kSecondPass;
    ++secondPassStarts_;
}

bool SurfaceEffects::StepAlpha(float now) {
    if (alpha_.current != alpha_.target) {
        // The unit's conversion: truncation toward zero.
        const int32_t x = int32_t((now - alpha_.startTime) * alpha_.rate);
        // The min and max stop a late frame from overshooting the target.
        alpha_.current = alpha_.target >= alpha_.start ? std::min(alpha_.start + x, alpha_.target)
                                                       : std::max(alpha_.start - x, alpha_.target);
    }
    // Runs on the last step too, so the owner receives the exact target before Update clears the
    // bit.
    owner_.SetAlpha(alpha_.current, alpha_.overrideA, alpha_.overrideB, alpha_.recurse);
    return alpha_.current != alpha_.target;
}

bool SurfaceEffects::StepSecondPass(float now) {
    // Checked first, so a pass that is over is removed, not drawn again. It also means the
    // fade-out division below is reached only when that phase has a length.
    if (now >= pass_.endTime) {
        owner_.RemoveSecondPass(pass_.recurse);
        return false;
    }
    // The material is handed over on the first step after a start, not by StartSecondPass itself.
    if (pass_.pending) {
        pass_.pending = false;
        owner_.SetSecondPass(pass_.material, pass_.recurse);
    }
    // With a peak of 200 and the times above, 10.5 gives 100, the hold gives 200, and 13.25 gives
    // 200 x 0.75 = 150.
    int32_t alpha = pass_.peak;
    if (now < pass_.fadeInEnd) {
        alpha = int32_t(float(pass_.peak) * (now - pass_.startTime) /
                        (pass_.fadeInEnd - pass_.startTime));
    } else if (now >= pass_.holdEnd) {
        alpha = int32_t(float(pass_.peak) *
                        (1.0f - (now - pass_.holdEnd) / (pass_.fadeOutEnd - pass_.holdEnd)));
    }
    alpha = std::clamp(alpha, 0, 255);
    pass_.colour = (pass_.colour & 0xFFFFFFu) | (uint32_t(alpha) << 24);
    owner_.SetSecondPassColour(pass_.colour, pass_.recurse);
    return true;
}

bool SurfaceEffects::Update() {
    if (active_ == 0) {
        return false;
    }
    // Both effects step from one reading of the clock.
    const float now = Now();
    if ((active_ & kAlphaChange) != 0 && !StepAlpha(now)) {
        active_ &= ~kAlphaChange;
    }
    if ((active_ & kSecondPass) != 0 && !StepSecondPass(now)) {
        active_ &= ~kSecondPass;
    }
    // This bit lasts no longer than the next Update.
    active_ &= ~kMark;
    return true;
}

void SurfaceEffects::Cancel(MeshSequence& sequence, bool recurse, bool force) {
    // With force the sequence is reset even when no effect is running.
    if (force || (active_ & kAlphaChange) != 0) {
        active_ &= ~kAlphaChange;
        sequence.SetAlpha(255, 0, 0, alpha_.recurse);
    }
    if (force || (active_ & kSecondPass) != 0) {
        active_ &= ~kSecondPass;
        sequence.RemoveSecondPass(recurse);
    }
}

}  // namespace engine3d
