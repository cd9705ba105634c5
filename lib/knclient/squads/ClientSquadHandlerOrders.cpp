// The squad handler's orders and home base: the leaders' orders, the main
// terminal's answers and the home-base notices.
#include <iterator>

#include "core/text/TextConversion.h"
#include "knclient/messages/SquadMemberEvent.h"
#include "knclient/squads/ClientSquad.h"
#include "knclient/squads/ClientSquadHandler.h"
#include "knclient/squads/SquadHandlerHost.h"
#include "knshare/social/SquadPlatoon.h"

namespace {
namespace FILE_LOCAL {

// Codes below this are treated as squad orders, codes from 5 to kLastOrder as platoon orders.
// Larger codes in a terminal response are events, such as the cancellations from 19 on.
constexpr uint32_t kFirstPlatoonOrder = 5;
constexpr uint32_t kLastOrder = 8;
constexpr uint32_t kSquadRecall = 3;
constexpr uint32_t kPlatoonRecall = 7;
// Timer numbers for SetUplinkTimer, not order codes, although 4 and 5 are valid order codes as
// well.
constexpr int32_t kRecallTimer = 4;
constexpr int32_t kPlatoonRecallTimer = 5;
constexpr float kNoticeSeconds = 4.0f;

// One answer to a refused terminal request: the text to print and whether the player loses the
// terminal's views.
struct TerminalError {
    const char* key;
    // The terminal's views close too.
    bool closes;
};

// The server's error code is the index, so entries must keep their order and new ones go at the
// end. Code 4, for example, prints the NotPlatoonLeader text and closes the views, while code 2
// only prints.
const TerminalError kTerminalErrors[] = {
    {"@MainTerminalUse_Error_NotSquadLeader", true},
    {"@MainTerminalUse_Error_NotSquadMember", false},
    {"@MainTerminalUse_Error_TimerNotExpired", false},
    {"@MainTerminalUse_Error_GenericError", false},
    {"@MainTerminalUse_Error_NotPlatoonLeader", true},
    {"@MainTerminalUse_Error_NotPlatoon", true},
    {"@MainTerminalUse_Error_BadBldgZoneId", false},
    {"@MainTerminalUse_Error_BadBldgGuid", false},
    {"@MainTerminalUse_Error_CannotSetSameHomeBldgZoneInfo", false},
    {"@MainTerminalUse_Error_AlreadyBoundToBaseOnZone", false},
    {"@MainTerminalUse_Error_HomeBaseNotSet", false},
    {"@MainTerminalUse_Error_NotOnSameZoneAsHomeBase", false},
    {"@MainTerminalUse_Error_NotInHomeBaseSOI", false},
    {"@MainTerminalUse_Error_CannotBindNoPower", false},
    {"@MainTerminalUse_Error_CannotBindBldgHacked", false},
    {"@MainTerminalUse_Error_CannotIssuePlatoonCmdOustandingSquadCmd", false},
};

// The rematrix orders called off, by event code.
const char* CancelledOrderKey(uint32_t code) {
    // Platoon events lie ten above their squad counterparts: 19 and 29 are both the lost base.
    // Null tells the caller that the code cancels nothing.
    switch (code) {
        case 19:
            return "@SquadOrder_RematrixCanceled_BaseLost";
        case 20:
            return "@SquadOrder_RematrixCanceled_TubesDestroyed";
        case 21:
            return "@SquadOrder_RematrixCanceled_GeneratorDestroyed";
        case 29:
            return "@PlatoonOrder_RematrixCanceled_BaseLost";
        case 30:
            return "@PlatoonOrder_RematrixCanceled_TubesDestroyed";
        case 31:
            return "@PlatoonOrder_RematrixCanceled_GeneratorDestroyed";
        default:
            return nullptr;
    }
}

// Indexed by the squad's position in the platoon, so a position must pass
// Squad::IsValidPlatoonPosition first.
const char* const kPlatoonNames[SquadPlatoon::kPositions] = {"@PlatoonPrimary", "@PlatoonSecondary",
                                                             "@PlatoonTertiary"};

// The conversion's result is discarded; the caller gets whatever was written to out, which starts
// empty.
std::string Narrow(const std::u16string& text) {
    std::string out;
    (void)ToNarrowString(text, out);
    return out;
}

}  // namespace FILE_LOCAL
}  // namespace

