/*
 * Declares the page that presents a whole squad definition and lets the player pick a position.
 * The owning view page sets the squad id, and from then on widget events and object notices both
 * lead back to the same refresh. Widget pointers are valid only between Attach and Detach, with
 * mRoot telling whether the page is attached.
 */
#pragma once
#include <array>
#include <cstdint>

#include "knclient/hud/squads/HUDSquadDefinitionViewPage.h"
#include "knobjects/shared/registry/GameObjectObserver.h"
#include "ui/UIEventCallback.h"
#include "ui/UIRef.h"

class UIListbox;
class UIText;
class UIWidget;

// The whole of another squad's definition: leader, purpose, location and
// one row per position; join, request or select a position.
class HUDSquadDefinitionViewSquadPage : public UIEventCallback, public GameObjectObserver {
public:
    // HUD colour table entries.
    static constexpr int32_t kClosedColour = 25;
    static constexpr int32_t kQualifiedColour = 26;
    static constexpr int32_t kUnqualifiedColour = 27;
    static constexpr int32_t kAssignedColour = 28;
    static constexpr int32_t kCertificationColumns = 272;

    // Values index mButtons and the name table in the .cpp file, so both must change together;
    // kButtonCount stays last because it sizes the array.
    enum Button : int32_t {
        kJoinButton,
        kDetailsButton,
        kSelectButton,
        kRequestButton,
        kCancelButton,
        kSquadListButton,
        kButtonCount
    };

    explicit HUDSquadDefinitionViewSquadPage(HUDSquadDefinitionViewPage* owner) : mOwner(owner) {}
    ~HUDSquadDefinitionViewSquadPage() override;

    void Attach(UIWidget* root);
    void Detach();
    void SetSquad(uint16_t id);
    uint16_t GetSquadId() const { return mSquadId; }
    void Refresh();
    void UpdateButtonStates();
    // Does nothing without a list or a definition, so earlier rows then remain.
    void FillMemberList();
    UIWidget* GetButton(Button which) const { return mButtons[which]; }

    void OnShow(UIWidget* widget) override;
    void OnHide(UIWidget* widget) override;
    void OnButtonPressed(UIWidget* button) override;
    void OnListboxSelect(UIWidget* listbox) override;
    void OnListboxDoubleClick(UIWidget* listbox) override;
    void OnPagePacked(UIWidget* page) override;
    void NotifyObjectChanged(GameObjectMessage* message) override;

private:
    void Listen(bool on);
    int32_t SelectedSlot() const;

    // Not owned; used to switch to the member page.
    HUDSquadDefinitionViewPage* mOwner;
    UIRef<UIWidget> mRoot;
    // 0 means no squad. Detach leaves it alone, so a later Attach and show bring up the same
    // squad.
    uint16_t mSquadId = 0;
    UIText* mLeaderName = nullptr;
    UIText* mPurpose = nullptr;
    UIText* mLocation = nullptr;
    UIListbox* mMembers = nullptr;
    std::array<UIWidget*, kButtonCount> mButtons{};
    SquadViewWatch mWatch;
};
