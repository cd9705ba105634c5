// Seat animations, the seat answers of the camera and avatar code (arcs,
// aim fractions, names, counts) and the requests to ride as cargo.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/FileLocal.h"
#include "core/diagnostics/Log.h"
#include "game_engine/Engine3d.h"
#include "knclient/objects/ContentName.h"
#include "knclient/objects/avatar/ClientAvatar.h"
#include "knclient/objects/vehicles/ClientVehicle.h"
#include "knclient/objects/vehicles/mounts/ClientVehicleAvatarMountPoint.h"
#include "knclient/objects/vehicles/mounts/ClientVehicleCargoMountPoint.h"
#include "knclient/objects/vehicles/mounts/ClientVehicleEquipmentMountPoint.h"
#include "knclient/objects/vehicles/mounts/ClientVehicleWeaponMountPoint.h"
#include "knclient/properties/ClientVehicleAvatarMountPointProperties.h"
#include "knclient/properties/ClientVehicleCargoMountZoneProperties.h"
#include "knclient/properties/ClientVehicleProperties.h"
#include "knclient/session/KorvaneComm.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knobjects/shared/registry/ObjectClassId.h"
#include "knobjects/shared/vehicles/MountZone.h"
#include "knobjects/shared/vehicles/Vehicle.h"
#include "knobjects/shared/vehicles/VehicleAvatarMountPoint.h"
#include "knobjects/shared/vehicles/VehicleCargoMountPoint.h"
#include "knobjects/shared/vehicles/VehicleEquipmentMountPoint.h"
#include "knobjects/shared/vehicles/VehicleEquipmentMountZoneProperties.h"
#include "knobjects/shared/vehicles/VehicleTypes.h"
#include "knobjects/shared/vehicles/VehicleWeaponMountPoint.h"

