/*
 * Formats string-table texts, finds the player's avatar, handles Cancel and turns terminal items
 * into list rows for the screens that use no item icons. The functions keep no screen state: they
 * work on the screen, table or data source passed in and on the current HUD session. The one thing
 * remembered between calls is the set of text keys already logged.
 */
#include "knclient/terminals/TerminalTexts.h"
#include "knclient/game/objects/SoldierPort.h"

#include <mutex>
#include <set>

#include "core/diagnostics/Log.h"
#include "core/text/TextConversion.h"
#include "knclient/game/objects/ClientObjectHost.h"
#include "knclient/game/session/SessionFace.h"
#include "knclient/hud/HUD.h"
#include "knclient/hud/HUDSession.h"
#include "knclient/hud/views/TerminalUI.h"
#include "knclient/objects/terminals/TerminalItem.h"
#include "knclient/terminals/TerminalWidgets.h"
#include "knclient/ui/StringTable.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/registry/ObjectClassId.h"
#include "ui/UIData.h"
#include "ui/UIDataSource.h"

namespace terminaltexts {

std::u16string CheckedFormat(StringTable& strings, const char* key,
                             std::initializer_list<WideArg> args) {
    const std::u16string format = strings.GetString(key);
    std::u16string out;
    if (WideFormatAppendArgs(out, format, std::span<const WideArg>(args.begin(), args.size())) <
        0) {
        // The set outlives the call, and insert reports a new key in its second member, so a badly
        // written text that is formatted again and again does not flood the log.
        static std::set<std::string> logged;
        if (logged.insert(key).second) {
            klog::Warning("TerminalTexts", "CheckedFormat",
                          "The text of %s does not take the arguments given; shown as it stands",
                          key);
        }
    }
    return out;
}

Avatar* PlayerAvatar() {
    SessionFace* game = HUDSession();
    return game != nullptr ? As<Avatar>(game->GetPlayerObject()) : nullptr;
}

void CancelAtTerminal(TerminalUI& screen) {
    // Taken before the views close, so that the steps after the close need nothing more from the
    // screen.
    GameObject* terminal = screen.GetTerminal();
    if (HUD* hud = screen.GetOwningHUD()) {
        hud->CloseAllObjectViews();
    }
    GameObject* container = terminal != nullptr ? terminal->GetParent() : nullptr;
    Avatar* avatar = PlayerAvatar();
    SessionFace* game = HUDSession();
    ClientObjectHost* clients = game != nullptr ? game->GetClientObjects() : nullptr;
    // Just the direct parent is looked at: a terminal nested deeper inside a vehicle asks for no
    // dismount.
    if (container != nullptr && container->IsKindOf(ObjectClassId::Vehicle) && avatar != nullptr &&
        clients != nullptr) {
        clients->SoldierOf(*avatar).RequestDismount();
    }
}

void FillEntryRows(UIDataSource& rows, const std::vector<TerminalItem>& entries, const char* key,
                   const ColorManager& table) {
    const terminalwidgets::AvailabilityColours colours(table);
    rows.Clear();
    for (const TerminalItem& entry : entries) {
        // The sign of the cost makes a heading. A cost of -1 gives an empty price and a false key;
        // a cost of 0 is an ordinary entry priced "0"; a locked entry of 250 keeps its price but
        // gets a false key.
        const bool heading = entry.cost < 0;
        const bool locked = entry.Test(TerminalItem::kLocked);
        UIRef<UIData> row = MakeUIRef<UIData>();
        row->SetName(entry.typeName.IsNull() ? "" : entry.typeName.c_str());
        (void)row->SetProperty("internationalize", entry.displayName);
        (void)row->SetProperty(
            "price", heading ? std::u16string() : ToWideString(std::to_string(entry.cost)));
        (void)row->SetProperty("IsHeading", heading ? u"true" : u"false");
        (void)row->SetProperty("IsNotHeading", heading ? u"false" : u"true");
        (void)row->SetProperty("color", locked ? colours.unavailable : colours.available);
        (void)row->SetProperty(key, heading || locked ? u"false" : u"true");
        (void)rows.AddChild(row.Get());
    }
}

}  // namespace terminaltexts
