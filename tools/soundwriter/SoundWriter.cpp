#include "soundwriter/SoundWriter.h"

#include <cstdio>

#include "platform/os/File.h"

namespace soundwriter {
namespace {

void PutU16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(static_cast<uint8_t>(v & 0xFF));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

void PutU32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<uint8_t>((v >> (8 * i)) & 0xFF));
    }
}

void PutTag(std::vector<uint8_t>& out, const char* tag) {
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<uint8_t>(tag[i]));
    }
}

}  // namespace

std::vector<uint8_t> MakeTone(uint32_t rate, uint16_t bits, uint16_t channels, uint32_t ms,
                              float peak, uint32_t frequency) {
    const uint64_t frames = static_cast<uint64_t>(rate) * ms / 1000u;
    const uint32_t period = frequency > 0 ? rate / frequency : rate;
    std::vector<uint8_t> out;
    out.reserve(frames * channels * (bits / 8u));
    for (uint64_t i = 0; i < frames; ++i) {
        const bool high = period == 0 || (i % period) < period / 2;
        for (uint16_t c = 0; c < channels; ++c) {
            if (bits == 8) {
                const int v = 128 + static_cast<int>((high ? 127.0f : -127.0f) * peak);
                out.push_back(static_cast<uint8_t>(v));
            } else {
                const auto v = static_cast<int16_t>((high ? 32767.0f : -32767.0f) * peak);
                PutU16(out, static_cast<uint16_t>(v));
            }
        }
    }
    return out;
}

std::vector<uint8_t> MakeFill(size_t size, uint8_t value) {
    return std::vector<uint8_t>(size, value);
}

std::vector<uint8_t> BuildWav(const std::vector<uint8_t>& pcm, uint32_t rate, uint16_t bits,
                              uint16_t channels, uint16_t formatTag) {
    std::vector<uint8_t> out;
    const uint16_t blockAlign = static_cast<uint16_t>(channels * (bits / 8u));
    PutTag(out, "RIFF");
    PutU32(out, static_cast<uint32_t>(36 + pcm.size()));
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    PutU32(out, 16);
    PutU16(out, formatTag);
    PutU16(out, channels);
    PutU32(out, rate);
    PutU32(out, rate * blockAlign);
    PutU16(out, blockAlign);
    PutU16(out, bits);
    PutTag(out, "data");
    PutU32(out, static_cast<uint32_t>(pcm.size()));
    out.insert(out.end(), pcm.begin(), pcm.end());
    return out;
}

std::vector<uint8_t> BuildSilentMp3(uint32_t frames) {
    // Header: sync, MPEG-1, Layer III, no CRC; 128 kbit/s, 44,100 Hz, no
    // padding; mono.  417 bytes a frame.  Zero side information and main data
    // decode to silence.
    constexpr size_t kFrameSize = 144 * 128000 / 44100;
    std::vector<uint8_t> out;
    out.reserve(kFrameSize * frames);
    for (uint32_t f = 0; f < frames; ++f) {
        const size_t start = out.size();
        out.resize(start + kFrameSize, 0);
        out[start] = 0xFF;
        out[start + 1] = 0xFB;
        out[start + 2] = 0x90;
        out[start + 3] = 0xC4;
    }
    return out;
}

std::vector<uint8_t> BuildSilentMp3Ms(uint32_t ms) {
    const uint64_t samples = static_cast<uint64_t>(ms) * 44100u / 1000u;
    return BuildSilentMp3(static_cast<uint32_t>((samples + 1151) / 1152) + 1);
}

void BankWriter::Add(const std::string& name, const std::vector<uint8_t>& bytes, int32_t rate,
                     int32_t bits) {
    lines_.push_back(name + " " + std::to_string(data_.size()) + " " +
                     std::to_string(bytes.size()) + " " + std::to_string(rate) + " " +
                     std::to_string(bits));
    data_.insert(data_.end(), bytes.begin(), bytes.end());
}

bool BankWriter::WriteIndexOnly(const std::string& path) const {
    std::string text;
    for (const std::string& line : lines_) {
        text += line;
        text += '\n';
    }
    return platform::os::WriteWholeFile(path, text.data(), text.size());
}

bool BankWriter::WriteDataOnly(const std::string& path) const {
    return WriteFile(path, data_);
}

bool BankWriter::Write(const std::string& base) const {
    return WriteDataOnly(base + ".wav") && WriteIndexOnly(base + ".idx");
}

bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    return platform::os::WriteWholeFile(path, bytes.data(), bytes.size());
}

}  // namespace soundwriter
