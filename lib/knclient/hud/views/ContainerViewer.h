#pragma once
#include <cstdint>

#include "knobjects/shared/registry/GameObjectObserver.h"

class GameObject;
class InventoryGrid;
class UIDataSource;

// Keeps the rows of an item grid's data source in step with a container:
// one row per inventory object from the container's first grid slot on, in
// the form a UIGrid draws ("L" cell, "E" extent, "T" icon template, "guid",
// "qty" and "handvisible"), then follows the container's arrivals and
// departures and the items' quantity and trade marks.  Owns neither the data
// source nor the container.
class ContainerViewer : public GameObjectObserver {
public:
    // Arrivals, moves inside, departures and the container's end.
    static constexpr uint32_t kContainerCodes[] = {34, 35, 37, 58};

    explicit ContainerViewer(UIDataSource* dataSource) : mDataSource(dataSource) {}
    ~ContainerViewer() override = default;

    // Lists the container's items after the layout's first slot and watches
    // the container for codes 34, 35, 37 and 58.
    void Watch(GameObject* container, const InventoryGrid* layout);
    void Track(GameObject* container, const InventoryGrid* layout) { Watch(container, layout); }
    // Appends the item's row (nothing without a layout or a data source).
    void AddItem(GameObject* item);
    void NotifyObjectChanged(GameObjectMessage* message) override;

    const InventoryGrid* GetLayout() const { return mLayout; }

private:
    // Whether the slot has a cell of the layout.
    bool InGrid(uint32_t slot) const;
    void WatchItem(GameObject* item, bool on);

    const InventoryGrid* mLayout = nullptr;
    UIDataSource* mDataSource;
    GameObject* mContainer = nullptr;
};
