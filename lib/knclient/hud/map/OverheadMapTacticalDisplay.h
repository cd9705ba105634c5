#pragma once
#include <cstdint>
#include <map>
#include <set>

#include "knshare/AutoReplication.h"

class MapProperties;
class OverheadMapUI;
class TacticsVector;
class UIOverlayBox;
class UIOverlayLayer;
struct TacticsCell;

// The tactical overlay of one continent: a filled box in the continent's
// tactics layer for every cell of the server's tactics grid that an empire
// dominates (or that is detected), coloured by the empires the player chose
// to show and the gain and opacity chosen beside them.  It observes the
// session's tactics list (the one list of cells; nothing is copied) and
// only recolours the boxes it made; changes that arrive while the map is
// closed are drawn when it opens.
class OverheadMapTacticalDisplay final : public AutoReplication::ContainerObserver {
public:
    static constexpr uint32_t kDefaultCells = 40;
    static constexpr float kDefaultCellSize = 8192.0f / 40.0f;

    OverheadMapTacticalDisplay(OverheadMapUI* map, uint32_t zone);
    ~OverheadMapTacticalDisplay() override;
    OverheadMapTacticalDisplay(const OverheadMapTacticalDisplay&) = delete;
    OverheadMapTacticalDisplay& operator=(const OverheadMapTacticalDisplay&) = delete;

    // Reads the zone map's grid, observes the session's tactics list and
    // draws every cell afresh.
    void Reset();
    // Takes the grid of a map record; a 0 count keeps the cell size it had.
    void ReadGrid(const MapProperties* record);
    // Every cell of the grid, or only those changed while the map was closed.
    void RedrawCells(bool all);
    // Creates, recolours or deletes the cell's box; nothing for an index
    // past the list or without the zone's tactics layer.
    void DrawCell(uint32_t index);
    // ARGB of a cell by the map's tactical settings; 0 for none.
    static uint32_t GetCellColor(const TacticsCell& cell);
    // The same from the three empires' influences (0..1) and detection.
    static uint32_t ColorOfInfluences(const float influence[3], bool detected);

    // AutoReplication::ContainerObserver.
    void OnElementChanged(AutoReplication::VectorBase& container, uint32_t index) override;
    void OnElementRemoved(AutoReplication::VectorBase& container, uint32_t index) override;
    void OnCleared(AutoReplication::VectorBase& container) override;
    void OnContainerChanged(AutoReplication::VectorBase&) override {}

    uint32_t GetZone() const { return mZone; }
    uint32_t GetGridWidth() const { return mGridWidth; }
    uint32_t GetGridHeight() const { return mGridHeight; }
    float GetCellWidth() const { return mCellWidth; }
    float GetCellHeight() const { return mCellHeight; }
    size_t GetBoxCount() const { return mBoxes.size(); }
    size_t GetPendingCount() const { return mPending.size(); }
    // Null when the cell shows no colour.
    UIOverlayBox* GetBox(uint32_t index) const;

    // The session's tactics list; null without a session.
    static TacticsVector* SessionCells();

private:
    UIOverlayLayer* Layer() const;
    void DeleteBoxes();

    OverheadMapUI* mMap;
    uint32_t mZone;
    uint32_t mGridWidth = kDefaultCells;
    uint32_t mGridHeight = kDefaultCells;
    float mCellWidth = kDefaultCellSize;
    float mCellHeight = kDefaultCellSize;
    // Owned by the display, hung in the zone's tactics layer (which the map
    // window keeps alive until the display is gone).
    std::map<uint32_t, UIOverlayBox*> mBoxes;
    std::set<uint32_t> mPending;
};
