#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

class ChatMsg;
class GameObject;
class PropertiesManager;

// What the client zone data asks of the game session and its HUD: the
// player's empire and zone, the outfit's held facility, chat lines, the
// live map objects of the current zone and the session's own refreshes.
// The session implements it; without one the zone data prints nothing and
// refreshes nothing outside itself.
class ZoneDataHost {
public:
    virtual ~ZoneDataHost() = default;

    // 3 without an avatar.
    virtual int32_t GetPlayerEmpire() = 0;
    // 0 while the player is in no zone.
    virtual uint32_t GetCurrentZone() = 0;
    // The player's outfit's held facility; false without an outfit.
    virtual bool GetOutfitHeldFacility(uint32_t& zone, uint32_t& guid) = 0;
    // A system chat line from a string-table key; the arguments are shown
    // as they are (UTF-8), never read as formats.
    virtual void PrintChatLocalized(const std::string& key,
                                    const std::vector<std::string>& args) = 0;
    // A chat line shown as if the server had sent it.
    virtual void DisplayIncomingChat(const ChatMsg& message) = 0;
    // The live map object of the current zone with the guid, or null.
    virtual GameObject* FindMapObject(uint32_t guid) = 0;
    // The session's warpgate state after a zone's state changed.
    virtual void RefreshWarpgates() = 0;
    // The property records (the game-object manager).
    virtual PropertiesManager* GetProperties() = 0;
    // The zip-line paths of a map, each its points in order, without the
    // excluded ones (none until the world's zip-line loader answers).
    using ZiplinePath = std::vector<std::array<float, 3>>;
    virtual std::vector<ZiplinePath> LoadZiplinePaths(const char* mapName) {
        (void)mapName;
        return {};
    }
};
