#include "knclient/hud/HUDSessionReceiver.h"

#include "knclient/hud/HUD.h"

void HUDSessionReceiver::SetActionProgressLabel(const std::u16string& label) {
    mHud.SetActionProgressLabel(label);
}

void HUDSessionReceiver::ShowActionProgressBar(bool on, int type) {
    mHud.ShowActionProgressBar(on, type);
}

void HUDSessionReceiver::SetActionProgress(int type, uint32_t value) {
    mHud.SetActionProgress(type, static_cast<float>(value));
}
