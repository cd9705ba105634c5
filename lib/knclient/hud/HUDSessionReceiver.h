#pragma once
#include <cstdint>
#include <string>

#include "knclient/session/SessionReceivers.h"

class HUD;

// The HUD as the sessions see it: the world session's "hud" receiver and
// the social router's "chat" receiver.  The action bar rows go to the HUD;
// the others keep the seam's defaults until their windows answer them.
class HUDSessionReceiver final : public HUDInterface {
public:
    explicit HUDSessionReceiver(HUD& hud) : mHud(hud) {}

    void SetActionProgressLabel(const std::u16string& label) override;
    void ShowActionProgressBar(bool on, int type) override;
    void SetActionProgress(int type, uint32_t value) override;

private:
    HUD& mHud;
};
