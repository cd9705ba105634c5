#pragma once
#include <cstdint>
#include <span>
#include <string>

class OverheadMapUI;
class UIMessage;
class UIPage;
class UIWidget;

// The overhead map's grid, zoom and panning: a face of the map window,
// which inherits it, so each is still named on the window.
class OverheadMapGrid {
public:
    OverheadMapGrid(const OverheadMapGrid&) = delete;
    OverheadMapGrid& operator=(const OverheadMapGrid&) = delete;

    void BuildGrid(uint32_t zone);
    std::u16string GetGridReference(const float position[2], uint32_t zone) const;
    static float GetZoomFactor(int32_t level);
    void SetZoomLevel(int32_t level);
    int32_t GetZoomLevel() const;
    void ZoomIn();
    void ZoomOut();
    void ShowZoneMap(uint32_t zone);
    void StopPanning();
    void FindScrollArrows(UIPage* mapWindow);
    // The wheel on the map window; false (never consumed).
    bool HandleWheel(const UIMessage& message);
    // Drag panning after the other handlers; true when it consumed.
    bool HandlePanning(UIWidget* widget, const UIMessage& message, bool consumed);
    void ChangePanKeys(uint32_t set, uint32_t clear);
    uint32_t GetPanKeys() const;

protected:
    explicit OverheadMapGrid(OverheadMapUI& owner) : mMapUi(owner) {}
    ~OverheadMapGrid() = default;

private:
    friend class OverheadMapUI;
    OverheadMapUI& mMapUi;
};
