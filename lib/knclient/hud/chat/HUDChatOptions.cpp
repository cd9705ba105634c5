/*
 * Edits a private copy of one chat window's send channel and receive mask. SetTarget copies the
 * settings in, the list handlers change the copy and redraw from it, and Apply writes it back. OK
 * applies and hides; Close first asks whether to save if the copy is marked modified, and the
 * answer comes back through static callbacks that look the window up again. Hiding drops the
 * target, so Apply has to run before Hide.
 */
#include "knclient/hud/chat/HUDChatOptions.h"

#include <string>

#include "knclient/hud/HUD.h"
#include "knclient/hud/HUDWindowTable.h"
#include "knclient/hud/chat/ChatOverlay.h"
#include "knclient/hud/chat/ClientChatManager.h"
#include "knclient/hud/windows/HUDDialog.h"
#include "knclient/ui/ColorManager.h"
#include "knclient/ui/KorvaneUI.h"
#include "knclient/ui/StringTable.h"
#include "ui/UIData.h"
#include "ui/UIDataSource.h"
#include "ui/UITypeIds.h"
#include "ui/UIUtils.h"
#include "ui/UIWidgetListening.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UIListbox.h"
#include "ui/widgets/UIText.h"
#include "ui/widgets/UITextbox.h"

namespace {
namespace FILE_LOCAL {

// The help topic of the window, and the options window's colours page.
constexpr const char* kHelpTopic = "HUDChatOptions";
constexpr int32_t kColoursPage = 4;

// The cast itself is unchecked, so the type id passed must be the one that belongs to T. A null
// parent gives null.
template <class T>
T* Find(UIWidget* in, const char* path, int32_t type) {
    return in != nullptr ? static_cast<T*>(in->GetObjectFromPathTyped(path, type)) : nullptr;
}

// A row's integer "id"; -1 when it has none.
int32_t RowId(UIData* row) {
    std::u16string text;
    if (row == nullptr || !row->GetProperty("id", text) || text.empty()) {
        return -1;
    }
    int32_t value = 0;
    for (const char16_t unit : text) {
        // The bound is tested before the next digit is added, so the value cannot overflow:
        // "10009" still parses, while the fifth digit of "10019" finds 1001 and gives -1. A sign
        // or a space gives -1 too.
        if (unit < u'0' || unit > u'9' || value > 1000) {
            return -1;
        }
        value = value * 10 + (unit - u'0');
    }
    return value;
}

// The colour category of a send channel's title.
int32_t TitleCategory(int32_t channel, bool gmMode) {
    constexpr int32_t kGameMaster = 10;
    // Tested before the switch because it overrides two of its results: channels 2 and 7 would
    // otherwise give 1 and 2.
    if (gmMode && (channel == 2 || channel == 7)) {
        return kGameMaster;
    }
    switch (channel) {
        case 1:
            return 3;
        case 3:
            return 4;
        case 4:
            return 6;
        case 5:
            return 7;
        case 6:
            return 8;
        case 7:
            return 2;
        case 8:
            return 5;
        default:
            return 1;
    }
}

}  // namespace FILE_LOCAL
}  // namespace

HUDChatOptions::~HUDChatOptions() {
    // The qualified name fixes the call to this class's version, as virtual dispatch in a
    // destructor would not reach a derived one anyway. It returns at once when no widget is
    // attached.
    HUDChatOptions::DetachWidget();
}

// The context is kept by reference, so it must outlive this window.
HUDChatOptions::HUDChatOptions(const ClientContext& context) : mContext(context) {}

bool HUDChatOptions::AttachWidget(UIWidget* widget) {
    if (!HUDWindow::AttachWidget(widget)) {
        return false;
    }
    using FILE_LOCAL::Find;
    mClose = Find<UIButton>(widget, "CloseButton", UITypeId::Button);
    mHelp = Find<UIButton>(widget, "HelpButton", UITypeId::Button);
    mOk = Find<UIButton>(widget, "OkButton", UITypeId::Button);
    mCancel = Find<UIButton>(widget, "CancelButton", UITypeId::Button);
    mColors = Find<UIButton>(widget, "ColorsButton", UITypeId::Button);
    mTitle = Find<UIText>(widget, "SendPage.TitleText", UITypeId::Text);
    mSendList = Find<UIListbox>(widget, "SendPage.SendList", UITypeId::Listbox);
    mName = Find<UITextbox>(widget, "SendPage.SendPlayerName", UITypeId::Textbox);
    mReceiveList = Find<UIListbox>(widget, "ReceivePage.ReceiveList", UITypeId::Listbox);
    ListenToWidgets(true);
    (void)LoadLayout();
    return true;
}

