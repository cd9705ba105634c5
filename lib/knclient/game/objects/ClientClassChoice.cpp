#include "knclient/game/objects/ClientClassChoice.h"

#include <array>
#include <iterator>
#include <span>

#include "core/FileLocal.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/registry/ObjectClassId.h"

namespace {
namespace FILE_LOCAL {
using C = ClientClassId;
using K = ClientRecordKind;
using T = ClientTicking;
namespace Id = ObjectClassId;

// A test that every object passes: the otherwise row of a level.
constexpr uint32_t kOtherwise = 0xFFFFFFFFu;
constexpr uint32_t kNoAlternative = 0xFFFFFFFEu;

// One row of the choice.  A row with nested rows is no leaf: it runs them,
// after fetching its record first when recordFirst says so.
struct Row {
    uint32_t test;
    uint32_t orTest;  // a second class id that also takes the row
    C leaf;
    K record;
    T ticking;
    bool recordFirst;
    std::span<const Row> nested;
};

constexpr Row Leaf(uint32_t test, C leaf, K record, T ticking) {
    return Row{test, kNoAlternative, leaf, record, ticking, false, {}};
}
constexpr Row LeafEither(uint32_t test, uint32_t orTest, C leaf, K record, T ticking) {
    return Row{test, orTest, leaf, record, ticking, false, {}};
}
constexpr Row Branch(uint32_t test, std::span<const Row> nested) {
    return Row{test, kNoAlternative, C::Count, K::Count, T::Always, false, nested};
}
constexpr Row RecordFirst(uint32_t test, K record, std::span<const Row> nested) {
    return Row{test, kNoAlternative, C::Count, record, T::Always, true, nested};
}

// 3.2: balls other than zure modules.
constexpr Row kBalls[] = {
    Leaf(Id::MonolithUnit, C::MonolithUnit, K::Ball, T::Always),
    Leaf(Id::CaptureFlag, C::CaptureFlag, K::Ball, T::Always),
    Leaf(kOtherwise, C::Ball, K::Ball, T::Always),
};
// 3.
constexpr Row kBall[] = {
    Leaf(Id::ZureModule, C::ZureModule, K::ZureModule, T::Always),
    RecordFirst(kOtherwise, K::Ball, kBalls),
};
// 4.1.2
constexpr Row kWeapons[] = {
    Leaf(Id::ArmorSiphon, C::ArmorSiphon, K::Weapon, T::Always),
    Leaf(Id::NTUSiphon, C::NTUSiphon, K::Weapon, T::Always),
    Leaf(Id::Lazer, C::Lazer, K::Weapon, T::Always),
    Leaf(Id::HandGrenade, C::HandGrenade, K::Weapon, T::Always),
    Leaf(kOtherwise, C::Weapon, K::Weapon, T::Always),
};
// 4.1
constexpr Row kWeapon[] = {
    Leaf(Id::HeavyWeapon, C::HeavyWeapon, K::Weapon, T::Always),
    RecordFirst(kOtherwise, K::Weapon, kWeapons),
};
// 4.
constexpr Row kInventory[] = {
    Branch(Id::Weapon, kWeapon),
    Leaf(Id::Ammunition, C::Ammunition, K::Ammunition, T::WhenUsesPhysics),
    Leaf(kOtherwise, C::InventoryObject, K::InventoryObject, T::WhenUsesPhysics),
};
// 7.13.4.7
constexpr Row kMedical[] = {
    Leaf(Id::PainTerminal, C::PainTerminal, K::Terminal, T::WhenUsesPhysics),
    Leaf(kOtherwise, C::MedicalTerminal, K::Terminal, T::WhenUsesPhysics),
};
// 7.13.4
constexpr Row kTerminals[] = {
    Leaf(Id::OrderTerminal, C::OrderTerminal, K::Terminal, T::WhenUsesPhysics),
    Leaf(Id::BFMTerminal, C::BFMTerminal, K::Terminal, T::WhenUsesPhysics),
    Leaf(Id::RearmTerminal, C::RearmTerminal, K::Terminal, T::WhenUsesPhysics),
    Leaf(Id::AncientWeaponRechargeTerminal, C::AncientWeaponRechargeTerminal, K::Terminal,
         T::WhenUsesPhysics),
    Leaf(Id::RepairTerminal, C::RepairTerminal, K::Terminal, T::WhenUsesPhysics),
    Leaf(Id::VehiclePurchaseTerminal, C::VehiclePurchaseTerminal, K::Terminal, T::WhenUsesPhysics),
    Branch(Id::MedicalTerminal, kMedical),
    Leaf(Id::ImplantTerminalInterface, C::ImplantTerminalInterface, K::Terminal,
         T::WhenUsesPhysics),
    Leaf(Id::CertificationTerminal, C::CertificationTerminal, K::Terminal, T::WhenUsesPhysics),
    Leaf(Id::SpawnTerminal, C::SpawnTerminal, K::Terminal, T::WhenUsesPhysics),
    Leaf(Id::ZureModuleFactory, C::ZureModuleFactory, K::Terminal, T::WhenUsesPhysics),
    Leaf(Id::BuildingResourceSilo, C::BuildingResourceSilo, K::Terminal, T::WhenUsesPhysics),
    Leaf(kOtherwise, C::Terminal, K::Terminal, T::WhenUsesPhysics),
};
// 7.13
constexpr Row kTerminal[] = {
    LeafEither(Id::CaptureTerminal, Id::ZureCradle, C::CaptureTerminal, K::CaptureTerminal,
               T::WhenUsesPhysics),
    Leaf(Id::MainTerminal, C::MainTerminal, K::MainTerminal, T::WhenUsesPhysics),
    Leaf(Id::ShieldGenerator, C::ShieldGenerator, K::ShieldGenerator, T::WhenUsesPhysics),
    RecordFirst(kOtherwise, K::Terminal, kTerminals),
};
// 7.16
constexpr Row kMapObjects[] = {
    Leaf(Id::GeneratorBase, C::GeneratorBase, K::Generic, T::WhenUsesPhysics),
    Leaf(Id::GeneratorSub, C::GeneratorSub, K::Generic, T::WhenUsesPhysics),
    Leaf(Id::Barrier, C::Barrier, K::Generic, T::WhenUsesPhysics),
    Leaf(Id::GenericTeleportation, C::GenericTeleportation, K::Generic, T::WhenUsesPhysics),
    Leaf(Id::Monolith, C::Monolith, K::Generic, T::WhenUsesPhysics),
    Leaf(kOtherwise, C::MapObject, K::Generic, T::WhenUsesPhysics),
};
// 7.
constexpr Row kMapObject[] = {
    Leaf(Id::Building, C::Building, K::Building, T::OwnRule),
    Leaf(Id::Billboard, C::Billboard, K::Billboard, T::WhenUsesPhysics),
    Leaf(Id::Door, C::Door, K::Door, T::WhenUsesPhysics),
    Leaf(Id::DoorLock, C::DoorLock, K::Generic, T::WhenUsesPhysics),
    Leaf(Id::Warpgate, C::Warpgate, K::Warpgate, T::Always),
    Leaf(Id::WarpZone, C::WarpZone, K::Generic, T::WhenUsesPhysics),
    Leaf(Id::OrbitalShuttlePad, C::OrbitalShuttlePad, K::Generic, T::Always),
    Leaf(Id::VehicleCreationPad, C::VehicleCreationPad, K::Generic, T::Always),
    Leaf(Id::VehicleLandingPad, C::VehicleLandingPad, K::Generic, T::WhenUsesPhysics),
    Leaf(Id::AnimatedBarrier, C::AnimatedBarrier, K::Generic, T::Always),
    Leaf(Id::ForceDome, C::ForceDome, K::ForceDome, T::WhenUsesPhysics),
    // A spawn point answers with the id it holds (68 or 69).
    LeafEither(Id::SpawnPoint, Id::PlayerSpawnPoint, C::SpawnPoint, K::SpawnPoint,
               T::WhenUsesPhysics),
    Branch(Id::Terminal, kTerminal),
    Leaf(Id::SpawnTube, C::SpawnTube, K::SpawnTube, T::WhenUsesPhysics),
    Leaf(Id::ZureReceptacle, C::ZureReceptacle, K::ZureReceptacle, T::Always),
    RecordFirst(kOtherwise, K::Generic, kMapObjects),
};
// The top level.
constexpr Row kTop[] = {
    Leaf(Id::AvatarBot, C::AvatarBot, K::Avatar, T::Always),
    Leaf(Id::Avatar, C::Avatar, K::Avatar, T::Always),
    Branch(Id::Ball, kBall),
    Branch(Id::InventoryObject, kInventory),
    Leaf(Id::Boomer, C::Boomer, K::Explosive, T::Always),
    Leaf(Id::HEMine, C::HEMine, K::HEMine, T::Always),
    Branch(Id::MapObject, kMapObject),
    Leaf(Id::MotionSensor, C::MotionSensor, K::MotionSensor, T::Always),
    Leaf(Id::Projectile, C::Projectile, K::Projectile, T::Always),
    Leaf(Id::Shifter, C::Shifter, K::Shifter, T::Always),
    Leaf(Id::FlightVehicle, C::FlightVehicle, K::FlightVehicle, T::Always),
    Leaf(Id::FrameVehicle, C::FrameVehicle, K::FrameVehicle, T::Always),
    Leaf(Id::HoverVehicle, C::HoverVehicle, K::Vehicle, T::Always),
    Leaf(Id::Vehicle, C::Vehicle, K::Vehicle, T::Always),
    Leaf(Id::TeleportPad, C::TeleportPad, K::TeleportPad, T::Always),
    Leaf(Id::RadiationCloud, C::RadiationCloud, K::RadiationCloud, T::Always),
    Leaf(Id::ForceDomeGenerator, C::ForceDomeGenerator, K::Generic, T::Always),
    Leaf(Id::SensorShield, C::SensorShield, K::SensorShield, T::Always),
    Leaf(kOtherwise, C::GameObject, K::Generic, T::Always),
};

bool Takes(const Row& row, const GameObject& object) {
    return row.test == kOtherwise || object.IsKindOf(row.test) ||
           (row.orTest != kNoAlternative && object.IsKindOf(row.orTest));
}

constexpr const char* kClassNames[] = {
    "ClientGameObject",
    "ClientAvatarBot",
    "ClientAvatar",
    "ClientZureModule",
    "ClientMonolithUnit",
    "ClientCaptureFlag",
    "ClientBall",
    "ClientHeavyWeapon",
    "ClientArmorSiphon",
    "ClientNTUSiphon",
    "ClientLazer",
    "ClientHandGrenade",
    "ClientWeapon",
    "ClientAmmunition",
    "ClientInventoryObject",
    "ClientBoomer",
    "ClientHEMine",
    "ClientBuilding",
    "ClientBillboard",
    "ClientDoor",
    "ClientDoorLock",
    "ClientWarpgate",
    "ClientWarpZone",
    "ClientOrbitalShuttlePad",
    "ClientVehicleCreationPad",
    "ClientVehicleLandingPad",
    "ClientAnimatedBarrier",
    "ClientForceDome",
    "ClientSpawnPoint",
    "ClientCaptureTerminal",
    "ClientMainTerminal",
    "ClientShieldGenerator",
    "ClientOrderTerminal",
    "ClientBFMTerminal",
    "ClientRearmTerminal",
    "ClientAncientWeaponRechargeTerminal",
    "ClientRepairTerminal",
    "ClientVehiclePurchaseTerminal",
    "ClientPainTerminal",
    "ClientMedicalTerminal",
    "ClientImplantTerminalInterface",
    "ClientCertificationTerminal",
    "ClientSpawnTerminal",
    "ClientZureModuleFactory",
    "ClientBuildingResourceSilo",
    "ClientTerminal",
    "ClientSpawnTube",
    "ClientZureReceptacle",
    "ClientGeneratorBase",
    "ClientGeneratorSub",
    "ClientBarrier",
    "ClientGenericTeleportation",
    "ClientMonolith",
    "ClientMapObject",
    "ClientMotionSensor",
    "ClientProjectile",
    "ClientShifter",
    "ClientFlightVehicle",
    "ClientFrameVehicle",
    "ClientHoverVehicle",
    "ClientVehicle",
    "ClientTeleportPad",
    "ClientRadiationCloud",
    "ClientForceDomeGenerator",
    "ClientSensorShield",
};
static_assert(std::size(kClassNames) == static_cast<size_t>(ClientClassId::Count));
}  // namespace FILE_LOCAL
}  // namespace

