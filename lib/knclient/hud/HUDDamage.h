#pragma once
#include <cstdint>

class UIPage;

// The damage direction indicator on the HUD page.
class HUDDamage {
public:
    explicit HUDDamage(UIPage* page) : mPage(page) {}

    void UpdateGameFrame() { ++mFrameSteps; }
    UIPage* GetPage() const { return mPage; }
    int32_t GetFrameSteps() const { return mFrameSteps; }

private:
    UIPage* mPage;
    int32_t mFrameSteps = 0;
};
