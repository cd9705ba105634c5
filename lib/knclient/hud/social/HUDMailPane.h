#pragma once
#include <cstdint>
#include <string>

#include "knclient/ui/ClientContext.h"
#include "knclient/ui/HUDWindow.h"

class UIButton;
class UIDataSource;
class UIListbox;

// The in-game inbox: one list of the mails received in this world session,
// sortable by sender, subject or time of receipt.  The mails live only in
// the list's data source; nothing is stored on disk, and the inbox empties
// when the world session closes.  A mail that arrives while the pane is
// hidden raises the item strip's mail indicator; showing the pane lowers it.
class HUDMailPane : public HUDWindow {
public:
    // The row properties.
    static constexpr const char* kIconPath = "/HUD.Mail.Icons.Generic";
    static constexpr const char* kSound = "mail_notify.wav";
    static constexpr const char* kHelpTopic = "HUDMailPane";
    // HUD colours of an unread and of a read mail.
    static constexpr int32_t kUnreadColour = 83;
    static constexpr int32_t kReadColour = 82;

    explicit HUDMailPane(const ClientContext& context);
    ~HUDMailPane() override;

    // A row for the mail: "@" keys show their localised texts, other texts
    // are kept as they came; without a receipt text the current local time.
    // Nothing without the inbox or its data source.
    void AddMail(const std::u16string& from, const std::u16string& subject,
                 const std::u16string& text, const std::u16string* received = nullptr);
    // Empties the inbox.
    void Clear();

    bool AttachWidget(UIWidget* widget) override;
    void DetachWidget() override;
    void OnShow(UIWidget* widget) override;
    void OnButtonPressed(UIWidget* button) override;
    void OnListboxSelect(UIWidget* listbox) override;

    UIListbox* GetInbox() const { return mInbox; }
    UIButton* GetFromHeading() const { return mFromHeading; }
    UIButton* GetSubjectHeading() const { return mSubjectHeading; }
    UIButton* GetReceivedHeading() const { return mReceivedHeading; }
    UIButton* GetCloseButton() const { return mCloseButton; }
    UIButton* GetHelpButton() const { return mHelpButton; }
    // The rows, in their current order; 0 without a data source.
    int32_t GetMailCount() const;
    // A row's property ("from", "subject", "text", "received", "color",
    // "icon"); empty for a row or property that is not there.
    std::u16string GetMailProperty(int32_t row, const char* name) const;

private:
    const ClientContext& mContext;
    UIDataSource* Inbox() const;
    void Listen(bool on);
    // Row 0 is selected when the list has rows and none is selected.
    void SelectFirstWhenNone();
    // A heading's click: the property becomes the primary sort key; a
    // second click on the same heading flips the order.
    void SortBy(const char* property, int32_t firstOrder);

    UIButton* mCloseButton = nullptr;
    UIButton* mHelpButton = nullptr;
    UIListbox* mInbox = nullptr;
    UIButton* mFromHeading = nullptr;
    UIButton* mSubjectHeading = nullptr;
    UIButton* mReceivedHeading = nullptr;
};
