#pragma once
#include <cstdint>
#include <string>

#include "knobjects/shared/registry/GameObjectObserver.h"
#include "ui/UIEventCallback.h"
#include "ui/UIRef.h"
#include "ui/UIWidget.h"

class GameObject;
class UIPage;
class UIWidget;

// The base of the controllers of the dialogs under the root's "Dialogs"
// page (turret upgrade, virus upload, uplink abilities): each finds its
// dialog from the UI root when bound, is the dialog's callback, opens it
// through the UI module with the mouse at its top centre, and hides it on
// Escape.  Bind, Unbind, Open and IsOpen are the HUD's names for each
// dialog's attach, detach, show and is-shown steps.
class HUDDialogController : public UIEventCallback, public GameObjectObserver {
public:
    explicit HUDDialogController(std::string path) : mPath(std::move(path)) {}
    ~HUDDialogController() override;

    // Finds the dialog by its path from the UI root and hears it; nothing
    // more when it is missing.
    virtual void Bind();
    // Hides the dialog, stops hearing it and forgets it.
    virtual void Unbind();
    // Shows the dialog; false without one.
    virtual bool Open();
    virtual void Close() { HideDialog(); }
    // The dialog exists and is visible.
    bool IsOpen() const;

    // Escape hides the dialog and is consumed; every other message passes.
    bool OnMessage(UIWidget* widget, const UIMessage& message) override;
    void NotifyObjectChanged(GameObjectMessage* message) override { (void)message; }

    const std::string& GetPath() const { return mPath; }
    UIWidget* GetDialog() const { return mDialog.Get(); }
    UIPage* GetRootPage() const { return mRootPage; }

protected:
    // A widget of the dialog by its path below it ("CancelButton"), heard
    // when `listen` is set; null when missing.
    UIWidget* FindPart(const char* name, int32_t type, bool listen);
    // Stops hearing a widget found with FindPart.
    void Forget(UIWidget*& widget);
    // The mouse to the dialog's top centre, 32 down, then the UI module
    // shows the dialog by its name; false without a dialog.
    bool ShowDialog();
    void HideDialog();
    // Codes 58 and 44 of the player's avatar (when it is one) and code 0
    // for all objects, heard while shown; dropped by Unwatch.
    void WatchPlayer();
    void UnwatchPlayer();
    GameObject* GetWatchedAvatar() const { return mAvatar; }
    // The watched avatar's held tool (a weapon) used on `target`, with the
    // option chosen in the dialog kept on the tool first; false (nothing
    // used) without a target, an avatar, a held weapon or client objects.
    bool UseHeldToolOn(GameObject* target, int32_t choice);
    // A controller being destroyed hides its dialog quietly: the UI module
    // may be going too.
    void BeginDestruction() { mDestroying = true; }
    bool IsDestroying() const { return mDestroying; }
    // The watched objects that go away are forgotten first (their observer
    // lists go with them).
    void ForgetDeleted(GameObject* subject);

private:
    std::string mPath;
    UIPage* mRootPage = nullptr;
    // Held, so the dialog and its buttons outlive a page tree that goes
    // before the HUD does.
    UIRef<UIWidget> mDialog;
    GameObject* mAvatar = nullptr;
    bool mFollowingCode = false;
    bool mDestroying = false;
};
