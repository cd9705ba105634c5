/*
 * Feeds generated WAV and MP3 bytes to the decoders and compares the decoded format, samples and
 * length with what went in. Malformed input has to be refused with an error text. The last test
 * checks the length arithmetic by itself, zero divisors included.
 */
#include <gtest/gtest.h>

#include "platform/sound/Mp3Decoder.h"
#include "platform/sound/PcmSound.h"
#include "platform/sound/WavReader.h"
#include "soundwriter/SoundWriter.h"

using platform::sound::PcmSound;

namespace {

bool Read(const std::vector<uint8_t>& bytes, PcmSound& out, std::string& error) {
    return platform::sound::ReadWav(bytes.data(), bytes.size(), out, error);
}

}  // namespace

TEST(WavReader, ReadsEachPcmLayout) {
    struct Case {
        uint32_t rate;
        uint16_t bits;
        uint16_t channels;
    };
    for (const Case& c :
         {Case{22050, 16, 1}, Case{44100, 16, 2}, Case{11025, 8, 1}, Case{8000, 8, 2}}) {
        const auto pcm = soundwriter::MakeTone(c.rate, c.bits, c.channels, 250);
        PcmSound out;
        std::string error;
        ASSERT_TRUE(Read(soundwriter::BuildWav(pcm, c.rate, c.bits, c.channels), out, error))
            << error;
        EXPECT_EQ(out.rate, c.rate);
        EXPECT_EQ(out.bits, c.bits);
        EXPECT_EQ(out.channels, c.channels);
        EXPECT_EQ(out.data, pcm);
        // The tolerance covers rounding to whole frames: 250 ms at 11025 Hz is 2756.25 frames, and
        // 2756 of them last just under 250 ms.
        EXPECT_NEAR(out.LengthMs(), 250u, 1u);
    }
}

TEST(WavReader, SkipsOtherChunksAndPadding) {
    const auto pcm = soundwriter::MakeTone(22050, 16, 1, 100);
    auto wav = soundwriter::BuildWav(pcm, 22050, 16, 1);
    // An odd-sized "LIST" chunk with its pad byte between "fmt " and "data".
    const std::vector<uint8_t> list = {'L', 'I', 'S', 'T', 3, 0, 0, 0, 'a', 'b', 'c', 0};
    // Offset 36 is the 12-byte RIFF header plus a "fmt " chunk of 8 + 16 bytes. The size in the
    // RIFF header is not adjusted, so the reader has to accept a file 12 bytes longer than it was
    // built.
    wav.insert(wav.begin() + 36, list.begin(), list.end());
    PcmSound out;
    std::string error;
    ASSERT_TRUE(Read(wav, out, error)) << error;
    EXPECT_EQ(out.data, pcm);
}

TEST(WavReader, RefusesWhatItCannotPlay) {
    const auto pcm = soundwriter::MakeTone(22050, 16, 1, 100);
    const auto good = soundwriter::BuildWav(pcm, 22050, 16, 1);
    auto truncated = good;
    // The data chunk now claims 10 bytes more than the file holds.
    truncated.resize(good.size() - 10);
    auto notRiff = good;
    notRiff[0] = 'X';
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    const Case cases[] = {
        {"truncated data", truncated},
        {"not RIFF", notRiff},
        {"too short", std::vector<uint8_t>(good.begin(), good.begin() + 8)},
        {"24 bits", soundwriter::BuildWav(pcm, 22050, 24, 1)},
        {"not PCM", soundwriter::BuildWav(pcm, 22050, 16, 1, 3)},
        {"six channels", soundwriter::BuildWav(pcm, 22050, 16, 6)},
        {"zero rate", soundwriter::BuildWav(pcm, 0, 16, 1)},
        {"no data", soundwriter::BuildWav({}, 22050, 16, 1)},
    };
    for (const Case& c : cases) {
        // Fresh for each case, so that an error or samples left by an earlier case can't satisfy
        // the checks.
        PcmSound out;
        std::string error;
        EXPECT_FALSE(Read(c.bytes, out, error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
        EXPECT_TRUE(out.data.empty()) << c.what;
    }
}

TEST(Mp3Decoder, DecodesGeneratedFramesToTheirLength) {
    const auto mp3 = soundwriter::BuildSilentMp3(40);
    PcmSound out;
    std::string error;
    ASSERT_TRUE(platform::sound::DecodeMp3(mp3.data(), mp3.size(), out, error)) << error;
    EXPECT_EQ(out.rate, 44100u);
    EXPECT_EQ(out.bits, 16);
    EXPECT_EQ(out.channels, 1);
    // 40 frames of 1,152 samples, less the decoder's start-up delay at most.
    EXPECT_LE(out.LengthMs(), 40u * 1152u * 1000u / 44100u);
    // The bounds come to 992 and 1044 ms, so up to two frames may be missing.
    EXPECT_GE(out.LengthMs(), 38u * 1152u * 1000u / 44100u);
}

TEST(Mp3Decoder, RefusesBytesWithoutFrames) {
    // An MP3 frame header starts with eleven set bits, and a run of 0x55 never has two set bits in
    // a row.
    const std::vector<uint8_t> noise(4096, 0x55);
    PcmSound out;
    std::string error;
    EXPECT_FALSE(platform::sound::DecodeMp3(noise.data(), noise.size(), out, error));
    EXPECT_FALSE(error.empty());
    // A null pointer with length 0 has to be refused as well, without being read.
    EXPECT_FALSE(platform::sound::DecodeMp3(nullptr, 0, out, error));
}

TEST(PcmLength, BankSampleOfOneSecond) {
    // 44100 bytes / 2 bytes per sample / 22050 Hz = 1 s. No channel count is passed.
    EXPECT_EQ(platform::sound::PcmLengthMs(44100, 22050, 16), 1000u);
    // A zero rate or sample width yields length 0, not a division by zero.
    EXPECT_EQ(platform::sound::PcmLengthMs(44100, 0, 16), 0u);
    EXPECT_EQ(platform::sound::PcmLengthMs(44100, 22050, 0), 0u);
}
