#pragma once
#include <cstdint>

class UIPage;

// The grief indicator: the friendly-fire points and the weapons lock.
class HUDGrief {
public:
    HUDGrief() = default;

    void Bind(UIPage* page) { mPage = page; }
    void UpdateGameFrame(float seconds) {
        (void)seconds;
        ++mFrameSteps;
    }
    UIPage* GetPage() const { return mPage; }
    int32_t GetFrameSteps() const { return mFrameSteps; }

private:
    UIPage* mPage = nullptr;
    int32_t mFrameSteps = 0;
};
