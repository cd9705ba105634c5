/*
 * Lets a map object pass the question of whether it can be damaged to a proxy, wait once for the
 * map-loaded notice, and send its health in a compact form. IsDamageable is the hinge:
 * IsFunctional and both aux state methods ask it, so a proxy also decides whether health bits are
 * in the stream. Writer and reader must therefore agree on the proxy and on kFlagAuxState, or the
 * bits that follow are misread.
 */
#include "knobjects/shared/buildings/MapObject.h"

#include "core/BitStream.h"
#include "knobjects/shared/properties/GameObjectProperties.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knobjects/shared/registry/GameObjectMessage.h"
#include "knobjects/shared/registry/GameObjectMessageCode.h"

// The watch ends here so that the manager is not left observing for a deleted object.
MapObject::~MapObject() {
    StopWatchingMapLoaded();
    mDamageableProxy.Set(nullptr);
}

void MapObject::NotifyObjectChanged(GameObjectMessage* message) {
    GameObject::NotifyObjectChanged(message);
    if (message->mCode == Game_MapLoaded && mWatchingMapLoaded) {
        // The watch ends before the hook runs, so OnMapLoaded may call WatchMapLoaded again and
        // have it take effect.
        StopWatchingMapLoaded();
        OnMapLoaded();
    }
}

void MapObject::WatchMapLoaded() {
    if (!mWatchingMapLoaded && GetManager() != nullptr) {
        // Keeps the manager's answer: after a refusal the flag stays false and a later call tries
        // again.
        mWatchingMapLoaded = GetManager()->AddCodeObserver(this, Game_MapLoaded);
    }
}

void MapObject::StopWatchingMapLoaded() {
    if (mWatchingMapLoaded && GetManager() != nullptr) {
        GetManager()->RemoveCodeObserver(this, Game_MapLoaded);
    }
    mWatchingMapLoaded = false;
}

bool MapObject::IsDamageable() const {
    if (const MapObject* proxy = mDamageableProxy.Get()) {
        // Asks the proxy's virtual method, so a proxy that has its own proxy passes the question
        // on.
        return proxy->IsDamageable();
    }
    return IsDamageableSelf();
}

bool MapObject::IsFunctional() const {
    return !(IsDamageable() && IsDestroyed());
}

void MapObject::WriteAuxState(BitStream& stream) {
    if (!TestFlag(kFlagAuxState)) {
        return;
    }
    GameObject::WriteAuxState(stream);
    if (IsDamageable()) {
        const float maxHealth = GetMaxHealth();
        uint32_t fraction = 0;
        if (maxHealth > 0.0f) {
            // Health 50 of 100 gives 127.5, sent as 127 and read back as about 49.8. The clamp
            // comes before the cast because a negative float has no defined unsigned value.
            const float scaled = GetHealth() * 255.0f / maxHealth;
            fraction = scaled <= 0.0f     ? 0u
                       : scaled >= 255.0f ? 255u
                                          : static_cast<uint32_t>(scaled);
        }
        stream.WriteUInt32(fraction, 8);
        stream.WriteUInt32(TestFlag(kFlag16) ? 1u : 0u, 1);
    }
}

void MapObject::ReadAuxState(BitStream& stream) {
    if (!TestFlag(kFlagAuxState)) {
        return;
    }
    GameObject::ReadAuxState(stream);
    if (IsDamageable()) {
        const uint32_t fraction = stream.ReadUInt32(8);
        // The factor is 1/255, which undoes the writer's scaling.
        SetHealth(GetMaxHealth() * static_cast<float>(fraction) * 0.003921569f);
        SetFlag16(stream.ReadUInt32(1) != 0);
    }
}
