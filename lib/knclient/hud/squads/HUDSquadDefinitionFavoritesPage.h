#pragma once
#include <cstdint>
#include <functional>

#include "knobjects/shared/registry/GameObjectObserver.h"
#include "ui/UIEventCallback.h"
#include "ui/UIRef.h"

class ClientSquadDefinitionManager;
struct ClientContext;
class UIButton;
class UIListbox;
class UIText;
class UIWidget;

// The squad leader's ten favourite squad definitions: load one into the own
// definition, save the own one into a slot, or delete one.  The names live
// with the squad-definition manager; the page keeps none of its own.
class HUDSquadDefinitionFavoritesPage : public UIEventCallback, public GameObjectObserver {
public:
    // The player pane's keyboard hold: typed digits reach the page.
    static constexpr uint32_t kTextEntryBit = 2;
    static constexpr int32_t kSlots = 10;
    // HUD colour table entries of a used and an empty slot.
    static constexpr int32_t kUsedColour = 57;
    static constexpr int32_t kEmptyColour = 58;

    // The rows take their texts and colours from the context (it outlives the page).
    explicit HUDSquadDefinitionFavoritesPage(const ClientContext& context) : mContext(context) {}
    ~HUDSquadDefinitionFavoritesPage() override;

    // Binds "FavoritesPage.*" under the root and makes the ten rows (ids
    // 0-9).  A null root detaches.
    void Attach(UIWidget* root);
    void Detach();
    UIWidget* GetRoot() const { return mRoot.Get(); }
    // What shows the own definition once a favourite was loaded into it.
    void SetShowOwnDefinition(std::function<void()> show) { mShowOwnDefinition = std::move(show); }

    void RefreshRows();
    void UpdateButtonStates();

    // UIEventCallback: typed digits load a favourite ("1".."9" slots 0-8,
    // "0" slot 9) and are consumed.
    bool OnMessage(UIWidget* widget, const UIMessage& message) override;
    void OnShow(UIWidget* widget) override;
    void OnHide(UIWidget* widget) override;
    void OnButtonPressed(UIWidget* button) override;
    void OnListboxSelect(UIWidget* listbox) override;
    void OnListboxDoubleClick(UIWidget* listbox) override;
    void OnPagePacked(UIWidget* page) override;
    // Codes 302 (the favourites changed) and 305 (one was loaded).
    void NotifyObjectChanged(GameObjectMessage* message) override;

private:
    void Listen(bool on);
    void Subscribe(bool on);
    // The selected row's slot; false without one.
    bool SelectedSlot(uint32_t& slot) const;
    static ClientSquadDefinitionManager* Manager();

    const ClientContext& mContext;
    UIRef<UIWidget> mRoot;
    UIText* mName = nullptr;
    UIListbox* mList = nullptr;
    UIButton* mLoadButton = nullptr;
    UIButton* mSaveButton = nullptr;
    UIButton* mDeleteButton = nullptr;
    bool mSubscribed = false;
    std::function<void()> mShowOwnDefinition;
};
