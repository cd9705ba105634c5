/*
 * Makes packets by creating a temporary model object, setting it up and serialising it under the
 * guid that the receiver is to see. Every model uses the same reserved guid, so each is destroyed,
 * and the manager's frame processed, before another is created. Both functions work on the
 * caller's GameObjectManager, and the door function answers with empty bytes when it can't build a
 * door.
 */
#include "testpeer/MapObjectPackets.h"

#include "core/diagnostics/Log.h"
#include "core/text/StringRef.h"
#include "knclient/messages/VehicleStateMessage.h"
#include "knobjects/shared/buildings/Door.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knshare/zones/MapContents.h"
#include "testpeer/ObjectCreatePacket.h"

namespace testpeer {

namespace {

// The model's guid: above what the peer hands out, and let go at once.
constexpr uint16_t kModelGuid = 0xFFF1;

}  // namespace

std::vector<MapObjectPacket> BuildMapObjectPackets(GameObjectManager& objects,
                                                   const std::string& mapName, uint16_t firstGuid,
                                                   std::vector<std::string>* skipped) {
    std::vector<MapObjectPacket> packets;
    // The positions in the file are the world's: no offset.
    MapContents contents(InternName(mapName.c_str()), 0.0f, 0.0f);
    if (!contents.Load(0)) {
        klog::Info("MapObjectPackets", "Build", "No contents for map '%s'", mapName.c_str());
        return packets;
    }
    uint32_t guid = firstGuid;
    for (const MapObjectRecord& record : contents.objects) {
        const StringRef type = contents.GetName(record.nameIndex);
        // The guid range of the peer's map objects ends below the model's.
        if (guid >= kModelGuid) {
            // Records from here on get no packet and aren't listed in skipped either. With
            // firstGuid 0xFFF0 one object is packed and the next record ends the loop.
            break;
        }
        GameObject* model = type.IsNull() || !objects.HasType(type)
                                ? nullptr
                                : objects.CreateGameObject(type, kModelGuid, 0);
        if (model == nullptr) {
            if (skipped != nullptr) {
                // A skipped record uses up no guid: from 100, with the second of three records
                // skipped, the packets get 100 and 101. A null name is listed as empty text.
                skipped->push_back(type.IsNull() ? std::string() : std::string(type.c_str()));
            }
            continue;
        }
        const Vector3d at(record.position[0], record.position[1], record.position[2]);
        model->SetPosition(at);
        model->SetOrientation(record.orientation[0], record.orientation[1], record.orientation[2]);
        MapObjectPacket entry;
        entry.type = type.c_str();
        entry.guid = static_cast<uint16_t>(guid++);
        entry.position = at;
        // The model must already have its position and orientation here, and the guid passed is
        // the entry's, not the model's own.
        entry.packet = ObjectCreatePacket(*model, objects.GetTypeIndex(type), entry.guid);
        objects.DestroyGameObject(model, true);
        objects.ProcessFrame();
        packets.push_back(std::move(entry));
    }
    return packets;
}

Bytes DoorStatePacket(GameObjectManager& objects, StringRef doorType, uint16_t guid, bool open) {
    GameObject* model = doorType.IsNull() || !objects.HasType(doorType)
                            ? nullptr
                            : objects.CreateGameObject(doorType, kModelGuid, 0);
    // The cast gives null for a null model and for a type that isn't a Door; the packet then stays
    // empty.
    auto* door = dynamic_cast<Door*>(model);
    Bytes packet;
    if (door != nullptr) {
        // A map object's block is written only with the map's flag.
        door->AssignFlag(GameObject::kFlagAuxState, true);
        MapObjectStateBlockMessage message;
        message.mObjectGuid = guid;
        // The order of writes is the layout of the packet: the message itself, the MapObject
        // block, then one bit for open.
        message.Write();
        // The model stays closed: its own open bit is written here.
        door->MapObject::WriteAuxState(message.GetStream());
        message.GetStream().WriteUInt32(open ? 1u : 0u, 1);
        packet.assign(message.GetData(), message.GetData() + message.GetSize());
    }
    // Tests model, not door, so an object of the wrong type is destroyed too.
    if (model != nullptr) {
        objects.DestroyGameObject(model, true);
        objects.ProcessFrame();
    }
    return packet;
}

}  // namespace testpeer
