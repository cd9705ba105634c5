// The music's track table and its choice of track for a situation.
#include <string>

#include "knclient/sound/MusicManager.h"

namespace {

// The position is the track number that CueTrack and ChooseTrack return as plain figures, so
// inserting or moving a name means changing those too. Empires stand in the order OL, AU, ZU here,
// but ByEmpire takes AU first, which is why its arguments read 26, 25, 27.
const char* const kTrackFiles[MusicManager::kTrackCount] = {
    "Main_Title_Intro",
    "Main_Title_Loop",
    "OL_Sanctuary",
    "AU_Sanctuary",
    "ZU_Sanctuary",
    "OL_Orbital_Platform",
    "AU_Orbital_Platform",
    "ZU_Orbital_Platform",
    "Travel_Arctic",
    "Travel_Desert",
    "Travel_Temperate",
    "Travel_Volcano",
    "Combat_Arctic",
    "Combat_Desert",
    "Combat_Temperate",
    "Combat_Volcano",
    "OL_SOI_Standard",
    "AU_SOI_Standard",
    "ZU_SOI_Standard",
    "OL_SOI_Warning",
    "AU_SOI_Warning",
    "ZU_SOI_Warning",
    "OL_SOI_Combat",
    "AU_SOI_Combat",
    "ZU_SOI_Combat",
    "OL_Victory",
    "AU_Victory",
    "ZU_Victory",
    "OL_Loss",
    "AU_Loss",
    "ZU_Loss",
    "OL_Promotion",
    "AU_Promotion",
    "ZU_Promotion",
    "Cavern_Ambient",
    "Cavern_Combat",
    "Cavern_Module",
};

constexpr int32_t kNone = MusicManager::kNoTrack;

// By empire 0 (AU), 1 (OL), 2 (ZU); none for anything else.
int32_t ByEmpire(int32_t empire, int32_t au, int32_t ol, int32_t zu) {
    switch (empire) {
        case 0:
            return au;
        case 1:
            return ol;
        case 2:
            return zu;
        default:
            return kNone;
    }
}

// By climate 0 desert, 1 volcanic, 2 temperate, 3 arctic.
int32_t ByClimate(int32_t climate, int32_t desert, int32_t volcanic, int32_t temperate,
                  int32_t arctic) {
    switch (climate) {
        case 0:
            return desert;
        case 1:
            return volcanic;
        case 2:
            return temperate;
        case 3:
            return arctic;
        default:
            return kNone;
    }
}

}  // namespace

StringRef MusicManager::GetTrackName(int32_t track) {
    // Filled on the first call, which the MusicManager constructor makes, and kept for the whole
    // run. A number outside the table, kNoTrack included, gives a default StringRef.
    static StringRef names[kTrackCount];
    static bool built = false;
    if (!built) {
        for (int32_t i = 0; i < kTrackCount; ++i) {
            names[i] = StringRef((std::string(kTrackFiles[i]) + ".mp3").c_str());
        }
        built = true;
    }
    return track >= 0 && track < kTrackCount ? names[track] : StringRef();
}

int32_t MusicManager::CueTrack(int32_t cue, int32_t empire) {
    switch (cue) {
        case kCueTitleIntro:
            // The intro is the same for all players, so it plays even when no empire is set; the
            // other cues then have no track.
            return 0;
        case kCueVictory:
            return ByEmpire(empire, 26, 25, 27);
        case kCueLoss:
            return ByEmpire(empire, 29, 28, 30);
        case kCuePromotion:
            return ByEmpire(empire, 32, 31, 33);
        default:
            return kNone;
    }
}

// The tests run from the strongest claim to the weakest, and the first that holds decides. The
// result depends on nothing but the flags, climate_, influenceEmpire_ and enabled_, so calling it
// changes no state. A fast change also makes StartCrossFade loop the track without end instead of
// three times.
int32_t MusicManager::ChooseTrack(bool& fast) const {
    fast = false;
    int32_t track = kNone;
    const int32_t empire = influenceEmpire_;
    if ((flags_ & kInZone) == 0) {
        // Outside a zone the title loop plays, whatever the other flags say.
        track = 1;
    } else if ((flags_ & kSanctuary) != 0) {
        track = (flags_ & kSanctuaryVariant) != 0 ? ByEmpire(empire, 6, 5, 7)
                                                  : ByEmpire(empire, 3, 2, 4);
    } else if ((flags_ & kCavern) != 0) {
        // Threat is asked before combat here; outside caverns combat comes first.
        if ((flags_ & kThreat) != 0) {
            track = 36;
            fast = true;
        } else if ((flags_ & kCombat) != 0) {
            track = 35;
            fast = true;
        } else {
            track = 34;
        }
    } else if ((flags_ & kCombat) != 0) {
        fast = true;
        // Influence outweighs climate: in a desert zone nobody holds, combat gives track 13, but
        // under empire 1 it gives 22.
        track = empire == kNoEmpire ? ByClimate(climate_, 13, 15, 14, 12)
                                    : ByEmpire(empire, 23, 22, 24);
    } else if ((flags_ & kThreat) != 0) {
        fast = true;
        // Without an empire a threat sounds just like combat; with one it takes the warning track,
        // for instance 19 for empire 1.
        track = empire == kNoEmpire ? ByClimate(climate_, 13, 15, 14, 12)
                                    : ByEmpire(empire, 20, 19, 21);
    } else if (empire == kNoEmpire) {
        // This stands before the alert test, so a kBaseAlert left over after the influence has
        // gone to kNoEmpire has no effect.
        track = ByClimate(climate_, 9, 11, 10, 8);
    } else if ((flags_ & (kBaseAlert | kContested)) != 0) {
        fast = true;
        track = ByEmpire(empire, 20, 19, 21);
    } else {
        track = ByEmpire(empire, 17, 16, 18);
    }
    // The first half of the test is needed, because kNone equals the size of the bitset and test
    // would throw for it. A disabled track gets no substitute: the answer is silence.
    if (track != kNone && !enabled_.test(static_cast<size_t>(track))) {
        track = kNone;
    }
    return track;
}
