/*
 * Runs the script lines that put a squad on the HUD, with no server behind them. RunSquadLine
 * picks the routine for the word, which first builds a player and a squad handler in one static
 * holder, feeds the handler member events as the network would, and then asks the HUD to show the
 * result. The handler's refreshes come back to the HUD through the probe's host. The holder
 * outlives each line, so ReleaseSquadsObjects has to empty it between runs.
 */
#include "ui_probe/ProbeSquads.h"

#include <memory>

#include "core/text/StringRef.h"
#include "knclient/game/parts/KorvaneGameManagers.h"
#include "knclient/game/session/SessionFace.h"
#include "knclient/hud/HUD.h"
#include "knclient/hud/HUDGameHudHost.h"
#include "knclient/hud/social/HUDPlayerPane.h"
#include "knclient/hud/squads/SquadList.h"
#include "knclient/messages/ReplicationStreamMessage.h"
#include "knclient/messages/SquadMemberEvent.h"
#include "knclient/net/KorvaneBitStream.h"
#include "knclient/squads/ClientSquadDefinitionManager.h"
#include "knclient/squads/ClientSquadHandler.h"
#include "knclient/squads/SquadHandlerHost.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/avatar/AvatarProperties.h"
#include "ui_probe/ProbeSession.h"

namespace ui_probe {
namespace {

constexpr uint32_t kSelf = 1000;

// Sends nothing; the handler's refreshes reach the HUD as the session's do.
class ProbeSquadHost : public SquadHandlerHost {
public:
    // Reports success though the message is dropped, so the handler goes on as if it had been
    // sent.
    bool SendMessage(NetMessage& message) override { return (void)message, true; }
    uint32_t GetLocalCharacterId() override { return kSelf; }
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
    // Null until MakeSquad sets it and again after ReleaseSquadsObjects, which is why both
    // refreshes test it.
    HUD* hud = nullptr;
};

// The player soldier and the squad handler, made without a session.
struct Squads {
    // Members are destroyed in reverse order: the handler goes before the host it was given, and
    // the player before the record it was made from. Keep this order when adding members.
    AvatarProperties record;
    std::unique_ptr<Avatar> player;
    ProbeSquadHost host;
    std::unique_ptr<ClientSquadHandler> handler;
};
Squads& TheSquads() {
    static Squads squads;
    return squads;
}

// Replaces the player and handler of an earlier line, so each line starts from a fresh handler.
// Without inSquad it stops after Initialize, and the handler has heard of no members.
void MakeSquad(HUD& hud, bool inSquad) {
    Squads& squads = TheSquads();
    squads.record.typeName = InternName("avatar");
    squads.player = std::make_unique<Avatar>(&squads.record, 1);
    squads.player->SetName(u"Ann");
    squads.player->SetDatabaseId(kSelf);
    ProbeSession().SetPlayerObject(squads.player.get(), 0, 0);
    squads.host.hud = &hud;
    squads.handler = std::make_unique<ClientSquadHandler>(squads.host);
    squads.handler->Initialize();
    if (!inSquad) {
        return;
    }
    const char16_t* names[] = {u"Ann", u"Bob", u"Cid"};
    for (uint32_t slot = 0; slot < 3; ++slot) {
        SquadMemberEvent event;
        // Slot 0 carries the player's own id, 1000, so the handler can match it with
        // GetLocalCharacterId; Bob in slot 1 gets 2001 and Cid in slot 2 gets 2002.
        event.SetEvent(SquadMemberEvent::kAdded, 7, slot == 0 ? kSelf : 2000 + slot, slot);
        event.SetDetails(names[slot], 4, 0);
        squads.handler->HandleSquadMemberEvent(event);
    }
}

bool ShowSquadList(HUD& hud, std::string& error) {
    auto* bar = hud.GetWindowAs<SquadList>(HUDRole::kSquadList);
    if (bar == nullptr || bar->GetWidget() == nullptr) {
        error = "the hud page has no SquadList";
        return false;
    }
    MakeSquad(hud, true);
    bar->SetDockedTop(true);
    hud.GetGameHudHost().Squads().SetSquadListVisible(true);
    // Cells count from 0, so a member in cell 2 shows that the third one, Cid, reached the bar.
    if (!bar->GetWidget()->IsVisible() || bar->GetCell(2).member == nullptr) {
        error = "the squad bar did not show the squad of three";
        return false;
    }
    return true;
}

// Two published squads as the server lists them: "Ann" with an open
// position (match 1) and "Zed" a search hit (match 3), so the hit sorts
// first although its leader's name sorts last.
bool PublishTwoSquads(std::string& error) {
    // The squads go through the manager's own stream and action handlers: the list is packed, read
    // back from the bytes written, and only then do the actions give squads 11 and 12 their match
    // values by id.
    ClientSquadDefinitionManager* manager =
        ProbeSessionWithSquadDefinitions().Managers().GetSquadDefinitions();
    if (manager == nullptr) {
        error = "the game has no squad-definition manager";
        return false;
    }
    struct Published {
        uint16_t id;
        const char16_t* leader;
        const char16_t* purpose;
        uint32_t match;
    };
    const Published squads[] = {{11, u"Ann", u"Patrol", 1}, {12, u"Zed", u"Medics", 3}};
    ClientSquadDefinitionManager::SummaryList source;
    for (const Published& squad : squads) {
        ClientSquadSummaryDefinition entry;
        entry.mId.mValue = squad.id;
        entry.mLeaderName.mValue = squad.leader;
        entry.mPurpose.mValue = squad.purpose;
        entry.mMemberCount.mValue = 3;
        entry.mSize.mValue = 10;
        source.Append(entry);
    }
    BitStream stream(256);
    source.Pack(stream, 0);
    BitStream in(stream.GetData(), stream.GetBytesWritten());
    manager->HandleReplicationStream(ReplicationStreamMessage(), in);
    for (const Published& squad : squads) {
        SquadDefinitionActionMessage match(33);
        match.SetDefinitionId(squad.id);
        match.SetValue3(squad.match);
        manager->HandleAction(match);
    }
    return true;
}

bool ShowPlayerPane(HUD& hud, std::istringstream& in, std::string& error) {
    std::string how;
    auto* pane = hud.GetWindowAs<HUDPlayerPane>(HUDRole::kPlayerPane);
    if (!(in >> how) || (how != "squad" && how != "solo" && how != "finder")) {
        error = "playerpane needs squad, solo or finder";
        return false;
    }
    if (pane == nullptr || pane->GetWidget() == nullptr) {
        error = "the hud page has no PlayerPane";
        return false;
    }
    // Only "squad" adds members. "finder" starts like "solo" and then publishes its two squads
    // before the pane opens, so the first opening already has them to list.
    MakeSquad(hud, how == "squad");
    if (how == "finder" && !PublishTwoSquads(error)) {
        return false;
    }
    hud.ShowPlayerPane();
    return true;
}

}  // namespace

// Keep these words in step with the branches of RunSquadLine.
bool IsSquadWord(const std::string& word) {
    return word == "squadlist" || word == "playerpane";
}

bool RunSquadLine(HUD& hud, const std::string& word, std::istringstream& in, std::string& error) {
    if (word == "squadlist") {
        return ShowSquadList(hud, error);
    }
    if (word == "playerpane") {
        return ShowPlayerPane(hud, in, error);
    }
    error = "no such squad line: " + word;
    return false;
}

void ReleaseSquadsObjects() {
    Squads& squads = TheSquads();
    // The handler goes first, while its host and the player still exist. The host stays in the
    // static holder, and only its HUD pointer is cleared.
    squads.handler.reset();
    squads.player.reset();
    squads.host.hud = nullptr;
}

}  // namespace ui_probe
