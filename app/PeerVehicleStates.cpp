/*
 * Walks the world packets that arrived since the last turn and turns two kinds, picked by their
 * first byte, into printed lines. Collision reports go to ReportCollision; vehicle states are
 * thinned by distance against the last printed place of the same guid. Both paths decode the
 * packet first and look up the object's class name only for the text, so an unknown object still
 * gets its line.
 */
#include "PeerVehicleStates.h"

#include <cstdio>
#include <string>

#include "ProgramOutput.h"
#include "knclient/messages/HitMessage.h"
#include "knclient/messages/VehicleStateMessage.h"
#include "knclient/net/KorvaneBitStream.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/registry/GameObjectManager.h"

namespace {
namespace FILE_LOCAL {

// The class name of the object, or the words for one the world does not know.
std::string TypeOf(GameObjectManager* objects, uint16_t guid,
                   const char* unknown = "an object it does not know") {
    // A null manager, a guid without an object and an object without a class name all end in the
    // fallback words, so callers need no checks of their own.
    const GameObject* object = objects != nullptr ? objects->GetObject(guid) : nullptr;
    return object != nullptr && !object->GetClassName().IsNull() ? object->GetClassName().c_str()
                                                                 : unknown;
}

}  // namespace FILE_LOCAL
}  // namespace

void PeerVehicleStates::Step(const testpeer::TestPeer& peer, GameObjectManager* objects) {
    // The returned position is stored for the next call, so a packet is not reported again on a
    // later turn.
    mSeen = peer.VisitWorldPacketsSince(mSeen, [&](const testpeer::Bytes& packet) {
        // The empty test comes first because reading packet[0] of an empty packet is undefined.
        if (!packet.empty() && packet[0] == GenericCollisionMsg::kOpcode) {
            ReportCollision(packet, objects);
            return;
        }
        if (packet.empty() || packet[0] != VehicleStateMessage::kOpcode) {
            return;
        }
        KorvaneBitStream bytes(packet.data(), static_cast<uint32_t>(packet.size()));
        VehicleStateMessage state;
        state.ReadFrom(bytes);
        if (!state.IsValid()) {
            program_output::Detail("The built-in world heard a vehicle state it could not read.\n");
            return;
        }
        const Vector3d at(state.mPosition[0], state.mPosition[1], state.mPosition[2]);
        const auto last = mReported.find(state.mObjectGuid);
        // The distance is taken from the place last printed, not the place last heard, so slow
        // driving still adds up. With prints at x = 0, a state at 0.6 is dropped and leaves the
        // entry alone; the next at 1.2 is 1.2 away and is printed. Exactly 1.0 prints too.
        if (last != mReported.end() && (at - last->second).Length() < kReportDistance) {
            return;
        }
        const std::string type =
            FILE_LOCAL::TypeOf(objects, state.mObjectGuid, "a vehicle it does not know");
        program_output::Detail("The built-in world heard %s (guid %u) %s (%.1f, %.1f, %.1f).\n",
                               type.c_str(), static_cast<unsigned>(state.mObjectGuid),
                               last == mReported.end() ? "at" : "driven to", at.x, at.y, at.z);
        mReported[state.mObjectGuid] = at;
    });
}

void PeerVehicleStates::ReportCollision(const testpeer::Bytes& packet, GameObjectManager* objects) {
    KorvaneBitStream bytes(packet.data(), static_cast<uint32_t>(packet.size()));
    GenericCollisionMsg collision;
    collision.ReadFrom(bytes);
    if (!collision.IsValid()) {
        program_output::Detail("The built-in world heard a collision it could not read.\n");
        return;
    }
    const std::string first = FILE_LOCAL::TypeOf(objects, collision.mObject1Guid);
    std::string second = "the world";
    // Guid 0 in the second place means no object was hit, so the line says "the world" instead of
    // looking it up.
    if (collision.mObject2Guid != 0) {
        second = FILE_LOCAL::TypeOf(objects, collision.mObject2Guid) + " (guid " +
                 std::to_string(collision.mObject2Guid) + ")";
    }
    program_output::Detail(
        "The built-in world heard %s (guid %u) collide with %s, impact (%.0f, %.0f, %.0f).\n",
        first.c_str(), static_cast<unsigned>(collision.mObject1Guid), second.c_str(),
        collision.mValues[0], collision.mValues[1], collision.mValues[2]);
}
