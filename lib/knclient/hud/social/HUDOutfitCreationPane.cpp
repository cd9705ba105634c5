/*
 * Shows who has answered while an outfit is being formed, and how long is left.
 * RefreshCreationList is the centre: it reads the player's own outfit from the outfit manager,
 * brings the rows up to date and then chooses between ShowResult and StartCountdown. SetVisible
 * calls it with a cleared list, FollowRecords without clearing when the manager's record version
 * differs from mSeenVersion. UpdateCountdown turns mDeadline into text until mFinished is set.
 * FollowRecords and UpdateCountdown do nothing by themselves and need regular calls from outside.
 */
#include "knclient/hud/social/HUDOutfitCreationPane.h"

#include "knclient/hud/social/HUDOutfitPane.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>

#include "core/GameClock.h"
#include "core/text/TextConversion.h"
#include "core/text/WideFormat.h"
#include "knclient/squads/ClientOutfit.h"
#include "knclient/squads/ClientOutfitManager.h"
#include "knclient/ui/KorvaneUI.h"
#include "knclient/ui/StringTable.h"
#include "ui/UIData.h"
#include "ui/UIDataSource.h"
#include "ui/UIRef.h"
#include "ui/UITypeIds.h"
#include "ui/UIWidgetListening.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UIText.h"

namespace {
namespace FILE_LOCAL {

constexpr const char* kCreationHelpTopic = "HUDOutfitCreationPane";

}  // namespace FILE_LOCAL
}  // namespace

// The deadline's start value calls NowMilliseconds, which reads mContext; this works because
// mContext is declared, and so initialised, before mDeadline.
HUDOutfitCreationPane::HUDOutfitCreationPane(const ClientContext& context)
    : mContext(context), mDeadline(NowMilliseconds()) {}

HUDOutfitCreationPane::~HUDOutfitCreationPane() {
    HUDOutfitCreationPane::DetachWidget();
}

uint32_t HUDOutfitCreationPane::NowMilliseconds() const {
    return mContext.clock.now;
}

bool HUDOutfitCreationPane::AttachWidget(UIWidget* widget) {
    if (widget == nullptr || !HUDWindow::AttachWidget(widget)) {
        // True for no widget, which is accepted as nothing to do; false when the base class
        // refused a real one.
        return widget == nullptr;
    }
    const auto button = [widget](const char* name) {
        return static_cast<UIButton*>(widget->GetObjectFromPathTyped(name, UITypeId::Button));
    };
    mCloseButton = button("CloseButton");
    mHelpButton = button("HelpButton");
    mOkButton = button("OkButton");
    mCancelButton = button("CancelButton");
    mSquadName = static_cast<UIText*>(widget->GetObjectFromPathTyped("SquadName", UITypeId::Text));
    mStatus =
        static_cast<UIText*>(widget->GetObjectFromPathTyped("CreationStatus", UITypeId::Text));
    SetWidgetsListening({mCloseButton, mHelpButton, mOkButton, mCancelButton}, this, true);
    SetFlag(kNeedsMouse, true);
    (void)LoadLayout();
    return true;
}

void HUDOutfitCreationPane::DetachWidget() {
    if (GetWidget() == nullptr) {
        return;
    }
    (void)SaveLayout();
    // The layout is saved and listening ends while the widget is still attached and the button
    // pointers are still set.
    SetWidgetsListening({mCloseButton, mHelpButton, mOkButton, mCancelButton}, this, false);
    mCloseButton = mHelpButton = mOkButton = mCancelButton = nullptr;
    mSquadName = mStatus = nullptr;
    HUDWindow::DetachWidget();
}

bool HUDOutfitCreationPane::SetVisible(bool show) {
    // Visibility is compared before and after the base call, so the list is rebuilt only on a real
    // change from hidden to shown. Showing a window that is already open keeps its rows, including
    // those marked declined.
    const bool was = IsVisible();
    const bool result = HUDWindow::SetVisible(show);
    if (!was && IsVisible()) {
        // Every showing starts from a fresh list.
        RefreshCreationList(true);
    }
    return result;
}

