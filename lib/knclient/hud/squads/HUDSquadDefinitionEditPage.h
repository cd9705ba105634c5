#pragma once
#include <cstdint>
#include <memory>

#include "ui/UIEventCallback.h"
#include "ui/UIRef.h"

struct ClientContext;
class HUDSquadDefinitionEditMemberPage;
class HUDSquadDefinitionEditSquadPage;
class UIWidget;

// The squad leader's editors of the own squad definition in the player
// pane: the squad editor on "SquadPage" and the member editor on
// "MemberPage", one shown at a time.  Hiding keeps the mode.
class HUDSquadDefinitionEditPage : public UIEventCallback {
public:
    enum Mode : int32_t { kSquadMode = 0, kMemberMode = 1 };

    // The editors take their texts from the context (it outlives the page).
    explicit HUDSquadDefinitionEditPage(const ClientContext& context);
    ~HUDSquadDefinitionEditPage() override;

    // Binds the two editors and hides both.  A null root detaches.
    void Attach(UIWidget* root);
    void Detach();
    UIWidget* GetRoot() const { return mRoot.Get(); }

    void ShowSquadPage();
    void ShowMemberPage(uint32_t slot);
    int32_t GetMode() const { return mMode; }
    const ClientContext& Context() const { return mContext; }
    HUDSquadDefinitionEditSquadPage& GetSquadPage() { return *mSquadPage; }
    HUDSquadDefinitionEditMemberPage& GetMemberPage() { return *mMemberPage; }

    void OnShow(UIWidget* widget) override;
    void OnHide(UIWidget* widget) override;

private:
    void ShowMode();

    const ClientContext& mContext;
    UIRef<UIWidget> mRoot;
    UIWidget* mSquadWidget = nullptr;
    UIWidget* mMemberWidget = nullptr;
    std::unique_ptr<HUDSquadDefinitionEditSquadPage> mSquadPage;
    std::unique_ptr<HUDSquadDefinitionEditMemberPage> mMemberPage;
    int32_t mMode = kSquadMode;
};
