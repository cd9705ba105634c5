#pragma once
#include <cstdint>

#include "knclient/ui/HUDWindow.h"
#include "ui/UINotification.h"

class IniFile;
class UIButton;
class UIDataSource;
class UIListbox;
class UIText;

// The friends list window.  Its list box shows the friends data source the
// friends manager fills; the window adds a hint for an empty list, help and
// close, and remembers from one start to the next whether it was open.
class FriendsList : public HUDWindow, public UINotification {
public:
    FriendsList() = default;
    ~FriendsList() override;

    bool AttachWidget(UIWidget* widget) override;
    void DetachWidget() override;
    void OnButtonPressed(UIWidget* button) override;
    void OnShow(UIWidget* widget) override;
    void OnHide(UIWidget* widget) override;
    // The list's source changed: the hint follows whether it is empty.
    void Notify(UINotificationServer* server, UIBaseObject* context, int32_t code) override;
    // The layout carries "visible".
    bool LoadWindowSettings(const char* section, const IniFile& file) override;
    bool SaveWindowSettings(const char* section, const IniFile& file) override;

private:
    void RefreshEmptyText();
    // Showing or hiding makes the layout persistent, saved at once.
    void MakePersistent();

    UIWidget* mPage = nullptr;
    UIButton* mCancelButton = nullptr;
    UIButton* mHelpButton = nullptr;
    UIListbox* mListbox = nullptr;
    UIDataSource* mSource = nullptr;
    UIText* mNoFriendsText = nullptr;
};
