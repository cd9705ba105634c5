#pragma once
#include <cstdint>
#include <memory>

#include "knobjects/shared/registry/GameObjectObserver.h"
#include "ui/UIEventCallback.h"
#include "ui/UIRef.h"

class Avatar;
class GameObject;
class HUDSquadDefinitionViewMemberPage;
class HUDSquadDefinitionViewSquadPage;
class SquadDetailDefinition;
class UIWidget;

// What the view pages' buttons are decided on (the player, the viewed
// definition and the selected slot).
struct SquadViewButtonStates {
    bool join[2] = {false, false};  // enabled, visible
    bool request[2] = {false, false};
    bool select[2] = {false, false};
    bool cancel[2] = {false, false};
    bool squadList[2] = {false, false};
};

// Another squad's published definition in the player pane: the whole squad
// on "SquadPage", one position on "MemberPage".
class HUDSquadDefinitionViewPage : public UIEventCallback, public GameObjectObserver {
public:
    enum Mode : int32_t { kNothing = 0, kSquadMode = 1, kMemberMode = 2 };
    // The avatar's notices the pages watch.
    static constexpr uint32_t kAvatarChanged = 0;
    static constexpr uint32_t kAvatarDeleted = 58;
    static constexpr uint32_t kAvatarCertificationsChanged = 106;

    HUDSquadDefinitionViewPage();
    ~HUDSquadDefinitionViewPage() override;

    void Attach(UIWidget* root);
    void Detach();
    UIWidget* GetRoot() const { return mRoot.Get(); }

    // Asks for the details (id not 0) and shows the squad page.
    void ShowSquad(uint16_t id);
    void ShowMember(uint16_t id, uint32_t slot);
    void ShowDefinition(uint16_t id) { ShowSquad(id); }
    uint16_t GetSquadId() const { return mSquadId; }
    uint16_t GetDefinitionId() const { return mSquadId; }
    int32_t GetMode() const { return mMode; }
    HUDSquadDefinitionViewSquadPage& GetSquadPage() { return *mSquadPage; }
    HUDSquadDefinitionViewMemberPage& GetMemberPage() { return *mMemberPage; }

    // The buttons' states; `slot` null when no slot is selected or shown.
    // On the squad page a free slot is open and unassigned, on the member
    // page unassigned.
    static SquadViewButtonStates ComputeButtonStates(uint16_t squadId, int32_t slot,
                                                     bool memberPage);
    // Back to the finder's list.
    static void ShowSquadList();

    void OnShow(UIWidget* widget) override;
    void OnHide(UIWidget* widget) override;
    void NotifyObjectChanged(GameObjectMessage* message) override;

private:
    void ShowMode();

    UIRef<UIWidget> mRoot;
    UIWidget* mSquadWidget = nullptr;
    UIWidget* mMemberWidget = nullptr;
    std::unique_ptr<HUDSquadDefinitionViewSquadPage> mSquadPage;
    std::unique_ptr<HUDSquadDefinitionViewMemberPage> mMemberPage;
    int32_t mMode = kSquadMode;
    uint16_t mSquadId = 0;
    bool mSubscribed = false;
};

// A view page's watch of the player's avatar and of the squad-definition
// notices (codes 295, 301 and 0 for all objects; 106 and 58 of the avatar).
class SquadViewWatch {
public:
    void Start(GameObjectObserver* observer);
    void Stop();
    // Watches the avatar instead (null: none).
    void WatchAvatar(GameObject* avatar);
    GameObject* GetAvatar() const { return mAvatar; }

private:
    GameObjectObserver* mObserver = nullptr;
    GameObject* mAvatar = nullptr;
};
