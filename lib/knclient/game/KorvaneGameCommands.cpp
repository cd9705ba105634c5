/*
 * Turns console commands and the use action into calls on the hub. RegisterCommands ties each
 * typed word to an id, and HandleCommand passes that id to its handler. The player and map
 * commands end in SetPlayerObjectByGuid and RequestLoadMap. The use commands meet in DoAction and
 * UseByMode, where mUseMode decides between a confirmation dialog and the use itself; the dialog's
 * command comes back in through CommandUseItemNoConfirm.
 */
#include <cstdlib>

#include "core/Log.h"
#include "knclient/game/KorvaneGame.h"
#include "knclient/game/KorvaneGameHost.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knshare/ZoneTable.h"

void KorvaneGame::RegisterCommands() {
    RegisterCommand(StringRef("knc_current"), kCmdCurrent);
    RegisterCommand(StringRef("knc_getcurrent"), kCmdGetCurrent);
    RegisterCommand(StringRef("whoami"), kCmdGetCurrent);
    RegisterCommand(StringRef("knc_loadmap"), kCmdLoadMap);
    RegisterCommand(StringRef("knc_bail"), kCmdBail);
    RegisterCommand(StringRef("knc_launchdroppod"), kCmdLaunchDropPod);
    RegisterCommand(StringRef("knc_dismountdroppod"), kCmdDismountDropPod);
    RegisterCommand(StringRef("knc_hidemap"), kCmdHideMap);
    RegisterCommand(StringRef("knc_useitem"), kCmdUseItem);
    RegisterCommand(StringRef("knc_useitemnoconfirm"), kCmdUseItemNoConfirm);
}

bool KorvaneGame::HandleCommand(int id, const ArgList& args) {
    switch (id) {
        case kCmdCurrent:
            CommandCurrent(args);
            break;
        case kCmdGetCurrent:
            CommandGetCurrent();
            break;
        case kCmdLoadMap:
            CommandLoadMap(args);
            break;
        case kCmdUseItem:
            DoAction(kActionUse);
            break;
        case kCmdUseItemNoConfirm:
            CommandUseItemNoConfirm(args);
            break;
        default:
            // Bail, the drop-pod launch and the map toggle act on the avatar and
            // the HUD, which take them over; the drop-pod dismount does nothing.
            break;
    }
    // True goes back for every id, even one the switch ignores or a command that ended in a usage
    // line.
    return true;
}

void KorvaneGame::CommandCurrent(const ArgList& args) {
    // The command word itself is args[0], so a size of 2 means one argument. Text that is no
    // number parses as 0, and 65541 becomes guid 5.
    if (args.size() != 2) {
        ConsolePrint("Usage: knc_current <guid>\n");
        return;
    }
    // Decimal, taken modulo 65536.
    auto guid = static_cast<uint16_t>(std::strtoul(args[1].c_str(), nullptr, 10));
    (void)SetPlayerObjectByGuid(guid, 0, 0);
}

void KorvaneGame::CommandGetCurrent() {
    char text[128];
    if (mPlayerObject == nullptr) {
        ConsolePrint("You are a free camera with no Guid\n");
        return;
    }
    if (GameObject* parent = mPlayerObject->GetParent()) {
        std::snprintf(text, sizeof(text),
                      "You are a parented instance with Guid %d, parent Guid %d\n",
                      mPlayerObject->GetGuid(), parent->GetGuid());
    } else {
        std::snprintf(text, sizeof(text), "You are an instance with Guid %d\n",
                      mPlayerObject->GetGuid());
    }
    ConsolePrint(text);
}

void KorvaneGame::CommandLoadMap(const ArgList& args) {
    // Both forms pass -1 as the server checksum, which makes stage 3 of LoadMap accept whatever
    // checksum the local map objects give.
    if (args.size() == 2) {
        (void)RequestLoadMap(args[1], "No Zone Specified", 40000, 10000, 1, -1);
    } else if (args.size() == 3) {
        // The zone table's code for a known zone name; else the name as typed.
        std::string zone = args[2];
        // The display name is tried before the code; 0 from both lookups leaves the typed text as
        // the zone code.
        int32_t number = GetZoneNumberByDisplayName(zone.c_str());
        if (number == 0) {
            number = GetZoneNumberByCode(zone.c_str());
        }
        // The leading :: picks the zone table's function; inside the class the plain name would
        // find the member GetZoneCode instead.
        if (const char* code = number != 0 ? ::GetZoneCode(number) : nullptr) {
            zone = code;
        }
        (void)RequestLoadMap(args[1], zone, 40000, 10000, 1, -1);
    } else {
        ConsolePrint("usage: knc_loadmap <mapname> [zonename]\n");
    }
}

void KorvaneGame::CommandUseItemNoConfirm(const ArgList& args) {
    // Without a word this is a plain use, so modes 8 to 10 still bring up their dialog.
    if (args.size() < 2) {
        DoAction(kActionUse);
        return;
    }
    struct Confirmed {
        const char* word;
        int32_t fromMode;
        int32_t toMode;
    };
    static constexpr Confirmed kConfirmed[] = {
        {"claim", 8, 11},
        {"unclaim", 9, 12},
        {"reclaim", 10, 13},
    };
    // A word counts only while mUseMode still matches it, so a late answer to an old dialog does
    // nothing. In mode 8, "claim" sets mode 11, for which UseByMode has no dialog, and the use
    // goes ahead; in mode 9 the same word is dropped.
    for (const Confirmed& entry : kConfirmed) {
        if (args[1] == entry.word && mUseMode == entry.fromMode) {
            mUseMode = entry.toMode;
            DoAction(kActionUse);
            return;
        }
    }
}

bool KorvaneGame::DoAction(int action) {
    if (action == kActionUse) {
        UseByMode();
        return true;
    }
    return false;
}

void KorvaneGame::UseByMode() {
    struct Dialog {
        int32_t mode;
        const char* key;
        const char* command;
    };
    static constexpr Dialog kDialogs[] = {
        {8, "@ConfirmUseMainTerminalClaim", "ui_hidedialog\nknc_useitemnoconfirm claim"},
        {9, "@ConfirmUseMainTerminalUnclaim", "ui_hidedialog\nknc_useitemnoconfirm unclaim"},
        {10, "@ConfirmUseMainTerminalReclaim", "ui_hidedialog\nknc_useitemnoconfirm reclaim"},
    };
    // Modes 8, 9 and 10 return here even without a host, so a use that still needs confirming is
    // not counted.
    for (const Dialog& dialog : kDialogs) {
        if (mUseMode == dialog.mode) {
            if (mHost != nullptr) {
                mHost->ShowConfirmDialog(dialog.key, dialog.command);
            }
            return;
        }
    }
    // The use itself is the client avatar's; until it exists the hub counts it.
    ++mUseCount;
}
