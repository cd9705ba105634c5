#pragma once
#include <cstdint>

// The application's video decoder as the engine sees it.  Every operation
// but Open works on the stream handle Open answered.
namespace engine3d {

using VideoStream = void*;

class VideoServices {
public:
    virtual VideoStream Open(const char* fileName) = 0;
    virtual void Close(VideoStream stream) = 0;
    virtual bool IsFrameDue(VideoStream stream) = 0;
    virtual void DecodeFrame(VideoStream stream) = 0;
    // The number of the frame last decoded, 1-based.
    virtual int32_t GetFrameNumber(VideoStream stream) = 0;
    virtual int32_t GetFrameCount(VideoStream stream) = 0;
    virtual void SetFrameNumber(VideoStream stream, int32_t number) = 0;
    // The decoded frame as 32-bit pixels with alpha 0xFF, at (x, y) of a
    // destination of pitch bytes a row and height rows.
    virtual void CopyFrame(VideoStream stream, uint8_t* destination, int32_t pitch, int32_t height,
                           int32_t x, int32_t y) = 0;
    // To the next frame unless at the last.
    virtual void NextFrame(VideoStream stream) = 0;
    virtual void GotoFrame(VideoStream stream, int32_t number) = 0;
    virtual int32_t GetWidth(VideoStream stream) = 0;
    virtual int32_t GetHeight(VideoStream stream) = 0;
    // The last frame has been decoded.
    virtual bool IsFinished(VideoStream stream) = 0;
    virtual void Pause(VideoStream stream) = 0;
    virtual bool Resume(VideoStream stream) = 0;
    virtual void SetVolume(VideoStream stream, float volume) = 0;
    virtual void SetPan(VideoStream stream, float pan) = 0;
    virtual ~VideoServices() = default;
};

}  // namespace engine3d
