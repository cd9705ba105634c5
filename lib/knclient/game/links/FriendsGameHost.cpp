/*
 * Passes the friends manager's requests on to the current game and UI. When a link in the chain is
 * missing the request is dropped without a report: messages and chat lines vanish, the own name is
 * empty and the data source is null.
 */
#include "knclient/game/links/FriendsGameHost.h"

#include "knclient/game/links/GameHud.h"
#include "knclient/game/session/KorvaneGame.h"
#include "knclient/game/session/KorvaneGameHost.h"
#include "knclient/ui/KorvaneUI.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "ui/UIDataSource.h"

void FriendsGameHost::SendMessage(NetMessage& message) {
    KorvaneGame* game = KorvaneGame::GetCurrent();
    KorvaneGameHost* host = game != nullptr ? game->GetGameHost() : nullptr;
    // Messages are not queued while the world is disconnected; the caller cannot tell that one was
    // dropped.
    if (host != nullptr && host->IsWorldConnected()) {
        host->SendUpstream(message);
    }
}

void FriendsGameHost::PrintChatLine(const std::string& key) {
    KorvaneGame* game = KorvaneGame::GetCurrent();
    // Only the HUD pointer needs a check, since its chat part defaults to a do-nothing object.
    if (const GameHud* hud = game != nullptr ? game->GetHud() : nullptr) {
        hud->chat->PrintChatLocalized(key, {});
    }
}

void FriendsGameHost::PrintChatFormat(const std::string& key, const std::u16string& name) {
    KorvaneGame* game = KorvaneGame::GetCurrent();
    if (const GameHud* hud = game != nullptr ? game->GetHud() : nullptr) {
        hud->chat->PrintChatFormatName(key, name);
    }
}

std::u16string FriendsGameHost::GetOwnName() {
    KorvaneGame* game = KorvaneGame::GetCurrent();
    const Avatar* avatar = game != nullptr ? game->PlayerAvatar() : nullptr;
    return avatar != nullptr ? avatar->GetNameText() : std::u16string();
}

UIDataSource* FriendsGameHost::FindDataSource(const std::string& path) {
    KorvaneUI* ui = KorvaneUI::GetInstance();
    UIBaseObject* found = ui != nullptr ? ui->FindUIObject(path, UITypeId::DataSource) : nullptr;
    // The cast also turns a null lookup into null.
    return dynamic_cast<UIDataSource*>(found);
}
