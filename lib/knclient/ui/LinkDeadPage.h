#pragma once
#include <cstdint>

#include "knclient/ui/KorvaneUIScreens.h"
#include "ui/UIEventCallback.h"
#include "ui/UIRef.h"

class KorvaneUI;
class UIPage;
class UIWidget;

// The page "LinkDead" that the UI module shows while the world connection
// is silent: it lets the player leave the game, but only once the page has
// been up for 20 seconds of visible frames.
class LinkDeadPage : public UIEventCallback, public KorvaneUIWindow {
public:
    static constexpr uint32_t kExitDelayMs = 20000;

    explicit LinkDeadPage(KorvaneUI& ui);
    ~LinkDeadPage() override;

    // Keeps the page and becomes the callback of its exit button
    // ("ConnectionProblem.ExitGameButton"); nothing for a null page.  True.
    virtual bool AttachPage(UIPage* page);
    virtual void Detach();
    virtual void Hide();
    // Only while hidden: shows the page, starts the count again and disables
    // the exit button.
    virtual void Show();
    // Every frame: the visible time grows by the frame's milliseconds while
    // the page is up, and the button is enabled once it passes 20 s.
    void Update(uint32_t now) override;

    // KorvaneUIWindow.
    void Attach(UIPage* page) override { (void)AttachPage(page); }
    void SetVisible(bool on) override { on ? Show() : Hide(); }
    bool IsVisible() const override;

    void OnButtonPressed(UIWidget* button) override;

    UIPage* GetPage() const { return mPage.Get(); }
    UIWidget* GetExitButton() const { return mExitButton.Get(); }
    uint32_t GetVisibleTime() const { return mVisibleMs; }

private:
    KorvaneUI& mUI;
    UIRef<UIPage> mPage;
    UIRef<UIWidget> mExitButton;
    uint32_t mLastUpdate = 0;
    uint32_t mVisibleMs = 0;
};
