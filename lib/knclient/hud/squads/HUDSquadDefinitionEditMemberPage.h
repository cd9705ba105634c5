#pragma once
#include <cstdint>
#include <string>

#include "knobjects/shared/avatar/CertificationTable.h"
#include "knobjects/shared/registry/GameObjectObserver.h"
#include "ui/UIEventCallback.h"
#include "ui/UIRef.h"

class HUDSquadDefinitionEditPage;
class UIButton;
class UIListbox;
class UIText;
class UITextbox;
class UIWidget;

// The editor of one position of the player's own squad definition: role,
// orders and required certifications, with the assigned member's name and
// ranks.  Nothing reaches the definition before Submit.
class HUDSquadDefinitionEditMemberPage : public UIEventCallback, public GameObjectObserver {
public:
    // The player pane's keyboard holds of the role and orders boxes.
    static constexpr uint32_t kRoleEntryBit = 8;
    static constexpr uint32_t kOrdersEntryBit = 16;
    // HUD colour table entries.
    static constexpr int32_t kAssignedColour = 28;
    static constexpr int32_t kAvailableColour = 26;
    static constexpr int32_t kHeldColour = 57;
    static constexpr int32_t kMissingRequiredColour = 30;
    static constexpr int32_t kMissingAvailableColour = 58;

    explicit HUDSquadDefinitionEditMemberPage(HUDSquadDefinitionEditPage* owner) : mOwner(owner) {}
    ~HUDSquadDefinitionEditMemberPage() override;

    void Attach(UIWidget* root);
    void Detach();
    // Loads the slot's role, orders (or the prompt) and requirements.
    void SetSlot(uint32_t slot);
    uint32_t GetSlot() const { return mSlot; }
    const CertificationSet& GetRequirements() const { return mRequirements; }
    bool IsOrdersPlaceholder() const { return mOrdersPlaceholder; }

    void RefreshMemberName();
    void RefreshRanks();
    void RefreshCertificationLists();
    void AddSelectedRequirement();
    void RemoveSelectedRequirement();
    // Opens the slot, then sends role, orders and requirements (each only
    // when it changed) and returns to the squad editor.
    void Submit();

    bool OnMessage(UIWidget* widget, const UIMessage& message) override;
    void OnShow(UIWidget* widget) override;
    void OnHide(UIWidget* widget) override;
    void OnButtonPressed(UIWidget* button) override;
    void OnListboxSelect(UIWidget* listbox) override;
    void OnListboxDoubleClick(UIWidget* listbox) override;
    void OnPagePacked(UIWidget* page) override;
    void OnTextboxChanged(UIWidget* textbox) override;
    void NotifyObjectChanged(GameObjectMessage* message) override;

private:
    void Listen(bool on);
    void FillCertificationListbox(UIListbox* list, const CertificationSet& set, bool required);
    void ColourCertificationListbox(UIListbox* list, bool required);
    void RefreshButtons();
    void BackToDefinition();
    uint32_t AssignedCharacter() const;

    HUDSquadDefinitionEditPage* mOwner;
    UIRef<UIWidget> mRoot;
    UIText* mMemberName = nullptr;
    UIText* mBattleRank = nullptr;
    UIText* mCommandRank = nullptr;
    UITextbox* mRole = nullptr;
    UITextbox* mOrders = nullptr;
    UIListbox* mAvailable = nullptr;
    UIListbox* mRequired = nullptr;
    UIButton* mAddButton = nullptr;
    UIButton* mRemoveButton = nullptr;
    UIButton* mSubmitButton = nullptr;
    UIButton* mCancelButton = nullptr;
    uint32_t mSlot = 0;
    CertificationSet mRequirements;
    bool mOrdersPlaceholder = false;
    char16_t mLastTyped = 0;
    bool mSelectionGuard = false;
    bool mSubscribed = false;
};
