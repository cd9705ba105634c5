/*
 * Fades the display's gamma ramp from current values to requested ones. The setters record a
 * target and mark a bit in moving_; Update, called with each frame's time, steps the marked values
 * and sends all five to the render core together. A value that arrives drops its bit, so an idle
 * fader sends nothing.
 */
#include "game_engine/render/GammaFader.h"

#include "game_engine/render/RenderCore.h"

namespace engine3d {

// Red, green and blue (indices 2 to 4) share rate slot 2.
void GammaFader::SetTarget(int index, float value, float rate) {
    target_[index] = value;
    activeRate_[index < 2 ? index : 2] = rate;
    moving_ |= 1u << index;
}

void GammaFader::SetBrightness(float value) {
    if (value != current_[0]) {
        SetTarget(0, value, brightnessRate_);
    }
}

void GammaFader::SetOffset(float value) {
    if (value != current_[1]) {
        SetTarget(1, value, offsetRate_);
    }
}

void GammaFader::SetColour(float red, float green, float blue) {
    activeRate_[2] = colourRate_;
    const float values[3] = {red, green, blue};
    for (int i = 0; i < 3; ++i) {
        if (values[i] != current_[2 + i]) {
            SetTarget(2 + i, values[i], colourRate_);
        }
    }
}

void GammaFader::Update(float frameTime) {
    // Short frames add up until a sixtieth of a second has passed, which limits how often the ramp
    // is rebuilt.
    accumulator_ += frameTime;
    if (accumulator_ < 1.0f / 60.0f) {
        return;
    }
    const float elapsed = accumulator_;
    accumulator_ = 0.0f;
    if (moving_ == 0) {
        return;
    }
    for (int i = 0; i < 5; ++i) {
        const uint32_t flag = 1u << i;
        if ((moving_ & flag) == 0) {
            continue;
        }
        const float step = elapsed * activeRate_[i < 2 ? i : 2];
        const bool rising = target_[i] >= current_[i];
        current_[i] += rising ? step : -step;
        // Overshoot snaps to the target: at rate 40, 0.05 s steps by 2, so 254 heading for 255
        // ends at 255.
        if (rising ? current_[i] >= target_[i] : current_[i] <= target_[i]) {
            current_[i] = target_[i];
            moving_ &= ~flag;
        }
    }
    core_.SetGammaRamp(current_[0], static_cast<int>(current_[1]), static_cast<int>(current_[2]),
                       static_cast<int>(current_[3]), static_cast<int>(current_[4]));
}

}  // namespace engine3d
