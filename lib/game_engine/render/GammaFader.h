#pragma once
#include <cstdint>

namespace engine3d {

class RenderCore;

// Moves the display's gamma ramp towards target values at fixed rates,
// re-applying the ramp through the render core while anything moves.
class GammaFader {
public:
    static constexpr uint32_t kBrightness = 0x1, kOffset = 0x2, kRed = 0x4, kGreen = 0x8,
                              kBlue = 0x10;

    explicit GammaFader(RenderCore& core) : core_(core) {}

    void SetBrightness(float value);
    void SetOffset(float value);
    void SetColour(float red, float green, float blue);
    void Update(float frameTime);

    uint32_t GetMovingFlags() const { return moving_; }
    float GetBrightness() const { return current_[0]; }
    float GetOffset() const { return current_[1]; }
    float GetRed() const { return current_[2]; }
    float GetGreen() const { return current_[3]; }
    float GetBlue() const { return current_[4]; }

private:
    void SetTarget(int index, float value, float rate);

    RenderCore& core_;
    uint32_t moving_ = 0;
    // brightness, offset, red, green, blue
    float current_[5] = {1.0f, 0.0f, 255.0f, 255.0f, 255.0f};
    float target_[5] = {1.0f, 0.0f, 255.0f, 255.0f, 255.0f};
    float brightnessRate_ = 0.2f, offsetRate_ = 40.0f, colourRate_ = 40.0f;
    float activeRate_[3] = {0.2f, 40.0f, 40.0f};  // brightness, offset, colours
    float accumulator_ = 0.0f;
};

}  // namespace engine3d
