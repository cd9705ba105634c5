#pragma once
#include "knclient/game/links/OxygenMeter.h"
#include "knclient/ui/HUDWindow.h"

class UIPage;
class UIProgressbar;
class UIText;

// The air left under water: a bar and a percentage text.  The soldier's and
// the vehicle's windows are this one class over two sets of names.
class HUDOxygenWindow : public HUDWindow, public OxygenDisplay {
public:
    struct Names {
        const char* text;
        const char* bar;
        // The text's key; the whole percent is its argument ("@Key^57~").
        const char* key;
    };

    explicit HUDOxygenWindow(const Names& names) : mNames(names) {}
    ~HUDOxygenWindow() override;

    // The page never takes input; the text starts empty.
    bool AttachWidget(UIWidget* widget) override;
    // Forgets the widgets (the page stays).
    void DetachWidget() override;

    // OxygenDisplay.
    bool IsShown() const override { return IsWidgetVisible(); }
    void Show(bool show) override { (void)SetVisible(show); }
    // The bar takes the fraction; the text the key with the truncated percent.
    void SetOxygen(float fraction) override;

    UIText* GetText() const { return mText; }
    UIProgressbar* GetBar() const { return mBar; }
    UIPage* GetOxygenBackground() const { return mBackground; }

private:
    const Names mNames;
    UIWidget* mPage = nullptr;
    UIText* mText = nullptr;
    UIProgressbar* mBar = nullptr;
    // Looked up beside the window and kept; the markup decides its look.
    UIPage* mBackground = nullptr;
};
