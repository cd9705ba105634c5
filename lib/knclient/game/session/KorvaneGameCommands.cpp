/*
 * Registers the console commands of the game hub and carries them out. RegisterCommands ties each
 * name to an id, KorvaneGame::HandleCommand receives the id with the argument list, and the work
 * is done by a command method here or by the same action code the keys use. In the argument list
 * the command word itself is entry 0, so a command with one argument has size 2. The confirmed use
 * command depends on the use mode still being the one its dialog was opened for.
 */
#include <cstdlib>
#include "core/FileLocal.h"

#include "core/diagnostics/Log.h"
#include "knclient/game/links/GameHud.h"
#include "knclient/game/objects/ClientObjectHost.h"
#include "knclient/game/objects/SoldierPort.h"
#include "knclient/game/session/KorvaneGame.h"
#include "knclient/game/session/KorvaneGameHost.h"
#include "knclient/messages/MountVehicleMsg.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/vehicles/Vehicle.h"
#include "knshare/zones/ZoneTable.h"

namespace {
namespace FILE_LOCAL {

// The avatar's state 0x1000000 keeps the overhead map open.
constexpr uint32_t kAvatarMapLocked = 24;

}  // namespace FILE_LOCAL
}  // namespace

// An id registered here needs a case in HandleCommand, or the command is accepted without effect.
// Two names may share an id, as whoami and knc_getcurrent do.
void KorvaneGameCommands::RegisterCommands() {
    mGame.RegisterCommand(StringRef("knc_current"), KorvaneGame::kCmdCurrent);
    mGame.RegisterCommand(StringRef("knc_getcurrent"), KorvaneGame::kCmdGetCurrent);
    mGame.RegisterCommand(StringRef("whoami"), KorvaneGame::kCmdGetCurrent);
    mGame.RegisterCommand(StringRef("knc_loadmap"), KorvaneGame::kCmdLoadMap);
    mGame.RegisterCommand(StringRef("knc_bail"), KorvaneGame::kCmdBail);
    mGame.RegisterCommand(StringRef("knc_launchdroppod"), KorvaneGame::kCmdLaunchDropPod);
    mGame.RegisterCommand(StringRef("knc_dismountdroppod"), KorvaneGame::kCmdDismountDropPod);
    mGame.RegisterCommand(StringRef("knc_hidemap"), KorvaneGame::kCmdHideMap);
    mGame.RegisterCommand(StringRef("knc_useitem"), KorvaneGame::kCmdUseItem);
    mGame.RegisterCommand(StringRef("knc_useitemnoconfirm"), KorvaneGame::kCmdUseItemNoConfirm);
}

// Returns true for any id, including one without a case, so the caller cannot tell an unknown id
// from a command that ran.
bool KorvaneGame::HandleCommand(int id, const ArgList& args) {
    switch (id) {
        case kCmdCurrent:
            mCommands.CommandCurrent(args);
            break;
        case kCmdGetCurrent:
            mCommands.CommandGetCurrent();
            break;
        case kCmdLoadMap:
            mCommands.CommandLoadMap(args);
            break;
        case kCmdUseItem:
            // Goes the same way as the use key, so modes 8 to 10 still ask for confirmation.
            mActions.DoAction(KorvaneGameActions::kActionUse);
            break;
        case kCmdBail:
            mCommands.CommandBail();
            break;
        case kCmdLaunchDropPod:
            mCommands.CommandLaunchDropPod();
            break;
        case kCmdHideMap:
            // Hiding a map that is already closed must not open it, hence the test before the
            // toggle.
            if (mHud != nullptr && mHud->map->IsOverheadMapOpen()) {
                auto* avatar = PlayerAvatar();
                // The lock can only come from an avatar. Without one, the map may be closed.
                if (avatar == nullptr || !avatar->TestAvatarFlag(FILE_LOCAL::kAvatarMapLocked)) {
                    mHud->map->ToggleOverheadMap(true);
                }
            }
            break;
        case kCmdUseItemNoConfirm:
            mCommands.CommandUseItemNoConfirm(args);
            break;
        default:
            // The drop-pod dismount is accepted and does nothing.
            break;
    }
    return true;
}

void KorvaneGameCommands::CommandCurrent(const ArgList& args) {
    // One argument is required. For the value, 65541 ends up as guid 5, and text that does not
    // start with a number gives 0.
    if (args.size() != 2) {
        ConsolePrint("Usage: knc_current <guid>\n");
        return;
    }
    // Decimal, taken modulo 65536.
    auto guid = static_cast<uint16_t>(std::strtoul(args[1].c_str(), nullptr, 10));
    (void)mGame.SetPlayerObjectByGuid(guid, 0, 0);
}

