/*
 * Edits one position of the own squad definition on a working copy made of the two textboxes and
 * mRequirements. SetSlot loads the copy from the definition, the list and button handlers change
 * it, and Submit writes it back through the manager; Cancel just leaves, and the next SetSlot
 * overwrites what was left. SetSlot has to run before the page is shown, because OnShow draws the
 * name, ranks and certification lists from what it loaded. Between OnShow and OnHide the page also
 * listens to the manager and refreshes whatever depends on the assigned character.
 */
#include "knclient/hud/squads/HUDSquadDefinitionEditMemberPage.h"

#include <vector>

#include "knclient/hud/social/HUDPlayerPane.h"
#include "knclient/hud/squads/HUDSquadDefinitionEditPage.h"
#include "knclient/hud/squads/SquadDefinitionPageParts.h"
#include "knclient/hud/views/CertificationRows.h"
#include "knclient/squads/ClientSquadDefinitionManager.h"
#include "knclient/ui/StringTable.h"
#include "knclient/ui/TextFormat.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/avatar/Certifications.h"
#include "knobjects/shared/registry/GameObjectMessage.h"
#include "knshare/social/SquadDefinitionMessage.h"
#include "knshare/social/SquadDetailDefinition.h"
#include "ui/UIData.h"
#include "ui/UIDataSource.h"
#include "ui/UIMessage.h"
#include "ui/UITypeIds.h"
#include "ui/UIUtils.h"
#include "ui/UIWidgetListening.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UIListbox.h"
#include "ui/widgets/UIText.h"
#include "ui/widgets/UITextbox.h"

using namespace squaddefpage;

HUDSquadDefinitionEditMemberPage::~HUDSquadDefinitionEditMemberPage() {
    Detach();
}

void HUDSquadDefinitionEditMemberPage::Attach(UIWidget* root) {
    // Letting go of the former tree first keeps a second Attach from leaving this object
    // registered on the old widgets. A null root therefore simply leaves the page detached.
    Detach();
    if (root == nullptr) {
        return;
    }
    mRoot.Reset(root);
    mMemberName = Find<UIText>(root, "AssignedSquadMemberName", UITypeId::Text);
    mBattleRank = Find<UIText>(root, "BattleRankText", UITypeId::Text);
    mCommandRank = Find<UIText>(root, "CommandRankText", UITypeId::Text);
    mRole = Find<UITextbox>(root, "RoleTextbox", UITypeId::Textbox);
    mAvailable = Find<UIListbox>(root, "CertificationsListbox", UITypeId::Listbox);
    mOrders = Find<UITextbox>(root, "RightResizingPage.OrdersResizingPage.OrdersTextbox",
                              UITypeId::Textbox);
    mRequired = Find<UIListbox>(
        root, "RightResizingPage.RequiredCertsResizingPage.RequiredCertificationsListbox",
        UITypeId::Listbox);
    mAddButton = Find<UIButton>(root, "AddRequirementButton", UITypeId::Button);
    mRemoveButton = Find<UIButton>(root, "RemoveRequirementButton", UITypeId::Button);
    mSubmitButton = Find<UIButton>(root, "SubmitButton", UITypeId::Button);
    mCancelButton = Find<UIButton>(root, "CancelButton", UITypeId::Button);
    Listen(true);
}

void HUDSquadDefinitionEditMemberPage::Detach() {
    if (mRoot.Get() == nullptr) {
        return;
    }
    if (mSubscribed) {
        SubscribeCodes(this,
                       {ClientSquadDefinitionManager::kDetailsChanged,
                        ClientSquadDefinitionManager::kKnowledgeChanged},
                       false);
        mSubscribed = false;
    }
    // Listening has to end while the child pointers and mRoot are still set, since Listen builds
    // its widget list from them. The children are plain pointers into the tree, so they are
    // dropped before the root reference is released.
    Listen(false);
    mMemberName = mBattleRank = mCommandRank = nullptr;
    mRole = mOrders = nullptr;
    mAvailable = mRequired = nullptr;
    mAddButton = mRemoveButton = mSubmitButton = mCancelButton = nullptr;
    mRoot.Reset(nullptr);
}

