#pragma once
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>

#include "core/text/StringRef.h"

class ClientGameObjectProperties;
class Properties;
class PropertiesManager;

// The per-kind record caches of the client manager.  Each kind is one record
// class of the manager's typed store (PropertiesManager::Get<T>): the shared
// kinds are built as their client record classes (UseClientRecordClasses),
// the client-only kinds (billboard, door, explosive, flight vehicle, force
// dome, teleport pad) under their own class.  A type has at most one record
// per kind, built on the first request from its game_objects entry (parents
// first) and kept until ReleaseAll; the same type may have records of
// several kinds, and they are independent.
enum class ClientRecordKind : uint8_t {
    Generic,  // ClientGameObjectProperties
    Ammunition,
    Applicator,
    Avatar,
    Ball,
    Billboard,
    Building,
    CaptureTerminal,
    Door,
    Explosive,
    FlightVehicle,
    ForceDome,
    FrameVehicle,
    InventoryObject,
    HEMine,
    MainTerminal,
    MotionSensor,
    Projectile,
    RadiationCloud,
    SensorShield,
    ShieldGenerator,
    Shifter,
    SpawnPoint,
    SpawnTube,
    TeleportPad,
    Terminal,
    ZureModule,
    ZureReceptacle,
    Vehicle,
    Warpgate,
    Weapon,
    Count,
};

// The record class of the kind, "ClientBallProperties" (for logs).
const char* GetClientRecordKindName(ClientRecordKind kind);

// The type's record of the kind as its client base: the override entered for
// the type when it is of the kind's class, else the kind's cached record,
// else a new one built and kept.  Null when the type has no game_objects
// entry (nothing is kept then) or for Count.
ClientGameObjectProperties* GetClientRecordOfKind(PropertiesManager& manager, ClientRecordKind kind,
                                                  StringRef typeName);

// The kind GetClientProperties hands out for a class id; Count for the ids it
// answers with null (balls, projectiles, buildings and the rest that have
// typed getters of their own).
ClientRecordKind GetClientPropertiesKind(uint32_t classId);

// The records that stand in for a type's cached records while the server has
// changed its values: one map for object kinds (client records), one for the
// non-object kinds (armour, game, implant, ability and map records).  Every
// look-up of the manager asks them before its caches.  The server-set
// properties fill them; ReleaseAll and a map load empty them.
class ClientPropertyOverrides {
public:
    ClientPropertyOverrides();
    ~ClientPropertyOverrides();
    ClientPropertyOverrides(const ClientPropertyOverrides&) = delete;
    ClientPropertyOverrides& operator=(const ClientPropertyOverrides&) = delete;

    // The type's override in either map; null when none is entered.
    Properties* Find(StringRef typeName) const;
    ClientGameObjectProperties* FindObject(StringRef typeName) const;
    Properties* FindNonObject(StringRef typeName) const;

    // Enters the record for the type, deleting one entered before; gives it
    // back (null for a null record, which enters nothing).
    ClientGameObjectProperties* EnterObject(StringRef typeName,
                                            std::unique_ptr<ClientGameObjectProperties> record);
    Properties* EnterNonObject(StringRef typeName, std::unique_ptr<Properties> record);

    // Deletes every override: the non-object map first, then the object map.
    void DropAll();

    size_t GetObjectCount() const { return mObjects.size(); }
    size_t GetNonObjectCount() const { return mNonObjects.size(); }

private:
    std::map<StringRef, std::unique_ptr<ClientGameObjectProperties>> mObjects;
    std::map<StringRef, std::unique_ptr<Properties>> mNonObjects;
};
