#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game_engine/textures/VideoServices.h"

namespace engine3d {

// The headless video services: a "video" file is a line of text
// "<width> <height> <frames>", and each decoded frame is a test pattern
// (pixel (x, y) of frame f is 0xFF000000 | f << 16 | (x & 0xFF) << 8 | (y & 0xFF)).
// Every call is logged by name for tests.
class TestPatternVideoServices final : public VideoServices {
public:
    VideoStream Open(const char* fileName) override;
    void Close(VideoStream stream) override;
    bool IsFrameDue(VideoStream stream) override;
    void DecodeFrame(VideoStream stream) override;
    int32_t GetFrameNumber(VideoStream stream) override;
    int32_t GetFrameCount(VideoStream stream) override;
    void SetFrameNumber(VideoStream stream, int32_t number) override;
    void CopyFrame(VideoStream stream, uint8_t* destination, int32_t pitch, int32_t height,
                   int32_t x, int32_t y) override;
    void NextFrame(VideoStream stream) override;
    void GotoFrame(VideoStream stream, int32_t number) override;
    int32_t GetWidth(VideoStream stream) override;
    int32_t GetHeight(VideoStream stream) override;
    bool IsFinished(VideoStream stream) override;
    void Pause(VideoStream stream) override;
    bool Resume(VideoStream stream) override;
    void SetVolume(VideoStream stream, float volume) override;
    void SetPan(VideoStream stream, float pan) override;

    static uint32_t PatternPixel(int32_t frame, int32_t x, int32_t y);

    std::vector<std::string> calls;
    bool frameDue = true;
    size_t Count(const std::string& op) const;

private:
    struct Stream {
        int32_t width = 0, height = 0, frames = 0;
        int32_t next = 1, decoded = 0;
    };
    // Logs the call; the open stream, or null.
    Stream* Get(VideoStream stream, const char* call);
    // Logs the call; the stream's field, or 0 when it is not open.
    int32_t Read(VideoStream stream, const char* call, int32_t Stream::*field);
    std::vector<std::unique_ptr<Stream>> streams_;
};

}  // namespace engine3d
