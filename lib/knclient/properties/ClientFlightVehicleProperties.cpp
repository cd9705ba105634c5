/*
 * Reads flight settings into a flight vehicle's client record, hands out its named sounds and
 * tests whether a point lies in the cargo box. SetProperty looks the key up in one shared table:
 * plain and flag rows carry the member they fill, while special rows carry only a tag, which the
 * lambda in SetProperty turns into a read of its own. Keys outside the table go on to
 * ClientVehicleProperties. The cargo test relies on this reading, as it works from the offset and
 * dimensions set by flight_cargo_offset and flight_cargo_dimensions.
 */
#include "knclient/properties/ClientFlightVehicleProperties.h"

#include <algorithm>
#include <cmath>

#include "core/FileLocal.h"
#include "core/math/Matrix.h"
#include "knobjects/shared/properties/RecordKeyTable.h"

namespace {
namespace FILE_LOCAL {
using Record = ClientFlightVehicleProperties;
using Table = RecordKeyTable<Record>;
using Key = Table::Key;

// Tags for the rows that a member pointer alone cannot describe: arrays that need an exact count,
// a list of points, and times with a lower bound. A new tag needs its own case in SetProperty,
// because the default branch there treats whatever reaches it as kAtLeast.
enum Special { kXOffsets, kCargoOffset, kCargoDimensions, kSkidPositions, kAtLeast };

const Table& Keys() {
    // Made on the first call, not at program start, and the same object is returned from then on.
    // The rows hold no address of a record, so one const table serves every vehicle.
    static const Table table = [] {
        Table t;
        // The flag rows share the one flightFlags word and differ only in their mask. A new flag
        // needs a mask of its own, or two keys would overwrite each other's setting.
        t.AddFlag("flighthashelicopterfeel", &Record::flightFlags, Record::kHasHelicopterFeel);
        t.AddFlag("flightusestfdb", &Record::flightFlags, Record::kUsesTfdb);
        t.AddFlag("flightcanelevate", &Record::flightFlags, Record::kCanElevate);
        t.AddFlag("flightgravityactsatlowspeed", &Record::flightFlags,
                  Record::kGravityActsAtLowSpeed);
        t.AddFlag("flightzerothrottleforlanding", &Record::flightFlags,
                  Record::kZeroThrottleForLanding);
        t.AddFlag("flightfreefallcamerarotates", &Record::flightFlags,
                  Record::kFreeFallCameraRotates);
        t.AddFlag("flightfreefallcinematiccamera", &Record::flightFlags,
                  Record::kFreeFallCinematicCamera);
        t.AddFlag("flightrender", &Record::flightFlags, Record::kRender);
        t.AddFlag("flightisalwaysservercontrolled", &Record::flightFlags,
                  Record::kIsAlwaysServerControlled);
        t.AddFlag("flightengineuseyorient", &Record::flightFlags, Record::kEngineUseYOrient);
        t.AddFlag("flightengineuseroll", &Record::flightFlags, Record::kEngineUseRoll);
        // Special rows name no field. The tag is the only link to the target, which is chosen in
        // the lambda of SetProperty, so the two places have to be changed together.
        t.Add("xoffsets", Key::Special{kXOffsets});
        t.Add("flight_cargo_offset", Key::Special{kCargoOffset});
        t.Add("flight_cargo_dimensions", Key::Special{kCargoDimensions});
        t.Add("flight_skid_positions", Key::Special{kSkidPositions});
        // Times that divide: read, then raised to the minimum whatever was read.
        t.Add("flightsecondstomaxelevate", Key::Special{kAtLeast});
        // The four time keys share one tag, so the lambda has to compare the key again to find the
        // field.
        t.Add("flightsecondstozeroelevate", Key::Special{kAtLeast});
        t.Add("flightsecondstomaxdescent", Key::Special{kAtLeast});
        t.Add("flightsecondstozerodescent", Key::Special{kAtLeast});
        t.Add("flightminheight", &Record::minHeight);
        t.Add("flightmaxheight", &Record::maxHeight);
        t.Add("flightmaxroll", &Record::maxRoll);
        t.Add("flightmaxpitchatmaxspeed", &Record::maxPitchAtMaxSpeed);
        t.Add("flightmaxpitchatminspeed", &Record::maxPitchAtMinSpeed);
        t.Add("flightmaxacceleration", &Record::maxAcceleration);
        t.Add("flightminacceleration", &Record::minAcceleration);
        t.Add("flightrateofascent", &Record::rateOfAscent);
        t.Add("flightrateofdescent", &Record::rateOfDescent);
        // The key has no flight prefix, unlike its neighbours, and others further down write it
        // with an underscore. Spellings follow no single pattern, so a key cannot be worked out
        // from its member's name.
        t.Add("secondstoflight", &Record::secondsToFlight);
        t.Add("flightturbulence", &Record::turbulence);
        t.Add("flightturbulencefreq", &Record::turbulenceFreq);
        t.Add("flightlandingmaxpitch", &Record::landingMaxPitch);
        t.Add("flightlandingpitchincrement", &Record::landingPitchIncrement);
        t.Add("flightleftenginebonename", &Record::leftEngineBoneName);
        t.Add("flightrightenginebonename", &Record::rightEngineBoneName);
        t.Add("flighttailbonename", &Record::tailBoneName);
        t.Add("flightskidabonename", &Record::skidABoneName);
        t.Add("flightskidbbonename", &Record::skidBBoneName);
        t.Add("flightskidcbonename", &Record::skidCBoneName);
        t.Add("flightskiddbonename", &Record::skidDBoneName);
        t.Add("flightskidebonename", &Record::skidEBoneName);
        t.Add("flightsecondstomaxpitch", &Record::secondsToMaxPitch);
        t.Add("flightsecondstomaxyaw", &Record::secondsToMaxYaw);
        t.Add("flightskidpositionmax", &Record::skidPositionMax);
        t.Add("flightcontrailthrottlevalue", &Record::contrailThrottleValue);
        t.Add("flightelevatespeed", &Record::elevateSpeed);
        t.Add("flightdescentspeed", &Record::descentSpeed);
        t.Add("flightverticalfractionatmaxspeed", &Record::verticalFractionAtMaxSpeed);
        t.Add("flightgravitycutoffspeed", &Record::gravityCutoffSpeed);
        t.Add("flightmomentumturncutoff", &Record::momentumTurnCutoff);
        t.Add("flightmomentumfactors", &Record::momentumFactors);
        t.Add("flightmaxyawmaxpitchpenaltypercentage", &Record::maxYawMaxPitchPenaltyPercentage);
        t.Add("flightdustcreationheight", &Record::dustCreationHeight);
        t.Add("flightdustcreationoffset", &Record::dustCreationOffset);
        t.Add("flightdusteffectname", &Record::dustEffectName);
        t.Add("flightafterburnerforce", &Record::afterburnerForce);
        t.Add("flightafterburnerbuildup", &Record::afterburnerBuildup);
        t.Add("flightafterburnerturbulencestart", &Record::afterburnerTurbulenceStart);
        t.Add("flightafterburnerturbulencestartduration",
              &Record::afterburnerTurbulenceStartDuration);
        t.Add("flightafterburnerturbulencestandard", &Record::afterburnerTurbulenceStandard);
        t.Add("flightafterburnerturbulencefrequency", &Record::afterburnerTurbulenceFrequency);
        t.Add("flightafterburnermaxcapacitorduration", &Record::afterburnerMaxCapacitorDuration);
        t.Add("flightafterburnercapacitorrechargerate", &Record::afterburnerCapacitorRechargeRate);
        t.Add("flightafterburnercapacitorrechargeratedelay",
              &Record::afterburnerCapacitorRechargeRateDelay);
        t.Add("flightlandingspeed", &Record::landingSpeed);
        t.Add("flightlandingheight", &Record::landingHeight);
        t.Add("flightheightforsoftlanding", &Record::heightForSoftLanding);
        t.Add("flightthrottledown", &Record::throttleDown);
        t.Add("flightlandingenginespeed", &Record::landingEngineSpeed);
        t.Add("flightlandingenginemaxrotation", &Record::landingEngineMaxRotation);
        t.Add("flightminbailheight", &Record::minBailHeight);
        t.Add("flightleftwingbonename", &Record::leftWingBoneName);
        t.Add("flightrightwingbonename", &Record::rightWingBoneName);
        t.Add("flightwingextendspeed", &Record::wingExtendSpeed);
        t.Add("flightwingextendmax", &Record::wingExtendMax);
        t.Add("flightskidleftrotbonename", &Record::skidLeftRotBoneName);
        t.Add("flightskidrightrotbonename", &Record::skidRightRotBoneName);
        t.Add("flightskidrotationmax", &Record::skidRotationMax);
        t.Add("flightcountdowntofadeout", &Record::countdownToFadeOut);
        t.Add("flightcountdowntodestruction", &Record::countdownToDestruction);
        t.Add("flightfreefalldropheight", &Record::freeFallDropHeight);
        t.Add("flightfreefalldropangle", &Record::freeFallDropAngle);
        t.Add("flightfreefallrotationspeed", &Record::freeFallRotationSpeed);
        t.Add("flightfreefallcamerapitchfreq", &Record::freeFallCameraPitchFreq);
        t.Add("flightfreefallcamerayawfreq", &Record::freeFallCameraYawFreq);
        t.Add("flightfreefallcamerapitchamp", &Record::freeFallCameraPitchAmp);
        t.Add("flightfreefallcamerayawamp", &Record::freeFallCameraYawAmp);
        t.Add("flightfreefallcameraradius", &Record::freeFallCameraRadius);
        t.Add("flightfreefallcinematiccameraheight", &Record::freeFallCinematicCameraHeight);
        t.Add("flightfreefallcamerafinalpitchangle", &Record::freeFallCameraFinalPitchAngle);
        t.Add("flightfreefallsecondstocatchup", &Record::freeFallSecondsToCatchUp);
        t.Add("flightfreefallsecondstowatchbeforecatchup",
              &Record::freeFallSecondsToWatchBeforeCatchUp);
        t.Add("flightdroppodautodismounttime", &Record::dropPodAutoDismountTime);
        t.Add("flightwatermindownwardvelocity", &Record::waterMinDownwardVelocity);
        t.Add("flightwatermaxdownwardvelocity", &Record::waterMaxDownwardVelocity);
        t.Add("flightwaterminspeedreduction", &Record::waterMinSpeedReduction);
        t.Add("flightwatermaxspeedreduction", &Record::waterMaxSpeedReduction);
        // Registered as an angle, unlike the speeds above it, so the text is not taken as a plain
        // number for the field.
        t.Add("flightwatermaxentryangle_y", Key::Angle{&Record::waterMaxEntryAngleY});
        t.Add("sound_afterburner_fadeintime_ms", &Record::soundAfterburnerFadeInTimeMs);
        t.Add("sound_afterburner_fadeouttime_ms", &Record::soundAfterburnerFadeOutTimeMs);
        t.Add("flight_water_effect_tail_bone", &Record::waterEffectTailBone);
        t.Add("flight_water_effect_spray_pct", &Record::waterEffectSprayPct);
        t.Add("flight_water_effect_tail_root_dist", &Record::waterEffectTailRootDist);
        t.Add("alternate_dismount_mp_id", &Record::alternateDismountMpId);
        t.Add("alternate_dismount_mz_id", &Record::alternateDismountMzId);
        t.Add("flightelevationspeedupfactor", &Record::elevationSpeedUpFactor);
        return t;
    }();
    return table;
}

// Exactly `count` numbers into values; any other count changes nothing.
bool ReadExactly(const char* text, float* values, size_t count) {
    // Parsed into a temporary so that the record is touched only after both checks pass. Two
    // numbers for flight_cargo_offset return false and leave the earlier three in place.
    std::vector<float> read;
    if (!Properties::ParseFloatVector(text, read, Record::kSourceName) || read.size() != count) {
        return false;
    }
    // The pointer carries no size, so the caller's count must fit the array it passes. The check
    // above has made read.size() equal to count, which bounds this copy.
    std::copy(read.begin(), read.end(), values);
    return true;
}

// The literal given by each accessor below is the lookup key itself, so altering one changes which
// entry of the vehicle's sounds is found.
const SoundEntry& Named(const Record& record, const char* name) {
    return record.GetSoundEntry(InternName(name));
}
}  // namespace FILE_LOCAL
}  // namespace

