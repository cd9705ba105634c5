#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "knclient/game/links/GameHud.h"

class HUD;

// The chat's part of the game session's HUD: the chat manager sends, the HUD's chat display prints.
class HUDChatHud final : public ChatHud {
public:
    explicit HUDChatHud(HUD& hud) : mHud(hud) {}

    std::string GetColorText(int32_t slot) override;
    std::string LocalizeGameText(const std::string& key) override;
    void PrintChatLocalized(const std::string& key, const std::vector<std::string>& args) override;
    void PrintChatFormatName(const std::string& key, const std::u16string& name) override;
    void DisplayIncomingChat(const ChatMsg& message) override;
    bool AreDamageLinesShown() override;
    // A shortcut's chat text and a line addressed to a squad mate go
    // through the chat manager.
    void SendChatLine(const std::u16string& text, int32_t type) override;
    void StartChatTo(const std::string& name) override;

private:
    HUD& mHud;
};
