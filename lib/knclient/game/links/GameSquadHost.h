#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/math/Vector3d.h"

class VoiceHostInfo;

// What the game session asks of the client squad handler: its voice-host
// operations (each reports its own outcome in the chat), the server's word
// on the squad's voice host, and the local waypoints (slots 48 to 58: the
// player's personal ones, and those of a carried ball and its target).  Each
// operation defaults to a squad handler that does nothing.
class GameSquadHost {
public:
    virtual ~GameSquadHost() = default;

    // The session's state bit that the squad order window sets while the
    // player's soldier cannot follow the order it shows.
    static constexpr size_t kOrderBlockedStateBit = 28;
    // The order the squad or platoon leader last gave (0: none).
    virtual uint32_t GetCurrentOrder() { return 0; }

    virtual void VoiceHost(int32_t port, int32_t codec) { (void)port, (void)codec; }
    virtual void VoiceRemoteHost(const std::string& machine, int32_t port, int32_t codec) {
        (void)machine, (void)port, (void)codec;
    }
    virtual void VoiceKillHost() {}
    virtual void VoiceConnect() {}
    // The server's two voice feedbacks: the host request is over and the
    // squad's channel is joined afresh, or the host program is stopped.
    virtual void VoiceConnectAgain() {}
    virtual void VoiceAbortHost() {}
    virtual void UpdateVoiceHost(const VoiceHostInfo& message) { (void)message; }
    virtual void SetWaypoint(int32_t slot, const Vector3d& point, int32_t zone) {
        (void)slot, (void)point, (void)zone;
    }
    virtual void ClearWaypoint(int32_t slot) { (void)slot; }
    // The player's own waypoint and the zone it stands in; false when he
    // has none.
    virtual bool GetPersonalWaypoint(Vector3d& point, int32_t& zone) {
        (void)point, (void)zone;
        return false;
    }
    // The squad-definition screens: ask the server to invite a character into
    // the player's squad, or cancel that invitation; the player's character
    // id (0 when none is known).
    virtual void RequestInvitation(uint32_t characterId) { (void)characterId; }
    virtual void CancelInvitation(uint32_t characterId) { (void)characterId; }
    virtual uint32_t GetPlayerCharacterId() { return 0; }
    // The target designator's spot: the player's laze waypoint in the zone,
    // told to the server; false when he is in no squad.
    virtual bool RequestSetLazeWaypoint(int32_t zone, const Vector3d& position) {
        (void)zone, (void)position;
        return false;
    }
    // The places of the squad's (or platoon's) waypoints in the zone, the
    // targets a gunner may be sent to; 0 and an empty list without a squad.
    virtual size_t GetSquadWaypointsInZone(int32_t zone, std::vector<Vector3d>& points) {
        (void)zone;
        points.clear();
        return 0;
    }
};