void HUDSquadDefinitionEditMemberPage::Listen(bool on) {
    SetWidgetsListening({mRoot.Get(), mRole, mOrders, mAvailable, mRequired, mAddButton,
                         mRemoveButton, mSubmitButton, mCancelButton},
                        this, on);
}

// The id comes from the manager's definition at each call and is not cached, so a reassignment
// shows at the next refresh. Returns 0 when there is no manager, no such slot or nobody assigned.
uint32_t HUDSquadDefinitionEditMemberPage::AssignedCharacter() const {
    const ClientSquadDefinitionManager* manager = Manager();
    const SquadMemberDetailDefinition* slot =
        manager != nullptr ? Slot(manager->GetOwnDefinition(), mSlot) : nullptr;
    return slot != nullptr ? slot->GetAssignedCharacterId() : 0;
}

// Overwrites the working copy, including unsent edits. It does not redraw the name, ranks or
// lists; OnShow does that. A missing manager or slot gives an empty role, the orders prompt and no
// requirements.
void HUDSquadDefinitionEditMemberPage::SetSlot(uint32_t slot) {
    mSlot = slot;
    const ClientSquadDefinitionManager* manager = Manager();
    const SquadMemberDetailDefinition* member =
        manager != nullptr ? Slot(manager->GetOwnDefinition(), slot) : nullptr;
    if (mRole != nullptr) {
        mRole->SetLocalText(member != nullptr ? member->GetRole() : u"");
    }
    const std::u16string orders = member != nullptr ? member->GetOrders() : u"";
    // Empty orders put the prompt into the box as real text, so this flag is the only thing that
    // tells the prompt from orders that happen to read the same. Submit and OnTextboxChanged both
    // depend on it.
    mOrdersPlaceholder = orders.empty();
    if (mOrders != nullptr) {
        mOrders->SetLocalText(mOrdersPlaceholder ? Localized("@SquadMemberEnterOrdersHere")
                                                 : orders);
        if (mOrdersPlaceholder) {
            mOrders->SetCaret(static_cast<int32_t>(mOrders->GetLocalText().size()));
        }
    }
    mRequirements = member != nullptr ? member->GetRequiredCertifications() : CertificationSet();
}

void HUDSquadDefinitionEditMemberPage::RefreshMemberName() {
    if (mMemberName == nullptr) {
        return;
    }
    const ClientSquadDefinitionManager* manager = Manager();
    const SquadMemberDetailDefinition* member =
        manager != nullptr ? Slot(manager->GetOwnDefinition(), mSlot) : nullptr;
    // A slot counts as assigned here by its name, not its id. The flag also implies that member is
    // not null, which makes the dereference below valid.
    const bool assigned = member != nullptr && !member->GetAssignedCharacterName().empty();
    UIColor colour;
    (void)UIUtils::ParseColor(Colour(assigned ? kAssignedColour : kAvailableColour), colour);
    mMemberName->SetTextColor(colour);
    mMemberName->SetLocalText(assigned ? member->GetAssignedCharacterName()
                                       : Localized("@Available"));
}

void HUDSquadDefinitionEditMemberPage::RefreshRanks() {
    const ClientSquadDefinitionManager* manager = Manager();
    CharacterKnowledge info;
    const uint32_t character = AssignedCharacter();
    const bool known =
        character != 0 && manager != nullptr && manager->GetCharacterKnowledge(character, info);
    // The table copies the ranks out of info, so it has to be built after GetCharacterKnowledge
    // has filled it.
    const std::pair<UIText*, std::pair<const char*, uint32_t>> ranks[] = {
        {mBattleRank, {"@SquadMemberBR", info.mBattleRank}},
        {mCommandRank, {"@SquadMemberCR", info.mCommandRank}}};
    for (const auto& [text, rank] : ranks) {
        if (text == nullptr) {
            continue;
        }
        // A rank of 0 hides its text, as does an unknown or missing character. With battle rank 12
        // and command rank 0, only the battle rank is shown.
        if (!known || rank.second == 0) {
            text->SetVisible(false);
            continue;
        }
        std::u16string shown;
        const std::u16string number = Decimal(rank.second);
        FormatText(shown, mOwner->Context().strings.Lookup(rank.first), number.c_str());
        text->SetLocalText(shown);
        text->SetVisible(true);
    }
}

