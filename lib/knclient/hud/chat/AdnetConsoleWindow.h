#pragma once
#include <memory>
#include <string>

#include "knclient/game/links/AdnetConsole.h"
#include "knclient/ui/HUDWindow.h"
#include "knobjects/shared/registry/GameObjectObserver.h"

class UIButton;
class UIDataSource;
class UIListbox;
class UIPage;
class UIText;

// The advertising console: a debug window for privileged users that lists
// every advertising line in the colour of its level, shows what the player
// targets, and asks the server for the next billboard.  The history lives
// in AdnetConsole; this window replays it when opened and then shows each
// new line.
class AdnetConsoleWindow : public HUDWindow, public GameObjectObserver, public AdnetConsoleView {
public:
    AdnetConsoleWindow() = default;
    ~AdnetConsoleWindow() override;

    // Opens the console under the HUD page ("AdnetDebugWindow"); shows an
    // existing window.  Nothing without the page.
    static AdnetConsoleWindow* Show(UIPage* hudPage);
    // Deletes the window (the HUD's end).
    static void Destroy();
    static AdnetConsoleWindow* Current();

    bool AttachWidget(UIWidget* widget) override;
    void DetachWidget() override;
    void OnButtonPressed(UIWidget* button) override;
    void OnPagePacked(UIWidget* page) override;
    void NotifyObjectChanged(GameObjectMessage* message) override;

    void AddMessage(const AdnetConsoleRecord& record) override;
    void ShowInspectText(const std::string& text) override;
    bool IsWidgetVisible() const override { return HUDWindow::IsWidgetVisible(); }

    UIListbox* GetList() const { return mList; }
    UIButton* GetNextBillboard() const { return mNextBillboard; }
    UIText* GetInspectText() const { return mInspectText; }
    UIDataSource* GetRows() const { return mRows; }

    // The request that moves the player to the next billboard (the server
    // decides and answers on the same chat type).
    static void WarpToBillboard();

private:
    void RefreshNextBillboard();
    void Listen(bool on);

    UIPage* mPage = nullptr;
    UIButton* mExit = nullptr;
    UIListbox* mList = nullptr;
    UIText* mInspectText = nullptr;
    UIButton* mNextBillboard = nullptr;
    UIDataSource* mRows = nullptr;
    bool mWatchingMapLoaded = false;
};

// The one console window, installed with the shell.  A window closed by its
// own button is kept (hidden and detached) until the next Show or the HUD's
// end replaces it, so it is never deleted from inside its own callback.
struct AdnetConsoleSlot {
    std::unique_ptr<AdnetConsoleWindow> window;
};
