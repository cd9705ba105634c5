/*
 * Shows the outfit pane filled from a real outfit manager that is fed hand-made events in place of
 * a server's. MakeOutfit sends the outfit's record, its members and the player's standing through
 * the manager's handlers, then ShowOutfitPane opens the window, sorts it and counts its rows. The
 * host stands in for the connection and tells the manager which character is the player. The data
 * is built before the window opens, so the pane has members to list.
 */
#include "ui_probe/ProbeOutfits.h"

#include <memory>

#include "knclient/hud/HUD.h"
#include "knclient/hud/social/HUDOutfitPane.h"
#include "knclient/messages/OutfitEvent.h"
#include "knclient/squads/ClientOutfitManager.h"
#include "knclient/squads/OutfitHost.h"
#include "ui/UIDataSource.h"
#include "ui/UITypeIds.h"
#include "ui/widgets/UIButton.h"

namespace ui_probe {
namespace {

constexpr uint32_t kOutfitSelf = 1000;
constexpr uint32_t kOutfitId = 5;

// Sends nothing; the records are the probe's own.
class ProbeOutfitHost : public OutfitHost {
public:
    // Reports success for every message, so the manager carries on as if it had been sent.
    bool SendMessage(NetMessage& message) override { return (void)message, true; }
    uint32_t GetLocalCharacterId() override { return kOutfitSelf; }
};

// The manager is built on a reference to the host. Declared after it, the manager is destroyed
// first and never outlives the host.
struct Outfits {
    ProbeOutfitHost host;
    std::unique_ptr<ClientOutfitManager> manager;
};
Outfits& TheOutfits() {
    static Outfits outfits;
    return outfits;
}

void AddOutfitMember(ClientOutfitManager& manager, uint32_t id, const char16_t* name, uint32_t rank,
                     uint32_t invitedBy) {
    OutfitMemberEvent event;
    event.SetEvent(0, kOutfitId, id);
    // The last value is 0 for the player and 90000 for the others.
    event.SetMember(name, rank, 150000, id == kOutfitSelf ? 0 : 90000);
    // An inviter of 0 means none, and the event's value is then left unset. Of the three members
    // only Cid, at rank 0, has one: the player.
    if (invitedBy != 0) {
        event.SetValue(invitedBy);
    }
    manager.HandleOutfitMemberEvent(event);
}

void MakeOutfit() {
    Outfits& outfits = TheOutfits();
    // Each run starts with a new manager, which drops the members of the run before and keeps the
    // row count at three.
    outfits.manager = std::make_unique<ClientOutfitManager>(outfits.host);
    ClientOutfitManager& manager = *outfits.manager;
    OutfitRecordFields record;
    record.mName = u"Night Watch";
    record.mMotd = u"Meet at the tower.";
    record.mPoints1 = 2500000;
    record.mValue = 3;
    record.mFlag = 1;
    OutfitEvent event;
    event.SetEvent(OutfitEvent::kFullRecordAgain, kOutfitId);
    event.SetRecord(record);
    manager.HandleOutfitEvent(event);
    // Listed out of rank order: the rank heading puts the leader first.
    AddOutfitMember(manager, 2001, u"Cid", 0, kOutfitSelf);
    AddOutfitMember(manager, kOutfitSelf, u"Ann", 7, 0);
    AddOutfitMember(manager, 2002, u"Bob", 4, 0);
    OutfitMemberUpdate standing;
    // The rank here repeats the 7 given in the player's member event, so the two agree.
    standing.SetUpdate(kOutfitId, kOutfitSelf, 7, 1);
    manager.HandleOutfitMemberUpdate(standing);
}

bool ShowOutfitPane(HUD& hud, std::string& error) {
    auto* pane = hud.GetWindowAs<HUDOutfitPane>(HUDRole::kOutfitPane);
    if (pane == nullptr || pane->GetWidget() == nullptr) {
        error = "the hud page has no OutfitPane";
        return false;
    }
    MakeOutfit();
    // This toggles, so the pane has to be closed beforehand: if it were open, the call would close
    // it and the check below would report failure.
    hud.ToggleOutfitWindow();
    if (!pane->IsVisible()) {
        error = "the outfit key did not open the outfit pane";
        return false;
    }
    // Sorted by rank, as a press of its heading does.
    auto* heading = static_cast<UIButton*>(
        pane->GetWidget()->GetObjectFromPathTyped("TitleHeading", UITypeId::Button));
    if (heading == nullptr) {
        error = "the outfit pane has no TitleHeading";
        return false;
    }
    pane->OnButtonPressed(heading);
    auto* rows = static_cast<UIDataSource*>(pane->GetWidget()->GetObjectFromPathTyped(
        HUDOutfitPane::kMemberSource, UITypeId::DataSource));
    // Counting the rows shows that all three member events reached the pane, not only that the
    // window opened.
    if (rows == nullptr || rows->GetChildCount() != 3) {
        error = "the outfit pane does not list three members";
        return false;
    }
    return true;
}

}  // namespace

bool IsOutfitWord(const std::string& word) {
    return word == "outfitpane";
}

bool RunOutfitLine(HUD& hud, const std::string& word, std::istringstream& in, std::string& error) {
    (void)in;
    if (word == "outfitpane") {
        return ShowOutfitPane(hud, error);
    }
    error = "no such outfit line: " + word;
    return false;
}

}  // namespace ui_probe
