#pragma once
#include <cstdint>
#include <span>
#include <string>

class OverheadMapUI;
class UIOverlayImage;
class Vector3d;

// The map's own markers (the player's arrow, the strike and drop marks,
// the selection box): a face of the map window, which inherits it, so each
// is still named on the window.
class OverheadMapMarkers {
public:
    OverheadMapMarkers(const OverheadMapMarkers&) = delete;
    OverheadMapMarkers& operator=(const OverheadMapMarkers&) = delete;

    // What a respawn marker stands for: the spawn kind, its value and zone.
    // The marker images carry its 1-based index in the window's table as
    // their key (a key is 32 bits; a pointer would not fit).
    struct RespawnMarkerData {
        uint32_t kind = 0;
        uint32_t value = 0;
        uint32_t zone = 0;
    };
    Vector3d GetPlayerMapPosition() const;
    void RefreshAvatarMarker();
    UIOverlayImage* GetAvatarMarker() const;
    void ClearRespawnMarkers();
    void AddRespawnMarker(uint32_t zone, float x, float y, uint32_t kind, uint32_t time,
                          uint32_t value);
    void RefreshRespawnMarkers();
    const RespawnMarkerData* FindRespawnMarkerData(uint32_t key) const;
    const std::vector<uint32_t>& GetRespawnZones() const;
    void RefreshStrikeMarker();
    // The chosen drop-pod point's mark in "top_droppod" of its zone: shown
    // while a target is chosen in a zone that takes drop pods.
    void RefreshDropMarker();
    UIOverlayImage* GetDropMarker() const;
    UIOverlayImage* GetStrikeMarker() const;

    // The zone's teleporters are marked on its "proximity_teleporter" once,
    // and a tactical display in force starts over on the zone.
    void OnZoneEntered();

protected:
    explicit OverheadMapMarkers(OverheadMapUI& owner) : mMapUi(owner) {}
    ~OverheadMapMarkers() = default;

private:
    friend class OverheadMapUI;
    OverheadMapUI& mMapUi;
};
