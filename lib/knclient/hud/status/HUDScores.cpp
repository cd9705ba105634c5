/*
 * Turns a score message into the rows of a listbox and shows them in a window. SetScores rebuilds
 * the list's data source from scratch, and the sort key set at attach puts the rows in order. Each
 * row carries its width as a property, so OnPagePacked has to rewrite the rows already there when
 * the list changes size; both take the number from RowWidth and so agree. Widgets the page lacks
 * stay null, and the code that uses them skips their part.
 */
#include "knclient/hud/status/HUDScores.h"

#include <string>

#include "core/FileLocal.h"
#include "knclient/messages/TriggerEffectMessage.h"
#include "knclient/ui/StringTable.h"
#include "knclient/ui/TextFormat.h"
#include "ui/UIData.h"
#include "ui/UIDataSource.h"
#include "ui/UITypeIds.h"
#include "ui/UIWidgetListening.h"
#include "ui/templates/UITemplate.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UIListbox.h"
#include "ui/widgets/UIText.h"

namespace {
namespace FILE_LOCAL {

constexpr const char* kTitleKey = "@RabbitScoreTitle";
// The row colours of empires 0, 1 and 2.
constexpr const char16_t* kEmpireColours[3] = {u"#FF3030", u"#3030FF", u"#FF00FF"};
// The first empire number without a row colour. SetScores drops entries from here up, which keeps
// the index inside kEmpireColours.
constexpr uint32_t kNoEmpire = 3;

// Digits and the minus sign are ASCII, so each char can be copied to a char16_t unchanged.
std::u16string Decimal(int64_t value) {
    const std::string text = std::to_string(value);
    return std::u16string(text.begin(), text.end());
}

// The cast is unchecked: type must be the id that belongs to T. A null result stays null, so
// callers test for it.
template <class T>
T* Find(UIWidget* page, const char* path, int32_t type) {
    return static_cast<T*>(page->GetObjectFromPathTyped(path, type));
}

}  // namespace FILE_LOCAL
}  // namespace

HUDScores::~HUDScores() {
    if (GetWidget() != nullptr) {
        DetachWidget();
    }
}

HUDScores::HUDScores(const ClientContext& context) : mContext(context) {}

bool HUDScores::AttachWidget(UIWidget* widget) {
    if (!HUDWindow::AttachWidget(widget)) {
        return false;
    }
    using FILE_LOCAL::Find;
    mTitleText = Find<UIText>(widget, "TitleText", UITypeId::Text);
    mHelpButton = Find<UIButton>(widget, "HelpButton", UITypeId::Button);
    mCloseButton = Find<UIButton>(widget, "CloseButton", UITypeId::Button);
    mTimeText = Find<UIText>(widget, "TimePane.TimeText", UITypeId::Text);
    mScoreList = Find<UIListbox>(widget, "PlayerScorePane.ScoreList", UITypeId::Listbox);
    Listen(true);
    if (mHelpButton != nullptr) {
        mHelpButton->SetVisible(false);
    }
    mScoreSource = mScoreList != nullptr ? mScoreList->GetDataSource() : nullptr;
    if (mScoreSource != nullptr) {
        mScoreSource->Clear();
        // Compared as integers because the property is text: as strings "9" would come before "10"
        // in a descending list.
        mScoreSource->SetSortKey(UIDataSource::kSortDescending, UIDataSource::kSortInteger,
                                 "score");
    }
    return true;
}

void HUDScores::DetachWidget() {
    HUDWindow::DetachWidget();
    // Listen works on the button pointers, so it has to run before they are cleared below.
    Listen(false);
    mTitleText = nullptr;
    mHelpButton = nullptr;
    mCloseButton = nullptr;
    mTimeText = nullptr;
    mScoreList = nullptr;
    mScoreSource = nullptr;
}

void HUDScores::Listen(bool on) {
    SetWidgetsListening({mHelpButton, mCloseButton}, this, on);
}

void HUDScores::OnButtonPressed(UIWidget* button) {
    // Without the null test a null button would match a close button that was never found, and
    // hide the window.
    if (button != nullptr && button == mCloseButton) {
        Hide();
    }
}

// A list 300 wide gives rows of 250; without a list the width is 0.
int32_t HUDScores::RowWidth() const {
    return mScoreList != nullptr ? mScoreList->GetWidth() - kRowMargin : 0;
}

void HUDScores::OnPagePacked(UIWidget* page) {
    if (page == nullptr || page != GetWidget() || mScoreList == nullptr) {
        return;
    }
    // The template takes the list's full width and keeps its height; the margin comes off only in
    // the "width" property of the rows.
    if (UITemplate* row = mScoreList->GetRowTemplate()) {
        row->SetSize(mScoreList->GetWidth(), row->GetSize().y);
    }
    if (mScoreSource == nullptr) {
        return;
    }
    const std::u16string width = FILE_LOCAL::Decimal(RowWidth());
    UIObjectList rows;
    mScoreSource->GetChildren(rows);
    for (UIBaseObject* row : rows) {
        (void)row->SetProperty("width", width);
    }
}

void HUDScores::SetScores(const GameScoreUpdateMessage& message) {
    if (mTitleText != nullptr) {
        mTitleText->SetLocalText(mContext.strings.Lookup(FILE_LOCAL::kTitleKey));
    }
    if (mTimeText != nullptr) {
        char16_t time[32];
        mTimeText->SetLocalText(FormatDuration(time, message.mTime, false));
    }
    if (mScoreSource != nullptr) {
        // Each message carries a whole list, so the old rows go first; otherwise players would
        // appear twice.
        mScoreSource->Clear();
        const std::u16string width = FILE_LOCAL::Decimal(RowWidth());
        for (const GameScoreEntry& entry : message.mEntries) {
            // Entries without a name or with an empire of 3 or more get no row.
            if (entry.mName.empty() || entry.mEmpire >= FILE_LOCAL::kNoEmpire) {
                continue;
            }
            UIRef<UIData> row = MakeUIRef<UIData>();
            (void)row->SetProperty("playername", entry.mName);
            (void)row->SetProperty("color", FILE_LOCAL::kEmpireColours[entry.mEmpire]);
            (void)row->SetProperty("score",
                                   FILE_LOCAL::Decimal(static_cast<int32_t>(entry.mScore)));
            (void)row->SetProperty("width", width);
            (void)mScoreSource->AddChild(row.Get());
        }
    }
    (void)SetVisible(true);
}
