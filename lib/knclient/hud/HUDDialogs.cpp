#include "core/diagnostics/Log.h"
#include "knclient/hud/HUD.h"
#include "knclient/hud/windows/HUDAppeal.h"
#include "knclient/hud/windows/HUDDialog.h"
#include "knclient/hud/windows/HUDEscapeLinks.h"
#include "knclient/ui/KorvaneUI.h"
#include "knclient/ui/StringTable.h"
#include "ui/UIPage.h"
#include "ui/UITypeIds.h"
#include "ui/widgets/UIButton.h"

// The HUD's message dialogs, made on copies of the markup's templates.  A
// dialog hidden by its own button is released from inside its handler, so
// released dialogs are deleted at the next game frame (PurgeDeadDialogs);
// until then CreateDialog takes one of the same kind again.

namespace {
namespace FILE_LOCAL {

// The message dialog's OK: the HUD forgets it (the press hides it).
void ForgetMessageDialog(HUDDialog* dialog) {
    if (HUD* hud = GameHudOf(dialog->GetHUD())) {
        if (hud->GetMessageDialog() == dialog) {
            hud->ForgetMessageDialog();
        }
    }
}

// Deletes the dialog and takes its page copy off the HUD page.
void DeleteDialog(std::unique_ptr<HUDDialog> dialog) {
    UIWidget* page = dialog->GetPage();
    UIRef<UIWidget> held(page);
    dialog.reset();
    if (page != nullptr && page->GetParent() != nullptr) {
        (void)page->GetParent()->RemoveChild(page);
    }
}

// A dialog's page goes on top of the HUD page's children, before it shows.
void RaiseDialogPage(UIPage& hudPage, UIWidget* page) {
    if (page != nullptr && page->GetParent() == &hudPage) {
        (void)hudPage.MoveChild(page, UIBaseObject::kMoveToFront);
    }
}

}  // namespace FILE_LOCAL
}  // namespace

HUDDialog* HUD::CreateDialog(bool withCancel) {
    UIPage* hudPage = GetPage();
    if (hudPage == nullptr) {
        return nullptr;
    }
    for (DialogEntry& entry : mDialogs) {
        if (entry.released && entry.withCancel == withCancel) {
            entry.released = false;
            entry.dialog->SetOnOK(nullptr);
            entry.dialog->SetOnCancel(nullptr);
            FILE_LOCAL::RaiseDialogPage(*hudPage, entry.dialog->GetPage());
            return entry.dialog.get();
        }
    }
    const char* name = withCancel ? "OKCancelDialog" : "OKDialog";
    UIBaseObject* source = hudPage->GetObjectFromPathTyped(name, UITypeId::Page);
    if (source == nullptr) {
        klog::Warning("HUD", "CreateDialog", "The HUD page has no dialog page '%s'", name);
        return nullptr;
    }
    UIRef<UIBaseObject> copy = source->DuplicateObject();
    auto* page = static_cast<UIWidget*>(copy.Get());
    page->SetVisible(false);
    if (!hudPage->AddChild(page)) {
        return nullptr;
    }
    // Added last it would lie under every window of the page.
    FILE_LOCAL::RaiseDialogPage(*hudPage, page);
    auto dialog = std::make_unique<HUDDialog>();
    (void)dialog->AttachWidget(page);
    if (UIButton* ok = dialog->GetOKButton()) {
        ok->SetVisible(true);
    }
    if (UIButton* cancel = dialog->GetCancelButton()) {
        cancel->SetVisible(withCancel);
    }
    HUDDialog* made = dialog.get();
    mDialogs.push_back({std::move(dialog), withCancel, false});
    return made;
}

void HUD::ReleaseDialog(HUDDialog* dialog) {
    for (DialogEntry& entry : mDialogs) {
        if (entry.dialog.get() == dialog) {
            entry.released = true;
        }
    }
    if (mMessageDialog == dialog) {
        mMessageDialog = nullptr;
    }
}

void HUD::ShowMessageDialog(const char* key) {
    ShowDialogText(key != nullptr ? std::u16string(mContext.strings.Lookup(key))
                                  : std::u16string());
}

void HUD::CloseOKMessage() {
    HUDDialog* open = mMessageDialog;
    if (open == nullptr) {
        return;
    }
    // Forgotten first: its own close step must find nothing to forget.
    mMessageDialog = nullptr;
    open->SetOnOK(nullptr);
    open->SetOnCancel(nullptr);
    open->Hide();
}

void HUD::ShowDialogText(const std::u16string& text) {
    CloseOKMessage();
    HUDDialog* dialog = CreateDialog(false);
    if (dialog == nullptr) {
        return;
    }
    dialog->SetText(text);
    dialog->SetFlag(HUDWindow::kNeedsMouse, false);
    (void)dialog->SetVisible(true);
    dialog->SetOnOK(&FILE_LOCAL::ForgetMessageDialog);
    mMessageDialog = dialog;
}

void HUD::PurgeDeadDialogs() {
    std::vector<std::unique_ptr<HUDDialog>> dead;
    for (auto it = mDialogs.begin(); it != mDialogs.end();) {
        if (!it->released) {
            ++it;
            continue;
        }
        dead.push_back(std::move(it->dialog));
        it = mDialogs.erase(it);
    }
    for (std::unique_ptr<HUDDialog>& dialog : dead) {
        if (mMessageDialog == dialog.get()) {
            mMessageDialog = nullptr;
        }
        FILE_LOCAL::DeleteDialog(std::move(dialog));
    }
}

void HUD::DestroyDialogs() {
    mMessageDialog = nullptr;
    std::vector<DialogEntry> dialogs = std::move(mDialogs);
    mDialogs.clear();
    for (DialogEntry& entry : dialogs) {
        FILE_LOCAL::DeleteDialog(std::move(entry.dialog));
    }
}

void HUD::ShowAlarm() {
    if (HUDWindow* alarm = GetWindow(HUDRole::kAlarm)) {
        (void)alarm->SetVisible(true);
    }
}

void HUD::OpenAppeal() {
    ShowAppealDialog();
}

void HUD::ShowBugReport() {
    if (HUDWindow* form = GetWindow(HUDRole::kBugReport)) {
        (void)form->SetVisible(true);
    }
}

void HUD::HideBugReport() {
    if (HUDWindow* form = GetWindow(HUDRole::kBugReport)) {
        form->Hide();
    }
}

void HUD::ShowGameDialog(const char* key, bool quitOnOk) {
    KorvaneUI* ui = mContext.ui;
    if (ui == nullptr || key == nullptr) {
        return;
    }
    if (!ui->ShowMessageDialog(0, key, quitOnOk ? "quit" : "ui_hidedialog", nullptr, {})) {
        klog::Info("HUD", "ShowGameDialog", "No message dialog for %s", key);
    }
}

void HUD::ShowHelpTopic(const std::string& topic) {
    if (mEscapeLinks == nullptr || mEscapeLinks->screens == nullptr) {
        klog::Info("HUD", "ShowHelpTopic", "No help screen for the topic %s", topic.c_str());
        return;
    }
    mEscapeLinks->screens->ShowHelpTopic(topic);
}
