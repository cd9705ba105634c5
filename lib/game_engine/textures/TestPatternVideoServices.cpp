#include "game_engine/textures/TestPatternVideoServices.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace engine3d {

uint32_t TestPatternVideoServices::PatternPixel(int32_t frame, int32_t x, int32_t y) {
    return 0xFF000000u | (uint32_t(frame) & 0xFF) << 16 | (uint32_t(x) & 0xFF) << 8 |
           (uint32_t(y) & 0xFF);
}

size_t TestPatternVideoServices::Count(const std::string& op) const {
    return size_t(std::count(calls.begin(), calls.end(), op));
}

TestPatternVideoServices::Stream* TestPatternVideoServices::Get(VideoStream stream,
                                                                const char* call) {
    calls.emplace_back(call);
    for (auto& s : streams_) {
        if (s.get() == stream) {
            return s.get();
        }
    }
    return nullptr;
}

int32_t TestPatternVideoServices::Read(VideoStream stream, const char* call,
                                       int32_t Stream::*field) {
    const Stream* s = Get(stream, call);
    return s != nullptr ? s->*field : 0;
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
    std::fclose(file);
    if (read != 3 || stream->width <= 0 || stream->height <= 0 || stream->frames <= 0 ||
        stream->width > 4096 || stream->height > 4096) {
        return nullptr;
    }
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
    if (Stream* s = Get(stream, "DecodeFrame")) {
        s->decoded = s->next;
    }
}

int32_t TestPatternVideoServices::GetFrameNumber(VideoStream stream) {
    return Read(stream, "GetFrameNumber", &Stream::decoded);
}

int32_t TestPatternVideoServices::GetFrameCount(VideoStream stream) {
    return Read(stream, "GetFrameCount", &Stream::frames);
}

void TestPatternVideoServices::SetFrameNumber(VideoStream stream, int32_t number) {
    if (Stream* s = Get(stream, "SetFrameNumber")) {
        s->decoded = number;
    }
}

void TestPatternVideoServices::CopyFrame(VideoStream stream, uint8_t* destination, int32_t pitch,
                                         int32_t height, int32_t x, int32_t y) {
    Stream* s = Get(stream, "CopyFrame");
    if (s == nullptr || destination == nullptr || x < 0 || y < 0) {
        return;
    }
    for (int32_t row = 0; row < s->height && y + row < height; ++row) {
        for (int32_t col = 0; col < s->width && (x + col + 1) * 4 <= pitch; ++col) {
            const uint32_t pixel = PatternPixel(s->decoded, col, row);
            std::memcpy(destination + size_t(y + row) * size_t(pitch) + size_t(x + col) * 4, &pixel,
                        4);
        }
    }
}

void TestPatternVideoServices::NextFrame(VideoStream stream) {
    if (Stream* s = Get(stream, "NextFrame"); s != nullptr && s->next < s->frames) {
        ++s->next;
    }
}

void TestPatternVideoServices::GotoFrame(VideoStream stream, int32_t number) {
    if (Stream* s = Get(stream, "GotoFrame")) {
        s->next = std::clamp(number, 1, s->frames);
    }
}

int32_t TestPatternVideoServices::GetWidth(VideoStream stream) {
    return Read(stream, "GetWidth", &Stream::width);
}

int32_t TestPatternVideoServices::GetHeight(VideoStream stream) {
    return Read(stream, "GetHeight", &Stream::height);
}

bool TestPatternVideoServices::IsFinished(VideoStream stream) {
    Stream* s = Get(stream, "IsFinished");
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
