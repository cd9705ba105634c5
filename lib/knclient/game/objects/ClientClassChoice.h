#pragma once
#include <cstdint>
#include <functional>

#include "knclient/game/objects/ClientPropertyCaches.h"

class ClientGameObjectProperties;
class GameObject;

// The client classes that present shared objects: the leaves of the class
// choice.  The manager builds the chosen class in place through the
// constructor registered under its id.
enum class ClientClassId : uint8_t {
    GameObject,  // ClientGameObject
    AvatarBot,
    Avatar,
    ZureModule,
    MonolithUnit,
    CaptureFlag,
    Ball,
    HeavyWeapon,
    ArmorSiphon,
    NTUSiphon,
    Lazer,
    HandGrenade,
    Weapon,
    Ammunition,
    InventoryObject,
    Boomer,
    HEMine,
    Building,
    Billboard,
    Door,
    DoorLock,
    Warpgate,
    WarpZone,
    OrbitalShuttlePad,
    VehicleCreationPad,
    VehicleLandingPad,
    AnimatedBarrier,
    ForceDome,
    SpawnPoint,
    CaptureTerminal,
    MainTerminal,
    ShieldGenerator,
    OrderTerminal,
    BFMTerminal,
    RearmTerminal,
    AncientWeaponRechargeTerminal,
    RepairTerminal,
    VehiclePurchaseTerminal,
    PainTerminal,
    MedicalTerminal,
    ImplantTerminalInterface,
    CertificationTerminal,
    SpawnTerminal,
    ZureModuleFactory,
    BuildingResourceSilo,
    Terminal,
    SpawnTube,
    ZureReceptacle,
    GeneratorBase,
    GeneratorSub,
    Barrier,
    GenericTeleportation,
    Monolith,
    MapObject,
    MotionSensor,
    Projectile,
    Shifter,
    FlightVehicle,
    FrameVehicle,
    HoverVehicle,
    Vehicle,
    TeleportPad,
    RadiationCloud,
    ForceDomeGenerator,
    SensorShield,
    Count,  // none: no class was chosen
};

// "ClientAvatarBot" for AvatarBot, "ClientGameObject" for GameObject; "none"
// for Count.
const char* GetClientClassName(ClientClassId id);

// When the client object takes clock ticks.
enum class ClientTicking : uint8_t {
    WhenUsesPhysics,  // only when its record says usesphysics
    Always,
    OwnRule,  // the class decides (buildings)
};

enum class ClientClassOutcome : uint8_t {
    Chosen,              // a class and its record
    NoRecordBeforeLeaf,  // a record-first step found no record: no class was chosen
    NoRecordForLeaf,     // the class was chosen, but its record is missing
};

struct ClientClassChoice {
    ClientClassOutcome outcome = ClientClassOutcome::NoRecordBeforeLeaf;
    ClientClassId clientClass = ClientClassId::Count;
    ClientRecordKind recordKind = ClientRecordKind::Count;
    ClientTicking ticking = ClientTicking::Always;
    // Non-null exactly when outcome is Chosen.
    ClientGameObjectProperties* record = nullptr;

    bool Succeeded() const { return outcome == ClientClassOutcome::Chosen; }
};

// The record of the kind for the object's type; null when there is none.
using ClientRecordFetch = std::function<ClientGameObjectProperties*(ClientRecordKind)>;

// The decision: the table's IsKindOf tests on the new shared object, top to
// bottom, the first true one taken and its nested tests run the same way.
// A record-first step fetches its kind's record before the tests below it
// and ends the choice without a class when that is null; every other leaf
// fetches its record once chosen.  Pure: it reads only the object's kind and
// what fetch answers.
[[nodiscard]] ClientClassChoice ChooseClientClass(const GameObject& object,
                                                  const ClientRecordFetch& fetch);
