#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "game_engine/textures/VideoServices.h"

namespace platform::sound {
class AudioDevice;
}

struct AvVideo;

// The engine's video services over FFmpeg: videos are read through the asset
// database, decoded with libavcodec, converted to BGRA with libswscale, and
// their sound, resampled with libswresample, plays on the sound system's 2-D
// output.  Frame numbers: the engine's number (GetFrameNumber) is the
// 1-based number of the frame it last had decoded; GotoFrame takes a 0-based
// frame index, so GotoFrame(5) shows the sixth frame.
class AvVideoServices final : public engine3d::VideoServices {
public:
    // `output` is the sound system's 2-D output (none: videos play silent).
    explicit AvVideoServices(platform::sound::AudioDevice* output);
    ~AvVideoServices() override;

    // None (and one log line) when the file is missing or holds no video
    // FFmpeg can decode; the format is probed by content, not by its name.
    engine3d::VideoStream Open(const char* fileName) override;
    void Close(engine3d::VideoStream stream) override;
    // The current frame's time has come on the game clock.
    bool IsFrameDue(engine3d::VideoStream stream) override;
    void DecodeFrame(engine3d::VideoStream stream) override;
    int32_t GetFrameNumber(engine3d::VideoStream stream) override;
    int32_t GetFrameCount(engine3d::VideoStream stream) override;
    void SetFrameNumber(engine3d::VideoStream stream, int32_t number) override;
    void CopyFrame(engine3d::VideoStream stream, uint8_t* destination, int32_t pitch,
                   int32_t height, int32_t x, int32_t y) override;
    void NextFrame(engine3d::VideoStream stream) override;
    void GotoFrame(engine3d::VideoStream stream, int32_t frame) override;
    int32_t GetWidth(engine3d::VideoStream stream) override;
    int32_t GetHeight(engine3d::VideoStream stream) override;
    bool IsFinished(engine3d::VideoStream stream) override;
    void Pause(engine3d::VideoStream stream) override;
    bool Resume(engine3d::VideoStream stream) override;
    void SetVolume(engine3d::VideoStream stream, float volume) override;
    void SetPan(engine3d::VideoStream stream, float pan) override;

    // The decoder's values of a track's volume (0..32768) and pan (0..65536).
    static int32_t VolumeValue(float volume);
    static int32_t PanValue(float pan);
    // What the last SetVolume and SetPan handed the stream's sound track.
    int32_t GetTrackVolume(engine3d::VideoStream stream) const;
    int32_t GetTrackPan(engine3d::VideoStream stream) const;
    bool HasSound(engine3d::VideoStream stream) const;

private:
    AvVideo* Find(engine3d::VideoStream stream) const;

    platform::sound::AudioDevice* output_;
    std::vector<std::unique_ptr<AvVideo>> videos_;
};
