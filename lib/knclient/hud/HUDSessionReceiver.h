#pragma once
#include <cstdint>
#include <string>

#include "knclient/session/SessionReceivers.h"
#include "knclient/session/SocialReceivers.h"

class HUD;

// The HUD as the sessions see it: the world session's "hud" receiver, the
// social router's "chat" receiver and the chat rows of its display
// receiver.  The action bar rows and the chat rows go to the HUD; the
// others keep the seam's defaults until their windows answer them.
class HUDSessionReceiver final : public HUDInterface, public SocialDisplayInterface {
public:
    explicit HUDSessionReceiver(HUD& hud) : mHud(hud) {}

    void SetActionProgressLabel(const std::u16string& label) override;
    void ShowActionProgressBar(bool on, int type) override;
    void SetActionProgress(int type, uint32_t value) override;

    // Chat lines and the training warning.
    void DisplayIncomingChat(const ChatMsg& message) override;
    void DisplayEmptyChat(uint32_t chatType) override;
    void ShowTrainingWarning() override;
    void ReportGMLogin(bool on) override;
    void ShowDestroyDisplay(const DestroyDisplayMessage& message) override;
    // Once a second: the performance pane's traffic, ping and loss.
    void ShowNetworkStatistics(int32_t bytesUp, int32_t bytesDown, uint32_t ping,
                               float packetLoss) override;

    // The trade window: the session hands it the trade messages, and an
    // acceptable invitation opens it with its prompt.
    TradeViewInterface* GetTradeView() override;
    void OpenTradeView(PlayObjectInterface& avatar) override;

    // SocialDisplayInterface: the chat rows (the snoop line goes to the
    // watched player's snoop window).
    void DisplayIncomingChat(const SnoopMsg& message) override;
    void PrintChatFormat(const char* key, uint32_t value) override;
    // The server's chat filter and the main chat window's channels.
    void SetChatFilter(const SetChatFilterMessage& message) override;
    // A mail notice: announced and handed to the mail pane.
    void OnMail(const MailMessage& message) override;
    // A timed help record the server names (context 1: at the front).
    void PlayHelp(const char* name, int context) override;

private:
    HUD& mHud;
};