// Takes over an order that was given and shows who gave it. The order and its end time are stored
// before the commander is looked up, so they hold even when no commander is found and the notice
// is left out.
void ClientSquadHandler::HandleSquadOrder(const SquadOrderMessage& message) {
    const uint32_t code = message.GetOrder();
    mCurrentOrder = code;
    // The duration arrives in seconds and the game clock runs in milliseconds. An order of 30
    // seconds received at 100000 ends at 130000.
    mOrderTimerEnd = mHost.GetGameMilliseconds() + message.GetDuration() * 1000u;
    const Squad* squad = GetOwnSquad();
    const SquadPlatoon* platoon = GetOwnPlatoon();
    const SquadMember* commander = nullptr;
    // A squad order comes from member slot 0 of the own squad, a platoon order from the platoon's
    // leader. Code 4 therefore names the squad leader and code 5 the platoon leader.
    if (code < FILE_LOCAL::kFirstPlatoonOrder) {
        commander = squad != nullptr ? squad->GetMember(0) : nullptr;
    } else {
        commander = platoon != nullptr ? platoon->GetLeader() : nullptr;
    }
    if (commander == nullptr) {
        return;
    }
    mHost.ShowSquadOrder(commander->GetName(), code, message.GetDuration(), !message.IsQuiet());
}

void ClientSquadHandler::ShowMainTerminalError(uint32_t code) {
    // An unknown code is dropped without a message, which also keeps the table access below in
    // range.
    if (code >= std::size(FILE_LOCAL::kTerminalErrors)) {
        return;
    }
    const FILE_LOCAL::TerminalError& error = FILE_LOCAL::kTerminalErrors[code];
    Print(error.key);
    if (error.closes) {
        mHost.CloseMainTerminalViews();
    }
}

// Handles the answer to a terminal request, for the own squad or another one. Errors end early,
// codes up to kLastOrder start timers, and higher codes matter only if they cancel an order of the
// own squad.
void ClientSquadHandler::HandleSquadMainTerminalResponse(
    const SquadMainTerminalResponseMessage& message) {
    const uint32_t own = GetOwnSquad() != nullptr ? mSquadId : 0;
    // A squad id of 0 in the message stands for the own squad. Without a squad, own is 0 too, so
    // such an answer still counts as own and its error is shown.
    const uint32_t squadId = message.GetSquadId() != 0 ? message.GetSquadId() : own;
    const bool isOwn = squadId == own;
    // Done before the error check, so a refusal ends the wait for an answer just as a success
    // does.
    if (isOwn) {
        mFlags &= ~kFlagTerminalPending;
    }
    if (message.IsError()) {
        if (isOwn) {
            ShowMainTerminalError(message.GetErrorCode());
        }
        return;
    }
    const uint32_t code = message.GetOrder();
    const uint32_t now = mHost.GetGameMilliseconds();
    const uint32_t end = now + message.GetTime() * 1000u;
    if (code <= FILE_LOCAL::kLastOrder) {
        const SquadPlatoon* platoon = GetOwnPlatoon();
        const Squad* squad = mSquadManager->FindSquad(static_cast<int32_t>(squadId));
        // True for a platoon order that came through the first squad of the player's own platoon,
        // provided the host lets such orders reach the other squads. The order then sets this
        // player's timer although another squad's id is in the message.
        const bool byPlatoonLeader = mHost.DoPlatoonOrdersReachSquads() && platoon != nullptr &&
                                     squad != nullptr && squad->GetPlatoon() == platoon &&
                                     squad->GetPlatoonPosition() == 0 &&
                                     code >= FILE_LOCAL::kFirstPlatoonOrder;
        if (isOwn || byPlatoonLeader) {
            mOrderTimerEnd = end;
        }
        // Kept apart from mOrderTimerEnd: while the player is in a platoon, squad orders 1 to 4
        // set it whichever squad the message names. Platoon orders do not touch it.
        if (platoon != nullptr && code >= 1 && code < FILE_LOCAL::kFirstPlatoonOrder) {
            mPlatoonOrderTimerEnd = end;
        }
        if (isOwn) {
            // Both recalls also start an uplink timer, code 3 timer 4 and code 7 timer 5. The host
            // is given the length in milliseconds here, not the end time stored above.
            if (code == FILE_LOCAL::kSquadRecall || code == FILE_LOCAL::kPlatoonRecall) {
                mHost.SetUplinkTimer(code == FILE_LOCAL::kSquadRecall
                                         ? FILE_LOCAL::kRecallTimer
                                         : FILE_LOCAL::kPlatoonRecallTimer,
                                     message.GetTime() * 1000u);
            }
            mCurrentOrder = code;
        }
        mHost.RefreshPlayerPane();
        return;
    }
    // Reached only with codes above kLastOrder. For another squad the key stays null, so its
    // cancellation leaves the player's current order alone.
    const char* cancelled = isOwn ? FILE_LOCAL::CancelledOrderKey(code) : nullptr;
    if (cancelled != nullptr) {
        mCurrentOrder = 0;
        mHost.CancelSquadOrder();
        Print(cancelled);
    }
}