ClientFlightVehicleProperties::ClientFlightVehicleProperties() = default;
ClientFlightVehicleProperties::~ClientFlightVehicleProperties() = default;

bool ClientFlightVehicleProperties::SetProperty(StringRef key, const char* text) {
    const FILE_LOCAL::Key* row = FILE_LOCAL::Keys().Find(key);
    if (row == nullptr) {
        // Only a miss leads to the vehicle base. A key that is in the table ends in this class,
        // and a text that fails to read is not offered to the base afterwards.
        return ClientVehicleProperties::SetProperty(key, text);
    }
    // The lambda's second argument stays unnamed because the special rows of this table have no
    // member to pass; the tag, and for times the key, settle the target.
    return row->ReadSpecialOnly(*this, text, [&](int tag, int32_t FILE_LOCAL::Record::*) {
        switch (tag) {
            case FILE_LOCAL::kXOffsets:
                return FILE_LOCAL::ReadExactly(text, xOffsets, 2);
            case FILE_LOCAL::kCargoOffset:
                // IsPointInCargoBox takes this offset as the centre of the box in the aircraft's
                // frame, and the dimensions below as full side lengths.
                return FILE_LOCAL::ReadExactly(text, cargoOffset, 3);
            case FILE_LOCAL::kCargoDimensions:
                return FILE_LOCAL::ReadExactly(text, cargoDimensions, 3);
            case FILE_LOCAL::kSkidPositions: {
                std::vector<float> numbers;
                const bool read = Properties::ParseFloatVector(text, numbers, kSourceName);
                // Emptied whatever the parse returned, so a repeated key replaces the list and
                // does not extend it. A failed read also drops the earlier positions.
                skidPositions.clear();
                // Takes whole triples only. Seven numbers give two positions, from indexes 0 to 2
                // and 3 to 5; at i = 6 the test 9 <= 7 fails and the last number is left out. The
                // returned value reflects the parse alone, not such a remainder.
                for (size_t i = 0; i + 3 <= numbers.size(); i += 3) {
                    skidPositions.push_back({numbers[i], numbers[i + 1], numbers[i + 2]});
                }
                return read;
            }
            default: {
                static const StringRef maxElevate = InternName("flightsecondstomaxelevate");
                static const StringRef zeroElevate = InternName("flightsecondstozeroelevate");
                static const StringRef maxDescent = InternName("flightsecondstomaxdescent");
                // A reference, so the read and the raise below both act on the record's own field.
                // The last branch has no comparison: a further kAtLeast key without one of its own
                // would land in secondsToZeroDescent.
                float& seconds = key == maxElevate    ? secondsToMaxElevate
                                 : key == zeroElevate ? secondsToZeroElevate
                                 : key == maxDescent  ? secondsToMaxDescent
                                                      : secondsToZeroDescent;
                const bool read = Properties::ParseFloat(text, seconds);
                // A number under kMinimumSeconds is replaced by it and a larger one is kept. The
                // result does not show the change: a text that parsed still returns the parser's
                // answer after being raised.
                seconds = std::max(seconds, kMinimumSeconds);
                return read;
            }
        }
    });
}

