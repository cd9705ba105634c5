#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/engine3d/CommandParser.h"
#include "core/math/Matrix.h"
#include "core/math/Vector3d.h"

namespace engine3d {

class LightSetup;
class RenderCore;
class TimeOfDayCycle;

struct DynamicLight {
    static constexpr uint32_t kFading = 0x1;
    static constexpr int32_t kValidMark = 20;
    DynamicLight* prev = nullptr;
    DynamicLight* next = nullptr;
    uint8_t pool = 0;  // 0 timed, 1 effect
    uint32_t flags = 0;
    float age = 0, lifetime = 0, intensity = 1.0f;
    Matrix frame;  // identity when taken
    LightSetup* setup = nullptr;
    DynamicLight* self = nullptr;
    int32_t mark = kValidMark;

    void SetPosition(const Vector3d& position) { frame.SetTranslation(position); }
};

// The moving lights: timed lights and lights carried by effects, the four
// nearest of which take device lights 1 to 4 every frame.  Owns the
// time-of-day cycle.
class DynamicLightFactory : public CommandParserInterface {
public:
    static constexpr int kTimedLights = 16, kEffectLights = 4096, kPerFrameLights = 64;
    static constexpr int kSelected = 4;

    DynamicLightFactory(RenderCore& core, class LightFactory& lights);
    ~DynamicLightFactory() override;

    void HandleToken(int, int, const char* const*) override {}

    bool AddTimedLight(LightSetup* setup, const Vector3d& position, float lifetime);
    DynamicLight* AddEffectLight(LightSetup* setup, const Vector3d& position);
    void RemoveLight(DynamicLight* light, float fadeTime);
    // The effect interpreter's lights for this frame; false when full.
    bool AddFrameLight(DynamicLight* light);
    int UpdateAndSelect(float dt);

    TimeOfDayCycle& GetTimeOfDayCycle() { return *cycle_; }
    int GetSelectedCount() const { return selectedCount_; }
    const std::array<DynamicLight*, kSelected>& GetSelection() const { return selection_; }
    int GetActiveTimedCount() const { return timed_.active; }

private:
    struct LightPool {
        std::vector<DynamicLight> lights;
        std::vector<DynamicLight*> free;
        DynamicLight* head = nullptr;
        DynamicLight* tail = nullptr;
        int active = 0;
        explicit LightPool(int count, uint8_t kind);
        DynamicLight* Take();
        void Give(DynamicLight* light);
    };

    DynamicLight* Add(LightPool& pool, LightSetup* setup, const Vector3d& position, float life);
    void UpdateOne(float dt, DynamicLight* light);
    void ReturnLight(DynamicLight* light);

    RenderCore& core_;
    int selectedCount_ = 0;
    int frameCount_ = 0;
    std::array<DynamicLight*, kPerFrameLights> frameLights_{};
    LightPool timed_;
    LightPool effect_;
    int count_ = 0;
    std::array<DynamicLight*, kSelected> selection_{};
    std::array<float, kSelected> distances_{};
    float largest_ = -1.0f;
    int largestIndex_ = 0;
    Vector3d eye_;
    std::unique_ptr<TimeOfDayCycle> cycle_;
};

}  // namespace engine3d
