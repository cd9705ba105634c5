#pragma once
#include <cstdint>

#include "knclient/hud/mappanes/OverheadMapToolbar.h"

class OverheadMapUI;
class UIButton;
class UIWidget;

// The one-button windows of the map's targeting modes: the orbital strike's
// "UploadCoordsButton" and the drop pod's "DroppodLaunchButton", each with
// an image "Flash" that blinks while the button can be used (a half period
// of at least 351 ms) and is hidden while it cannot.  The map shows them in
// their modes and runs their blink every frame.
class OverheadMapToolbarFlash : public OverheadMapToolbar {
public:
    static constexpr uint32_t kBlinkMilliseconds = 351;

    OverheadMapToolbarFlash(OverheadMapUI* map, const char* buttonName);
    ~OverheadMapToolbarFlash() override;

    bool AttachWidget(UIWidget* page) override;
    void DetachWidget() override;
    // The button's state from the map.
    void Refresh() override;
    // The blink: the first call only takes the time.
    void UpdateFlash(uint32_t now);

    UIButton* GetButton() const { return mButton; }
    UIWidget* GetFlash() const { return mFlash; }

protected:
    // Whether the map lets the button be used now.
    virtual bool IsButtonUsable() const = 0;

    OverheadMapUI* mMap;

private:
    const char* mButtonName;
    UIButton* mButton = nullptr;
    UIWidget* mFlash = nullptr;
    uint32_t mLastUpdate = 0;
    uint32_t mLastBlink = 0;
    bool mTimed = false;
};

// Sends the chosen strike target.
class OverheadMapToolbarOrbitalStrike final : public OverheadMapToolbarFlash {
public:
    explicit OverheadMapToolbarOrbitalStrike(OverheadMapUI* map)
        : OverheadMapToolbarFlash(map, "UploadCoordsButton") {}
    void OnButtonPressed(UIWidget* button) override;

protected:
    bool IsButtonUsable() const override;
};

// Shows that a drop pod can go.  The button itself stays unbound: the
// launch is the game's console command "knc_launchdroppod".
class OverheadMapToolbarDroppod final : public OverheadMapToolbarFlash {
public:
    explicit OverheadMapToolbarDroppod(OverheadMapUI* map)
        : OverheadMapToolbarFlash(map, "DroppodLaunchButton") {}

protected:
    bool IsButtonUsable() const override;
};
