#pragma once
#include <array>
#include <cstdint>
#include <memory>

#include "core/engine3d/CommandParser.h"
#include "core/text/StringRef.h"

namespace engine3d {

class AsciiDatabase;
class LightFactory;
class LightSetup;
class RenderCore;

// The weather's tint over the blended light.  Operations: 0 none, 1 move
// towards the value by t, 2 multiply, 3 replace.
struct TimeOfDayModifier {
    struct Group4 {
        float v[4] = {1, 1, 1, 1};
        int32_t op = 0;
    };
    struct Group1 {
        float v = 1.0f;
        int32_t op = 0;
    };
    float t = 1.0f;
    Group4 diffuse, specular, ambient;
    Group1 range, falloff, attenuation0, attenuation1, attenuation2;
    Group4 fogColour;  // r, g, b, a in 0..1
    Group1 yon, fogStart, fogEnd;
};

struct TimeOfDayKey {
    StringRef lightName;
    float time = 0;
    LightSetup* setup = nullptr;
    uint8_t used = 0;
};

// Turns the clock into the global light: the setups of the hour keys around
// the time of day, blended, tinted by the modifier and made the render core's
// current light.
class TimeOfDayCycle : public CommandParserInterface {
public:
    static constexpr float kDay = 86400.0f;

    TimeOfDayCycle(RenderCore& core, LightFactory& lights);
    ~TimeOfDayCycle() override;

    void Load(StringRef name);
    void SetTime(float seconds) { accumulated_ = timeOfDay_ = seconds; }
    float GetTime() const { return timeOfDay_; }
    void SetTimeScale(float scale) { timeScale_ = scale; }
    float GetTimeScale() const { return timeScale_; }
    void Update(float dt, bool apply);
    void HandleToken(int id, int count, const char* const* tokens) override;

    TimeOfDayModifier& GetModifier() { return modifier_; }
    LightSetup& GetOutput() { return *output_; }
    StringRef GetCycleName() const { return name_; }
    const std::array<TimeOfDayKey, 24>& GetKeys() const { return keys_; }

private:
    bool Resolve(TimeOfDayKey& key);
    void ApplyModifier();

    RenderCore& core_;
    LightFactory& lights_;
    StringRef name_;
    TimeOfDayModifier modifier_;
    float timeScale_ = 1.0f;
    float accumulated_ = 36000.0f;
    float timeOfDay_ = 36000.0f;
    std::array<TimeOfDayKey, 24> keys_;
    std::unique_ptr<LightSetup> output_;
    std::unique_ptr<AsciiDatabase> database_;
};

}  // namespace engine3d
