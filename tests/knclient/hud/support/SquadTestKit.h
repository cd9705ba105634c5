#pragma once
// A squad handler for the HUD's squad windows: the requests it sends are
// recorded with their action and target, the player's character is 1000,
// and its refresh calls reach the HUD as the session's do.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "knclient/hud/HUD.h"
#include "knclient/hud/HUDGameHudHost.h"
#include "knclient/messages/SquadMemberEvent.h"
#include "knclient/squads/ClientSquadHandler.h"
#include "knclient/squads/SquadHandlerHost.h"

namespace hudtest {

class RecordingSquadHost : public SquadHandlerHost {
public:
    static constexpr uint32_t kSelf = 1000;
    // Action codes of the requests.
    static constexpr uint32_t kKick = 5;
    static constexpr uint32_t kPromote = 6;

    bool SendMessage(NetMessage& message) override {
        if (auto* request = dynamic_cast<SquadMembershipRequest*>(&message)) {
            requests.emplace_back(request->mAction, request->mTargetId);
        }
        if (auto* request = dynamic_cast<SquadWaypointRequest*>(&message)) {
            waypointRequests.push_back(
                {request->mAction, request->mWaypointSlot, request->mOwnId, request->mFollowedId});
        }
        return true;
    }
    uint32_t GetLocalCharacterId() override { return kSelf; }
    uint32_t GetLocalCommandRank() override { return commandRank; }
    void RefreshSquadPane() override {
        if (hud != nullptr) {
            hud->GetGameHudHost().Squads().LayOutSquadList();
        }
    }
    void RefreshPlayerPane() override {
        if (hud != nullptr) {
            hud->GetGameHudHost().Player().RefreshPlayerPanes();
        }
    }

    HUD* hud = nullptr;
    std::vector<std::pair<uint32_t, uint32_t>> requests;
    // Waypoint requests: action, index, requester, followed member.
    struct WaypointRequest {
        uint32_t action;
        uint32_t index;
        uint32_t requester;
        uint32_t followed;
        bool operator==(const WaypointRequest&) const = default;
    };
    std::vector<WaypointRequest> waypointRequests;
    uint32_t commandRank = 0;
};

// A change of a squad waypoint as the server announces it.
inline void WaypointEvent(ClientSquadHandler& squads, uint32_t event, uint32_t squad,
                          uint32_t owner, uint32_t index, uint32_t followed = 0) {
    SquadWaypointEvent message;
    message.SetEvent(event, squad, owner, index);
    message.SetWaypoint(1, 100.0f, 200.0f, 10.0f, 0);
    message.SetFollowId(followed);
    squads.HandleSquadWaypointEvent(message);
}

// A member into a squad at a slot, as the server announces it.
inline void AddSquadMember(ClientSquadHandler& squads, uint32_t squad, uint32_t id, uint32_t slot,
                           const std::u16string& name) {
    SquadMemberEvent event;
    event.SetEvent(SquadMemberEvent::kAdded, squad, id, slot);
    event.SetDetails(name, 4, 0);
    squads.HandleSquadMemberEvent(event);
}

// A squad into a platoon at a position.
inline void AddPlatoonSquad(ClientSquadHandler& squads, uint32_t platoon, uint32_t squad,
                            uint32_t position) {
    PlatoonEvent event;
    event.SetEvent(0, platoon, squad, position);
    squads.HandlePlatoonEvent(event);
}

}  // namespace hudtest