void HUDOutfitCreationPane::OnButtonPressed(UIWidget* button) {
    if (button == nullptr) {
        return;
    }
    // Close and OK only hide the window, and the forming of the outfit goes on; Cancel also tells
    // the manager to leave or cancel.
    if (button == mCloseButton || button == mOkButton) {
        Hide();
    } else if (button == mHelpButton) {
        if (KorvaneUI* ui = mContext.ui) {
            ui->ShowHelpTopic(FILE_LOCAL::kCreationHelpTopic);
        }
    } else if (button == mCancelButton) {
        Hide();
        if (ClientOutfitManager* outfits = ClientOutfitManager::GetInstance()) {
            outfits->LeaveOrCancelCreation();
        }
    }
}

void HUDOutfitCreationPane::SetOutfitName(const std::u16string& name) {
    // The outfit's name as typed, never a key.
    if (mSquadName != nullptr && mSquadName->GetLocalText() != name) {
        mSquadName->SetLocalText(name);
    }
}

void HUDOutfitCreationPane::StartCountdown(uint32_t millisecondsLeft) {
    mFinished = false;
    // The unsigned sum may wrap past 32 bits; UpdateCountdown's subtraction undoes that.
    mDeadline = NowMilliseconds() + millisecondsLeft;
    // No displayed value is negative, so -1 makes the next UpdateCountdown write the text even if
    // the seconds are the same as before.
    mShownSeconds = -1;
    if (mCancelButton != nullptr) {
        mCancelButton->SetEnabled(true);
    }
}

void HUDOutfitCreationPane::ShowResult(bool success) {
    // Set even without a status text, since this flag stops UpdateCountdown from writing over the
    // result.
    mFinished = true;
    if (mStatus != nullptr) {
        mStatus->SetLocalText(
            mContext.strings.Lookup(success ? "@OutfitCreateSuccess" : "@OutfitCreateFailure"));
        mStatus->SetTextColor(success ? UIColor(64, 255, 64, 255) : UIColor(255, 64, 64, 255));
    }
    if (mCancelButton != nullptr) {
        mCancelButton->SetEnabled(false);
    }
}

void HUDOutfitCreationPane::UpdateCountdown() {
    if (!IsVisible() || mFinished || mStatus == nullptr) {
        return;
    }
    // The unsigned difference read as signed survives a wrap of the clock: a deadline of 1000 at
    // time 4294967000 leaves 1296 ms. A deadline of 5000 at time 6000 gives -1000, which is past.
    // This holds while the two are less than 2^31 ms apart, about 24 days.
    const auto left = static_cast<int32_t>(mDeadline - NowMilliseconds());
    // Rounded to the nearest second; a past deadline shows 0.
    const int32_t seconds = left < 0 ? 0 : (left + 500) / 1000;
    if (seconds == mShownSeconds) {
        return;
    }
    // The text gets minutes and the remaining seconds, so 125 seconds are passed as 2 and 5.
    mShownSeconds = seconds;
    // Minutes and seconds, the two integers of our own format.
    char16_t text[128];
    (void)WideFormat(text, std::size(text),
                     mContext.strings.GetString("@OutfitCreateRemainingTime"), seconds / 60,
                     seconds % 60);
    mStatus->SetLocalText(text);
    // White is set again here because an earlier ShowResult may have left the text green or red.
    mStatus->SetTextColor(UIColor(255, 255, 255, 255));
}

