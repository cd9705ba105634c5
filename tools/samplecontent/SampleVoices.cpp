// The voice macros' phrases as short generated tones, one file per phrase,
// sex and voice (1 to 5), named as the voice macro asks for them: "V", the
// sound parts of the phrase's levels, then "_male_NN.wav" or
// "_female_NN.wav".
#include <cstdio>
#include <string>
#include <vector>

#include "samplecontent/SampleContent.h"
#include "soundwriter/SoundWriter.h"

namespace samplecontent {

namespace {

// The sound parts of strings.str's voice catalogue: each group's level-2
// part and the level-3 parts under it.
struct VoiceGroup {
    const char* prefix;
    std::vector<const char*> phrases;
};

const std::vector<VoiceGroup>& VoiceGroups() {
    static const std::vector<VoiceGroup> groups = {
        {"",
         {"Anytime", "Best", "CeaseFire", "DontKnow", "Excellent", "Fantastic", "GreatShot", "Hail",
          "Move", "No", "Quiet", "NeedReconstruction", "Sorry", "Thanks", "Help", "Wave", "Stop",
          "Yes", "ZeroChance"}},
        {"Tac",
         {"Request", "Fallback", "Cover", "Deploy", "Enemy", "Follow", "Retreat", "SpreadOut",
          "Turret", "Waypoint", "Decline"}},
    };
    return groups;
}

constexpr uint32_t kRate = 11025;
constexpr uint32_t kMilliseconds = 200;
constexpr int32_t kVoices = 5;

}  // namespace

std::vector<SampleFile> BuildVoiceMacroSounds() {
    std::vector<SampleFile> files;
    uint32_t phrase = 0;
    for (const VoiceGroup& group : VoiceGroups()) {
        for (const char* part : group.phrases) {
            for (int32_t female = 0; female < 2; ++female) {
                for (int32_t voice = 1; voice <= kVoices; ++voice) {
                    // A pitch per phrase, higher for the female voices and a
                    // step for each voice, so phrases are told apart by ear.
                    const uint32_t frequency =
                        220 + 10 * phrase + (female != 0 ? 220 : 0) + 15 * voice;
                    char suffix[24];
                    (void)std::snprintf(suffix, sizeof suffix, "_%s_%02d.wav",
                                        female != 0 ? "female" : "male", voice);
                    files.push_back(
                        {std::string("V") + group.prefix + part + suffix,
                         soundwriter::BuildWav(
                             soundwriter::MakeTone(kRate, 8, 1, kMilliseconds, 0.4f, frequency),
                             kRate, 8, 1)});
                }
            }
            ++phrase;
        }
    }
    return files;
}

}  // namespace samplecontent
