#include "knclient/terminals/TerminalTexts.h"

#include <mutex>
#include <set>

#include "core/Log.h"
#include "knclient/game/ClientObjectHost.h"
#include "knclient/game/KorvaneGame.h"
#include "knclient/hud/HUD.h"
#include "knclient/hud/TerminalUI.h"
#include "knclient/ui/StringTable.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/registry/ObjectClassId.h"

namespace terminaltexts {

std::u16string CheckedFormat(const char* key, std::initializer_list<WideArg> args) {
    const std::u16string format = StringTable::GetInstance().GetString(key);
    std::u16string out;
    if (WideFormatAppendArgs(out, format, std::span<const WideArg>(args.begin(), args.size())) <
        0) {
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
    KorvaneGame* game = KorvaneGame::GetCurrent();
    return game != nullptr ? dynamic_cast<Avatar*>(game->GetPlayerObject()) : nullptr;
}

void CancelAtTerminal(TerminalUI& screen) {
    GameObject* terminal = screen.GetTerminal();
    if (HUD* hud = screen.GetOwningHUD()) {
        hud->CloseAllObjectViews();
    }
    GameObject* container = terminal != nullptr ? terminal->GetParent() : nullptr;
    Avatar* avatar = PlayerAvatar();
    KorvaneGame* game = KorvaneGame::GetCurrent();
    ClientObjectHost* clients = game != nullptr ? game->GetClientObjects() : nullptr;
    if (container != nullptr && container->IsKindOf(ObjectClassId::Vehicle) && avatar != nullptr &&
        clients != nullptr) {
        clients->RequestDismount(*avatar);
    }
}

}  // namespace terminaltexts