const char* GetClientClassName(ClientClassId id) {
    const auto index = static_cast<size_t>(id);
    return index < std::size(FILE_LOCAL::kClassNames) ? FILE_LOCAL::kClassNames[index] : "none";
}

ClientClassChoice ChooseClientClass(const GameObject& object, const ClientRecordFetch& fetch) {
    ClientClassChoice choice;
    ClientGameObjectProperties* fetchedFirst = nullptr;
    ClientRecordKind fetchedKind = ClientRecordKind::Count;
    std::span<const FILE_LOCAL::Row> level = FILE_LOCAL::kTop;
    for (;;) {
        const FILE_LOCAL::Row* taken = nullptr;
        for (const FILE_LOCAL::Row& row : level) {
            if (FILE_LOCAL::Takes(row, object)) {
                taken = &row;
                break;
            }
        }
        if (taken == nullptr) {
            // Every level ends with an otherwise row; kept for safety.
            return choice;
        }
        if (taken->nested.empty()) {
            choice.clientClass = taken->leaf;
            choice.recordKind = taken->record;
            choice.ticking = taken->ticking;
            // A record-first step above already fetched this kind's record.
            choice.record = fetchedKind == taken->record ? fetchedFirst : fetch(taken->record);
            choice.outcome = choice.record != nullptr ? ClientClassOutcome::Chosen
                                                      : ClientClassOutcome::NoRecordForLeaf;
            return choice;
        }
        if (taken->recordFirst) {
            fetchedFirst = fetch(taken->record);
            fetchedKind = taken->record;
            if (fetchedFirst == nullptr) {
                choice.recordKind = taken->record;
                choice.outcome = ClientClassOutcome::NoRecordBeforeLeaf;
                return choice;
            }
        }
        level = taken->nested;
    }
}