namespace {
namespace FILE_LOCAL {

// Animation names are kept within the engine's 255-character names.
constexpr size_t kMaxName = 255;
// The seat effects that go with a seat animation end by themselves and
// show at once.
constexpr float kSeatEffectFadeSeconds = 0.0f;
// Angles here are whole numbers with 16384 to the full turn, so 4096 is 90 degrees and one degree
// is about 45.5 units. The turn must stay a power of two, because AimFraction wraps angles with a
// mask of kTurn - 1. The quarter turn also serves as the value of a full aim fraction.
constexpr int32_t kQuarterTurn = 4096;
constexpr int32_t kHalfTurn = 8192;
constexpr int32_t kTurn = 16384;
// The bomb camera's view: 10 degrees up, a quarter turn down, all around.
constexpr int32_t kBombUp = 455;
// Loading as cargo.
constexpr uint32_t kActionLoadCargo = 33;
constexpr float kCarrierSearch = 25.0f;

std::string Lower(std::string text) {
    // The lambda takes an unsigned char because std::tolower is undefined for negative values
    // other than EOF, which a plain char above 127 becomes where char is signed.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// The cut falls on the end of the text, so an overlong seat name loses the variant letter and the
// action suffix first.
std::string Capped(std::string text) {
    if (text.size() > kMaxName) {
        text.resize(kMaxName);
    }
    return text;
}

// Variants count from 1 and become letters: 1 gives 'a' (96 + 1 = 97), 2 gives 'b', 26 gives 'z'.
// Zero, a negative number or one above 26 leaves the name as it is.
void AppendVariant(std::string& name, int32_t variant) {
    if (variant > 0 && variant <= 26) {
        name += static_cast<char>(96 + variant);
    }
}

// Reads a limit list that may be shorter than the number of deploy states. An empty list gives a
// quarter turn, and a missing entry falls back to the first: {2048} asked for index 1 still
// answers 2048.
int32_t Entry(const std::vector<int32_t>& list, size_t index) {
    if (list.empty()) {
        return kQuarterTurn;
    }
    return index < list.size() ? list[index] : list[0];
}

}  // namespace FILE_LOCAL
}  // namespace

// Null covers a null seat, a seat without properties and properties of another type alike, so
// callers need only the one check.
const ClientVehicleAvatarMountPointProperties* ClientVehicle::SeatRecord(
    const VehicleAvatarMountPoint* seat) {
    return seat != nullptr
               ? dynamic_cast<const ClientVehicleAvatarMountPointProperties*>(seat->GetProperties())
               : nullptr;
}

// The seat name is lowered and the variant letter goes last: "GunnerA" with variant 2 gives
// "gunnera_mountb".
std::string ClientVehicle::MountAnimationName(const std::string& seat, int32_t variant) {
    std::string name = FILE_LOCAL::Lower(seat) + "_mount";
    FILE_LOCAL::AppendVariant(name, variant);
    return FILE_LOCAL::Capped(name);
}

// Death wins over bail and bail over the plain dismount, and only the plain name takes a variant
// letter. The random choice comes in through pick, so the name depends on nothing but the
// arguments: "GunnerA" dying with 3 death animations and a pick of 2 gives "gunnera_death2". With
// no death animations counted, the name ends at "_death".
std::string ClientVehicle::DismountAnimationName(const std::string& seat, bool death, bool bail,
                                                 int32_t variant, int32_t deathAnimations,
                                                 const std::function<int32_t(int32_t)>& pick) {
    const std::string lower = FILE_LOCAL::Lower(seat);
    std::string name;
    if (death) {
        name = lower == "driverb" ? std::string("driver_death") : lower + "_death";
        if (deathAnimations == 1) {
            name += '1';
        } else if (deathAnimations > 1) {
            // The number must stay one digit, since it is added to '0' as a character; a 10 would
            // come out as ':'. The clamp holds a pick outside 1 to count within range, and without
            // a pick the first animation is taken.
            const int32_t count = std::min(deathAnimations, 9);
            const int32_t digit = pick ? std::clamp(pick(count), 1, count) : 1;
            name += static_cast<char>('0' + digit);
        }
    } else if (bail) {
        name = lower + "_bail";
    } else {
        name = lower + "_dismount";
        FILE_LOCAL::AppendVariant(name, variant);
    }
    return FILE_LOCAL::Capped(name);
}

// Triggers the seat's mount animation and either lets it run with its effects or, on skip, pushes
// it forward at once. The result tells only whether the main animation system took the trigger.
bool ClientVehicle::PlayMountAnimation(StringRef seatName, void* data, bool skip, int32_t seat) {
    (void)data, (void)seat;
    engine3d::Engine3d* engine = Engine();
    if (mAnimationSystem.IsNull() || engine == nullptr) {
        // A skipped mount asks for the refresh even when there is nothing to animate, just as the
        // skip path at the end does.
        if (skip) {
            mVehicleFlags.Set(kRefreshRequested);
        }
        return false;
    }
    const Vehicle* vehicle = GetVehicle();
    const VehicleAvatarMountPoint* shared =
        vehicle != nullptr ? vehicle->GetMountPoint(seat) : nullptr;
    const ClientVehicleAvatarMountPoint* client = ClientVehicleAvatarMountPoint::Of(shared);
    // Variant 0 adds no letter, so a seat without a client mount point plays the plain "_mount"
    // animation.
    const int32_t variant = client != nullptr ? client->GetMountVariant() : 0;
    const StringRef name =
        InternName(MountAnimationName(seatName.IsNull() ? "" : seatName.c_str(), variant).c_str());
    int32_t second = 0;
    const bool played = engine->TriggerAnimation(mAnimationSystem, name, 1.0f, E3DHandle(), second);
    // The extra systems follow the main one under the same name. Their results are dropped, so one
    // that lacks the animation does not change the answer.
    for (const E3DHandle& extra : mMeshes.GetExtraAnimationSystems()) {
        (void)engine->TriggerAnimation(extra, name, 1.0f, E3DHandle(), second);
    }
    if (!skip) {
        if (mVehicleEffects != nullptr) {
            mVehicleEffects->OnSeatAnimation(name.c_str(), FILE_LOCAL::kSeatEffectFadeSeconds);
        }
        // The name was lowered when it was built, so a lower-case search is enough. Searching for
        // a part of it also accepts a variant letter at the end, as in "gunnera_mountb".
        if (mKind == kVehiclePortableMannedTurret &&
            std::string(name.c_str()).find("gunnera_mount") != std::string::npos) {
            mStateBits.Set(kSeatAnimationRunning);
        }
        return played;
    }
    // One large step carries the animation just triggered forward instead of leaving it to play
    // over the coming frames. If the trigger failed there is nothing to advance.
    if (played) {
        (void)engine->ProcessAnims(GetMeshSequence(0), 60.0f);
    }
    mVehicleFlags.Set(kRefreshRequested);
    return played;
}

// The counterpart of PlayMountAnimation, with the name chosen by DismountAnimationName. Without an
// engine or an animation system it returns false and changes no state, whether or not skip is set.
bool ClientVehicle::PlayDismountAnimation(StringRef seatName, int32_t seat, bool death, bool skip,
                                          bool bail) {
    engine3d::Engine3d* engine = Engine();
    if (mAnimationSystem.IsNull() || engine == nullptr) {
        return false;
    }
    const Vehicle* vehicle = GetVehicle();
    VehicleAvatarMountPoint* shared = vehicle != nullptr ? vehicle->GetMountPoint(seat) : nullptr;
    ClientVehicleAvatarMountPoint* client = ClientVehicleAvatarMountPoint::Of(shared);
    // The health is the vehicle's own, not the occupant's. At zero or below the death animation is
    // chosen even if the caller asked for a bail, because death is tested first.
    const bool dead = death || GetGameObject()->GetHealth() <= 0.0f;
    const int32_t deaths = mVehicleProperties != nullptr ? mVehicleProperties->numDeathAnims : 0;
    // The remainder of rand() by n lies in 0 to n - 1, so adding 1 gives 1 to n: three death
    // animations yield 1, 2 or 3.
    const std::string text =
        DismountAnimationName(seatName.IsNull() ? "" : seatName.c_str(), dead, bail,
                              client != nullptr ? client->GetDismountVariant() : 0, deaths,
                              [](int32_t n) { return 1 + std::rand() % n; });
    const StringRef name = InternName(text.c_str());
    int32_t second = 0;
    const bool played = engine->TriggerAnimation(mAnimationSystem, name, 1.0f, E3DHandle(), second);
    for (const E3DHandle& extra : mMeshes.GetExtraAnimationSystems()) {
        (void)engine->TriggerAnimation(extra, name, 1.0f, E3DHandle(), second);
    }
    if (played) {
        if (skip) {
            (void)engine->ProcessAnims(GetMeshSequence(0), 60.0f);
        } else {
            // The timer runs for the length of the animation on the main system, so it is started
            // only when that system took the trigger and the animation is really left to play.
            if (client != nullptr) {
                client->StartDismountTimer(engine->GetAnimationDuration(mAnimationSystem, name));
            }
            if (mVehicleEffects != nullptr) {
                mVehicleEffects->OnSeatAnimation(name.c_str(), FILE_LOCAL::kSeatEffectFadeSeconds);
            }
        }
    }
    // Only the plain dismount name holds this text. A death or bail name leaves the state bit
    // alone.
    if (mKind == kVehiclePortableMannedTurret &&
        text.find("gunnera_dismount") != std::string::npos) {
        mStateBits.Set(kSeatAnimationRunning);
    }
    return played;
}

VehicleAvatarMountPoint* ClientVehicle::GetOccupantSeat(const ClientGameObject& occupant) const {
    const Vehicle* vehicle = GetVehicle();
    return vehicle != nullptr ? vehicle->GetMountPointOfChild(occupant.GetGameObject()) : nullptr;
}

// Asks the seats, the weapon mounts, the cargo mounts and the equipment mounts in turn, and the
// first that holds the object answers. The pointer refers to the record the mount hands out, so
// the caller does not own it. Null means that no mount holds the object.
ClientMountPoint* ClientVehicle::GetMountPointOf(const GameObject& object) const {
    const Vehicle* vehicle = GetVehicle();
    if (vehicle == nullptr) {
        return nullptr;
    }
    if (auto* seat = ClientVehicleAvatarMountPoint::Of(vehicle->GetMountPointOfChild(&object))) {
        return &seat->GetSessionRecord();
    }
    if (auto* mount =
            ClientVehicleWeaponMountPoint::Of(vehicle->FindWeaponMountOfWeapon(&object))) {
        return &mount->GetSessionRecord();
    }
    if (auto* cargo = ClientVehicleCargoMountPoint::Of(vehicle->GetCargoMountOfChild(&object))) {
        return &cargo->GetSessionRecord();
    }
    if (auto* equipment =
            ClientVehicleEquipmentMountPoint::Of(vehicle->GetEquipmentMountOfChild(&object))) {
        return &equipment->GetSessionRecord();
    }
    return nullptr;
}

ClientVehicle::Arcs ClientVehicle::GetArcsOfFire(const ClientGameObject& occupant) const {
    Arcs arcs;
    // The bomb camera is answered before any seat is looked up, so its view is the same whoever
    // asks.
    if (mVehicleFlags.Test(kBombCamera)) {
        arcs.up = FILE_LOCAL::kBombUp;
        arcs.down = FILE_LOCAL::kQuarterTurn;
        arcs.left = FILE_LOCAL::kTurn;
        arcs.right = FILE_LOCAL::kTurn;
        return arcs;
    }
    const ClientVehicleAvatarMountPointProperties* record = SeatRecord(GetOccupantSeat(occupant));
    // This also catches an occupant without a seat, since SeatRecord answers null for a null seat.
    // The use of the seat further down without a check relies on it.
    if (record == nullptr) {
        return arcs;
    }
    const Vehicle* vehicle = GetVehicle();
    // Deploy state 3 reads the second entry of each limit list and other states the first. A list
    // with a single entry serves both through Entry.
    const size_t deployIndex = vehicle != nullptr && vehicle->GetDeployState() == 3 ? 1 : 0;
    arcs.up = FILE_LOCAL::Entry(record->lookUpLimit, deployIndex);
    arcs.down = FILE_LOCAL::Entry(record->lookDownLimit, deployIndex);
    arcs.left = FILE_LOCAL::Entry(record->lookLeftLimit, deployIndex);
    arcs.right = FILE_LOCAL::Entry(record->lookRightLimit, deployIndex);
    // A turret that overrides its arcs limits the seat that works it.
    const VehicleAvatarMountPoint* seat = GetOccupantSeat(occupant);
    const ClientVehicleWeaponMountPoint* mount =
        ClientVehicleWeaponMountPoint::Of(seat->GetFirstWeaponMountPoint());
    // The override replaces all four limits together, including those just chosen for the deploy
    // state.
    if (mount != nullptr && mount->arcOverride.on) {
        arcs.up = mount->arcOverride.up;
        arcs.down = mount->arcOverride.down;
        arcs.left = mount->arcOverride.left;
        arcs.right = mount->arcOverride.right;
    }
    return arcs;
}

// Turns an angle into a signed share of a reference pose, with 4096 for the whole pose. The mask
// brings the angle into 0 to 16383; the lower half counts as positive and the upper half as
// negative. With a pose of 2048, an angle of 1024 gives 1024 * 4096 / 2048 = 2048, and -1024 wraps
// to 15360 and gives -2048. The result is not limited here; GetSeatAimFractions clamps it.
int32_t ClientVehicle::AimFraction(int32_t angle, int32_t below, int32_t above) {
    const int32_t a = angle & (FILE_LOCAL::kTurn - 1);
    // A reference pose of 0 has no range to measure against.
    if (a < FILE_LOCAL::kHalfTurn) {
        return below != 0 ? a * FILE_LOCAL::kQuarterTurn / below : 0;
    }
    return above != 0 ? (a - FILE_LOCAL::kTurn) * FILE_LOCAL::kQuarterTurn / above : 0;
}

// A driver's first fraction follows the steering and a gunner's two follow the aim. Both stay 0
// for an occupant without a seat and end within -4096 to 4096.
void ClientVehicle::GetSeatAimFractions(const ClientGameObject& occupant, int32_t& first,
                                        int32_t& second) const {
    first = second = 0;
    const VehicleAvatarMountPoint* seat = GetOccupantSeat(occupant);
    if (seat == nullptr || seat->GetProperties() == nullptr) {
        return;
    }
    const auto& props = *seat->GetProperties();
    const bool driver = props.TestSeatFlag(VehicleAvatarMountPointProperties::kIsDriver);
    const bool gunner = props.TestSeatFlag(VehicleAvatarMountPointProperties::kIsGunner);
    if (driver) {
        const Vehicle* vehicle = GetVehicle();
        const int32_t maximum = vehicle != nullptr && vehicle->GetVehicleProperties() != nullptr
                                    ? vehicle->GetVehicleProperties()->maxWheelWhenStoppedAngle
                                    : 0;
        // Dividing as floats keeps the part below one: a steering angle of 1000 against a maximum
        // of 2000 gives 2048. A maximum of 0 would divide by zero, so it answers 0.
        first = maximum != 0 ? static_cast<int32_t>(static_cast<float>(mSteeringAngle) /
                                                    static_cast<float>(maximum) * 4096.0f)
                             : 0;
    }
    if (gunner) {
        const ClientVehicleAvatarMountPointProperties* record = SeatRecord(seat);
        std::array<int32_t, 3> angles{};
        const Vehicle* vehicle = GetVehicle();
        const VehicleWeaponMountPoint* mount =
            vehicle != nullptr && !props.weaponMountPointIndexes.empty()
                ? vehicle->FindWeaponMountByIndex(props.weaponMountPointIndexes[0])
                : nullptr;
        // The aim of the seat's first listed weapon mount comes before the avatar's own view. With
        // neither, the angles stay zero and so do the fractions made from them.
        if (mount != nullptr) {
            angles = mount->GetAimAngles();
        } else if (const auto* avatar = As<const Avatar>(occupant.GetGameObject())) {
            angles = avatar->GetViewOrientation();
        }
        if (record != nullptr) {
            second = AimFraction(angles[1], record->refPoseDown, record->refPoseUp);
            // On a seat that both drives and shoots, the first fraction keeps the steering and
            // only the second follows the aim.
            if (!driver) {
                first = AimFraction(angles[2], record->refPoseRight, record->refPoseLeft);
            }
        }
    }
    // An aim beyond its reference pose gives more than the whole: 3072 against a pose of 2048
    // makes 6144, which is held at 4096.
    first = std::clamp(first, -4096, 4096);
    second = std::clamp(second, -4096, 4096);
}

// Unlike the mount and dismount names, the seat name keeps its case here. A null prefix or suffix
// counts as empty, and an occupant without a seat gets the null name.
StringRef ClientVehicle::GetSeatAnimationName(const char* prefix, const ClientGameObject& occupant,
                                              const char* suffix) const {
    const VehicleAvatarMountPoint* seat = GetOccupantSeat(occupant);
    if (seat == nullptr) {
        return StringRef::NullName();
    }
    const StringRef seatName = seat->GetName();
    std::string name = std::string(prefix != nullptr ? prefix : "") +
                       (seatName.IsNull() ? "" : seatName.c_str()) +
                       (suffix != nullptr ? suffix : "");
    return InternName(FILE_LOCAL::Capped(name).c_str());
}

bool ClientVehicle::IsUsableSeatIndex(const GameObject* object, uint32_t seat) const {
    const Vehicle* vehicle = GetVehicle();
    if (object != nullptr && object->IsKindOf(ObjectClassId::Avatar) && vehicle != nullptr) {
        const VehicleAvatarMountPoint* point = vehicle->GetMountPoint(static_cast<int32_t>(seat));
        const ClientVehicleAvatarMountPointProperties* record = SeatRecord(point);
        // For a seat that hides its avatar, the avatar's own seated bit decides instead of the
        // index. The index needs no range check here, because a record was already found for it.
        if (record != nullptr &&
            record->TestClientFlag(ClientVehicleAvatarMountPointProperties::kHideAvatar)) {
            const auto* avatar = As<const ClientAvatar>(Of(object));
            return avatar == nullptr || !avatar->TestClientStateBit(ClientAvatar::kBitSeated);
        }
    }
    return seat < GetSeatCount();
}

uint32_t ClientVehicle::GetSeatCount() const {
    const Vehicle* vehicle = GetVehicle();
    // A count of 0 makes IsUsableSeatIndex refuse every index while there is no shared vehicle.
    if (vehicle == nullptr) {
        return 0;
    }
    return vehicle->GetSlotCount();
}

// Looks for the nearest carrier, then picks the place on it and asks to be mounted there. False
// means another action, no suitable carrier or place, or a request that TryMountAsCargo turned
// down.
bool ClientVehicle::HandleObjectAction(uint32_t action) {
    if (action != FILE_LOCAL::kActionLoadCargo) {
        return false;
    }
    GameObject& shared = *GetGameObject();
    GameObjectManager* manager = shared.GetManager();
    if (manager == nullptr) {
        return false;
    }
    std::vector<GameObject*> found;
    std::vector<float> distances;
    (void)manager->FindObjectsInRadius(shared.GetPosition(), ObjectClassId::FlightVehicle,
                                       FILE_LOCAL::kCarrierSearch, found, distances);
    Vehicle* carrier = nullptr;
    float best = 0.0f;
    for (size_t i = 0; i < found.size(); ++i) {
        auto* candidate = As<Vehicle>(found[i]);
        // The search is centred on this vehicle, so it must rule itself out as a carrier. A
        // candidate also needs at least one cargo zone to be considered.
        if (candidate == nullptr || candidate == &shared || candidate->GetCargoZoneCount() == 0) {
            continue;
        }
        // The null test lets the first candidate in, since best starts at 0 and no distance could
        // be below it. On equal distances the earlier one stays.
        if (carrier == nullptr || distances[i] < best) {
            carrier = candidate;
            best = distances[i];
        }
    }
    ClientGameObject* client = carrier != nullptr ? Of(carrier) : nullptr;
    if (client == nullptr) {
        return false;
    }
    // The nearer of the carrier's cargo place (free or not) and its
    // equipment place decides how this vehicle goes aboard.
    float distance = 0.0f;
    const VehicleCargoMountZone* zone =
        carrier->FindNearestCargoMountZone(shared.GetPosition(), false, distance, nullptr, true);
    float equipmentDistance = 0.0f;
    const VehicleEquipmentMountZone* equipment = carrier->FindNearestEquipmentMountZone(
        shared.GetPosition(), Vehicle::kAnyEquipmentZone, equipmentDistance, nullptr, true);
    // Equipment wins only when strictly nearer or when there is no cargo zone: 4 against 6 goes to
    // equipment, 5 against 5 to cargo. This branch leaves before the accepted-vehicle test, which
    // belongs to the cargo zone.
    if (equipment != nullptr && (zone == nullptr || equipmentDistance < distance)) {
        return mCargoMount.TryMountAsCargo(*client, true, equipmentDistance);
    }
    if (zone == nullptr) {
        return false;
    }
    const auto* accepted =
        dynamic_cast<const ClientVehicleCargoMountZoneProperties*>(zone->GetProperties());
    // Zone properties that are not of the client's type carry no list to ask, so such a zone
    // refuses nothing here.
    if (accepted != nullptr && !accepted->IsAcceptedVehicle(shared.GetClassName())) {
        return false;
    }
    return mCargoMount.TryMountAsCargo(*client, false, distance);
}

// Moves a passenger's body onto a bone of the vehicle, for seats whose record gives a reattach
// bone. That entry only switches the step on; the bone used is built from the vehicle's class
// name.
void ClientVehicle::AttachPassengerBody(ClientGameObject& passenger, uint32_t slot) {
    const Vehicle* vehicle = GetVehicle();
    const ClientVehicleAvatarMountPointProperties* record =
        vehicle != nullptr ? SeatRecord(vehicle->GetMountPoint(static_cast<int32_t>(slot)))
                           : nullptr;
    if (record == nullptr || !contentname::IsGiven(record->reattachAvatarAfterMountToBone)) {
        return;
    }
    char bone[256];
    // A class name of "abc" gives the bone "abc_body". snprintf cuts a longer result to 255
    // characters and still ends it properly.
    std::snprintf(bone, sizeof bone, "%s_body", GetGameObject()->GetClassName().c_str());
    AttachChildObject(passenger.GetGameObject(), InternName(bone), InternName("bip01"), 0);
}