// Prints one of three lines: no player object, a player object inside a parent with both guids, or
// a player object standing alone.
void KorvaneGameCommands::CommandGetCurrent() {
    char text[128];
    if (mGame.mPlayerObject == nullptr) {
        ConsolePrint("You are a free camera with no Guid\n");
        return;
    }
    if (GameObject* parent = mGame.mPlayerObject->GetParent()) {
        // The length is bounded by the buffer, so a longer text would be cut rather than written
        // past the end.
        std::snprintf(text, sizeof(text),
                      "You are a parented instance with Guid %d, parent Guid %d\n",
                      mGame.mPlayerObject->GetGuid(), parent->GetGuid());
    } else {
        std::snprintf(text, sizeof(text), "You are an instance with Guid %d\n",
                      mGame.mPlayerObject->GetGuid());
    }
    ConsolePrint(text);
}

// Takes a map name and an optional zone name. Any other number of arguments prints the usage and
// loads nothing.
void KorvaneGameCommands::CommandLoadMap(const ArgList& args) {
    if (args.size() == 2) {
        (void)mGame.MapLoad().RequestLoadMap(args[1], "No Zone Specified", 40000, 10000, 1, -1);
    } else if (args.size() == 3) {
        // The zone table's code for a known zone name; else the name as typed.
        std::string zone = args[2];
        // The typed name is tried as a display name first and as a zone code second. A number of 0
        // after both means the table does not know it, and the typed text is passed on unchanged.
        int32_t number = GetZoneNumberByDisplayName(zone.c_str());
        if (number == 0) {
            number = GetZoneNumberByCode(zone.c_str());
        }
        if (const char* code = number != 0 ? ::GetZoneCode(number) : nullptr) {
            zone = code;
        }
        (void)mGame.MapLoad().RequestLoadMap(args[1], zone, 40000, 10000, 1, -1);
    } else {
        ConsolePrint("usage: knc_loadmap <mapname> [zonename]\n");
    }
}

// Performs a use whose question has been answered. Without a word it is the plain use action. With
// one, the word and the current mode must both fit a table entry, otherwise nothing happens.
void KorvaneGameCommands::CommandUseItemNoConfirm(const ArgList& args) {
    if (args.size() < 2) {
        mGame.Actions().DoAction(KorvaneGameActions::kActionUse);
        return;
    }
    struct Confirmed {
        const char* word;
        int32_t fromMode;
        int32_t toMode;
    };
    // Each entry leads from the mode that asks to the mode that acts. The words are those in the
    // dialog commands of UseByMode, and the modes on the right must be ones that UseByMode hands
    // to UseItem.
    static constexpr Confirmed kConfirmed[] = {
        {"claim", 8, 11},
        {"unclaim", 9, 12},
        {"reclaim", 10, 13},
    };
    for (const Confirmed& entry : kConfirmed) {
        // If the player has turned to something else since the dialog opened, the mode no longer
        // fits. "claim" in mode 9, for example, is ignored instead of acting on the new target.
        if (args[1] == entry.word && mGame.mUseMode == entry.fromMode) {
            // The mode has to change before the action runs. Still in mode 8, UseByMode would only
            // open the dialog again.
            mGame.mUseMode = entry.toMode;
            mGame.Actions().DoAction(KorvaneGameActions::kActionUse);
            return;
        }
    }
}

// Asks to leave the vehicle the avatar is in. On foot, or in a container that is not a vehicle, it
// does nothing.
void KorvaneGameCommands::CommandBail() {
    auto* avatar = mGame.PlayerAvatar();
    GameObject* container = avatar != nullptr ? avatar->GetParent() : nullptr;
    if (container == nullptr || !container->IsKindOf(ObjectClassId::Vehicle)) {
        return;
    }
    // A driver of a vehicle that is not carried reports where it is first,
    // so the server lets it out where the vehicle stands.
    auto* vehicle = static_cast<Vehicle*>(container);
    // Passengers skip the report, and so does the driver of a vehicle that itself has a parent.
    if (vehicle->IsChildInDriverSeat(avatar) && vehicle->GetParent() == nullptr) {
        mGame.StateReports().OnMovementChanged();
        (void)mGame.StateReports().ReportPlayerState();
    }
    // The request must come after the report above, as the server would otherwise handle the exit
    // with an older position.
    if (mGame.mClientObjects != nullptr) {
        mGame.mClientObjects->SoldierOf(*avatar).RequestDismount();
    }
}

// Sends the drop target picked on the map to the server. It needs an avatar, an online session, a
// HUD with a target and a host; if one is missing, nothing is sent.
void KorvaneGameCommands::CommandLaunchDropPod() {
    GameObject* avatar = mGame.GetPlayerAvatar();
    int32_t zone = 0;
    Vector3d position;
    if (avatar == nullptr || mGame.mStateBits.Test(KorvaneGame::kBitOffline) ||
        mGame.mHud == nullptr || !mGame.mHud->map->GetDropPodTarget(zone, position) ||
        mGame.mHost == nullptr) {
        return;
    }
    DroppodLaunchRequestMessage message;
    message.mGuid = avatar->GetGuid();
    message.mValue1 = static_cast<uint32_t>(zone);
    // Whole world units, truncated.
    message.mValue2 = static_cast<uint32_t>(static_cast<int32_t>(position.x));
    message.mValue3 = static_cast<uint32_t>(static_cast<int32_t>(position.y));
    mGame.mHost->SendUpstream(message);
}
