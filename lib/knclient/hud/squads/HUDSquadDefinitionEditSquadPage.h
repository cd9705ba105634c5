/*
 * Declares the widget-facing half of the squad editor: one object that receives both UI events and
 * game object change notifications through its two base classes. Widgets are reached through an
 * array indexed by the Child enum, and the member list is mirrored in a map of row records that
 * say what each row stands for. Selection queries hand those records out as read-only pointers,
 * optionally limited to one kind of row. Both the widget array and the row map start empty, so
 * nothing can be looked up on a freshly constructed object.
 */
#pragma once
#include <array>
#include <cstdint>
#include <map>

#include "knobjects/shared/registry/GameObjectObserver.h"
#include "ui/UIEventCallback.h"
#include "ui/UIRef.h"

class HUDSquadDefinitionEditPage;
class UICheckbox;
class UIData;
class UIDropdownbox;
class UIListbox;
class UITextbox;
class UIWidget;

enum class SquadDefinitionRowKind : int32_t {
    kNone = 0,
    kSlot = 1,
    kRequest = 2,
    kSearchResult = 3,
    kUnassignedMember = 4,
    kInvited = 5,
};

// One row of the edit page's member list.
struct SquadDefinitionRow {
    // A raw pointer the row does not own: destroying or copying a SquadDefinitionRow neither frees
    // nor duplicates the UIData.
    UIData* data = nullptr;
    SquadDefinitionRowKind kind = SquadDefinitionRowKind::kNone;
    bool highlighted = false;
    int32_t colourState = 0;
    // Signed so that -1 can mean no slot; 0 therefore remains usable as a real slot number.
    int32_t slot = -1;
    uint32_t characterId = 0;
};

// The squad leader's editor of the own squad definition: purpose, location,
// open and closed positions, who is invited, who asks for a position and
// whom a player search found; assigning characters to positions, approving
// and denying requests, publishing and withdrawing.  Every change goes
// through the squad-definition manager.
class HUDSquadDefinitionEditSquadPage : public UIEventCallback, public GameObjectObserver {
public:
    // The player pane's keyboard hold of the purpose box.
    static constexpr uint32_t kTextEntryBit = 1;
    // HUD colour table entries.
    static constexpr int32_t kClosedColour = 25;
    static constexpr int32_t kAvailableColour = 26;
    static constexpr int32_t kMissingColour = 27;
    static constexpr int32_t kAssignedColour = 28;
    static constexpr int32_t kFoundColour = 34;
    // The columns in front of "info".
    static constexpr int32_t kInfoColumns = 272;

    // The values are indices into mChildren, counted from 0: kMembers is 4 and kOptionsYes is 26,
    // which makes kChildCount 27. New entries must go before kChildCount, since it sizes the
    // array.
    enum Child : int32_t {
        kLeaderName,
        kPurpose,
        kAcceptButton,
        kLocation,
        kMembers,
        kDetailsButton,
        kSelectButton,
        kRemoveButton,
        kAddButton,
        kFindButton,
        kCancelFindButton,
        kInviteButton,
        kApproveButton,
        kDenyButton,
        kAssignButton,
        kConfirmButton,
        kCancelAssignButton,
        kCancelInviteButton,
        kResetAllButton,
        kPublishButton,
        kCancelPublishButton,
        kOptionsButton,
        kInstructionsText,
        kAutoApproveBox,
        kOutfitOnlyBox,
        kFollowBox,
        kOptionsYes,
        kChildCount
    };

    explicit HUDSquadDefinitionEditSquadPage(HUDSquadDefinitionEditPage* owner) : mOwner(owner) {}
    ~HUDSquadDefinitionEditSquadPage() override;

    void Attach(UIWidget* root);
    void Detach();
    // The index is not range-checked, so kChildCount itself must not be passed. The result is null
    // for a child that has not been filled in.
    UIWidget* GetChild(Child which) const { return mChildren[which]; }

    void SubmitPurpose();
    void ChooseDefaultLocation();
    void FillLocationList();
    void SelectCurrentLocation();
    void RebuildMemberList();
    void UpdateSlotHighlights();
    void UpdateButtonStates();
    void SetSelectedSlotClosed(bool closed);
    void ShowOptionsDialog();
    const SquadDefinitionRow* GetSelectedRow() const;
    const SquadDefinitionRow* GetSelectedRowOfKind(SquadDefinitionRowKind kind) const;
    // Returns the live map by reference, so a caller sees later changes, and an iterator to a row
    // becomes invalid once that row is erased.
    const std::map<int32_t, SquadDefinitionRow>& GetRows() const { return mRows; }
    uint32_t GetAssigningCharacter() const { return mAssigning; }

    void OnShow(UIWidget* widget) override;
    void OnHide(UIWidget* widget) override;
    void OnButtonPressed(UIWidget* button) override;
    void OnDropdownboxSelect(UIWidget* dropdown) override;
    void OnListboxSelect(UIWidget* listbox) override;
    void OnListboxDoubleClick(UIWidget* listbox) override;
    void OnPagePacked(UIWidget* page) override;
    void OnTextboxChanged(UIWidget* textbox) override;
    void NotifyObjectChanged(GameObjectMessage* message) override;

private:
    void Listen(bool on);
    void Subscribe(bool on);
    void ReloadPurpose();
    UIData* AddRow(SquadDefinitionRowKind kind, int32_t slot, uint32_t character);
    void SetRankInfo(UIData* row, uint32_t character);
    void AddSlotRows(uint32_t slot);
    void RunAction(UIWidget* button);
    UIListbox* List() const;
    UITextbox* PurposeBox() const;
    UIDropdownbox* Locations() const;
    UICheckbox* Box(Child which) const;

    HUDSquadDefinitionEditPage* mOwner;
    UIRef<UIWidget> mRoot;
    // The empty braces set all entries to null; without them the pointers would start
    // indeterminate.
    std::array<UIWidget*, kChildCount> mChildren{};
    bool mPurposeEdited = false;
    uint32_t mSelectedRequester = 0;
    uint32_t mAssigning = 0;
    bool mHighlightsDirty = false;
    bool mSubscribed = false;
    // Ordered by key, so iteration runs in ascending order and keys may have gaps. Clearing it
    // drops the records but not the UIData they point to.
    std::map<int32_t, SquadDefinitionRow> mRows;
};
