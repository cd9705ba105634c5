#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "knclient/game/links/GameHud.h"

class HUD;

// The overhead map window's part of the game session's HUD.
class HUDMapHud final : public MapHud {
public:
    explicit HUDMapHud(HUD& hud) : mHud(hud) {}

    bool IsOverheadMapOpen() override;

    void ToggleOverheadMap(bool force) override;
    void RecenterOverheadMap(int32_t zone) override;
    // The map window shows no second display: the key only leaves a line in
    // the log, and the map and its layers stay as they are.
    void ToggleMapWindowSecondary() override;
    bool GetDropPodTarget(int32_t& zone, Vector3d& position) override;
    void ShowRespawnDisplay(const Vector3d& position, uint32_t valueB, uint32_t delay) override;
    void ShowRespawnChoice(uint32_t valueA, uint32_t delay) override;
    void LeaveRespawnMode() override;
    std::vector<MapIconItem>* GetMapLayer(int32_t zone, int32_t layer) override;
    void OnUnknownObjectAttribute(uint16_t guid, uint32_t attribute, uint32_t value) override;
    void RefreshBindMarks() override;
    void OnDropPodError(uint32_t type) override;
    void OpenDropPodMap() override;
    // The warp queue dialog (it tells the map that the player waits).
    bool IsWarpQueueOpen() override;
    void UpdateWarpQueue(const std::string& zoneKey, uint32_t valueA, uint32_t valueB) override;
    void CloseWarpQueue() override;
    // The warp-destination window is the map in its warp-gate choice; it is
    // busy while a choice runs.
    bool HasWarpDestinationWindow() override;
    bool OpenWarpDestinationWindow(GameObject& warpgate) override;
    // The command uplink's markers and layer switches.  The layer sets are
    // the map's option sets: 0 the respawn set, 1 the plain one.
    bool HasOverheadMapWindow() override;
    bool HasMapIcon(int32_t icon) override;
    bool HasMapAreaImage() override;
    bool FindMapOverlay(uint32_t markerId, bool flag) override;
    void AddMapOverlayImage(const MapOverlayImage& image) override;
    void ClearMapOverlay(uint32_t markerId) override;
    uint32_t GetMapModeByte() override;
    bool IsMapLayerOn(int32_t set, int32_t bit) override;
    void SetMapLayerOn(int32_t set, int32_t bit) override;
    void RefreshMapLayers() override;
    void SetMapWindowPersistent(bool on) override;

private:
    HUD& mHud;
};
