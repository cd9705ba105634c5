#pragma once
#include <cstdint>

#include "knclient/game/links/GameHud.h"
#include "knclient/session/SocialReceivers.h"

class KorvaneGameHost;
class UplinkPositionEvent;
class UplinkResponse;

// The client's gateway for command uplinks: the four chat requests, the
// server's result lines, and the position events that put timed markers on
// the overhead map or switch its uplink layers.
class UplinkHandler {
public:
    // The process's handler, which the start-up installs.
    static UplinkHandler& Instance();

    // The HUD and the world session default to the current game session's.
    void SetHud(const GameHud& hud) {
        mHud = hud;
        mHudSet = true;
    }
    void SetSession(KorvaneGameHost* session) {
        mSession = session;
        mSessionSet = true;
    }

    // Chat command ids 303, 304, 305 and 306 send request codes 0, 1, 3 and 8
    // with the value; false for any other id or without a world session.
    bool SendChatRequest(int32_t chatId, uint8_t value = 0);
    // The result code's line in the chat.
    void ShowResult(const UplinkResponse& response);
    void HandlePositionEvent(const UplinkPositionEvent& event);

    uint32_t GetResetTime() const { return mResetTime; }
    // Back to the start (tests).
    void Reset() { *this = UplinkHandler(); }

    // Forwarding rows of the request and response handling.
    bool UplinkRequestSender(int32_t chatId) { return SendChatRequest(chatId, 0); }
    void HandleResponse(const UplinkResponse& response) { ShowResult(response); }

private:
    const GameHud* GetHud() const;
    bool Send(uint32_t code, uint8_t value);
    void ShowMarker(const UplinkPositionEvent& event, uint32_t now);
    void SwitchLayer(const UplinkPositionEvent& event, uint32_t now);

    GameHud mHud;
    KorvaneGameHost* mSession = nullptr;
    bool mHudSet = false;
    bool mSessionSet = false;
    // Game-clock time of the last position event of code 3 or 4.
    uint32_t mResetTime = 0;
};

// The receiver installed as SocialReceivers::progress: the uplink messages go
// to the uplink handler, the statistics to the statistics handler, battle
// plans to the session's battle-plan manager (nothing while none runs).
class GameProgressReceiver : public ProgressInterface {
public:
    void HandleAvatarStatistics(const AvatarStatisticsMessage& message) override;
    void HandleBattleplan(const BattleplanMessage& message) override;
    void HandleUplinkPositionEvent(const UplinkPositionEvent& event) override;
    void HandleUplinkResponse(const UplinkResponse& response) override;
};
