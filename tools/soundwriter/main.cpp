// soundwriter tone OUT.wav MS [RATE] [BITS] [CHANNELS]   a tone as a RIFF file
// soundwriter silence OUT.mp3 MS                         silent MPEG audio
// soundwriter bank BASE NAME:MS [NAME:MS ...]            a sample bank of tones
#include <cstdio>
#include <cstdlib>
#include <string>

#include "soundwriter/SoundWriter.h"

namespace {

int Usage() {
    std::fprintf(stderr,
                 "usage: soundwriter tone OUT.wav MS [RATE] [BITS] [CHANNELS]\n"
                 "       soundwriter silence OUT.mp3 MS\n"
                 "       soundwriter bank BASE NAME:MS [NAME:MS ...]\n");
    return 2;
}

uint32_t Number(const char* text) {
    return static_cast<uint32_t>(std::strtoul(text, nullptr, 10));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        return Usage();
    }
    const std::string command = argv[1];
    if (command == "tone") {
        const uint32_t rate = argc > 4 ? Number(argv[4]) : 22050;
        const auto bits = static_cast<uint16_t>(argc > 5 ? Number(argv[5]) : 16);
        const auto channels = static_cast<uint16_t>(argc > 6 ? Number(argv[6]) : 1);
        const auto pcm = soundwriter::MakeTone(rate, bits, channels, Number(argv[3]));
        return soundwriter::WriteFile(argv[2], soundwriter::BuildWav(pcm, rate, bits, channels))
                   ? 0
                   : 1;
    }
    if (command == "silence") {
        return soundwriter::WriteFile(argv[2], soundwriter::BuildSilentMp3Ms(Number(argv[3]))) ? 0
                                                                                               : 1;
    }
    if (command == "bank") {
        soundwriter::BankWriter bank;
        for (int i = 3; i < argc; ++i) {
            const std::string spec = argv[i];
            const size_t colon = spec.find(':');
            if (colon == std::string::npos) {
                return Usage();
            }
            bank.Add(spec.substr(0, colon),
                     soundwriter::MakeTone(22050, 16, 1, Number(spec.c_str() + colon + 1)));
        }
        return bank.Write(argv[2]) ? 0 : 1;
    }
    return Usage();
}