void HUDSquadDefinitionEditMemberPage::FillCertificationListbox(UIListbox* list,
                                                                const CertificationSet& set,
                                                                bool required) {
    UIDataSource* source = Rows(list);
    if (source == nullptr) {
        return;
    }
    source->Clear();
    std::vector<StringRef> names;
    // Default certifications are left out of both lists, so they can be neither added nor removed
    // here. The remaining names go through BuildCertificationList, which supplies the headings and
    // the sort numbers used as row ids.
    for (int32_t number = 0; number < kCertificationCount; ++number) {
        const StringRef name = GetCertificationName(number);
        if (set.test(static_cast<size_t>(number)) && !IsDefaultCertification(name)) {
            names.push_back(name);
        }
    }
    const Avatar* avatar = PlayerAvatar();
    std::vector<CertificationRow> rows;
    BuildCertificationList(rows, names, avatar != nullptr ? avatar->GetEmpire() : -1);
    const std::u16string width = Decimal(list->GetWidth());
    for (const CertificationRow& row : rows) {
        UIRef<UIData> data = MakeUIRef<UIData>();
        data->SetId(row.sortNumber);
        Set(data.Get(), "w", width);
        Set(data.Get(), "Internationalize", row.text);
        Set(data.Get(), "IsHeading", Bool(row.heading));
        Set(data.Get(), "IsNotHeading", Bool(!row.heading));
        (void)source->AddChild(data.Get());
    }
    ColourCertificationListbox(list, required);
}

// Only recolours existing rows, so it can run on a notice without losing the selection. If the
// assigned character lacks certification 5, row 5 gets entry 30 in the required list or 58 in the
// available list; if he holds it, 57.
void HUDSquadDefinitionEditMemberPage::ColourCertificationListbox(UIListbox* list, bool required) {
    UIDataSource* source = Rows(list);
    const ClientSquadDefinitionManager* manager = Manager();
    if (source == nullptr) {
        return;
    }
    CharacterKnowledge info;
    const uint32_t character = AssignedCharacter();
    // Without an assigned character, or with one nothing is known about, there is nobody to
    // compare with and the certification rows take the held colour.
    const bool reference =
        character != 0 && manager != nullptr && manager->GetCharacterKnowledge(character, info);
    for (int32_t i = 0; i < source->GetChildCount(); ++i) {
        UIData* row = source->GetChildByIndex(i);
        const int32_t number = row->GetId();
        // Row ids outside the certification range belong to no certification and would be invalid
        // bit positions for test, so such rows are left alone.
        if (number < 0 || number >= kCertificationCount) {
            continue;
        }
        int32_t entry = kHeldColour;
        if (reference && !info.mCertifications.test(static_cast<size_t>(number))) {
            entry = required ? kMissingRequiredColour : kMissingAvailableColour;
        }
        Set(row, "Color", Colour(entry));
    }
}

void HUDSquadDefinitionEditMemberPage::RefreshCertificationLists() {
    // The available list takes the complement of the requirements, so a certification moves from
    // one list to the other when its bit changes. The buttons come last because refilling replaces
    // the rows their state is read from.
    FillCertificationListbox(mAvailable, ~mRequirements, false);
    FillCertificationListbox(mRequired, mRequirements, true);
    RefreshButtons();
}

void HUDSquadDefinitionEditMemberPage::RefreshButtons() {
    // A selected row may be something other than a certification, so having a selection is not
    // enough to enable a button.
    const auto isCertification = [](const UIListbox* list) {
        const UIData* row = list != nullptr ? list->GetSelectedItem() : nullptr;
        return row != nullptr && row->GetId() >= 0 && row->GetId() < kCertificationCount;
    };
    SetEnabled(mAddButton, isCertification(mAvailable));
    SetEnabled(mRemoveButton, isCertification(mRequired));
}

