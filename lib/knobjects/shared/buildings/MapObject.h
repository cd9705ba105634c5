#pragma once
#include <cstdint>

#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/registry/ObserverSmartPtr.h"

class GameObjectProperties;

// An object placed by the map.  Its damageable answer may be taken over by
// another map object (a pad answers as its terminal does).
class MapObject : public GameObjectKind<GameObject, ObjectClassId::MapObject> {
public:
    using GameObjectKind::GameObjectKind;
    ~MapObject() override;
    // The base part, then, for a damageable object, 8 bits of health
    // (fraction of the maximum times 255, truncated) and 1 bit of flag 16.
    void WriteAuxState(BitStream& stream) override;
    void ReadAuxState(BitStream& stream) override;
    // The proxy's answer when there is one, else IsDamageableSelf.
    bool IsDamageable() const override;
    virtual bool IsDamageableSelf() const { return true; }

    // The proxy is dropped when it is deleted: the object then answers for
    // itself again.
    void SetDamageableProxy(MapObject* proxy) { mDamageableProxy.Set(proxy); }
    MapObject* GetDamageableProxy() const { return mDamageableProxy.Get(); }
    // False only for a damageable object that is destroyed.
    bool IsFunctional() const;
    // The map-loaded notice (Game_MapLoaded) ends the watch and runs OnMapLoaded.
    void NotifyObjectChanged(GameObjectMessage* message) override;

protected:
    // Listens for the map-loaded notice until it comes or until
    // StopWatchingMapLoaded; without a manager there is nothing to hear.
    void WatchMapLoaded();
    void StopWatchingMapLoaded();
    // What a watching object does once the map has loaded.
    virtual void OnMapLoaded() {}

private:
    ObserverSmartPtr<MapObject> mDamageableProxy;
    bool mWatchingMapLoaded = false;
};
