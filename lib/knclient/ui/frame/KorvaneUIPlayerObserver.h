#pragma once
#include <cstdint>

#include "knobjects/shared/registry/GameObjectObserver.h"

class GameObject;
class GameObjectManager;
class GameObjectMessage;
class KorvaneUI;

// The client UI module's observer of the player: once a frame it follows the
// sessions' object manager for the player changes (code 0 of every object);
// the player avatar is watched for its parent (55), its end (44), charging
// (176), imprinting (101) and implant state (140), which the camera follows.
class KorvaneUIPlayerObserver final : public GameObjectObserver {
public:
    explicit KorvaneUIPlayerObserver(KorvaneUI& ui) : mUI(ui) {}

    void FollowPlayerObject();
    void StopFollowingPlayerObject();
    void NotifyObjectChanged(GameObjectMessage* message) override;
    void OnMessage(GameObjectMessage* message);
    GameObject* GetObservedAvatar() const { return mPlayerAvatar; }

private:
    void WatchPlayerAvatar(GameObject* avatar, bool on);
    void OnPlayerObjectChanged(GameObject* object);

    KorvaneUI& mUI;
    // The object manager followed for the player changes, and the player
    // avatar watched in it.
    GameObjectManager* mFollowedObjects = nullptr;
    GameObject* mPlayerAvatar = nullptr;
};
