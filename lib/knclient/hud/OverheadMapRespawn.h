#pragma once
#include "knclient/ui/HUDWindow.h"

class OverheadMapUI;
class UIPage;
class UIProgressbar;

// A respawn side window of the map window ("RespawnMap<n>") in its least
// form: attached to its page, which stays hidden until respawn choice.
class OverheadMapRespawn final : public HUDWindow {
public:
    explicit OverheadMapRespawn(OverheadMapUI* map) : mMap(map) {}
    OverheadMapUI* GetMap() const { return mMap; }

private:
    OverheadMapUI* mMap;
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