void HUDSquadDefinitionEditMemberPage::AddSelectedRequirement() {
    const UIData* row = mAvailable != nullptr ? mAvailable->GetSelectedItem() : nullptr;
    if (row == nullptr || row->GetId() < 0 || row->GetId() >= kCertificationCount) {
        return;
    }
    // The certification rules drop what the added one replaces.
    Certifications rules;
    rules.SetSet(mRequirements);
    // The row is read before the lists are refilled; RefreshCertificationLists clears the data
    // source, and the pointer must not be used after that.
    const StringRef name = GetCertificationName(row->GetId());
    // Conflicts go first, so that Grant works on a set that no longer holds them.
    rules.RevokeConflictsOf(name);
    (void)rules.Grant(name);
    mRequirements = rules.GetSet();
    RefreshCertificationLists();
}

void HUDSquadDefinitionEditMemberPage::RemoveSelectedRequirement() {
    const UIData* row = mRequired != nullptr ? mRequired->GetSelectedItem() : nullptr;
    if (row == nullptr || row->GetId() < 0 || row->GetId() >= kCertificationCount) {
        return;
    }
    Certifications rules;
    rules.SetSet(mRequirements);
    (void)rules.Revoke(GetCertificationName(row->GetId()));
    // The whole set is read back rather than one bit cleared, so anything else Revoke changes
    // under the certification rules reaches mRequirements too.
    mRequirements = rules.GetSet();
    RefreshCertificationLists();
}

void HUDSquadDefinitionEditMemberPage::BackToDefinition() {
    if (HUDPlayerPane* pane = PlayerPane()) {
        pane->ViewSquadDefinition(0);
    }
    if (mOwner != nullptr) {
        mOwner->ShowSquadPage();
    }
}

// Without a manager nothing is sent, but the page still returns to the squad editor. A textbox
// missing from the layout leaves its field in the definition as it was.
void HUDSquadDefinitionEditMemberPage::Submit() {
    if (ClientSquadDefinitionManager* manager = Manager()) {
        manager->EditPositionClosed(mSlot, false);
        if (mRole != nullptr) {
            manager->EditPositionRole(mSlot, mRole->GetLocalText());
        }
        if (mOrders != nullptr) {
            // The prompt is no order: untouched, the orders stay empty.
            manager->EditPositionOrders(mSlot, mOrdersPlaceholder ? u"" : mOrders->GetLocalText());
        }
        manager->EditPositionCertifications(mSlot, mRequirements);
    }
    BackToDefinition();
}

bool HUDSquadDefinitionEditMemberPage::OnMessage(UIWidget* widget, const UIMessage& message) {
    (void)widget;
    if (message.kind == UIMessage::KeyDown || message.kind == UIMessage::KeyDownRepeat) {
        // A key press forgets the previous character, and a Character message that follows records
        // the new one. A key that yields no character thus leaves 0, which OnTextboxChanged turns
        // into an empty box.
        mLastTyped = 0;
    } else if (message.kind == UIMessage::Character) {
        mLastTyped = message.key;
    }
    return true;
}

void HUDSquadDefinitionEditMemberPage::OnTextboxChanged(UIWidget* textbox) {
    if (textbox == nullptr || textbox != mOrders || !mOrdersPlaceholder) {
        return;
    }
    // The first keystroke takes the prompt's place.
    mOrdersPlaceholder = false;
    mOrders->SetLocalText(mLastTyped != 0 ? std::u16string(1, mLastTyped) : u"");
    mOrders->SetCaret(static_cast<int32_t>(mOrders->GetLocalText().size()));
}

void HUDSquadDefinitionEditMemberPage::OnShow(UIWidget* widget) {
    // Listen registers the child widgets too, so their show events also arrive here and are
    // ignored; only the root's counts.
    if (widget == nullptr || widget != mRoot.Get()) {
        return;
    }
    HUDPlayerPane::SetTextEntryFlag(kOrdersEntryBit, true);
    if (mRole != nullptr) {
        mRole->SetFocused(true);
    }
    HUDPlayerPane::SetTextEntryFlag(kRoleEntryBit, true);
    // Everything is redrawn on showing because the page gets no notices while hidden and may have
    // missed changes.
    RefreshMemberName();
    RefreshRanks();
    RefreshCertificationLists();
    if (!mSubscribed) {
        SubscribeCodes(this,
                       {ClientSquadDefinitionManager::kDetailsChanged,
                        ClientSquadDefinitionManager::kKnowledgeChanged},
                       true);
        mSubscribed = true;
    }
}

