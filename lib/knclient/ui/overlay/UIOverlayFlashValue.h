#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

// A value that can run a short keyframed animation on the game clock (once,
// n times or forever) and then rest on its final value: the colours and
// scales of overlay objects.  The end of an animation is noticed lazily,
// whenever the value is read or the animation touched.  Used with T =
// uint32_t (ARGB) and float; the two instantiations live in the source.
template <typename T>
class UIOverlayFlashValue {
public:
    // As handed to SetFlash: the time to reach the value from the previous
    // one (a duration of 0 is a jump).  Stored: the time from the cycle's
    // start.
    struct Keyframe {
        uint32_t time = 0;
        T value{};
    };

    explicit UIOverlayFlashValue(T value) : mValue(value), mDefault(value) {}
    UIOverlayFlashValue(const UIOverlayFlashValue& other);
    UIOverlayFlashValue& operator=(const UIOverlayFlashValue& other);
    virtual ~UIOverlayFlashValue();

    virtual T Filter(T value) const = 0;
    virtual T Lerp(T from, T to, float fraction) const = 0;
    virtual T LerpTimed(T from, T to, int32_t elapsed, int32_t duration) const = 0;

    // Count 0 does nothing.  The same keyframes again keep the phase and
    // restart only the loop count; others restart the animation.  Loops 0:
    // endless.
    void SetFlash(const Keyframe* keyframes, size_t count, int32_t loops);
    void SetFlash(const std::vector<Keyframe>& keyframes, int32_t loops) {
        SetFlash(keyframes.data(), keyframes.size(), loops);
    }
    T GetValue() const;
    void SetLoops(int32_t loops);
    // A running animation acts as if it had started `milliseconds` earlier
    // (a late arrival joins it part-way); it may end at once.
    void SetStartBack(uint32_t milliseconds);
    void UpdateExpiry() const;
    // Ends a running animation: the value becomes its final value.
    void Stop();
    void SetValue(T value) {
        Stop();
        mValue = value;
    }
    // Value and a deep copy of the other's animation.
    void Assign(const UIOverlayFlashValue& other);
    bool IsAnimating() const {
        UpdateExpiry();
        return mAnimation != nullptr;
    }

private:
    struct Animation {
        std::vector<Keyframe> keyframes;
        T finalValue{};
        uint32_t startTime = 0;
        uint32_t period = 0;
        int32_t endOffset = 0;
        int32_t loops = 1;
    };
    bool IsOver(uint32_t now) const;
    void End() const;
    void Rephase(uint32_t now, int32_t loops);

    mutable T mValue;
    mutable std::unique_ptr<Animation> mAnimation;
    T mDefault;
};

extern template class UIOverlayFlashValue<uint32_t>;
extern template class UIOverlayFlashValue<float>;

// An ARGB colour: fades byte by byte with unsigned integer division.
class UIOverlayFlashColor final : public UIOverlayFlashValue<uint32_t> {
public:
    explicit UIOverlayFlashColor(uint32_t value = 0xFFFFFFFFu) : UIOverlayFlashValue(value) {}
    uint32_t Filter(uint32_t value) const override { return value; }
    uint32_t Lerp(uint32_t from, uint32_t to, float fraction) const override;
    uint32_t LerpTimed(uint32_t from, uint32_t to, int32_t elapsed,
                       int32_t duration) const override;
};

// A scale: never handed out as 0 (magnitudes below 1e-7 become 1e-7).
class UIOverlayFlashScale final : public UIOverlayFlashValue<float> {
public:
    static constexpr float kFloor = 1e-7f;
    explicit UIOverlayFlashScale(float value = 1.0f) : UIOverlayFlashValue(value) {}
    float Filter(float value) const override;
    float Lerp(float from, float to, float fraction) const override;
    float LerpTimed(float from, float to, int32_t elapsed, int32_t duration) const override;
};

// Channel-wise a * b / 255 of two ARGB colours, remainder dropped.
uint32_t ModulateArgb(uint32_t a, uint32_t b);
