/*
 * Works out how long PCM data lasts and routes a sound file in memory to the decoder for its type.
 */
#include "platform/sound/PcmSound.h"

#include "platform/sound/Mp3Decoder.h"
#include "platform/sound/WavReader.h"

namespace platform::sound {

uint32_t PcmLengthMs(uint64_t size, int32_t rate, int32_t bits, int32_t channels) {
    if (rate <= 0 || bits <= 0 || channels <= 0) {
        return 0;
    }
    // size x 8000 / (rate x bits x channels), in 64 bits so large banks can't wrap.
    const uint64_t divisor =
        static_cast<uint64_t>(rate) * static_cast<uint64_t>(bits) * static_cast<uint64_t>(channels);
    // 8000 is 8 bits per byte times 1000 ms: 44,100 bytes of 16-bit mono at 22,050 Hz give
    // 352,800,000 / 352,800 = 1000 ms.
    return static_cast<uint32_t>(size * 8000u / divisor);
}

uint32_t PcmSound::LengthMs() const {
    return PcmLengthMs(data.size(), static_cast<int32_t>(rate), bits, channels);
}

bool DecodeSoundFile(SoundFileType type, const uint8_t* data, size_t size, PcmSound& out,
                     std::string& error) {
    if (type == SoundFileType::kMp3) {
        return DecodeMp3(data, size, out, error);
    }
    return ReadWav(data, size, out, error);
}

}  // namespace platform::sound
