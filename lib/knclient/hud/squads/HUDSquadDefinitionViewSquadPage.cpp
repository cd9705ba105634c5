/*
 * Shows one squad's published definition, with a row per position, and turns clicks into requests
 * to the squad definition manager. The page keeps no copy of the definition: it holds a squad id
 * and looks the definition up again on every refresh, so an id can be set before its details are
 * there. A details notice carrying the same id then triggers another refresh. Row ids are slot
 * indexes, which ties the list selection to the button states and to the position requests. Attach
 * must come first, and the watch for notices runs from OnShow until OnHide or Detach.
 */
#include "knclient/hud/squads/HUDSquadDefinitionViewSquadPage.h"

#include "knclient/hud/squads/SquadDefinitionPageParts.h"
#include "knclient/squads/ClientSquadDefinitionManager.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/registry/GameObjectMessage.h"
#include "knshare/social/SquadDefinitionMessage.h"
#include "knshare/social/SquadDetailDefinition.h"
#include "knshare/zones/ZoneTable.h"
#include "ui/UIData.h"
#include "ui/UIDataSource.h"
#include "ui/UITypeIds.h"
#include "ui/UIWidgetListening.h"
#include "ui/widgets/UIListbox.h"
#include "ui/widgets/UIText.h"

namespace {
namespace FILE_LOCAL {

// The order must match the Button enum in the header, because Attach stores the widget for name i
// in mButtons[i]. Index 3, for instance, is both "RequestButton" and kRequestButton. A swapped
// name would send a press down the wrong branch of OnButtonPressed.
constexpr const char* kViewSquadButtons[] = {"JoinButton",    "DetailsButton", "SelectButton",
                                             "RequestButton", "CancelButton",  "SquadListButton"};

}  // namespace FILE_LOCAL
}  // namespace

using namespace squaddefpage;

HUDSquadDefinitionViewSquadPage::~HUDSquadDefinitionViewSquadPage() {
    Detach();
}

void HUDSquadDefinitionViewSquadPage::Attach(UIWidget* root) {
    // The earlier root goes first, so that its widgets are unregistered while their pointers are
    // still known. A null root therefore amounts to a plain detach.
    Detach();
    if (root == nullptr) {
        return;
    }
    mRoot.Reset(root);
    mLeaderName = Find<UIText>(root, "SquadLeaderNameText", UITypeId::Text);
    mPurpose = Find<UIText>(root, "PurposeText", UITypeId::Text);
    mLocation = Find<UIText>(root, "LocationText", UITypeId::Text);
    mMembers = Find<UIListbox>(root, "MembersListbox", UITypeId::Listbox);
    for (int32_t i = 0; i < kButtonCount; ++i) {
        mButtons[i] = FindWidget(root, FILE_LOCAL::kViewSquadButtons[i], UITypeId::Widget);
    }
    // Registration comes last because Listen works on the pointers found above.
    Listen(true);
}

void HUDSquadDefinitionViewSquadPage::Detach() {
    if (mRoot.Get() == nullptr) {
        return;
    }
    // Stopped here as well as in OnHide, since a page can be detached while it is still shown.
    mWatch.Stop();
    // Has to precede the clearing below: Listen reads mRoot, mMembers and mButtons, and once they
    // are null there is nothing left to unregister.
    Listen(false);
    mLeaderName = mPurpose = mLocation = nullptr;
    mMembers = nullptr;
    mButtons.fill(nullptr);
    mRoot.Reset(nullptr);
}

void HUDSquadDefinitionViewSquadPage::Listen(bool on) {
    SetWidgetsListening({mRoot.Get(), mMembers}, this, on);
    for (UIWidget* button : mButtons) {
        SetWidgetListening(button, this, on);
    }
}

// Refresh runs right after the request and shows what the manager holds at that moment; newer
// details arrive later through NotifyObjectChanged. Id 0 sends no request and finds no definition.
void HUDSquadDefinitionViewSquadPage::SetSquad(uint16_t id) {
    mSquadId = id;
    ClientSquadDefinitionManager* manager = Manager();
    if (id != 0 && manager != nullptr) {
        manager->RequestDetails(id);
    }
    Refresh();
}

// The row id is the slot index given in FillMemberList. Slot 0 is a real position, so callers test
// for >= 0, and -1 stands for no list or no selection.
int32_t HUDSquadDefinitionViewSquadPage::SelectedSlot() const {
    const UIData* row = mMembers != nullptr ? mMembers->GetSelectedItem() : nullptr;
    return row != nullptr ? row->GetId() : -1;
}

