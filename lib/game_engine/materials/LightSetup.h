#pragma once
#include <cstdint>
#include <map>
#include <memory>

#include "core/engine3d/CommandParser.h"
#include "core/text/StringRef.h"
#include "game_engine/render/RenderSeams.h"

namespace engine3d {

class AsciiDatabase;
class RenderCore;

// A named device light with its fog; it may cycle to a second setup over
// time.
class LightSetup : public LightRecord {
public:
    static constexpr uint32_t kFlicker = 0x1, kCycle = 0x2;
    static constexpr int32_t kPoint = 1, kSpot = 2, kDirectional = 3;
    static constexpr int32_t kValidMark = 21;

    explicit LightSetup(StringRef setupName);
    ~LightSetup() override;
    // Copies the light and fog values (not the name, validity or cycle).
    void CopyValues(const LightSetup& other);

    bool IsValid() const { return self == this && mark == kValidMark; }
    // The setup itself, its cycle target or the blend buffer, by the render
    // core's clock.
    LightSetup* GetCurrent(float accumulatedTime);
    static void Blend(LightSetup& out, const LightSetup& from, const LightSetup& to, float t);
    bool GetFog(uint32_t& colour, float& yon, float& start, float& end) const;

    void GetDeviceLight(platform::device::Light& out) const override;
    float GetIntensity() const override { return intensity; }
    bool GetFogSettings(uint32_t& colour, float& yon, float& start, float& end) const override {
        return GetFog(colour, yon, start, end);
    }

    StringRef name;
    uint32_t flags = 0;
    int32_t type = kDirectional;
    float diffuse[4] = {1, 1, 1, 1}, specular[4] = {1, 1, 1, 1}, ambient[4] = {1, 1, 1, 1};
    float position[3] = {0, 0, 0};
    float direction[3] = {0, 0, 1};
    float range = 1.0f, falloff = 1.0f;
    float attenuation[3] = {1.0f, 0, 0};
    float theta = 3.1415927f, phi = 1.5707964f;
    uint32_t fogColour = 0x808080;
    float yon = 600.0f, fogStart = 0.2f, fogEnd = 0.8f;
    float flicker = 0;
    float rangeSquared = 1.0f;
    float intensity = 1.0f;
    LightSetup* cycleTarget = nullptr;
    std::unique_ptr<LightSetup> cycleBuffer;
    float cyclePeriod = 0, t1 = 0, t2 = 0, t3 = 0;
    LightSetup* self;
    int32_t mark = kValidMark;
};

// Light setups of the "light3d" database (lc_begin ... lc_end).
class LightFactory : public CommandParserInterface, public LightLocator {
public:
    explicit LightFactory(RenderCore* core = nullptr);
    ~LightFactory() override;

    LightSetup* FindLight(StringRef name, bool create);
    LightRecord* LocateLight(StringRef name) override { return FindLight(name, false); }
    void HandleToken(int id, int count, const char* const* tokens) override;
    float GetAccumulatedTime() const;

private:
    RenderCore* core_;
    std::unique_ptr<AsciiDatabase> database_;
    LightSetup* current_ = nullptr;
    std::map<StringRef, std::unique_ptr<LightSetup>> setups_;
};

}  // namespace engine3d
