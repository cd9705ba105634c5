#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/math/Vector3d.h"
#include "knclient/game/links/LoadMapRequest.h"

class KorvaneGame;
class GameObject;
class Properties;

// The staged map load and zone entry: the request, each stage, the map's
// objects and shuttles, and leaving the world.
class KorvaneGameMapLoad {
public:
    explicit KorvaneGameMapLoad(KorvaneGame& game) : mGame(game) {}
    KorvaneGameMapLoad(const KorvaneGameMapLoad&) = delete;
    KorvaneGameMapLoad& operator=(const KorvaneGameMapLoad&) = delete;

    // False (after a logged error) when the map name is refused.
    bool RequestLoadMap(const std::string& mapName, const std::string& zoneCode, uint16_t guidFirst,
                        uint16_t guidCount, uint8_t pvp, int32_t serverChecksum);
    // One stage step; false only in stage 1.
    bool LoadMap();
    void EnterZone();
    // Creates the objects of the loaded map (stage 3).
    void LoadMapObjects();
    // The key names a string-table text whose placeholders take the two
    // arguments; without it the link-lost page shows no text.
    void LeaveWorld(bool quit, const std::string* key = nullptr, const std::string* arg1 = nullptr,
                    const std::string* arg2 = nullptr);
    // The user's first-time help switch: on starts the help watcher on the
    // player's avatar (when there is one), off stops a running watcher.
    void SetHelpWatcher(bool on);
    // The offline map's shuttles: one of the map record's shuttle class on
    // each pad its "orbital_shuttle_parent_name" names, with guids counting
    // up from `firstGuid`.
    void CreateOrbitalShuttles(const Properties& parent, uint16_t firstGuid);
    // Shuttle and vehicle creation pads without a building join the nearest
    // building within kPadAdoptionRange that takes pads.
    void AttachVehiclePads();
    static constexpr uint16_t kFirstShuttleGuid = 17000;

private:
    friend class KorvaneGame;
    friend class GameMessageReceiver;
    KorvaneGame& mGame;
    void FinishMapLoad(const LoadMapRequest& request);
};
