#pragma once
#include <cstdint>

// Frames per second over stretches of more than a second of clock time:
// the rate is taken when a frame comes more than 1.0 s after the last
// measurement (the first one after the clock's start), then counting starts
// again.
class FrameRateMeter {
public:
    // Counts the frame at `now` (seconds); true when it measured.
    bool CountFrame(float now) {
        ++frames_;
        const float elapsed = now - lastMeasurement_;
        if (elapsed <= 1.0f) {
            return false;
        }
        framesPerSecond_ = static_cast<float>(frames_) / elapsed;
        lastMeasurement_ = now;
        frames_ = 0;
        return true;
    }
    float FramesPerSecond() const { return framesPerSecond_; }
    uint32_t FramesCounted() const { return frames_; }

private:
    uint32_t frames_ = 0;
    float lastMeasurement_ = 0.0f;
    float framesPerSecond_ = 0.0f;
};
