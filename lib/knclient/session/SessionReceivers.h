#pragma once
#include <cstdint>
#include <string>

#include "knclient/session/SocialReceivers.h"

class CommandParserInterface;
class LoadMapMessage;

// What the server sessions call in the game session.  The game session
// implements it; every operation defaults to doing nothing, so receivers and
// tests override only what they handle.
class KorvaneGameInterface {
public:
    virtual ~KorvaneGameInterface() = default;

    // World session.
    virtual void OnWorldConnectionOpened() {}
    // Back to server selection with a dialog showing the key's text.
    virtual void ShowTransferFailed(const char* key) { (void)key; }
    // The texts are null except after a server's disconnect message.
    virtual void OnWorldDisconnected(bool expected, const std::string* text1,
                                     const std::string* text2, const std::string* text3) {
        (void)expected, (void)text1, (void)text2, (void)text3;
    }
    virtual void OnBeginZoning() {}
    // Starts loading the map; switches world delivery off while it loads.
    virtual void RequestLoadMap(const LoadMapMessage& message) { (void)message; }
    virtual void OnActionResultMsg(bool success) { (void)success; }

    // Login flow.
    virtual void OnLoginConnectionOpened() {}
    virtual void OnLoginSucceeded(bool flag) { (void)flag; }
    virtual void OnLoginFailed() {}
    virtual void OnLoginAttempt(int attempt) { (void)attempt; }
    virtual void OnLoginConnectionClosed(bool closedByThisSide) { (void)closedByThisSide; }
};

// What the server sessions call in the client UI module.
class KorvaneUIInterface {
public:
    virtual ~KorvaneUIInterface() = default;

    virtual void OnCharacterNoRecord() {}
    virtual void OnCharacterInfo() {}
    // A localized key's text on the login page.
    virtual void ShowLoginMessage(const char* key) { (void)key; }
    // A message dialog whose confirmation runs `command`.
    virtual void ShowMessageDialog(const char* key, const char* command) {
        (void)key, (void)command;
    }
    // The owner of the "ui_" console commands, the only owner allowed while
    // the sessions run their "ui_setprop" lines; null when there is none.
    virtual CommandParserInterface* GetUICommandParser() { return nullptr; }
};

// What the world session calls in the HUD.
class HUDInterface {
public:
    virtual ~HUDInterface() = default;

    // An incoming chat line of the given type with no text.
    virtual void DisplayEmptyChat(uint32_t chatType) { (void)chatType; }
    // Once a second: bytes up and down in that second, ping and packet loss.
    virtual void ShowNetworkStatistics(int32_t bytesUp, int32_t bytesDown, uint32_t ping,
                                       float packetLoss) {
        (void)bytesUp, (void)bytesDown, (void)ping, (void)packetLoss;
    }
};

// The receivers a session reports to; any of them may be absent.
struct SessionReceivers {
    KorvaneGameInterface* game = nullptr;
    KorvaneUIInterface* ui = nullptr;
    HUDInterface* hud = nullptr;
    // The receivers of the social, world-state and game-mode messages.
    SocialReceivers social;
};