const SoundEntry& ClientFlightVehicleProperties::GetTakeoffSound() const {
    return FILE_LOCAL::Named(*this, "takeoff");
}
const SoundEntry& ClientFlightVehicleProperties::GetLandingSound() const {
    return FILE_LOCAL::Named(*this, "landing");
}
const SoundEntry& ClientFlightVehicleProperties::GetAfterburnerFireSound() const {
    return FILE_LOCAL::Named(*this, "afterburner_fire");
}
const SoundEntry& ClientFlightVehicleProperties::GetAfterburnerLoopSound() const {
    return FILE_LOCAL::Named(*this, "afterburner_loop");
}
const SoundEntry& ClientFlightVehicleProperties::GetCargoBayOpenSound() const {
    return FILE_LOCAL::Named(*this, "cargo_bay_open");
}
const SoundEntry& ClientFlightVehicleProperties::GetCargoBayCloseSound() const {
    return FILE_LOCAL::Named(*this, "cargo_bay_close");
}
const SoundEntry& ClientFlightVehicleProperties::GetEngineWarmupSound() const {
    return FILE_LOCAL::Named(*this, "engine_warmup");
}

// Tests against a box that turns with the aircraft and is not aligned to the world. The point is
// made relative to the aircraft, turned into its frame and compared with the box centre one axis
// at a time; the first axis out of range decides, and a point exactly on a face counts as inside.
bool ClientFlightVehicleProperties::IsPointInCargoBox(
    const Vector3d& point, const Vector3d& aircraftPosition,
    const std::array<int32_t, 3>& aircraftAngles) const {
    // Turned back by the aircraft's own angles into its frame.
    Matrix rotation;
    rotation.SetRotation(-aircraftAngles[0], -aircraftAngles[1], -aircraftAngles[2]);
    // The position is subtracted before the turn because the rotation is about the origin. Turning
    // the world point first would swing it around the world's origin and not around the aircraft.
    const Vector3d d = rotation.RotateVector(point - aircraftPosition);
    // What remains per axis is the distance to the box centre. Its sign is of no account, since
    // the test below takes the absolute value.
    const float c[3] = {cargoOffset[0] - d.x, cargoOffset[1] - d.y, cargoOffset[2] - d.z};
    for (size_t i = 0; i < 3; ++i) {
        // Half the dimension reaches to either side of the centre: with an offset of 1 and a
        // dimension of 4, values of d from -1 to 3 pass on that axis. A dimension of 0 leaves only
        // the exact centre.
        if (std::fabs(c[i]) > 0.5f * cargoDimensions[i]) {
            return false;
        }
    }
    return true;
}
