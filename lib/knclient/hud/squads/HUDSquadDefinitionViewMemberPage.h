/*
 * Declares the page for a single squad position, which is both a widget listener and a game object
 * observer. The squad id and slot say what is shown, the widget pointers are valid only between
 * Attach and Detach, and the watch runs only while the page is visible.
 */
#pragma once
#include <array>
#include <cstdint>

#include "knclient/hud/squads/HUDSquadDefinitionViewPage.h"
#include "knobjects/shared/avatar/CertificationTable.h"
#include "knobjects/shared/registry/GameObjectObserver.h"
#include "ui/UIEventCallback.h"
#include "ui/UIRef.h"

class UIListbox;
class UIText;
class UIWidget;

// One position of another squad's definition: member, role, orders and the
// required certifications, coloured by whether the player holds them.
class HUDSquadDefinitionViewMemberPage : public UIEventCallback, public GameObjectObserver {
public:
    // HUD colour table entries.
    static constexpr int32_t kAvailableColour = 26;
    static constexpr int32_t kAssignedColour = 28;
    static constexpr int32_t kHeldColour = 29;
    static constexpr int32_t kMissingColour = 30;

    // The values index mButtons and the widget name table in the source file, so their order must
    // match that table.
    enum Button : int32_t {
        kCancelRequestButton,
        kJoinButton,
        kRequestButton,
        kSelectButton,
        kSquadViewButton,
        kSquadListButton,
        kButtonCount
    };

    explicit HUDSquadDefinitionViewMemberPage(HUDSquadDefinitionViewPage* owner) : mOwner(owner) {}
    ~HUDSquadDefinitionViewMemberPage() override;

    void Attach(UIWidget* root);
    void Detach();
    void SetMember(uint16_t id, uint32_t slot);
    void Refresh();
    void UpdateButtonStates();
    void FillCertificationList();
    UIWidget* GetButton(Button which) const { return mButtons[which]; }

    void OnShow(UIWidget* widget) override;
    void OnHide(UIWidget* widget) override;
    void OnButtonPressed(UIWidget* button) override;
    void NotifyObjectChanged(GameObjectMessage* message) override;

private:
    void Listen(bool on);

    // Not owned; the button handler checks it for null before use.
    HUDSquadDefinitionViewPage* mOwner;
    UIRef<UIWidget> mRoot;
    // 0 means no squad: no details are requested and the page is blank.
    uint16_t mSquadId = 0;
    uint32_t mSlot = 0;
    UIText* mMemberName = nullptr;
    UIText* mRole = nullptr;
    UIText* mOrders = nullptr;
    UIListbox* mCertifications = nullptr;
    std::array<UIWidget*, kButtonCount> mButtons{};
    // Filled by Refresh and read by FillCertificationList, so the list can be rebuilt without
    // looking the slot up again.
    CertificationSet mRequired;
    SquadViewWatch mWatch;
};
