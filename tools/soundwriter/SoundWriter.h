#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace soundwriter {

// A tone of `ms` milliseconds: 16-bit (or 8-bit) PCM, a square-ish wave of
// the given peak (0..1 of full scale) repeated on every channel.
std::vector<uint8_t> MakeTone(uint32_t rate, uint16_t bits, uint16_t channels, uint32_t ms,
                              float peak = 0.5f, uint32_t frequency = 441);
// Bytes that are all one value, for telling samples apart by their bytes.
std::vector<uint8_t> MakeFill(size_t size, uint8_t value);

// A RIFF "WAVE" file around PCM bytes.
std::vector<uint8_t> BuildWav(const std::vector<uint8_t>& pcm, uint32_t rate, uint16_t bits,
                              uint16_t channels, uint16_t formatTag = 1);

// `frames` silent MPEG-1 Layer III frames (44,100 Hz, 128 kbit/s, mono),
// 1,152 samples each.
std::vector<uint8_t> BuildSilentMp3(uint32_t frames);
// Frames that last at least `ms` milliseconds.
std::vector<uint8_t> BuildSilentMp3Ms(uint32_t ms);

// A sample bank: the samples' bytes one after another in "<base>.wav" and
// one index line "name offset size rate bits" per sample in "<base>.idx".
class BankWriter {
public:
    void Add(const std::string& name, const std::vector<uint8_t>& bytes, int32_t rate = 22050,
             int32_t bits = 16);
    // A line written as given (for bad entries).
    void AddRawLine(const std::string& line) { lines_.push_back(line); }
    size_t Offset() const { return data_.size(); }
    // Writes base + ".wav" and base + ".idx" (folders must exist).
    bool Write(const std::string& base) const;
    bool WriteIndexOnly(const std::string& path) const;
    bool WriteDataOnly(const std::string& path) const;

private:
    std::vector<uint8_t> data_;
    std::vector<std::string> lines_;
};

bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes);

}  // namespace soundwriter
