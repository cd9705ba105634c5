#pragma once
#include "knclient/ui/HUDWindow.h"

class OverheadMapUI;
class UIPage;
class UIProgressbar;
class UIOverheadMap;
class UIOverlayMap;
class UIText;

// A respawn pane of the map window ("RespawnMap<n>"): its own map view
// ("Map") of one zone with a caption ("MapText"), shown while the player
// chooses where to respawn.  Clicking a respawn point asks for a respawn
// there, unless the zone is locked or full; hovering lights the point.
class OverheadMapRespawn final : public HUDWindow {
public:
    explicit OverheadMapRespawn(OverheadMapUI* map) : mMap(map) {}
    ~OverheadMapRespawn() override;

    bool AttachWidget(UIWidget* page) override;
    void DetachWidget() override;
    // The window's own handling first (its result is returned), then a
    // left release on the map view picks a respawn point.
    bool OnMessage(UIWidget* widget, const UIMessage& message) override;

    // The zone shown and its overlay map (0 and null for none).
    void SetZone(uint32_t zone, UIOverlayMap* map);
    uint32_t GetZone() const { return mZone; }
    UIOverlayMap* GetShownMap() const;
    UIOverheadMap* GetMapView() const { return mMapView; }
    OverheadMapUI* GetMap() const { return mMap; }
    // The point under the mouse lights up, with its mouse-over marks.
    void UpdateHover();

private:
    OverheadMapUI* mMap;
    UIText* mCaption = nullptr;
    UIWidget* mMapWidget = nullptr;
    UIOverheadMap* mMapView = nullptr;
    uint32_t mZone = 0;
};

// The respawn wait's progress window ("RespawnProgress"): while the player
// waits to respawn, "RespawnCountdown.RespawnProgress" falls from 1 to 0 over
// the respawn total.  In release mode (choosing a respawn point) the
// countdown page hides; the "Release" page stays hidden in every mode.
class OverheadMapRespawnProgress final : public HUDWindow {
public:
    OverheadMapRespawnProgress() = default;
    ~OverheadMapRespawnProgress() override;

    bool AttachWidget(UIWidget* page) override;
    void DetachWidget() override;
    void OnShow(UIWidget* widget) override;

    void SetReleaseMode(bool release);
    bool IsReleaseMode() const { return mReleaseMode; }
    void SetRespawnTotal(uint32_t ms) { mTotal = ms; }
    void SetRespawnRemaining(uint32_t ms) { mRemaining = ms; }
    uint32_t GetRespawnTotal() const { return mTotal; }
    uint32_t GetRespawnRemaining() const { return mRemaining; }
    // The map window's per-frame call with the UI clock's milliseconds; the
    // first call after showing only stamps the time.
    void Update(uint32_t now);
    uint32_t GetLastUpdate() const { return mLastUpdate; }
    // The countdown's fraction (0 for a total of 0).
    float GetFraction() const;

private:
    void ShowCountdownPage();

    UIPage* mPage = nullptr;
    UIPage* mRelease = nullptr;
    UIProgressbar* mReleaseBar = nullptr;
    UIPage* mCountdown = nullptr;
    UIProgressbar* mCountdownBar = nullptr;
    uint32_t mLastUpdate = 0;
    bool mReleaseMode = true;
    uint32_t mRemaining = 0;
    uint32_t mTotal = 1;
};
