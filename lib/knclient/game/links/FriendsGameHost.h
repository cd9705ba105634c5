#pragma once
#include "knclient/game/links/ClientFriendsManager.h"

// The friends manager's needs answered by the running game, read afresh on
// every call: the world session, the HUD, the player's avatar and the UI
// module's tree.
class FriendsGameHost : public FriendsHost {
public:
    void SendMessage(NetMessage& message) override;
    void PrintChatLine(const std::string& key) override;
    void PrintChatFormat(const std::string& key, const std::u16string& name) override;
    std::u16string GetOwnName() override;
    UIDataSource* FindDataSource(const std::string& path) override;
};