// Stores a squad's new home base and passes it on to HandleHomeBaseChanged. For a squad the
// manager does not know, only the player pane is refreshed.
void ClientSquadHandler::HandleSquadFacilityBindInfo(const SquadFacilityBindInfoMessage& message) {
    bool platoon = false;
    uint32_t squadId = 0;
    uint32_t building = 0;
    uint32_t zone = 0;
    message.GetInfo(platoon, squadId, building, zone);
    Squad* squad = mSquadManager->FindSquad(static_cast<int32_t>(squadId));
    if (squad != nullptr) {
        // Must come before HandleHomeBaseChanged, which reads the squad's previous home base to
        // decide whether a notice is due.
        squad->SetHomeBase(static_cast<int32_t>(zone), building);
        if (squadId == mSquadId) {
            // A new message for the own squad arms the offer again, even if the player turned the
            // last one down through DeclineHomeBaseBind. CheckHomeBaseSOI reads this flag.
            if (auto* me = static_cast<ClientSquadMember*>(FindSquadMember(GetLocalDatabaseId()))) {
                me->SetClientFlag(ClientSquadMember::kFlagOfferHomeBase, true);
            }
        }
        mFlags |= kFlagHomeBaseKnown;
        HandleHomeBaseChanged(squadId, static_cast<int32_t>(zone), building, platoon);
    }
    mHost.RefreshPlayerPane();
}

// Prints the notices for a home base set or cleared and keeps the home-base waypoint in step. A
// building of 0 means that the home base was cleared. Notices depend on a real change; the
// waypoint does not.
void ClientSquadHandler::HandleHomeBaseChanged(uint32_t squadId, int32_t zone, uint32_t building,
                                               bool platoon) {
    // Outside a squad there is no home base to show, so the waypoint and the order timer are
    // cleared and the arguments are ignored.
    if (mSquadId == 0 || (mFlags & kFlagInSquad) == 0) {
        DeleteWaypoint(kHomeBaseWaypointSlot, 0, false);
        mHost.ClearHomeBaseWaypoint();
        mOrderTimerEnd = 0;
        return;
    }
    const Squad* squad = mSquadManager->FindSquad(static_cast<int32_t>(squadId));
    // A repeated message with the same zone and building gives false and stays silent. An unknown
    // squad counts as changed, because there is nothing to compare with.
    const bool changed = squad == nullptr || squad->GetPreviousHomeBaseZone() != zone ||
                         squad->GetPreviousHomeBaseBuilding() != building;
    const bool own = squadId == mSquadId;
    const SquadPlatoon* ownPlatoon = GetOwnPlatoon();
    const SquadMember* leader = nullptr;
    if (platoon) {
        leader = ownPlatoon != nullptr ? ownPlatoon->GetLeader() : nullptr;
    } else if (squad != nullptr) {
        leader = squad->GetMember(0);
    }
    // Picks the personal wording, which leaves out the leader's name, when the player is the one
    // who leads.
    const bool self = leader != nullptr && leader->GetCharacterId() == GetLocalDatabaseId();
    // Server names are arguments only, never keys.
    const std::string leaderName = leader != nullptr ? FILE_LOCAL::Narrow(leader->GetName()) : "";
    // The -1 for a player without a platoon fails the position check below, so kPlatoonNames is
    // not indexed and the name stays empty.
    const int32_t position =
        ownPlatoon != nullptr ? ownPlatoon->GetSquadPosition(static_cast<int32_t>(squadId)) : -1;
    const std::string platoonName = Squad::IsValidPlatoonPosition(position)
                                        ? mHost.Localize(FILE_LOCAL::kPlatoonNames[position])
                                        : std::string();
    // Another squad's own home base is announced but gets no waypoint; a platoon home base or that
    // of the own squad does.
    const bool placesWaypoint = platoon || own;
    if (building != 0) {
        std::string nameKey;
        std::string zoneName;
        float where[3] = {0.0f, 0.0f, 0.0f};
        // If the building cannot be found, there is neither a name nor a position to use, so the
        // notice is skipped and the waypoint stays as it was.
        if (!mHost.FindBuilding(zone, building, nameKey, zoneName, where)) {
            return;
        }
        const std::string buildingName = mHost.Localize("@" + nameKey);
        if (changed) {
            if (platoon) {
                self ? mHost.PrintLocalized("@MainTerminal_Info_HomeBaseChanged_Platoon_Personal",
                                            {platoonName, buildingName, zoneName})
                     : mHost.PrintLocalized("@MainTerminal_Info_HomeBaseChanged_Platoon",
                                            {leaderName, platoonName, buildingName, zoneName});
            } else if (own) {
                self ? mHost.PrintLocalized("@MainTerminal_Info_HomeBaseChanged_Personal",
                                            {buildingName, zoneName})
                     : mHost.PrintLocalized("@MainTerminal_Info_HomeBaseChanged",
                                            {leaderName, buildingName, zoneName});
                mHost.DisplayLocalized(self ? "@MainTerminal_Info_HomeBaseChanged_Personal"
                                            : "@MainTerminal_Info_HomeBaseChanged",
                                       FILE_LOCAL::kNoticeSeconds);
            } else {
                mHost.PrintLocalized("@MainTerminal_Info_OtherSquad_HomeBaseChanged",
                                     {leaderName, buildingName, zoneName});
            }
        }
        // Outside the changed test on purpose of state: a repeated message prints nothing but
        // still puts the waypoint at the building's position.
        if (placesWaypoint) {
            UpdateWaypoint(kHomeBaseWaypointSlot, where, zone, 0, false);
            mHost.SetHomeBaseWaypoint(zone, where);
        }
        return;
    }
    if (changed) {
        if (platoon) {
            mHost.PrintLocalized("@MainTerminal_Info_HomeBaseReset_Platoon", {platoonName});
        } else if (own) {
            mHost.PrintLocalized("@MainTerminal_Info_HomeBaseReset", {});
            mHost.DisplayLocalized("@MainTerminal_Info_HomeBaseReset", FILE_LOCAL::kNoticeSeconds);
        } else {
            mHost.PrintLocalized("@MainTerminal_Info_OtherSquad_HomeBaseReset", {platoonName});
        }
    }
    if (placesWaypoint) {
        DeleteWaypoint(kHomeBaseWaypointSlot, 0, false);
        mHost.ClearHomeBaseWaypoint();
    }
}

