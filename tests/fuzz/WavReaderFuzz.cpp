// Sound files: the RIFF reader and the MPEG decoder over the same bytes.
#include <string>

#include "FuzzTarget.h"
#include "platform/sound/PcmSound.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    platform::sound::PcmSound sound;
    std::string error;
    if (platform::sound::DecodeSoundFile(platform::sound::SoundFileType::kWav, data, size, sound,
                                         error)) {
        sound.LengthMs();
    }
    if (size < 4096) {
        (void)platform::sound::DecodeSoundFile(platform::sound::SoundFileType::kMp3, data, size,
                                               sound, error);
    }
    return 0;
}
