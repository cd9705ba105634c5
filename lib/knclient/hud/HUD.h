#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "knclient/ui/KorvaneUIHud.h"

class GameObject;
class HUDDialog;
class HUDEscape;
class HUDMinimizeOverlay;
class IMEPage;
struct HUDEscapeLinks;
class HUDView;

// The in-game UI module, in the form the window base needs: the "hud" page,
// the mouse cursor and keyboard input it grants the windows (the page's
// "ShowCursor" and "WantsInput"), and the minimise bar on the page's
// "Minimize".  The HUD's windows, chat and panes join it in place.
class HUD : public KorvaneUIHud {
public:
    HUD();
    // The bar goes first, while windows can still ask for it.
    ~HUD() override;

    // Makes the minimise bar on the page's "Minimize", the escape menu on
    // "EscapeMenu" and the input-method page holder on "IME".
    void AttachPage(UIPage* page) override;
    void DetachPage() override;
    void Update(uint32_t milliseconds) override;

    // KorvaneUIHud.
    void PrintChatLine(const std::string& text) override;
    void RefreshKeyLabels() override {}
    // The window area becomes the screen, every window is placed again and
    // the input-method page covers the screen.
    void Refresh(int32_t width, int32_t height) override;
    void CaptureMouseCursor() override;
    // Hidden unless an open object view needs it (force: hidden anyway).
    void ReleaseMouseCursor(bool force) override;
    bool IsCursorShown() const override { return mCursorShown; }
    void SetShowCursor(bool show) override;
    void SetWantsInput(const char* value) override;
    bool IsOverheadMapOpen() const override { return false; }
    KorvaneUIMinimizeBar* GetMinimizeBar() override;

    HUDMinimizeOverlay* GetMinimizeOverlay() const { return mMinimizeBar.get(); }
    HUDEscape* GetEscapeMenu() const { return mEscape.get(); }
    IMEPage* GetIMEPage() const { return mIMEPage.get(); }
    // What the escape menu reaches beyond the HUD; kept for menus made later.
    void SetEscapeLinks(const HUDEscapeLinks& links);
    const std::vector<std::string>& GetChatLines() const { return mChatLines; }

    // --- object views (HUDObjectViews.cpp) ------------------------------------
    // Makes the view of an object in a mode; the window classes register it.
    using ViewFactory = std::function<std::unique_ptr<HUDView>(GameObject* object, int32_t mode)>;
    void SetViewFactory(ViewFactory factory) { mViewFactory = std::move(factory); }
    // At most one view per object: a closed view of the same mode is shown
    // again, otherwise a new one is made and opened at the position
    // (100, 100 when none); a failing Open destroys it.  Null on failure.
    HUDView* OpenObjectView(GameObject* object, int32_t mode, const UIPoint* position = nullptr);
    // Takes a view made elsewhere into the registry, opens and shows it.
    HUDView* OpenView(std::unique_ptr<HUDView> view, const UIPoint* position = nullptr);
    void CloseObjectView(GameObject* object, bool closedByServer);
    // Hides the view and calls its OnClose; a trade view is destroyed at
    // once (true), the others are kept for reuse (false).
    bool CloseView(HUDView* view);
    void CloseAllObjectViews();
    bool IsViewOpen(const HUDView* view) const;
    size_t GetOpenViewCount() const;

    // --- dialogs (HUDDialogs.cpp) -------------------------------------------
    // A dialog on a copy of "OKDialog" (or "OKCancelDialog"), hidden, on top
    // of the HUD page; a released one of the same kind is taken again.
    HUDDialog* CreateDialog(bool withCancel);
    // Files a dialog that was hidden for reuse.
    void ReleaseDialog(HUDDialog* dialog);
    // The HUD's message dialog with the text of the key.
    void ShowMessageDialog(const char* key);
    HUDDialog* GetMessageDialog() const { return mMessageDialog; }
    void ForgetMessageDialog() { mMessageDialog = nullptr; }

private:
    struct ViewEntry {
        std::unique_ptr<HUDView> view;
        bool open = false;
    };
    struct DialogEntry {
        std::unique_ptr<HUDDialog> dialog;
        bool withCancel = false;
        bool released = false;
    };
    ViewEntry* FindView(const HUDView* view);
    ViewEntry* FindView(const GameObject* object);
    void DestroyViews();
    void DestroyDialogs();

    ViewFactory mViewFactory;
    std::vector<ViewEntry> mViews;
    std::vector<DialogEntry> mDialogs;
    HUDDialog* mMessageDialog = nullptr;
    bool mCursorShown = false;
    std::unique_ptr<HUDMinimizeOverlay> mMinimizeBar;
    std::unique_ptr<HUDEscape> mEscape;
    std::unique_ptr<IMEPage> mIMEPage;
    std::unique_ptr<HUDEscapeLinks> mEscapeLinks;
    std::vector<std::string> mChatLines;
};
