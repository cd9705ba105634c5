#pragma once
#include <cstdint>
#include <span>
#include <string>

class OverheadMapUI;
class IniFile;
class OverheadMapTacticalDisplay;
class OverheadMapTacticalOverlayControls;

// The overhead map's options: the layers, sublayers and respawn choices the
// user switches, and their sets in force.  A face of the map window, which
// inherits it, so each is still named on the window.
class OverheadMapOptions {
public:
    OverheadMapOptions(const OverheadMapOptions&) = delete;
    OverheadMapOptions& operator=(const OverheadMapOptions&) = delete;

    bool IsLayerOptionOn(int32_t option) const;
    bool IsLayerOptionSetIn(int32_t option, bool respawnSet) const;
    void ShowLayerOption(int32_t option);
    void HideLayerOption(int32_t option);
    void SetLayerOptionIn(int32_t option, bool respawnSet);
    void ClearLayerOptionIn(int32_t option, bool respawnSet);
    void AssignLayerOptionIn(int32_t option, bool on, bool respawnSet);
    bool LoadSettings(const char* section, const IniFile& file);
    bool SaveSettings(const char* section, const IniFile& file);
    // A plain option toggle of the key actions.
    void ToggleLayerOption(int32_t option);
    // The layer names the key commands use.  The current set is the respawn
    // set while mode bits 0xC are set ("first"), else the plain one.  A layer
    // outside 0..26 is refused and logged.
    bool IsLayerOn(int32_t layer) const;
    void ShowLayer(int32_t layer);
    void HideLayer(int32_t layer);
    bool IsLayerOnInSet(int32_t layer, bool first) const;
    void SetLayerInSet(int32_t layer, bool first);
    void SetGridLayer(bool on);
    // The tactical display (layer 26) on or off.
    void ToggleTacticalDisplay();
    // On: option 26 set and a display for the player's zone drawing; off:
    // the option cleared and the display gone.
    void ShowTacticalOverlay(bool on);
    bool IsTacticalOverlayShown() const;
    // A new display for the player's zone, drawn afresh.
    void CreateTacticalDisplay();
    // Redraws the display after a change of the tactical settings.
    void ForwardTacticalDisplay(bool all);
    OverheadMapTacticalDisplay* GetTacticalDisplay() const;
    OverheadMapTacticalOverlayControls* GetTacticalOverlayControls() const;
    static constexpr int32_t kLayerGrid = 15;
    static constexpr int32_t kLayerTactical = 26;

protected:
    explicit OverheadMapOptions(OverheadMapUI& owner) : mMapUi(owner) {}
    ~OverheadMapOptions() = default;

private:
    friend class OverheadMapUI;
    OverheadMapUI& mMapUi;
};
