// The OpenAL Soft form, run without a sound card: each test runs in a child
// process (OpenAL Soft reads its drivers and configuration once per process)
// that uses the "null" backend or the wave writer, and reports by exit code.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "platform/os/File.h"
#include "platform/sound/OpenALAudioDevice.h"
#include "platform/sound/WavReader.h"
#include "soundwriter/SoundWriter.h"
#include "support/TempFolder.h"

using platform::sound::OpenALAudioDevice;

namespace {

// Evaluates the condition once and, when it fails, returns false from the enclosing function, so
// it fits only functions that return bool. That false travels up through the body to RunChild,
// which turns it into exit code 1. The do/while makes the macro a single statement, so it can
// stand in an unbraced if.
#define CHILD_CHECK(condition)                                                           \
    do {                                                                                 \
        if (!(condition)) {                                                              \
            std::fprintf(stderr, "check failed at line %d: %s\n", __LINE__, #condition); \
            return false;                                                                \
        }                                                                                \
    } while (0)

// Runs body in the child with the drivers and configuration file given, and
// leaves it with 0 when body holds.  _exit skips the leak check of OpenAL's
// process-lifetime state.
void RunChild(const char* drivers, const std::string& config, bool (*body)(const std::string&),
              const std::string& folder) {
    // The environment has to be set before body makes its first OpenAL call, because later changes
    // would not be read.
    setenv("ALSOFT_DRIVERS", drivers, 1);
    if (!config.empty()) {
        setenv("ALSOFT_CONF", config.c_str(), 1);
    }
    // By the time body returns, its local devices are destroyed, which _exit below would not do
    // for them.
    const bool ok = body(folder);
    std::fflush(stderr);
    _exit(ok ? 0 : 1);
}

// A configuration whose wave writer writes 16-bit stereo at 22,050 Hz.
std::string WriteWaveConfig(const TempFolder& folder) {
    const std::string text =
        "[general]\nchannels = stereo\nsample-type = int16\nfrequency = 22050\nhrtf = false\n"
        "[wave]\nfile = " +
        folder.Join("out.wav") + "\n";
    return folder.Write("alsoft.conf", text);
}

// Both values come from the 16-bit samples: nonSilentSeconds adds up the loud frames wherever they
// lie, and peak is the largest absolute sample of any channel, from 0 to 32768.
struct Analysis {
    double nonSilentSeconds = 0.0;
    int peak = 0;
};

// Reads the wave writer's file (PCM or extensible header, 16 bits).
bool Analyse(const std::string& path, Analysis& out) {
    std::vector<uint8_t> bytes;
    CHILD_CHECK(platform::os::ReadWholeFile(path, bytes));
    CHILD_CHECK(bytes.size() > 44 && std::memcmp(bytes.data(), "RIFF", 4) == 0);
    // Chunks begin after the 12 bytes of "RIFF", the file size and the form type.
    size_t pos = 12;
    int channels = 0;
    int bits = 0;
    uint32_t rate = 0;
    while (pos + 8 <= bytes.size()) {
        uint32_t size = 0;
        // The fields are copied as they lie in the file, so this relies on a little-endian host.
        std::memcpy(&size, bytes.data() + pos + 4, 4);
        const uint8_t* body = bytes.data() + pos + 8;
        if (std::memcmp(bytes.data() + pos, "fmt ", 4) == 0) {
            channels = body[2] | (body[3] << 8);
            std::memcpy(&rate, body + 4, 4);
            bits = body[14] | (body[15] << 8);
        } else if (std::memcmp(bytes.data() + pos, "data", 4) == 0) {
            // The format has to come before the data. If "data" is met first, the three values are
            // still zero and the check fails, which also keeps the divisions below from dividing
            // by zero.
            CHILD_CHECK(bits == 16 && channels > 0 && rate > 0);
            // The size in the header is capped at the bytes really present, so the sample loop
            // can't read past the end of the buffer.
            const size_t available = std::min<size_t>(size, bytes.size() - pos - 8);
            // Two bytes per sample and channel: 88200 bytes of stereo make 22050 frames, which at
            // 22050 Hz is 1 s.
            const size_t frames = available / (2u * static_cast<size_t>(channels));
            size_t loud = 0;
            for (size_t f = 0; f < frames; ++f) {
                int frameMax = 0;
                for (int c = 0; c < channels; ++c) {
                    int16_t v = 0;
                    std::memcpy(&v, body + (f * channels + c) * 2, 2);
                    // Taken as an int, since the absolute value of -32768 does not fit in 16 bits.
                    frameMax = std::max(frameMax, std::abs(static_cast<int>(v)));
                }
                out.peak = std::max(out.peak, frameMax);
                // A frame counts once, however many of its channels are loud. Quiet frames within
                // a sound are left out too, so the total can be a little below the real duration;
                // callers allow for that with a tolerance.
                if (frameMax > 200) {
                    ++loud;
                }
            }
            out.nonSilentSeconds = static_cast<double>(loud) / rate;
            return true;
        }
        // Chunks are padded to an even length, and the pad byte is not part of size: a size of 3
        // advances by 8 + 3 + 1 = 12.
        pos += 8 + size + (size & 1u);
    }
    std::fprintf(stderr, "no data chunk\n");
    return false;
}

// Waits (bounded) until done() holds.
template <class Done>
bool WaitFor(Done done) {
    // 400 sleeps of 10 ms give at least 4 s before giving up. A timeout returns false, so the
    // caller's check fails and the child does not hang.
    for (int i = 0; i < 400; ++i) {
        if (done()) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

bool NullBackendBody(const std::string&) {
    auto device = OpenALAudioDevice::Create();
    CHILD_CHECK(device != nullptr);
    const auto names = device->GetProviderNames();
    CHILD_CHECK(std::find(names.begin(), names.end(), device->GetDeviceName()) != names.end());
    CHILD_CHECK(std::find(names.begin(), names.end(), platform::sound::kFallbackProviderName) !=
                names.end());
    // The refused name comes first, so the next check also shows that a failed open leaves the
    // device able to open a provider.
    CHILD_CHECK(!device->OpenProvider("no such device"));
    CHILD_CHECK(device->OpenProvider(platform::sound::kFallbackProviderName));
    CHILD_CHECK(device->SupportsRoomTypes());
    CHILD_CHECK(device->GetMaxSamples() >= platform::sound::kVoiceCount);
    // One 200 ms buffer serves all the voices, and it stays alive until the end of the function,
    // after the provider is closed.
    const auto tone = soundwriter::MakeTone(22050, 16, 1, 200);
    for (int voice = 0; voice < platform::sound::kVoiceCount; ++voice) {
        platform::sound::VoiceSound sound;
        sound.data = tone.data();
        sound.size = static_cast<uint32_t>(tone.size());
        sound.rate = 22050;
        sound.position = {2.0f, 0.0f, 0.0f};
        sound.minDistance = 1.0f;
        sound.maxDistance = 50.0f;
        // Voice 0 gets loop count 0, which repeats without end, so it is still playing at the
        // check below however slowly the child runs. The others play once.
        sound.loopCount = voice == 0 ? 0 : 1;
        sound.effectsLevel = 0.5f;
        CHILD_CHECK(device->StartVoice(voice, sound) == 22050);
        device->SetVoiceOcclusion(voice, 0.5f);
        device->SetVoiceRate(voice, 44100);
    }
    // Each room type is selected while voice 0 is still looping; the calls return nothing, so the
    // test asks only that they complete.
    for (int type = 0; type < platform::sound::kRoomTypeCount; ++type) {
        device->SetRoomType(type);
    }
    CHILD_CHECK(!device->IsVoiceDone(0));
    device->EndVoice(0);
    CHILD_CHECK(device->IsVoiceDone(0));
    device->CloseProvider();
    // Once the provider is closed a voice has to report done, whether it ran out by itself or was
    // cut off.
    CHILD_CHECK(device->IsVoiceDone(3));
    return true;
}

bool Voice3DBody(const std::string& folder) {
    Analysis analysis;
    {
        // The device lives only in this inner block, because the wave writer completes its file
        // when the device closes, and Analyse needs the completed file.
        auto device = OpenALAudioDevice::Create();
        CHILD_CHECK(device != nullptr);
        CHILD_CHECK(device->OpenProvider(device->GetDeviceName()));
        const auto tone = soundwriter::MakeTone(22050, 16, 1, 1000);
        platform::sound::VoiceSound sound;
        sound.data = tone.data();
        sound.size = static_cast<uint32_t>(tone.size());
        sound.rate = 22050;
        sound.position = {1.0f, 0.0f, 0.0f};
        sound.minDistance = 1.0f;
        sound.maxDistance = 100.0f;
        CHILD_CHECK(device->StartVoice(0, sound) == 22050);
        CHILD_CHECK(WaitFor([&] { return device->IsVoiceDone(0); }));
        // A voice can be done before its last mixed samples reach the file. The extra silence
        // written meanwhile does not count as loud.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    CHILD_CHECK(Analyse(folder + "/out.wav", analysis));
    std::fprintf(stderr, "3D: %.3f s non-silent\n", analysis.nonSilentSeconds);
    CHILD_CHECK(std::abs(analysis.nonSilentSeconds - 1.0) <= 0.1);
    return true;
}

// Plays a 1 s ".wav" in 2D at the volume named by the file "volume" and
// writes the peak to "peak".
bool Sample2DBody(const std::string& folder) {
    // The volume arrives in a file because RunChild takes a plain function pointer, which can't
    // capture values, and hands it only the folder.
    std::vector<uint8_t> volumeText;
    CHILD_CHECK(platform::os::ReadWholeFile(folder + "/volume", volumeText));
    const float volume =
        std::strtof(std::string(volumeText.begin(), volumeText.end()).c_str(), nullptr);
    Analysis analysis;
    {
        auto device = OpenALAudioDevice::Create();
        CHILD_CHECK(device != nullptr);
        const auto wav =
            soundwriter::BuildWav(soundwriter::MakeTone(22050, 16, 1, 1000), 22050, 16, 1);
        platform::sound::PcmSound pcm;
        std::string error;
        CHILD_CHECK(platform::sound::ReadWav(wav.data(), wav.size(), pcm, error));
        // The samples are moved into the device, so pcm must not be used after this; later calls
        // go through the handle.
        const auto handle = device->LoadSample(std::move(pcm));
        CHILD_CHECK(handle != 0);
        CHILD_CHECK(device->GetSampleLengthMs(handle) == 1000);
        device->SetSampleVolumePan(handle, volume, 0.5f);
        CHILD_CHECK(device->PlaySample(handle, 1));
        CHILD_CHECK(WaitFor([&] { return !device->IsSamplePlaying(handle); }));
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    CHILD_CHECK(Analyse(folder + "/out.wav", analysis));
    std::fprintf(stderr, "2D: %.3f s non-silent, peak %d\n", analysis.nonSilentSeconds,
                 analysis.peak);
    CHILD_CHECK(std::abs(analysis.nonSilentSeconds - 1.0) <= 0.1);
    // The peak has to leave by file too, as the child's memory is gone after the exit. It is
    // written only when the checks above held.
    const std::string peak = std::to_string(analysis.peak);
    CHILD_CHECK(platform::os::WriteWholeFile(folder + "/peak", peak.data(), peak.size()));
    return true;
}

// Gives -1 when the file can't be read and 0 when its text is not a number; the ASSERT_GT in the
// volume test rejects both for the full-volume run.
int ReadPeak(const TempFolder& folder) {
    std::vector<uint8_t> text;
    if (!platform::os::ReadWholeFile(folder.Join("peak"), text)) {
        return -1;
    }
    return std::atoi(std::string(text.begin(), text.end()).c_str());
}

}  // namespace

TEST(OpenALDevice, NullBackendHasContextVoicesAndRoomTypes) {
    TempFolder folder;
    // The child must exit with code 0; the empty pattern accepts any text on stderr.
    EXPECT_EXIT(RunChild("null", "", NullBackendBody, folder.Path()), ::testing::ExitedWithCode(0),
                "");
}

TEST(OpenALDevice, WaveWriterHearsOneSecondOf3DVoice) {
    TempFolder folder;
    const std::string config = WriteWaveConfig(folder);
    EXPECT_EXIT(RunChild("wave", config, Voice3DBody, folder.Path()), ::testing::ExitedWithCode(0),
                "");
}

TEST(OpenALDevice, WaveWriterHearsTwoDSampleAtItsVolume) {
    TempFolder folder;
    const std::string config = WriteWaveConfig(folder);
    folder.Write("volume", "1.0");
    EXPECT_EXIT(RunChild("wave", config, Sample2DBody, folder.Path()), ::testing::ExitedWithCode(0),
                "");
    const int full = ReadPeak(folder);
    // The second run reuses the folder and replaces both "out.wav" and "peak". If it failed early,
    // the first peak would remain and give a ratio of 1.0, which is outside the tolerance below.
    folder.Write("volume", "0.5");
    EXPECT_EXIT(RunChild("wave", config, Sample2DBody, folder.Path()), ::testing::ExitedWithCode(0),
                "");
    const int half = ReadPeak(folder);
    ASSERT_GT(full, 0);
    // Volume has to scale the samples linearly: a full peak of 16000 needs a half peak between
    // 7200 and 8800.
    EXPECT_NEAR(static_cast<double>(half) / full, 0.5, 0.05);
}
