/*
 * Reads the cargo zone keys of a carrier's client record and tells whether a vehicle type is on
 * the zone's list. SetProperty fills the fields of this class and hands other keys to the shared
 * base. IsAcceptedVehicle then searches the list those keys built, so its answer is complete once
 * the keys have been read.
 */
#include "knclient/properties/ClientVehicleCargoMountZoneProperties.h"

#include <algorithm>

namespace {

constexpr const char* kSourceName = "lib/knclient/properties/ClientVehicleCargoMountZoneProperties";

}  // namespace

ClientVehicleCargoMountZoneProperties::ClientVehicleCargoMountZoneProperties() = default;
ClientVehicleCargoMountZoneProperties::~ClientVehicleCargoMountZoneProperties() = default;

bool ClientVehicleCargoMountZoneProperties::SetProperty(StringRef key, const char* text) {
    static const StringRef kAccepted = InternName("acceptedvehicles");
    static const StringRef kAccepted2 = InternName("acceptedvehicles2");
    static const StringRef kEffect = InternName("effect");
    static const StringRef kEffectNa = InternName("effect_na");
    static const StringRef kMountString = InternName("mountstring");
    static const StringRef kZOrientation = InternName("zorientation");
    if (key == kAccepted || key == kAccepted2) {
        // Into an empty list first, so repeated lines keep adding.
        std::vector<StringRef> words;
        const bool read = Properties::ParseStringRefVector(text, words, kSourceName);
        // Words are added even when the parse reports failure. Two words under the first key and
        // one under the second give three entries.
        acceptedVehicles.insert(acceptedVehicles.end(), words.begin(), words.end());
        return read;
    }
    if (key == kEffect) {
        return Properties::ParseStringRef(text, effect);
    }
    if (key == kEffectNa) {
        return Properties::ParseStringRef(text, effectNa);
    }
    if (key == kMountString) {
        return Properties::ParseStringRef(text, mountString);
    }
    if (key == kZOrientation) {
        return Properties::ParseAngle(text, zOrientation);
    }
    return VehicleCargoMountZoneProperties::SetProperty(key, text);
}

// An exact match by linear search. An empty list accepts nothing, and a type listed twice changes
// no answer.
bool ClientVehicleCargoMountZoneProperties::IsAcceptedVehicle(StringRef typeName) const {
    return std::find(acceptedVehicles.begin(), acceptedVehicles.end(), typeName) !=
           acceptedVehicles.end();
}
