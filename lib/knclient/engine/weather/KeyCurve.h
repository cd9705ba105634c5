#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

// One key of a curve: time in hundredths of a second; linear means the
// segment ending at this key is a straight line.
struct CurveKey {
    int32_t time = -1;
    uint8_t linear = 0;
    float tension = 0.0f, continuity = 0.0f, bias = 0.0f;
    float value = 0.0f;
};

// A keyed float curve with a fixed number of slots (linear or
// tension-continuity-bias segments).
class KeyCurve {
public:
    void Allocate(int count);
    // Fills the first empty slot; false when none is left or the time is
    // earlier than the previous key's.
    [[nodiscard]] bool AddKey(int32_t time, float value, bool linear, float tension = 0.0f,
                              float continuity = 0.0f, float bias = 0.0f);
    // t in hundredths; clamped to the keys.
    float Evaluate(float t) const;

    int GetCount() const { return static_cast<int>(mKeys.size()); }
    CurveKey& Key(int i) { return mKeys[static_cast<size_t>(i)]; }
    const CurveKey& Key(int i) const { return mKeys[static_cast<size_t>(i)]; }
    float GetLastKeyTime() const { return mLastKeyTime; }

private:
    int UsedCount() const;

    std::vector<CurveKey> mKeys;
    float mLastKeyTime = 0.0f;
};