void HUDChatOptions::ListenToWidgets(bool on) {
    SetWidgetsListening({mClose, mHelp, mOk, mCancel, mColors, mSendList, mName, mReceiveList},
                        this, on);
}

void HUDChatOptions::DetachWidget() {
    if (GetWidget() == nullptr) {
        return;
    }
    (void)SaveLayout();
    CloseQuestion();
    // Has to come before ForgetWidgets, because the listener list is built from the member
    // pointers that it clears.
    ListenToWidgets(false);
    ForgetWidgets();
    mTarget = nullptr;
    HUDWindow::DetachWidget();
}

void HUDChatOptions::ForgetWidgets() {
    mClose = mHelp = mOk = mCancel = mColors = nullptr;
    mTitle = nullptr;
    mSendList = mReceiveList = nullptr;
    mName = nullptr;
}

bool HUDChatOptions::GetEditedReceive(int32_t index) const {
    // The range test comes first, as shifting by a negative or too large index is undefined. Only
    // bits 0 to 8 count; a mask of 5 shows kinds 0 and 2.
    return index >= 0 && index < kReceiveCount && (mReceive & (1u << index)) != 0;
}

void HUDChatOptions::SetTarget(ChatOverlay* window) {
    // A null target is stored, but the load then returns early, so the previous edit values stay
    // in the members.
    mTarget = window;
    LoadFromTarget();
}

void HUDChatOptions::LoadFromTarget() {
    if (mTarget == nullptr) {
        return;
    }
    mModified = false;
    mChannel = mTarget->GetChannel();
    mReceive = mTarget->GetFilterMask();
    if (mName != nullptr) {
        // The name has to be filled in before RefreshSendList, which selects the whole text by its
        // current length. Channels other than tell show a localized prompt instead of a name.
        mName->SetLocalText(mChannel == kTellChannel
                                ? mTarget->GetTellTarget()
                                : std::u16string(mContext.strings.Lookup("@ChatPlayerNameEntry")));
    }
    RefreshSendList();
    RefreshReceiveList();
}

void HUDChatOptions::RefreshSendList() {
    if (mSendList != nullptr) {
        if (UIDataSource* rows = mSendList->GetDataSource()) {
            for (int32_t i = 0; i < rows->GetChildCount(); ++i) {
                UIData* row = rows->GetChildByIndex(i);
                // Rows are matched by their "id" property, not by position, so the list may be in
                // any order.
                if (FILE_LOCAL::RowId(row) == mChannel) {
                    mSendList->SelectItem(row);
                }
            }
        }
    }
    const bool tell = mChannel == kTellChannel;
    if (mName != nullptr) {
        mName->SetEnabled(tell);
        if (tell) {
            mName->SetFocus();
            // Selecting the whole name lets the user type over it at once.
            mName->SetSelection(0, static_cast<int32_t>(mName->GetLocalText().size()));
        }
    }
    if (mTitle != nullptr) {
        const int32_t category =
            FILE_LOCAL::TitleCategory(mChannel, ClientChatManager::Instance().IsGMMode());
        mTitle->SetTextColor(mContext.colours.GetColor(category));
    }
}

void HUDChatOptions::RefreshReceiveList() {
    if (mReceiveList == nullptr) {
        return;
    }
    if (UIDataSource* rows = mReceiveList->GetDataSource()) {
        for (int32_t i = 0; i < rows->GetChildCount(); ++i) {
            UIData* row = rows->GetChildByIndex(i);
            const int32_t id = FILE_LOCAL::RowId(row);
            // Rows without a usable id, or with one outside the mask's nine bits, are left as they
            // are.
            if (id >= 0 && id < kReceiveCount) {
                (void)row->SetProperty("in", GetEditedReceive(id) ? u"true" : u"false");
            }
        }
    }
    // Clears the selection, since a row here acts as a switch and not as a lasting choice. If this
    // reports a selection back, the missing row gives id -1 and OnListboxSelect ignores it.
    mReceiveList->SetSelectedItemIndex(-1);
}

void HUDChatOptions::OnListboxSelect(UIWidget* listbox) {
    if (listbox == nullptr) {
        return;
    }
    if (listbox == mSendList) {
        const int32_t id = FILE_LOCAL::RowId(mSendList->GetSelectedItem());
        // Ignoring the current channel means that the SelectItem call in RefreshSendList cannot
        // mark the window modified or start another refresh if it is reported here.
        if (id >= 0 && id != mChannel) {
            mChannel = id;
            mModified = true;
            RefreshSendList();
        }
    } else if (listbox == mReceiveList) {
        UIData* row = mReceiveList->GetSelectedItem();
        const int32_t id = FILE_LOCAL::RowId(row);
        if (id < 0 || id >= kReceiveCount) {
            return;
        }
        std::u16string in;
        (void)row->GetProperty("in", in);
        // The new state is the opposite of what the row displays, and anything but "true" counts
        // as off. With a mask of 5, choosing row 1 while it is off gives 7; choosing it again
        // gives 5.
        const bool shown = in != u"true";
        mReceive = shown ? mReceive | (1u << id) : mReceive & ~(1u << id);
        mModified = true;
        RefreshReceiveList();
    }
}

