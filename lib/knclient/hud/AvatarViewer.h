#pragma once
#include <cstdint>

#include "knobjects/shared/registry/GameObjectObserver.h"

class GameObject;
class UIDataSource;

// Keeps an item grid's data source in step with one avatar's children: the
// holsters in a column of three-row bands (slot i from row 15 + 3 i), the
// hand slots below them (250 at row 33, 251 at 43) and the backpack at its
// own cells, so that one data source feeds the backpack grid and every
// holster grid (each scrolled to its band).  Neither the data source nor the
// avatar is owned; the base drops the subscriptions.
class AvatarViewer : public GameObjectObserver {
public:
    explicit AvatarViewer(UIDataSource* inventory) : mInventory(inventory) {}
    ~AvatarViewer() override = default;

    // Watches the avatar (arrivals, moves, departures, its end) and its
    // items (quantity and trade marks), then lists the items.
    void BindAvatar(GameObject* avatar);
    void SetObject(GameObject* avatar) { BindAvatar(avatar); }
    // Empties the data source and lists every item but the excluded one.
    void RefreshInventoryIcons(const GameObject* excluded);
    void NotifyObjectChanged(GameObjectMessage* message) override;

    GameObject* GetAvatar() const { return mAvatar; }
    // The grid cell row of a holster slot's band.
    static int32_t HolsterRow(int32_t slot) { return 15 + 3 * slot; }

private:
    void WatchItem(GameObject* item, bool on);
    void WatchAvatar(bool on);

    UIDataSource* mInventory;
    GameObject* mAvatar = nullptr;
};
