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
// shortcut bar's entries of the current bank, and three more the avatar's
// favourite loadouts (equipment, vehicles, battle frames).  Neither the data
// sources nor the avatar are owned (any source may be null: its refresh does
// nothing); the base drops the subscriptions.
class AvatarViewer : public GameObjectObserver {
public:
    // The dimmed look of a shortcut whose item or implant is not at hand.
    static constexpr float kDimmedOpacity = 0.5f;
    // Place of the extra (ninth) shortcut entry, left of the bar.
    static constexpr int32_t kExtraShortcutColumn = -2;

    // Rows of each favourites list, and the longest slot caption.
    static constexpr uint32_t kInventoryFavoriteRows = 10;
    static constexpr uint32_t kVehicleFavoriteRows = 5;
    static constexpr uint32_t kBFMFavoriteRows = 5;
    static constexpr size_t kSlotCaptionLength = 32;

    explicit AvatarViewer(UIDataSource* inventory, UIDataSource* shortcuts = nullptr,
                          UIDataSource* inventoryFavorites = nullptr,
                          UIDataSource* vehicleFavorites = nullptr,
                          UIDataSource* bfmFavorites = nullptr)
        : mInventory(inventory),
          mShortcuts(shortcuts),
          mInventoryFavorites(inventoryFavorites),
          mVehicleFavorites(vehicleFavorites),
          mBFMFavorites(bfmFavorites) {}
    ~AvatarViewer() override = default;

    // Watches the avatar (arrivals, moves, departures, its end, what the
    // shortcut bar shows: its shortcuts, bank, implants and armour, and its
    // three favourites lists) and its items (quantity and trade marks), then
    // fills all five data sources.
    void BindAvatar(GameObject* avatar);
    void SetObject(GameObject* avatar) { BindAvatar(avatar); }
    // Empties the data source and lists every item but the excluded one.
    void RefreshInventoryIcons(const GameObject* excluded);
    // Empties the shortcut source and lists the current bank's eight
    // entries and the extra one; the excluded object is not counted.
    void RefreshShortcuts(const GameObject* excluded);
    // Empty each list and write one row per favourite slot (AvatarViewerFavorites.cpp):
    // its caption, name or the empty text, and the armour model or frame
    // chassis of a filled one.
    void RefreshInventoryFavorites();
    void RefreshVehicleFavorites();
    void RefreshBFMFavorites();
    void NotifyObjectChanged(GameObjectMessage* message) override;

    GameObject* GetAvatar() const { return mAvatar; }
    // The grid cell row of a holster slot's band.
    static int32_t HolsterRow(int32_t slot) { return 15 + 3 * slot; }

private:
    // Follows an item's quantity and trade notices; with `ammunition` a grenade
    // also has its ammunition followed.
    void WatchItem(GameObject* item, bool on, bool ammunition = false);
    void WatchAvatar(bool on);

    UIDataSource* mInventory;
    UIDataSource* mShortcuts;
    UIDataSource* mInventoryFavorites;
    UIDataSource* mVehicleFavorites;
    UIDataSource* mBFMFavorites;
    GameObject* mAvatar = nullptr;
};