// A row with a member is updated, a row without one is marked declined, and a member without a row
// gets a new row at the end. Exactly one of the three answer flags is "true" after either branch.
void HUDOutfitCreationPane::UpdateCreationRow(UIDataSource& source, UIData* row,
                                              const ClientOutfitMember* member) {
    if (row == nullptr && member == nullptr) {
        return;
    }
    // Holds the new row alive until the source has taken it; it stays empty when an existing row
    // was passed in, which is how the end of the method tells the two cases apart.
    UIRef<UIData> made;
    if (row == nullptr) {
        made = MakeUIRef<UIData>();
        row = made.Get();
    }
    if (member != nullptr) {
        HUDOutfitPane::SetRowText(*row, "DatabaseID",
                                  HUDOutfitPane::Decimal(member->GetCharacterId()));
        // The member's name as typed, never a key.
        HUDOutfitPane::SetRowText(*row, "Internationalize", member->GetName());
        const bool accepted = member->IsAccepted();
        HUDOutfitPane::SetRowText(*row, "Color", accepted ? u"#FFFFFF" : u"#808080");
        HUDOutfitPane::SetRowText(*row, "HasAccepted", accepted ? u"true" : u"false");
        HUDOutfitPane::SetRowText(*row, "HasDeclined", u"false");
        HUDOutfitPane::SetRowText(*row, "HasNotReplied", accepted ? u"false" : u"true");
    } else {
        // The member is gone: declined or removed.
        HUDOutfitPane::SetRowText(*row, "Color", u"#FFFFFF");
        HUDOutfitPane::SetRowText(*row, "HasAccepted", u"false");
        HUDOutfitPane::SetRowText(*row, "HasDeclined", u"true");
        HUDOutfitPane::SetRowText(*row, "HasNotReplied", u"false");
    }
    if (made) {
        // The count is taken before the row is added, so the first row gets 1. Existing rows keep
        // their number.
        HUDOutfitPane::SetRowText(*row, "MemberID",
                                  HUDOutfitPane::Decimal(source.GetChildCount() + 1));
        (void)source.AddChild(row);
    }
}

void HUDOutfitCreationPane::RefreshCreationList(bool clear) {
    UIWidget* page = GetWidget();
    auto* source = page != nullptr ? static_cast<UIDataSource*>(page->GetObjectFromPathTyped(
                                         kCreationSource, UITypeId::DataSource))
                                   : nullptr;
    const ClientOutfitManager* outfits = ClientOutfitManager::GetInstance();
    const ClientOutfit* own = outfits != nullptr ? outfits->GetOwnOutfit() : nullptr;
    if (outfits != nullptr) {
        // The version is noted even when there is no own outfit, so FollowRecords does not repeat
        // the refresh every frame for the same records.
        mSeenVersion = outfits->GetRecordVersion();
    }
    if (clear && source != nullptr) {
        source->Clear();
    }
    if (own != nullptr && source != nullptr) {
        std::vector<OutfitMember*> members;
        (void)own->GetMembers(members);
        // Character ids that already have a row; the second loop adds only the members missing
        // from it.
        std::vector<uint32_t> seen;
        // The passed row is never null here, so UpdateCreationRow adds nothing and the child count
        // stays fixed during this loop.
        for (int32_t i = 0; i < source->GetChildCount(); ++i) {
            UIData* row = source->GetChildByIndex(i);
            std::u16string id;
            if (row == nullptr || !row->GetProperty("DatabaseID", id)) {
                continue;
            }
            std::string narrow;
            (void)ToNarrowString(id, narrow);
            const auto memberId = static_cast<uint32_t>(std::strtoul(narrow.c_str(), nullptr, 10));
            const auto* member = ClientMemberOf(own->FindMemberById(memberId));
            if (member != nullptr) {
                // A member who is gone is left out, and his row keeps its DatabaseID. If he is
                // invited again, the next refresh finds him by that id and turns the same row back
                // from declined.
                seen.push_back(memberId);
            }
            UpdateCreationRow(*source, row, member);
        }
        for (OutfitMember* entry : members) {
            const auto* member = ClientMemberOf(entry);
            if (member != nullptr &&
                std::find(seen.begin(), seen.end(), member->GetCharacterId()) == seen.end()) {
                UpdateCreationRow(*source, nullptr, member);
            }
        }
    }
    // Without an own outfit the rows stay as they are unless clear was asked for; only the status
    // changes.
    if (own == nullptr) {
        ShowResult(false);
        return;
    }
    SetOutfitName(own->GetName());
    if (own->IsFormed()) {
        ShowResult(true);
    } else {
        // Every refresh of a pending outfit takes the deadline anew from the outfit's own time
        // left, and also ends an earlier result state.
        StartCountdown(own->GetFormationTimeLeft());
    }
}

void HUDOutfitCreationPane::FollowRecords() {
    const ClientOutfitManager* outfits = ClientOutfitManager::GetInstance();
    if (outfits != nullptr && outfits->GetRecordVersion() != mSeenVersion) {
        RefreshCreationList(false);
    }
}