void HUDChatOptions::Apply() {
    if (mTarget == nullptr) {
        return;
    }
    mModified = false;
    const bool tell = mChannel == kTellChannel;
    // Channels other than tell clear the stored tell name by passing an empty string.
    mTarget->SetTellTarget(tell && mName != nullptr ? mName->GetLocalText() : std::u16string());
    mTarget->SetChannel(static_cast<uint32_t>(mChannel), tell);
    for (int32_t i = 0; i < kReceiveCount; ++i) {
        // Only the entries that differ are written. With a target mask of 5 and an edited mask of
        // 6, entries 0 and 1 are set and the other seven are left alone.
        if (((mTarget->GetFilterMask() >> i) & 1u) != (GetEditedReceive(i) ? 1u : 0u)) {
            mTarget->SetFilterEntry(static_cast<uint32_t>(i), GetEditedReceive(i));
        }
    }
}

void HUDChatOptions::OnButtonPressed(UIWidget* button) {
    if (button == nullptr) {
        return;
    }
    if (button == mOk) {
        // Apply needs the target, which OnHide clears, so it cannot follow Hide.
        Apply();
        Hide();
    } else if (button == mCancel) {
        Hide();
    } else if (button == mClose) {
        auto* hud = GameHudOf(GetHUD());
        // With nothing marked modified, or no HUD to create the question, the window just closes
        // and applies nothing.
        if (!mModified || hud == nullptr) {
            Hide();
            return;
        }
        // Pressing Close again while a question is open replaces it, so that at most one is held
        // in mQuestion.
        CloseQuestion();
        mQuestion = hud->CreateDialog(true);
        // If no dialog can be made, the window still closes, without applying the edits.
        if (mQuestion == nullptr) {
            Hide();
            return;
        }
        mQuestion->SetTextKey("@SaveOptionsOnExit");
        mQuestion->SetOnOK(&HUDChatOptions::OnSaveAnswer);
        mQuestion->SetOnCancel(&HUDChatOptions::OnDiscardAnswer);
        (void)mQuestion->SetVisible(true);
    } else if (button == mHelp) {
        if (auto* hud = GameHudOf(GetHUD())) {
            hud->ShowHelpTopic(FILE_LOCAL::kHelpTopic);
        }
    } else if (button == mColors) {
        if (KorvaneUI* ui = mContext.ui) {
            ui->ShowOptions(FILE_LOCAL::kColoursPage, false);
        }
    }
}

// The dialog callbacks are static and receive only the dialog, so the window is found through the
// dialog's HUD by role. The final comparison rejects an answer from a dialog that is no longer the
// current question.
HUDChatOptions* HUDChatOptions::OwnerOf(HUDDialog* dialog) {
    auto* hud = dialog != nullptr ? GameHudOf(dialog->GetHUD()) : nullptr;
    auto* options = hud != nullptr
                        ? dynamic_cast<HUDChatOptions*>(hud->GetWindow(HUDRole::kChatOptions))
                        : nullptr;
    return options != nullptr && options->mQuestion == dialog ? options : nullptr;
}

void HUDChatOptions::OnSaveAnswer(HUDDialog* dialog) {
    if (HUDChatOptions* options = OwnerOf(dialog)) {
        // The question is released first, then the edits are applied while the target is still
        // set, and hiding comes last.
        options->CloseQuestion();
        options->Apply();
        options->Hide();
    }
}

void HUDChatOptions::OnDiscardAnswer(HUDDialog* dialog) {
    if (HUDChatOptions* options = OwnerOf(dialog)) {
        options->CloseQuestion();
        options->Hide();
    }
}

void HUDChatOptions::CloseQuestion() {
    if (mQuestion == nullptr) {
        return;
    }
    HUDDialog* question = mQuestion;
    // The member is cleared and both handlers are removed before the release, so a callback
    // arriving during it finds no owner and CloseQuestion called again returns at once.
    mQuestion = nullptr;
    question->SetOnOK(nullptr);
    question->SetOnCancel(nullptr);
    if (auto* hud = GameHudOf(GetHUD())) {
        hud->ReleaseDialog(question);
    }
}

void HUDChatOptions::OnHide(UIWidget* widget) {
    // Only the hiding of the window's own widget ends the edit; notices for other widgets are
    // ignored.
    if (widget != nullptr && widget == GetWidget()) {
        mTarget = nullptr;
        CloseQuestion();
    }
}