void HUDSquadDefinitionViewSquadPage::Refresh() {
    ClientSquadDefinitionManager* manager = Manager();
    const SquadDetailDefinition* definition =
        manager != nullptr && mSquadId != 0 ? manager->FindDefinition(mSquadId) : nullptr;
    if (definition != nullptr) {
        // Leader names and purposes are other players' words: shown as they
        // are.
        if (mLeaderName != nullptr) {
            mLeaderName->SetLocalText(definition->GetLeaderName());
        }
        if (mPurpose != nullptr) {
            mPurpose->SetLocalText(definition->GetPurpose().empty()
                                       ? Localized("@SquadDefinitionViewPurposeUnspecified")
                                       : definition->GetPurpose());
        }
        // Location 0 means that none was given. A zone number without a label key ends in the same
        // "unspecified" text.
        const char* label = definition->GetLocation() != 0
                                ? GetZoneLabelKey(static_cast<int32_t>(definition->GetLocation()))
                                : nullptr;
        if (mLocation != nullptr) {
            mLocation->SetLocalText(label != nullptr
                                        ? Localized(label)
                                        : Localized("@SquadDefinitionViewLocationUnspecified"));
        }
        FillMemberList();
    } else if (mMembers != nullptr) {
        for (UIText* text : {mLeaderName, mPurpose, mLocation}) {
            if (text != nullptr) {
                text->SetLocalText(u"");
            }
        }
        if (UIDataSource* rows = Rows(mMembers)) {
            rows->Clear();
        }
    }
    // Runs whether or not a definition was found, and after the rows are rebuilt, because the
    // states depend on the selected row.
    UpdateButtonStates();
}

void HUDSquadDefinitionViewSquadPage::FillMemberList() {
    UIDataSource* rows = Rows(mMembers);
    ClientSquadDefinitionManager* manager = Manager();
    const SquadDetailDefinition* definition =
        manager != nullptr ? manager->FindDefinition(mSquadId) : nullptr;
    if (rows == nullptr || definition == nullptr) {
        return;
    }
    // Read before Clear, since the rows this index refers to are about to go.
    const int32_t selected = mMembers->GetSelectedItemIndex();
    rows->Clear();
    const Avatar* avatar = PlayerAvatar();
    const int32_t empire = avatar != nullptr ? avatar->GetEmpire() : -1;
    for (uint32_t i = 0; i < definition->GetMembers().GetCount(); ++i) {
        const SquadMemberDetailDefinition& slot = definition->GetMembers().At(i);
        UIRef<UIData> row = MakeUIRef<UIData>();
        row->SetId(static_cast<int32_t>(i));
        Set(row.Get(), "number", Decimal(i));
        Set(row.Get(), "certnames.w", WidthLess(mMembers, kCertificationColumns));
        // A closed slot shows neither its role nor its required certifications, and its assigned
        // character is not looked at.
        if (slot.IsClosed()) {
            Set(row.Get(), "role", Localized("@Closed"));
            Set(row.Get(), "rolecolor", Colour(kClosedColour));
            Set(row.Get(), "membername", u"");
            Set(row.Get(), "membernamecolor", Colour(kClosedColour));
        } else {
            Set(row.Get(), "role", slot.GetRole().empty() ? Localized("@Open") : slot.GetRole());
            const bool assigned = slot.GetAssignedCharacterId() != 0;
            std::u16string name = slot.GetAssignedCharacterName();
            if (!assigned) {
                // The player's own pending request is told apart here, so a refresh after
                // requesting or cancelling is enough to change the text.
                name =
                    Localized(manager->IsPendingRequest(mSquadId, i) ? "@Requested" : "@Available");
            }
            Set(row.Get(), "membername", name);
            // Assignment wins over qualification: a taken slot gets 28 even if the player meets
            // its requirements. A free slot gets 26 when the player qualifies and 27 otherwise.
            const int32_t colour = assigned ? kAssignedColour
                                   : Qualifies(avatar, slot.GetRequiredCertifications())
                                       ? kQualifiedColour
                                       : kUnqualifiedColour;
            Set(row.Get(), "membernamecolor", Colour(colour));
            Set(row.Get(), "certnamescolor", Colour(colour));
            Set(row.Get(), "certnames", RequiredNames(slot.GetRequiredCertifications(), empire));
        }
        (void)rows->AddChild(row.Get());
    }
    // The selection is restored by position and only if that row still exists. With row 9 selected
    // and a new definition of 5 rows, 9 < 5 fails and nothing is selected again.
    if (selected >= 0 && selected < rows->GetChildCount()) {
        mMembers->SetSelectedItemIndex(selected);
    }
}

// Without an avatar the buttons keep their last state. The details button is not governed here;
// its press handler checks for a selected slot instead.
void HUDSquadDefinitionViewSquadPage::UpdateButtonStates() {
    if (PlayerAvatar() == nullptr) {
        return;
    }
    // The false picks the squad page's rule, under which a free slot must be open as well as
    // unassigned.
    const SquadViewButtonStates states =
        HUDSquadDefinitionViewPage::ComputeButtonStates(mSquadId, SelectedSlot(), false);
    SetState(mButtons[kJoinButton], states.join[0], states.join[1]);
    SetState(mButtons[kRequestButton], states.request[0], states.request[1]);
    SetState(mButtons[kSelectButton], states.select[0], states.select[1]);
    SetState(mButtons[kCancelButton], states.cancel[0], states.cancel[1]);
    SetState(mButtons[kSquadListButton], states.squadList[0], states.squadList[1]);
}