// Tracks whether the player stands in the squad's home base and offers to bind there.
// kFlagInHomeBase holds the result of the last check, so entering is announced once. If the
// avatar's place is unknown, flag and dialog stay as they are.
void ClientSquadHandler::CheckHomeBaseSOI() {
    float at[3] = {0.0f, 0.0f, 0.0f};
    int32_t empire = 3;
    if (!mHost.GetLocalAvatarPlace(at, empire)) {
        return;
    }
    ClientSquadMember* me = LocalMember();
    const Squad* squad = GetOwnSquad();
    SquadHandlerHost::FacilitySite site;
    bool inside = false;
    if (me != nullptr && squad != nullptr) {
        const int32_t zone = squad->GetHomeBaseZone();
        const uint32_t building = squad->GetHomeBaseBuilding();
        // Already bound there, the player is offered nothing.
        const bool boundThere = me->GetBindBuilding() == building && me->GetBindZone() == zone;
        // The order matters: FindFacilitySite runs only after the cheap tests pass, and site is
        // read only if it succeeded. Once the player is bound there, this turns false, so the
        // dialog closes even though the player has not moved.
        inside = building != 0 && zone == mHost.GetCurrentZone() && !boundThere &&
                 mHost.FindFacilitySite(zone, building, at, site) && site.contains;
    }
    if (inside) {
        if ((mFlags & kFlagInHomeBase) == 0) {
            mHost.AnnounceLocalized("@SquadHomeBaseSOIEntered");
        }
        // State 2: the facility is being taken; another empire's facility
        // binds nobody of this one.
        const bool bindable = site.state != 2 && (site.empire == 3 || site.empire == empire);
        // Not tied to the moment of entry. If the facility becomes bindable while the player is
        // already inside, a later check opens the dialog. The test of inside above guarantees that
        // me is not null.
        if (bindable && (me->GetClientFlags() & ClientSquadMember::kFlagOfferHomeBase) != 0 &&
            !mHost.IsSquadHomeBaseDialogOpen()) {
            // Describes the player's present binding for the dialog. "@NotSet" remains if there is
            // no bound building or its facility cannot be found.
            std::string bindKey = "@NotSet";
            std::string zoneKey;
            SquadHandlerHost::FacilitySite bind;
            if (me->GetBindBuilding() != 0 &&
                mHost.FindFacilitySite(me->GetBindZone(), me->GetBindBuilding(), at, bind)) {
                bindKey = "@" + bind.nameKey;
                zoneKey = bind.zoneKey;
            }
            mHost.OpenSquadHomeBaseDialog(zoneKey, bindKey);
        }
    } else {
        mHost.CloseSquadHomeBaseDialog();
    }
    // Written last, because the announcement above needs the value from the previous check.
    // Leaving clears the flag, so coming back is announced again.
    mFlags = inside ? (mFlags | kFlagInHomeBase) : (mFlags & ~kFlagInHomeBase);
}

// Stops CheckHomeBaseSOI from opening the dialog again until HandleSquadFacilityBindInfo sets the
// flag for the own squad. The dialog itself is not closed here.
void ClientSquadHandler::DeclineHomeBaseBind() {
    if (ClientSquadMember* me = LocalMember()) {
        me->SetClientFlag(ClientSquadMember::kFlagOfferHomeBase, false);
    }
}
