#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// A deck of the values 0..count-1 drawn without repeats until it refills,
// on the runtime's linear congruential generator.
class ShuffleDeck {
public:
    ShuffleDeck(int32_t seed, int32_t count);
    int32_t Draw(bool& refilled);

private:
    uint32_t mSeed;
    std::vector<int32_t> mValues;
    int32_t mRemaining = 0;
};

// `stress_test`: a new random map every 101 frames, all 22 (map01..map16,
// ugd01..ugd06) once before any repeats.
class StressTest {
public:
    static constexpr int32_t kMaps = 22;
    static constexpr int32_t kFramesPerMap = 100;

    explicit StressTest(int32_t seed) : mDeck(seed, kMaps) {}
    // One frame; console lines go to `run`, the engine's own console line to
    // `runEngine`.
    void Frame(const std::function<void(const std::string&)>& run,
               const std::function<void(const char*)>& runEngine);
    int32_t GetMapsLoaded() const { return mMapsLoaded; }

private:
    int32_t mMapsLoaded = 0;
    int32_t mCountdown = 1;
    int32_t mCurrent = 0;
    ShuffleDeck mDeck;
};