void HUDSquadDefinitionViewSquadPage::OnShow(UIWidget* widget) {
    if (widget != nullptr && widget == mRoot.Get()) {
        // The watch starts before the refresh, which also catches up on changes that went
        // unnoticed while the page was hidden.
        mWatch.Start(this);
        Refresh();
    }
}

void HUDSquadDefinitionViewSquadPage::OnHide(UIWidget* widget) {
    if (widget != nullptr && widget == mRoot.Get()) {
        mWatch.Stop();
    }
}

void HUDSquadDefinitionViewSquadPage::OnButtonPressed(UIWidget* button) {
    ClientSquadDefinitionManager* manager = Manager();
    // The null test matters for the comparisons below: a button missing from the layout leaves a
    // null entry in mButtons, which a null argument would match.
    if (button == nullptr || manager == nullptr) {
        return;
    }
    const int32_t slot = SelectedSlot();
    if (button == mButtons[kDetailsButton]) {
        if (slot >= 0 && mOwner != nullptr) {
            mOwner->ShowMember(mSquadId, static_cast<uint32_t>(slot));
        }
    } else if (button == mButtons[kJoinButton] || button == mButtons[kSelectButton] ||
               button == mButtons[kRequestButton]) {
        if (slot >= 0) {
            manager->RequestPosition(mSquadId, static_cast<uint32_t>(slot));
            // Redraws at once, so that the row and the buttons reflect the request without waiting
            // for a notice.
            Refresh();
        }
    } else if (button == mButtons[kCancelButton]) {
        manager->CancelRequest();
        Refresh();
    } else if (button == mButtons[kSquadListButton]) {
        HUDSquadDefinitionViewPage::ShowSquadList();
    }
}

void HUDSquadDefinitionViewSquadPage::OnListboxSelect(UIWidget* listbox) {
    if (listbox != nullptr && listbox == mMembers) {
        UpdateButtonStates();
    }
}

void HUDSquadDefinitionViewSquadPage::OnListboxDoubleClick(UIWidget* listbox) {
    if (listbox != nullptr && listbox == mMembers) {
        // Handled as a press of the details button, so the slot check there applies too. If the
        // layout has no such button, null is passed and nothing happens.
        OnButtonPressed(mButtons[kDetailsButton]);
    }
}

void HUDSquadDefinitionViewSquadPage::OnPagePacked(UIWidget* page) {
    UIDataSource* rows = Rows(mMembers);
    if (page == nullptr || page != mRoot.Get() || rows == nullptr) {
        return;
    }
    // Rows filled before this layout pass carry a width taken from the list as it was then, so
    // each row gets the current one.
    const std::u16string width = WidthLess(mMembers, kCertificationColumns);
    for (int32_t i = 0; i < rows->GetChildCount(); ++i) {
        Set(rows->GetChildByIndex(i), "certnames.w", width);
    }
    StretchRows(mMembers);
}

void HUDSquadDefinitionViewSquadPage::NotifyObjectChanged(GameObjectMessage* message) {
    if (message == nullptr) {
        return;
    }
    switch (message->mCode) {
        case ClientSquadDefinitionManager::kDetailsChanged: {
            const auto* notice = dynamic_cast<SquadDefinitionMessage*>(message);
            ClientSquadDefinitionManager* manager = Manager();
            // Notices about other squads are ignored, as is a message with this code that is not a
            // SquadDefinitionMessage.
            if (notice != nullptr && notice->mValue == mSquadId && manager != nullptr) {
                manager->KeepDetails(mSquadId);
                Refresh();
            }
            break;
        }
        // Both cases change how existing rows are drawn: a denial affects the pending request
        // text, and new certifications affect which free slots count as qualified.
        case ClientSquadDefinitionManager::kRequestDenied:
        case HUDSquadDefinitionViewPage::kAvatarCertificationsChanged:
            Refresh();
            break;
        case HUDSquadDefinitionViewPage::kAvatarChanged:
            // The watch moves to the new avatar before the refresh; otherwise later certification
            // changes would still be expected from the old one.
            if (As<Avatar>(message->mSubject) != nullptr) {
                mWatch.WatchAvatar(message->mSubject);
                Refresh();
            }
            break;
        case HUDSquadDefinitionViewPage::kAvatarDeleted:
            // Drops the pointer to the avatar being deleted, so that the watch does not hold on to
            // it.
            mWatch.WatchAvatar(nullptr);
            break;
        default:
            break;
    }
}
