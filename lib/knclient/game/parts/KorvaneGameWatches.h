#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/math/Vector3d.h"

class KorvaneGame;
class GameObject;

// Deferred deletion: objects the game watches and destroys some seconds after
// they were stamped.
class KorvaneGameWatches {
public:
    explicit KorvaneGameWatches(KorvaneGame& game) : mGame(game) {}
    KorvaneGameWatches(const KorvaneGameWatches&) = delete;
    KorvaneGameWatches& operator=(const KorvaneGameWatches&) = delete;

    // Deferred deletion: the object is destroyed 5000 ms after `stamp`.
    void WatchObject(GameObject* object, uint32_t stamp);
    bool IsWatched(const GameObject* object) const;
    void StopWatchingObject(GameObject* object);
    struct WatchedObject {
        uint32_t stamp;
        GameObject* object;
    };

    void DestroyNow(GameObject* object);
    // Points the slot at the object and moves this game's deleting watch from
    // the old one to it. Subscriptions count, so a watch the object holds for
    // another reason stays.
    void ReplaceWatchedSlot(GameObject*& slot, GameObject* object);

private:
    friend class KorvaneGame;
    friend class GameMessageReceiver;
    KorvaneGame& mGame;
    void ExpireWatchedObjects();
    // Drops the object's entry (and the hub's code-58 watch); false when it
    // was not watched.
    bool Unwatch(GameObject* object);
    std::vector<WatchedObject> mWatchedObjects;
};
