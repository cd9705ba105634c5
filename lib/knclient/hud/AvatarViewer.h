#pragma once
#include <cstdint>

#include "knobjects/shared/registry/GameObjectObserver.h"

class GameObject;
class UIDataSource;

// Keeps an item grid's data source in step with one avatar's children: the
// holsters in a column of three-row bands (slot i from row 15 + 3 i), the
// hand slots below them (250 at row 33, 251 at 43) and the backpack at its
// own cells, so that one data source feeds the backpack grid and every
// holster grid (each scrolled to its band).  A second data source holds the
// shortcut bar's entries of the current bank.  Neither the data sources nor
// the avatar are owned (either source may be null: its refresh does nothing);
// the base drops the subscriptions.
class AvatarViewer : public GameObjectObserver {
public:
    // The dimmed look of a shortcut whose item or implant is not at hand.
    static constexpr float kDimmedOpacity = 0.5f;
    // Place of the extra (ninth) shortcut entry, left of the bar.
    static constexpr int32_t kExtraShortcutColumn = -2;

    explicit AvatarViewer(UIDataSource* inventory, UIDataSource* shortcuts = nullptr)
        : mInventory(inventory), mShortcuts(shortcuts) {}
    ~AvatarViewer() override = default;

    // Watches the avatar (arrivals, moves, departures, its end, and what the
    // shortcut bar shows: its shortcuts, bank, implants and armour) and its
    // items (quantity and trade marks), then lists the items and shortcuts.
    void BindAvatar(GameObject* avatar);
    void SetObject(GameObject* avatar) { BindAvatar(avatar); }
    // Empties the data source and lists every item but the excluded one.
    void RefreshInventoryIcons(const GameObject* excluded);
    // Empties the shortcut source and lists the current bank's eight
    // entries and the extra one; the excluded object is not counted.
    void RefreshShortcuts(const GameObject* excluded);
    void NotifyObjectChanged(GameObjectMessage* message) override;

    GameObject* GetAvatar() const { return mAvatar; }
    // The grid cell row of a holster slot's band.
    static int32_t HolsterRow(int32_t slot) { return 15 + 3 * slot; }

private:
    void WatchItem(GameObject* item, bool on);
    void WatchAvatar(bool on);

    UIDataSource* mInventory;
    UIDataSource* mShortcuts;
    GameObject* mAvatar = nullptr;
};
