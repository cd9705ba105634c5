#pragma once
#include <cstdint>

class UIPage;

// A status icon of the HUD page, shown and hidden by the HUD.
class HUDIcon {
public:
    HUDIcon() = default;
    virtual ~HUDIcon() = default;
    HUDIcon(const HUDIcon&) = delete;
    HUDIcon& operator=(const HUDIcon&) = delete;

    virtual void Bind(UIPage* page) { mPage = page; }
    void Show(bool show) { mShown = show; }
    bool IsShown() const { return mShown; }
    UIPage* GetPage() const { return mPage; }

private:
    UIPage* mPage = nullptr;
    bool mShown = false;
};

class HUDIconRadar : public HUDIcon {};
class HUDIconCrouch : public HUDIcon {};
class HUDIconBombDisabled : public HUDIcon {};
class HUDIconBombEnabled : public HUDIcon {};

// The mosquito's icon has states of its own.
class HUDIconMosquito : public HUDIcon {
public:
    void SetState(int32_t state) { mState = state; }
    int32_t GetState() const { return mState; }

private:
    int32_t mState = 0;
};
