#pragma once
#include "knclient/map/ZoneDataHost.h"

class SessionFace;

// The client zone data's view of the game session: the player's empire,
// zone and outfit base, the HUD's chat, the live map objects and the
// session's warpgate refresh.
class SessionZoneDataHost : public ZoneDataHost {
public:
    explicit SessionZoneDataHost(SessionFace& game) : mGame(game) {}

    int32_t GetPlayerEmpire() override;
    uint32_t GetCurrentZone() override;
    bool GetOutfitHeldFacility(uint32_t& zone, uint32_t& guid) override;
    void PrintChatLocalized(const std::string& key, const std::vector<std::string>& args) override;
    void DisplayIncomingChat(const ChatMsg& message) override;
    GameObject* FindMapObject(uint32_t guid) override;
    void RefreshWarpgates() override;
    PropertiesManager* GetProperties() override;

private:
    SessionFace& mGame;
};
