/*
 * Turns the client fields of a seat back into the key and text form that SetProperty reads, and
 * hands them to another record. Small helpers format angles, floats, lists and flags;
 * WriteProperties sends each result to the target under its key, then copies the shared seat part
 * directly. The formats have to match what the seat's key table parses, so a change to a helper or
 * a key name here needs the same change on the reading side.
 */
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "core/FileLocal.h"
#include "core/math/Angle.h"
#include "knclient/properties/ClientVehicleAvatarMountPointProperties.h"

// Writing a seat back as key and text: the duplicate of a seat is made by
// reading the written keys into a fresh record.
namespace {
namespace FILE_LOCAL {
// Whole degrees, rounded to the nearest so that a written angle reads back
// as the same units (truncation turned 455 units into 9 degrees, read back
// as 409).
long Degrees(int32_t units) {
    // The division is done in double and lround rounds halves away from zero, so negative angles
    // are treated like positive ones: -455 units give -10, as 455 give 10.
    return std::lround(static_cast<double>(units) / static_cast<double>(kAngleUnitsPerDegree));
}

std::string Angles3(const int32_t (&units)[3]) {
    // Even three undivided 32-bit values would take at most 35 characters with their spaces, so 64
    // is enough.
    char text[64];
    std::snprintf(text, sizeof(text), "%ld %ld %ld", Degrees(units[0]), Degrees(units[1]),
                  Degrees(units[2]));
    return text;
}

// Degrees separated by single spaces, with none in front. An empty list gives empty text, which
// ReadLookLimits refuses, so the target then keeps the limits it already has.
std::string AngleList(const std::vector<int32_t>& units) {
    std::string text;
    for (size_t i = 0; i < units.size(); ++i) {
        text += (i == 0 ? "" : " ") + std::to_string(Degrees(units[i]));
    }
    return text;
}

std::string Float2(float value) {
    // The largest float has 39 digits before the point; with a sign, the point, two decimals and
    // the closing null that makes 44 characters, which fits in 48.
    char text[48];
    std::snprintf(text, sizeof(text), "%.2f", static_cast<double>(value));
    return text;
}

// An empty list gives empty text here too, but the sector reader clears its list before parsing,
// so the target ends with no sectors rather than its old ones.
std::string FloatList(const std::vector<float>& values) {
    std::string text;
    for (size_t i = 0; i < values.size(); ++i) {
        text += (i == 0 ? "" : " ") + Float2(values[i]);
    }
    return text;
}

// Used for the dismount position, so coordinates travel to the nearest hundredth: 1.376 is written
// as 1.38.
std::string Floats3(const float (&values)[3]) {
    return Float2(values[0]) + " " + Float2(values[1]) + " " + Float2(values[2]);
}

// The second argument is a mask, not a bit number.
const char* Boolean(uint32_t flags, uint32_t mask) {
    return (flags & mask) != 0 ? "true" : "false";
}
}  // namespace FILE_LOCAL
}  // namespace

// Expects a target that understands the seat keys, normally a fresh
// ClientVehicleAvatarMountPointProperties. Nothing in this record changes.
void ClientVehicleAvatarMountPointProperties::WriteProperties(Properties& target) const {
    // The key is interned because SetProperty takes a StringRef. Its result is dropped on purpose,
    // so one refused value does not stop the keys after it.
    auto write = [&target](const char* key, const std::string& text) {
        (void)target.SetProperty(InternName(key), text.c_str());
    };
    write("defaultlookorientation", FILE_LOCAL::Angles3(defaultLookOrientation));
    write("lookuplimit", FILE_LOCAL::AngleList(lookUpLimit));
    write("lookdownlimit", FILE_LOCAL::AngleList(lookDownLimit));
    write("lookleftlimit", FILE_LOCAL::AngleList(lookLeftLimit));
    write("lookrightlimit", FILE_LOCAL::AngleList(lookRightLimit));
    write("refposeup", std::to_string(FILE_LOCAL::Degrees(refPoseUp)));
    write("refposedown", std::to_string(FILE_LOCAL::Degrees(refPoseDown)));
    write("refposeleft", std::to_string(FILE_LOCAL::Degrees(refPoseLeft)));
    write("refposeright", std::to_string(FILE_LOCAL::Degrees(refPoseRight)));
    write("dismountpos", FILE_LOCAL::Floats3(dismountPosition));
    write("dismountrot", FILE_LOCAL::Angles3(dismountRotation));
    write("idle", idle.c_str());
    write("mountdismountsector", FILE_LOCAL::FloatList(mountDismountSectors));
    write("mountdismountradius", FILE_LOCAL::Float2(mountDismountRadius));
    write("hasdelayeddismount", TestClientFlag(kHasDelayedDismount) ? "1" : "0");
    write("sound_mount", mountSound.c_str());
    write("sound_heavy_mount", heavyMountSound.c_str());
    write("sound_dismount", dismountSound.c_str());
    write("sound_heavy_dismount", heavyDismountSound.c_str());
    write("sound_range", FILE_LOCAL::Float2(soundRange));
    write("sound_volume", FILE_LOCAL::Float2(soundVolume));
    write("sound_engine_occlusion", FILE_LOCAL::Float2(soundEngineOcclusion));
    write("defaultlookorientation_alternate", FILE_LOCAL::Angles3(defaultLookOrientationAlternate));
    write("fade_mounter_out", FILE_LOCAL::Boolean(clientFlags, kFadeMounterOut));
    write("fade_dismounter_in", FILE_LOCAL::Boolean(clientFlags, kFadeDismounterIn));
    write("fade_rate", FILE_LOCAL::Float2(fadeRate));
    write("renderifcurrentchildin1stperson",
          FILE_LOCAL::Boolean(clientFlags, kRenderIfCurrentChildIn1stPerson));
    write("reattach_avatar_after_mount_to_bone", reattachAvatarAfterMountToBone.c_str());
    write("suppress_anim_rot", FILE_LOCAL::Boolean(clientFlags, kSuppressAnimRot));
    write("hideavatar", FILE_LOCAL::Boolean(clientFlags, kHideAvatar));
    write("hidehip", FILE_LOCAL::Boolean(clientFlags, kHideHip));
    write("hideback", FILE_LOCAL::Boolean(clientFlags, kHideBack));
    // ViewPointTypeName gives null for a number outside its name table; the key is then left out
    // and the target keeps its own type.
    if (const char* name = ViewPointTypeName(viewPointType)) {
        write("viewpointtype", name);
    }
    // The shared seat part is copied as it stands, not through text.
    if (auto* seat = dynamic_cast<VehicleAvatarMountPointProperties*>(&target)) {
        // A target that is not a seat fails the cast and gets only the keys above.
        CopyTo(seat);
    }
}
