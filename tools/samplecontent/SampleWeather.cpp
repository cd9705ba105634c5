// The weather's files of the start-up pack: the storm, cloud and bolt
// textures and the weather sounds (quiet stand-ins of our own).
#include <cmath>
#include <cstdint>
#include <vector>

#include "ddstool/DdsTool.h"
#include "samplecontent/SampleContent.h"
#include "soundwriter/SoundWriter.h"

namespace samplecontent {
namespace {

constexpr uint32_t kWeatherSide = 32;

// An RGBA image whose texel (x, y) is shade(u, v) with u, v in 0..1.
template <typename Shade>
std::vector<uint8_t> Image(Shade shade) {
    std::vector<uint8_t> rgba(size_t(kWeatherSide) * kWeatherSide * 4);
    for (uint32_t y = 0; y < kWeatherSide; ++y) {
        for (uint32_t x = 0; x < kWeatherSide; ++x) {
            const float u = (float(x) + 0.5f) / kWeatherSide, v = (float(y) + 0.5f) / kWeatherSide;
            uint8_t* p = &rgba[(size_t(y) * kWeatherSide + x) * 4];
            shade(u, v, p);
        }
    }
    return rgba;
}

uint8_t Byte(float value) {
    return static_cast<uint8_t>(std::fmin(std::fmax(value, 0.0f), 1.0f) * 255.0f);
}

}  // namespace

std::vector<SampleFile> BuildWeatherFiles() {
    std::vector<SampleFile> files;
    auto add = [&](const char* name, std::vector<uint8_t> rgba) {
        files.push_back({name, ddstool::BuildMippedArgbDds(kWeatherSide, kWeatherSide, rgba)});
    };
    // A drop: white, opaque along the middle column.
    add("rain_64x64.dds", Image([](float u, float, uint8_t* p) {
            p[0] = p[1] = p[2] = 255;
            p[3] = Byte(1.0f - std::fabs(u - 0.5f) * 4.0f);
        }));
    // A flake: round, soft edges.
    auto round = [](uint8_t r, uint8_t g, uint8_t b) {
        return [=](float u, float v, uint8_t* p) {
            p[0] = r, p[1] = g, p[2] = b;
            p[3] = Byte(1.0f - std::hypot(u - 0.5f, v - 0.5f) * 2.0f);
        };
    };
    add("snow_64x64.dds", Image(round(255, 255, 255)));
    // Dust: a faint, uneven haze thinning to its rim.  Each puff of a sand
    // storm is wider than the view around the camera, so an opaque one would
    // hide the world behind one flat colour.
    add("duststorm.dds", Image([](float u, float v, uint8_t* p) {
            p[0] = 140, p[1] = 102, p[2] = 53;
            const float rim = 1.0f - std::hypot(u - 0.5f, v - 0.5f) * 2.0f;
            const float grain = 0.7f + 0.3f * std::sin(u * 19.0f + 3.0f * std::cos(v * 11.0f));
            p[3] = Byte(0.3f * rim * grain);
        }));
    // Clouds: grey bands, the partly cover thinner.
    add("full.dds", Image([](float u, float v, uint8_t* p) {
            p[0] = p[1] = p[2] = Byte(0.55f + 0.2f * std::sin(u * 12.0f) * std::cos(v * 9.0f));
            p[3] = 220;
        }));
    add("partly.dds", Image([](float u, float v, uint8_t* p) {
            p[0] = p[1] = p[2] = 200;
            p[3] = Byte(0.5f + 0.5f * std::sin(u * 7.0f + v * 5.0f));
        }));
    // Bolts: a bright zigzag down the middle.
    auto bolt = [](float phase) {
        return [=](float u, float v, uint8_t* p) {
            const float line = 0.5f + 0.15f * std::sin(v * 20.0f + phase);
            p[0] = p[1] = 255;
            p[2] = 240;
            p[3] = Byte(1.0f - std::fabs(u - line) * 12.0f);
        };
    };
    add("lightning01.dds", Image(bolt(0.0f)));
    add("lightning02.dds", Image(bolt(1.7f)));
    // Quiet sounds: half a second of silence each, so the weather's
    // categories play without noise.
    const std::vector<uint8_t> silence = soundwriter::MakeFill(22050, 0);
    for (const char* name :
         {"rain_light.wav", "rain_medium.wav", "rain_hardest.wav", "wind_01.wav", "snow_medium.wav",
          "snow_heavy.wav", "sandstorm_01.wav", "sandstorm_02.wav", "lightning_close_01.wav",
          "lightning_close_02.wav", "lightning_close_03.wav", "lightning_distance_01.wav",
          "lightning_distance_02.wav", "lightning_distance_03.wav"}) {
        files.push_back({name, soundwriter::BuildWav(silence, 22050, 16, 1)});
    }
    return files;
}

}  // namespace samplecontent