void HUDSquadDefinitionEditMemberPage::OnHide(UIWidget* widget) {
    if (widget == nullptr || widget != mRoot.Get()) {
        return;
    }
    // The keyboard flags are released before the subscription check, so they are given back even
    // if the page was not subscribed.
    HUDPlayerPane::SetTextEntryFlag(kOrdersEntryBit, false);
    HUDPlayerPane::SetTextEntryFlag(kRoleEntryBit, false);
    if (!mSubscribed) {
        return;
    }
    SubscribeCodes(this,
                   {ClientSquadDefinitionManager::kDetailsChanged,
                    ClientSquadDefinitionManager::kKnowledgeChanged},
                   false);
    mSubscribed = false;
}

void HUDSquadDefinitionEditMemberPage::OnButtonPressed(UIWidget* button) {
    if (button == nullptr) {
        return;
    }
    if (button == mAddButton) {
        AddSelectedRequirement();
    } else if (button == mRemoveButton) {
        RemoveSelectedRequirement();
    } else if (button == mSubmitButton) {
        Submit();
    } else if (button == mCancelButton) {
        BackToDefinition();
    }
}

void HUDSquadDefinitionEditMemberPage::OnListboxSelect(UIWidget* listbox) {
    // Clearing the other list's selection can call back into this method; without the guard the
    // nested call would clear the selection just made. Together the two lists hold at most one
    // selected row.
    if (mSelectionGuard || listbox == nullptr) {
        return;
    }
    mSelectionGuard = true;
    if (listbox == mAvailable && mRequired != nullptr) {
        mRequired->SetSelectedItemIndex(-1);
    } else if (listbox == mRequired && mAvailable != nullptr) {
        mAvailable->SetSelectedItemIndex(-1);
    }
    mSelectionGuard = false;
    RefreshButtons();
}

void HUDSquadDefinitionEditMemberPage::OnListboxDoubleClick(UIWidget* listbox) {
    if (listbox != nullptr && listbox == mAvailable) {
        AddSelectedRequirement();
    } else if (listbox != nullptr && listbox == mRequired) {
        RemoveSelectedRequirement();
    }
}

void HUDSquadDefinitionEditMemberPage::OnPagePacked(UIWidget* page) {
    if (page == nullptr || page != mRoot.Get() || mRequired == nullptr) {
        return;
    }
    // Rows got their width when the list was filled, so after a new layout the required list's
    // rows need the current one.
    const std::u16string width = Decimal(mRequired->GetWidth());
    if (UIDataSource* rows = Rows(mRequired)) {
        for (int32_t i = 0; i < rows->GetChildCount(); ++i) {
            Set(rows->GetChildByIndex(i), "w", width);
        }
    }
    StretchRows(mRequired);
}

void HUDSquadDefinitionEditMemberPage::NotifyObjectChanged(GameObjectMessage* message) {
    if (message == nullptr) {
        return;
    }
    const ClientSquadDefinitionManager* manager = Manager();
    const auto* notice = dynamic_cast<SquadDefinitionMessage*>(message);
    // A details notice counts only when it names the current squad; one of another message type
    // fails the cast and is ignored. A knowledge notice is taken for any character.
    const bool own = message->mCode == ClientSquadDefinitionManager::kDetailsChanged &&
                     notice != nullptr && manager != nullptr &&
                     notice->mValue == manager->GetCurrentSquadId();
    if (own || message->mCode == ClientSquadDefinitionManager::kKnowledgeChanged) {
        RefreshMemberName();
        RefreshRanks();
        // The lists are recoloured, not refilled: a notice can change what the character holds but
        // not the unsent requirements.
        ColourCertificationListbox(mAvailable, false);
        ColourCertificationListbox(mRequired, true);
    }
}
