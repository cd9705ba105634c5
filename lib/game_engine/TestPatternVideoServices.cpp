/*
 * Stands in for a video player by computing its pictures instead of decoding them. Open reads a
 * width, height and frame count from a text file, and CopyFrame paints a pattern that depends on
 * frame and position. Each stream keeps two positions: next, which NextFrame and GotoFrame move,
 * and decoded, which DecodeFrame takes from next and the copy and queries use. The player calls
 * are logged by name in calls, where Count finds them.
 */
#include "game_engine/TestPatternVideoServices.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace engine3d {

// Opaque, with frame, x and y in one byte each: frame 1, x 2, y 3 gives 0xFF010203. The values
// wrap at 256, so frame 256 looks like frame 0.
uint32_t TestPatternVideoServices::PatternPixel(int32_t frame, int32_t x, int32_t y) {
    return 0xFF000000u | (uint32_t(frame) & 0xFF) << 16 | (uint32_t(x) & 0xFF) << 8 |
           (uint32_t(y) & 0xFF);
}

size_t TestPatternVideoServices::Count(const std::string& op) const {
    return size_t(std::count(calls.begin(), calls.end(), op));
}

// Handles are only compared by address and not dereferenced, so null or a closed handle normally
// finds nothing and the callers fall back to a default.
TestPatternVideoServices::Stream* TestPatternVideoServices::Get(VideoStream stream) {
    for (auto& s : streams_) {
        if (s.get() == stream) {
            return s.get();
        }
    }
    return nullptr;
}

VideoStream TestPatternVideoServices::Open(const char* fileName) {
    calls.emplace_back("Open");
    std::FILE* file = std::fopen(fileName, "r");
    if (file == nullptr) {
        return nullptr;
    }
    auto stream = std::make_unique<Stream>();
    const int read =
        std::fscanf(file, "%d %d %d", &stream->width, &stream->height, &stream->frames);
    // Closed before the checks, so a rejected file is not left open. All three numbers must be
    // read and positive, and each side may be at most 4096.
    std::fclose(file);
    if (read != 3 || stream->width <= 0 || stream->height <= 0 || stream->frames <= 0 ||
        stream->width > 4096 || stream->height > 4096) {
        return nullptr;
    }
    // The handle is the address of the heap object, which stays put when streams_ grows, and is
    // good until Close.
    return streams_.emplace_back(std::move(stream)).get();
}

void TestPatternVideoServices::Close(VideoStream stream) {
    calls.emplace_back("Close");
    std::erase_if(streams_, [stream](const auto& s) { return s.get() == stream; });
}

bool TestPatternVideoServices::IsFrameDue(VideoStream) {
    calls.emplace_back("IsFrameDue");
    return frameDue;
}

void TestPatternVideoServices::DecodeFrame(VideoStream stream) {
    calls.emplace_back("DecodeFrame");
    if (Stream* s = Get(stream)) {
        s->decoded = s->next;
    }
}

int32_t TestPatternVideoServices::GetFrameNumber(VideoStream stream) {
    calls.emplace_back("GetFrameNumber");
    Stream* s = Get(stream);
    return s != nullptr ? s->decoded : 0;
}

int32_t TestPatternVideoServices::GetFrameCount(VideoStream stream) {
    calls.emplace_back("GetFrameCount");
    Stream* s = Get(stream);
    return s != nullptr ? s->frames : 0;
}

void TestPatternVideoServices::SetFrameNumber(VideoStream stream, int32_t number) {
    calls.emplace_back("SetFrameNumber");
    if (Stream* s = Get(stream)) {
        // Changes only the shown frame, without a range check; the next DecodeFrame replaces it
        // with next.
        s->decoded = number;
    }
}

void TestPatternVideoServices::CopyFrame(VideoStream stream, uint8_t* destination, int32_t pitch,
                                         int32_t height, int32_t x, int32_t y) {
    calls.emplace_back("CopyFrame");
    Stream* s = Get(stream);
    if (s == nullptr || destination == nullptr || x < 0 || y < 0) {
        return;
    }
    for (int32_t row = 0; row < s->height && y + row < height; ++row) {
        // Pitch is in bytes and a pixel takes 4, so with pitch 40 and x = 8 just two columns are
        // written. Whatever passes the right or bottom border is left out.
        for (int32_t col = 0; col < s->width && (x + col + 1) * 4 <= pitch; ++col) {
            const uint32_t pixel = PatternPixel(s->decoded, col, row);
            std::memcpy(destination + size_t(y + row) * size_t(pitch) + size_t(x + col) * 4, &pixel,
                        4);
        }
    }
}

void TestPatternVideoServices::NextFrame(VideoStream stream) {
    calls.emplace_back("NextFrame");
    // Stops at the last frame instead of wrapping, so further calls leave next unchanged.
    if (Stream* s = Get(stream); s != nullptr && s->next < s->frames) {
        ++s->next;
    }
}

void TestPatternVideoServices::GotoFrame(VideoStream stream, int32_t number) {
    calls.emplace_back("GotoFrame");
    if (Stream* s = Get(stream)) {
        // Frames count from 1. The clamp needs at least one frame, which Open has made sure of.
        s->next = std::clamp(number, 1, s->frames);
    }
}

int32_t TestPatternVideoServices::GetWidth(VideoStream stream) {
    calls.emplace_back("GetWidth");
    Stream* s = Get(stream);
    return s != nullptr ? s->width : 0;
}

int32_t TestPatternVideoServices::GetHeight(VideoStream stream) {
    calls.emplace_back("GetHeight");
    Stream* s = Get(stream);
    return s != nullptr ? s->height : 0;
}

bool TestPatternVideoServices::IsFinished(VideoStream stream) {
    calls.emplace_back("IsFinished");
    Stream* s = Get(stream);
    // Looks at the decoded frame, so moving next to the last frame is not enough: DecodeFrame must
    // follow. An unknown stream is never finished.
    return s != nullptr && s->decoded >= s->frames;
}

void TestPatternVideoServices::Pause(VideoStream) {
    calls.emplace_back("Pause");
}

bool TestPatternVideoServices::Resume(VideoStream) {
    calls.emplace_back("Resume");
    return true;
}

void TestPatternVideoServices::SetVolume(VideoStream, float) {
    calls.emplace_back("SetVolume");
}

void TestPatternVideoServices::SetPan(VideoStream, float) {
    calls.emplace_back("SetPan");
}

}  // namespace engine3d
