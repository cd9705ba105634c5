#pragma once
#include <cstdint>
#include <span>
#include <string>

class OverheadMapUI;
class UIMessage;
class UIOverlayObject;
class UIWidget;

// Clicks on the cavern markers: a face of the map window, which inherits
// it, so each is still named on the window.
class OverheadMapCavernClick {
public:
    OverheadMapCavernClick(const OverheadMapCavernClick&) = delete;
    OverheadMapCavernClick& operator=(const OverheadMapCavernClick&) = delete;

    // With the zipline option on, a left release on a cavern's structure
    // makes it pulse with the ziplines that end at it and the structures
    // at their other ends; every earlier pulse stops first.  True when
    // consumed.
    bool HandleCavernClick(UIWidget* widget, const UIMessage& message);
    void SetObjectPulse(UIOverlayObject* object, bool on);
    void HighlightBuilding(uint32_t guid);
    void HighlightZiplines(uint32_t guid);
    void StopObjectPulses();
    // The structure image of a building of the zone's map; null for none.
    UIOverlayObject* FindStructureObject(uint32_t zone, uint32_t guid) const;

protected:
    explicit OverheadMapCavernClick(OverheadMapUI& owner) : mMapUi(owner) {}
    ~OverheadMapCavernClick() = default;

private:
    friend class OverheadMapUI;
    OverheadMapUI& mMapUi;
};
