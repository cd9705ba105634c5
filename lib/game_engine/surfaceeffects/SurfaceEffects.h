#pragma once
#include <cstdint>

namespace engine3d {

class Material;
class MeshSequence;
struct CustomMaterial;

// Effects that change how a whole model instance is drawn for a while: an
// alpha change towards a target, and a second pass with another material
// whose alpha follows a fade-in, hold and fade-out.  Both write the
// sequence's custom material; the sequence runs Update when it is drawn.
class SurfaceEffects {
public:
    enum Active : uint32_t { kAlphaChange = 0x1, kSecondPass = 0x2, kMark = 0x4 };
    // Custom material flags written here.
    static constexpr uint32_t kModulateAlpha = 0x4, kModulateColour = 0x4000, kOverrideA = 0x8000,
                              kOverrideB = 0x10000, kFading = 0x40000;
    static constexpr uint32_t kAlphaFlags =
        kModulateAlpha | kModulateColour | kOverrideA | kOverrideB | kFading;
    static constexpr uint32_t kSecondPassFlag = 0x10;  // in the UV-flag word

    struct AlphaChange {
        int32_t current = 255;
        int32_t target = 255;
        int32_t start = 255;
        int32_t overrideA = 0;
        int32_t overrideB = 0;
        float startTime = 0;
        float rate = 0;  // alpha units a second: the speed x 256
        bool recurse = false;
    };
    struct SecondPass {
        uint32_t colour = 0;
        int32_t peak = 0;
        Material* material = nullptr;
        float startTime = 0, fadeInEnd = 0, holdEnd = 0, fadeOutEnd = 0, endTime = 0;
        bool recurse = false;
        bool pending = false;
    };

    explicit SurfaceEffects(MeshSequence& owner) : owner_(owner) {}
    ~SurfaceEffects();
    SurfaceEffects(const SurfaceEffects&) = delete;
    SurfaceEffects& operator=(const SurfaceEffects&) = delete;

    // The record, taken from the custom-material pool on first need when
    // create is set; else null until then.
    CustomMaterial* GetCustomMaterial(bool create);
    void StartAlphaChange(int32_t target, float speed, int32_t overrideA, int32_t overrideB,
                          bool recurse);
    // Writes one alpha into a custom material (and into this block's record).
    void ApplyAlpha(int32_t alpha, int32_t overrideA, int32_t overrideB, CustomMaterial* record);
    void StartSecondPass(Material* material, uint32_t colour, float fadeIn, float hold,
                         float fadeOut, bool recurse);
    // True when any effect was active at the call.
    bool Update();
    void Cancel(MeshSequence& sequence, bool recurse, bool force);

    uint32_t GetActive() const { return active_; }
    bool IsRunning(Active what) const { return (active_ & what) != 0; }
    int32_t GetAlpha() const { return alpha_.current; }
    const AlphaChange& GetAlphaChange() const { return alpha_; }
    const SecondPass& GetSecondPass() const { return pass_; }
    // How many second passes were started on this block since it was made.
    uint32_t GetSecondPassStarts() const { return secondPassStarts_; }
    // The render core's accumulated time in seconds (0 without one).
    static float Now();

private:
    bool StepAlpha(float now);
    bool StepSecondPass(float now);

    MeshSequence& owner_;
    CustomMaterial* customMaterial_ = nullptr;
    uint32_t active_ = 0;
    AlphaChange alpha_;
    SecondPass pass_;
    uint32_t secondPassStarts_ = 0;
};

}  // namespace engine3d
