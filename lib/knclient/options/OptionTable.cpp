/*
 * Holds the constant tables behind the named options, the music tracks and the colour options,
 * with linear lookups into them. The constexpr builders at the top each fill one OptionRow with a
 * kind and the one storage slot that suits it, a bit number or a member pointer, and leave the
 * rest at the header's defaults. Settings finds a row by name, reads or writes an OptionValues
 * record through that slot and then acts on the row's effect. The tables live for the whole run,
 * so the pointers handed out stay valid and are not to be freed.
 */
#include "knclient/options/OptionTable.h"

#include <strings.h>

namespace {

using K = OptionKind;
using E = OptionEffect;
using V = OptionValues;

// Kind and storage have to agree. Settings::SetBool checks only the kind before ApplyBool uses the
// bit, and a kBool row left at bit -1 would make std::bitset::test throw.
constexpr OptionRow Bit(const char* name, int32_t bit, E effect = E::kStore) {
    OptionRow row{name, K::kBool, effect};
    row.bit = bit;
    return row;
}
// The field is a pointer to member, not an address, so one row serves whichever OptionValues
// record it is applied to, as in mCurrent.*(row.intField).
constexpr OptionRow Int(const char* name, int32_t V::*field, E effect = E::kStore) {
    OptionRow row{name, K::kInt, effect};
    row.intField = field;
    return row;
}
// The bounds are floats because int and float options share the row's low and high. ApplyInt casts
// them back to int32_t, which is exact for the small whole bounds used here: with 0 to 100, a
// given 250 is stored as 100.
constexpr OptionRow IntClamped(const char* name, int32_t V::*field, E effect, float low,
                               float high) {
    OptionRow row = Int(name, field, effect);
    row.clamped = true;
    row.low = low;
    row.high = high;
    return row;
}
// A row built here has no bounds, but ApplyFloat still turns NaN and infinities into 0 before
// storing.
constexpr OptionRow Float(const char* name, float V::*field, E effect = E::kStore) {
    OptionRow row{name, K::kFloat, effect};
    row.floatField = field;
    return row;
}
// There is no effect parameter: the row stays at kStore, and ApplyFloat does nothing beyond
// storing. With bounds 0.2 and 3.0, a given 0.05 is stored as 0.2.
constexpr OptionRow FloatClamped(const char* name, float V::*field, float low, float high) {
    OptionRow row = Float(name, field);
    row.clamped = true;
    row.low = low;
    row.high = high;
    return row;
}
// Text has no bounds in the row; ApplyText does the refusing, for control characters and for an
// unknown sound provider.
constexpr OptionRow Text(const char* name, std::string V::*field, E effect = E::kStore) {
    OptionRow row{name, K::kText, effect};
    row.textField = field;
    return row;
}
// Built apart because Bit has no parameter for onlyWhenTrue. Reading and setting this option take
// the same path as other bool rows.
constexpr OptionRow Humbug() {
    OptionRow row = Bit("game humbug", kBitGameHumbug);
    row.onlyWhenTrue = true;
    return row;
}

// Rules for a new row: its name must be unique, since the lookup stops at the first match; its bit
// must not be shared with another row and must stay below kOptionBitCount, so bit 84 would need
// that constant raised first. A kMusicTrack row also needs an entry in kMusicTracks, or switching
// it reaches no track. Moving a row moves its line in the written file. The joystick and colour
// rows carry no storage at all and only mark where their blocks go.
const OptionRow kRows[] = {
    Text("voice device", &V::voiceDevice, E::kVoiceDevice),
    Int("voice micvolume", &V::voiceMicVolume, E::kVoiceMicVolume),
    Bit("voice micboost", kBitVoiceMicBoost, E::kVoiceMicBoost),
    Bit("voice activation", kBitVoiceActivation, E::kVoiceActivation),
    Int("voice activationlevel", &V::voiceActivationLevel, E::kVoiceActivationLevel),
    Bit("voice loopback", kBitVoiceLoopback, E::kVoiceLoopback),
    Bit("voice remote", kBitVoiceRemote),
    Text("voice ip", &V::voiceIp),
    Int("voice port", &V::voicePort),
    Int("voice codec", &V::voiceCodec),
    Text("sound provider", &V::soundProvider, E::kProvider),
    IntClamped("sound volume2d", &V::volume2d, E::kVolume2d, 0, 100),
    IntClamped("sound volume3d", &V::volume3d, E::kVolume3d, 0, 100),
    IntClamped("sound music", &V::musicVolume, E::kMusicVolume, 0, 100),
    Bit("sound environmental", kBitSoundEnvironmental, E::kEnvironmental),
    Int("sound environmental level", &V::environmentalLevel, E::kEnvironmentalLevel),
    Bit("sound low quality", kBitSoundLowQuality),
    IntClamped("voice inlevel", &V::voiceInLevel, E::kVoiceInLevel, 0, 300),
    IntClamped("voice outlevel", &V::voiceOutLevel, E::kVoiceOutLevel, 0, 300),
    Bit("sound reverse", 32),
    Bit("sound rabbit drop", 33),
    Bit("sound rabbit reset", 34),
    Bit("sound horns", 35),
    Bit("sound play music", kBitSoundPlayMusic, E::kPlayMusic),
    Bit("sound sanctuary", 37, E::kMusicTrack),
    Bit("sound shuttle", 38, E::kMusicTrack),
    Bit("sound soi", 39, E::kMusicTrack),
    Bit("sound soi warning", 40, E::kMusicTrack),
    Bit("sound soi combat", 41, E::kMusicTrack),
    Bit("sound temperate", 42, E::kMusicTrack),
    Bit("sound desert", 43, E::kMusicTrack),
    Bit("sound arctic", 44, E::kMusicTrack),
    Bit("sound volcanic", 45, E::kMusicTrack),
    Bit("sound temperate combat", 46, E::kMusicTrack),
    Bit("sound desert combat", 47, E::kMusicTrack),
    Bit("sound arctic combat", 48, E::kMusicTrack),
    Bit("sound volcanic combat", 49, E::kMusicTrack),
    Bit("sound victory", 50, E::kMusicTrack),
    Bit("sound loss", 51, E::kMusicTrack),
    Bit("sound promotion", 52, E::kMusicTrack),
    Bit("sound cavern general", 53, E::kMusicTrack),
    Bit("sound cavern combat", 54, E::kMusicTrack),
    Bit("sound cavern module", 55, E::kMusicTrack),
    Bit("game always run", 61),
    Bit("game head bob", 62),
    Bit("game ejected casings", 63),
    Int("game name display type", &V::nameDisplayType, E::kNameDisplayType),
    Bit("game exclamationhelp", kBitGameExclamationHelp, E::kExclamationHelp),
    IntClamped("game cullwatermark", &V::cullWatermark, E::kCullWatermark, 0, 2),
    Bit("game chat colors", 65),
    Bit("game hideui", 66),
    Int("game ignore trade requests", &V::ignoreTradeRequests),
    Bit("game one squad per line", 69),
    Bit("game squad list overlap", 70),
    Bit("game outfit benefit text", 68),
    Bit("game outfit benefit ping", 67),
    Bit("game auto reload", 71),
    Bit("game lfs auto on", 72),
    Bit("game map edge scroll", 73),
    Bit("game show squad home base waypoint", 79),
    Bit("game show squad experience waypoints", 80),
    Bit("game invertMapMousewheelZoom", 82),
    Bit("game showDamageIndicator", 83),
    Humbug(),
    Bit("game radar auto", 74),
    Int("game radar indoor", &V::radarIndoor),
    Int("game radar outdoor", &V::radarOutdoor),
    Int("game radar courtyard", &V::radarCourtyard),
    Bit("game radar rotate", 75),
    Bit("mouse freelook", 58),
    Bit("mouse invert", 56),
    Bit("mouse smooth", 57),
    Bit("mouse steer", 59),
    Bit("mouse reverse pilot", 60),
    FloatClamped("mouse sensitivity", &V::mouseSensitivity, 0.2f, 3.0f),
    FloatClamped("mouse steeringsensitivity", &V::steeringSensitivity, 0.02f, 3.0f),
    FloatClamped("mouse steeringautocenterregion", &V::steeringAutoCenter, 0.02f, 3.0f),
    OptionRow{"joystick", K::kJoystickBlock},
    OptionRow{"color ", K::kColorBlock},
    Float("banner scroll speed", &V::bannerScrollSpeed),
    Bit("use mount delay", 76),
    Float("mount delay", &V::mountDelay),
    Bit("offshore vehicle check", 77),
    Float("nice level", &V::niceLevel, E::kNiceLevel),
};

// Covers each bit from 37 to 55 once, and no track number appears under two bits, so switching one
// option cannot undo another. The count says how many entries are real; the unused ones are zero
// and must not be read. Bit 37 switches tracks 2, 3 and 4 together, bit 42 only track 10.
const MusicTrackRow kMusicTracks[] = {
    {37, {2, 3, 4}, 3},    {38, {5, 6, 7}, 3},    {39, {16, 17, 18}, 3}, {40, {19, 20, 21}, 3},
    {41, {22, 23, 24}, 3}, {42, {10}, 1},         {43, {9}, 1},          {44, {8}, 1},
    {45, {11}, 1},         {46, {14}, 1},         {47, {13}, 1},         {48, {12}, 1},
    {49, {15}, 1},         {50, {25, 26, 27}, 3}, {51, {28, 29, 30}, 3}, {52, {31, 32, 33}, 3},
    {53, {34}, 1},         {54, {35}, 1},         {55, {36}, 1},
};

}  // namespace

