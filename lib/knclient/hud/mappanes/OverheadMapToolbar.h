#pragma once
#include <array>
#include <cstdint>

#include "knclient/ui/HUDWindow.h"

class UIPage;

// The base of the tool windows on the overhead map: the toolbar page holds
// one sub-page per view level ("Interstellar", "Cluster", "Continent",
// "Cavern"), of which only the current level's is shown.  Pinned to the top
// right corner; a change of level lets the toolbar refresh its buttons.
class OverheadMapToolbar : public HUDWindow {
public:
    static constexpr int32_t kLevelCount = 4;
    static constexpr const char* kLevelPages[kLevelCount] = {"Interstellar", "Cluster", "Continent",
                                                             "Cavern"};

    OverheadMapToolbar() = default;
    ~OverheadMapToolbar() override;

    // Binds the level pages and hides them and the toolbar page.  True.
    bool AttachWidget(UIWidget* page) override;
    void DetachWidget() override;

    // Brings the buttons up to date for the current level.
    virtual void Refresh() = 0;
    virtual void OnViewChanged() {}
    // Hides the old level's page, shows the new one's, refreshes.
    virtual void SetViewLevel(int32_t level);
    virtual int32_t GetViewLevel() const { return mViewLevel; }
    // Null outside 0..3 or where the markup has no page.
    virtual UIPage* GetViewPage(int32_t level) const;

    UIPage* GetPage() const { return mPage; }

private:
    void ReleasePages();

    UIPage* mPage = nullptr;
    std::array<UIPage*, kLevelCount> mViewPages{};
    int32_t mViewLevel = 0;
};
