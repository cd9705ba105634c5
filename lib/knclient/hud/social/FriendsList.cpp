/*
 * Runs the friends window of the HUD: it binds the page's widgets, shows a text while the list is
 * empty, handles the cancel and help buttons and stores visibility with the window's settings.
 * AttachWidget registers this object with the widgets and the data source, and DetachWidget undoes
 * both. In between, source notifications refresh the empty text.
 */
#include "knclient/hud/social/FriendsList.h"

#include "core/files/IniFile.h"
#include "knclient/hud/HUD.h"
#include "ui/UIDataSource.h"
#include "ui/UITypeIds.h"
#include "ui/UIWidget.h"
#include "ui/UIWidgetListening.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UIListbox.h"
#include "ui/widgets/UIText.h"

namespace {
namespace FILE_LOCAL {

// Loading and saving share this key; changing it would make visibility saved earlier go unread.
constexpr const char* kVisibleKey = "visible";
constexpr const char* kHelpTopic = "HUDFriends";
constexpr const char* kSourcePath = "/DataSources.FriendsList";

// The cast is unchecked, so the type id passed in must match T.
template <class T>
T* FindFriendsWidget(UIWidget* in, const char* path, int32_t type) {
    return static_cast<T*>(in->GetObjectFromPathTyped(path, type));
}

}  // namespace FILE_LOCAL
}  // namespace

FriendsList::~FriendsList() {
    // The qualified call names this class's own version, as a destructor cannot reach an override
    // in a derived class. After an earlier detach it returns at once.
    FriendsList::DetachWidget();
}

bool FriendsList::AttachWidget(UIWidget* widget) {
    if (widget == nullptr || !HUDWindow::AttachWidget(widget)) {
        return false;
    }
    using FILE_LOCAL::FindFriendsWidget;
    mPage = widget;
    mCancelButton = FindFriendsWidget<UIButton>(widget, "CancelButton", UITypeId::Button);
    mHelpButton = FindFriendsWidget<UIButton>(widget, "HelpButton", UITypeId::Button);
    mListbox = FindFriendsWidget<UIListbox>(widget, "FriendsListbox", UITypeId::Listbox);
    mNoFriendsText = FindFriendsWidget<UIText>(widget, "NoFriendsText", UITypeId::Text);
    SetWidgetsListening({mCancelButton, mHelpButton, mListbox}, this, true);
    // The markup names the friends manager's list; a list box without one
    // takes it here.
    if (mListbox != nullptr && mListbox->GetDataSource() == nullptr) {
        mListbox->SetDataSource(static_cast<UIDataSource*>(
            widget->GetObjectFromPathTyped(FILE_LOCAL::kSourcePath, UITypeId::DataSource)));
    }
    // Read back after the fallback above, so it holds whichever source the list box ended up with,
    // or null.
    mSource = mListbox != nullptr ? mListbox->GetDataSource() : nullptr;
    if (mSource != nullptr) {
        mSource->AddObserver(this);
    }
    // Sets the text once for the source's present content, without waiting for a notification.
    RefreshEmptyText();
    (void)LoadLayout();
    return true;
}

void FriendsList::DetachWidget() {
    if (GetWidget() == nullptr) {
        return;
    }
    (void)SaveLayout();
    // Uses the pointer stored at attach time, so the observer leaves the same source it joined
    // even if the list box has since been given another.
    if (mSource != nullptr) {
        mSource->RemoveObserver(this);
    }
    SetWidgetsListening({mCancelButton, mHelpButton, mListbox}, this, false);
    // Cleared only after the calls above have used these pointers.
    mPage = nullptr;
    mCancelButton = mHelpButton = nullptr;
    mListbox = nullptr;
    mSource = nullptr;
    mNoFriendsText = nullptr;
    HUDWindow::DetachWidget();
}

void FriendsList::RefreshEmptyText() {
    if (mNoFriendsText != nullptr) {
        // A missing source counts as an empty list.
        mNoFriendsText->SetVisible(mSource == nullptr || mSource->GetChildCount() == 0);
    }
}

void FriendsList::Notify(UINotificationServer* server, UIBaseObject* context, int32_t code) {
    (void)context, (void)code;
    // The cast makes both sides the same base pointer type. The null test matters because mSource
    // may be null too, and two nulls would match.
    if (server != nullptr && server == static_cast<UINotificationServer*>(mSource)) {
        RefreshEmptyText();
    }
}

void FriendsList::OnButtonPressed(UIWidget* button) {
    // Without this test a null button would equal a cancel button the page lacks, and hide the
    // window.
    if (button == nullptr) {
        return;
    }
    if (button == mCancelButton) {
        Hide();
    } else if (button == mHelpButton) {
        if (auto* hud = GameHudOf(GetHUD())) {
            hud->ShowHelpTopic(FILE_LOCAL::kHelpTopic);
        }
    }
}

void FriendsList::MakePersistent() {
    if (!IsPersistent()) {
        SetPersistent(true);
    }
}

void FriendsList::OnShow(UIWidget* widget) {
    HUDWindow::OnShow(widget);
    // Runs after the base handler, so the window ends up persistent whatever that handler did to
    // the flag; OnHide does the same.
    MakePersistent();
}

void FriendsList::OnHide(UIWidget* widget) {
    HUDWindow::OnHide(widget);
    MakePersistent();
}

bool FriendsList::LoadWindowSettings(const char* section, const IniFile& file) {
    (void)HUDWindow::LoadWindowSettings(section, file);
    (void)SetVisible(file.ReadBool(section, FILE_LOCAL::kVisibleKey, false));
    return true;
}

bool FriendsList::SaveWindowSettings(const char* section, const IniFile& file) {
    (void)HUDWindow::SaveWindowSettings(section, file);
    (void)file.WriteBool(section, FILE_LOCAL::kVisibleKey, IsVisible());
    return true;
}