// The position in this array is not the colour slot: entry 11 holds slot 14, and slots 12 and 13
// come after slot 20. Always go through the slot member. Slot 11 has no row. The number of rows
// must equal kColorOptionCount, because a shorter list would still compile and leave entries with
// null names at the end.
const ColorOptionRow kColorOptionRows[kColorOptionCount] = {
    {0, "@ColorChatDefault", "color chat default"},
    {1, "@ColorChatOpen", "color chat open"},
    {2, "@ColorChatBroadcast", "color chat broadcast"},
    {3, "@ColorChatTell", "color chat tell"},
    {4, "@ColorChatSquad", "color chat squad"},
    {5, "@ColorChatSquadLeader", "color chat squadleader"},
    {6, "@ColorChatOutfit", "color chat outfit"},
    {7, "@ColorChatCommand", "color chat command"},
    {8, "@ColorChatPlatoon", "color chat platoon"},
    {9, "@ColorChatPlatoonLeader", "color chat platoonleader"},
    {10, "", "color chat gm"},
    {14, "@ColorNameFriend", "color name friend"},
    {15, "@ColorNameFriendPassenger", "color name friend pass"},
    {16, "@ColorNameEnemy", "color name enemy"},
    {17, "@ColorNameEnemyPassenger", "color name enemy pass"},
    {18, "@ColorPlatoonPrimary", "color platoon primary"},
    {19, "@ColorPlatoonSecondary", "color platoon secondary"},
    {20, "@ColorPlatoonTertiary", "color platoon tertiary"},
    {12, "@ColorVehDirInner", "color vdir inner"},
    {13, "@ColorVehDirOuter", "color vdir outer"},
    {21, "@ColorSquadMemberMediumRange", "color squadmember medium range"},
    {22, "@ColorSquadMemberLongRange", "color squadmember long range"},
    {23, "@ColorSquadMemberRadarMedRange", "color squadmember radar med range"},
    {24, "@ColorSquadMemberRadarLongRange", "color squadmember radar long range"},
    {25, "@ColorSquadSlotClosed", "color squad slot closed"},
    {26, "@ColorSquadSlotAvailable", "color squad slot available"},
    {27, "@ColorSquadSlotAvailableNotQualified", "color squad slot available not qualified"},
    {28, "@ColorSquadSlotOccupied", "color squad slot occupied"},
    {29, "@ColorSquadSlotCertQualified", "color squad slot cert qualified"},
    {30, "@ColorSquadSlotCertNotQualified", "color squad slot cert not qualified"},
    {31, "@ColorSquadFull", "color squad full"},
    {32, "@ColorSquadAvailable", "color squad available"},
    {33, "@ColorSquadAvailableCertified", "color squad available certified"},
    {34, "@ColorSquadAvailableSearchHit", "color squad available search hit"},
    {35, "@ColorEquipmentOwned", "color equipment owned"},
};

// The table has no end marker, so a caller must walk it by the count. The walk also meets the two
// block rows, which have to be told apart by kind before any bit or member pointer is used.
const OptionRow* GetOptionRows(size_t& count) {
    count = sizeof(kRows) / sizeof(kRows[0]);
    return kRows;
}

// Lengths are compared first, so "voice" does not match "voice ip", and strncasecmp never reads
// past a view that has no terminating zero. The block rows are skipped because they have nothing
// to read or set: asking for "joystick" gives null, just like an unknown name.
const OptionRow* FindOptionRow(std::string_view name) {
    for (const OptionRow& row : kRows) {
        if (row.kind != OptionKind::kJoystickBlock && row.kind != OptionKind::kColorBlock &&
            std::string_view(row.name).size() == name.size() &&
            ::strncasecmp(row.name, name.data(), name.size()) == 0) {
            return &row;
        }
    }
    return nullptr;
}

// Null means the bit switches no tracks, and Settings::SetMusicTracks relies on that to do nothing
// for such a bit.
const MusicTrackRow* FindMusicTracks(int32_t bit) {
    for (const MusicTrackRow& row : kMusicTracks) {
        if (row.bit == bit) {
            return &row;
        }
    }
    return nullptr;
}
