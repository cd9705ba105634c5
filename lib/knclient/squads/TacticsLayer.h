#pragma once

// The tactical layer of the overhead map: the server's grid of tactics cells,
// kept as a replicated list and updated by tactics messages.

#include "knshare/zones/TacticsCell.h"

class BitStream;
class GameObjectManager;
class TacticsMessage;

class TacticsLayer {
public:
    // Notices go through the object manager, which must outlive the layer.
    explicit TacticsLayer(GameObjectManager& objects);
    TacticsLayer(const TacticsLayer&) = delete;
    TacticsLayer& operator=(const TacticsLayer&) = delete;

    TacticsVector& GetVector() { return mVector; }
    // The tactical display's observer; null restores the shared default.
    void SetObserver(AutoReplication::ContainerObserver* observer);
    // Applies the vector delta that follows the message's own fields in
    // `stream`, then posts notice 8.  A corrupt stream raises
    // AutoReplication::EStreamCorrupt before the notice; what was applied stays.
    void HandleTacticsMessage(const TacticsMessage& message, BitStream& stream);
    // Drops every cell without telling the observer.
    void Clear();

    static constexpr uint32_t kTacticsChangedCode = 8;

private:
    GameObjectManager& mObjects;
    TacticsVector mVector;
};
