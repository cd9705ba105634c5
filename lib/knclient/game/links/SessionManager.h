#pragma once
#include <cstddef>
#include <cstdint>

#include "core/math/Vector3d.h"

// A manager the game session owns for its whole life: set up once when the
// session initialises, run each frame, started afresh when the world is
// left.  This base does nothing, so the session runs without the subsystem
// until its own manager is installed (KorvaneGame::InstallManager).
class SessionNameDisplay;
class SessionOutfitManager;
class SessionOutfits;
class SessionSplashDamage;
class SessionSquadHandler;

class SessionManager {
public:
    virtual ~SessionManager() = default;

    // False when the manager could not set itself up.
    [[nodiscard]] virtual bool Start() { return true; }
    virtual void Update(float dt) { (void)dt; }
    // The world was left: forget what belonged to it.
    virtual void Reset() {}
    // The manager as the slot's class a caller knows it fills; null for any
    // other.
    virtual SessionOutfitManager* AsOutfitManager() { return nullptr; }
    virtual SessionNameDisplay* AsNameDisplay() { return nullptr; }
    virtual SessionSquadHandler* AsSquadHandler() { return nullptr; }
    virtual SessionSplashDamage* AsSplashDamage() { return nullptr; }
};

class Outfit;

// The outfits' manager of the session: besides the frame and the reset it
// answers the player's own outfit record, which the windows and the name
// tags read through the hub.  This default has none.
class SessionOutfitManager : public SessionManager {
public:
    SessionOutfitManager* AsOutfitManager() override { return this; }
    // The session's own outfits (not this default); null for the default.
    virtual SessionOutfits* AsSessionOutfits() { return nullptr; }
    // Null while the player belongs to no outfit, pending or formed.
    virtual Outfit* GetOwnOutfit() const { return nullptr; }
    // Whether the player may form an outfit now (a squad leader without one).
    virtual bool CanFormOutfit() const { return false; }
};

class GameObject;

// The name display's slot: the mode and its one cycle rule live here, so
// the name-tags action, the options and the drawing manager agree whether
// or not the drawing manager is installed.  This default draws nothing.
class SessionNameDisplay : public SessionManager {
public:
    SessionNameDisplay* AsNameDisplay() override { return this; }
    // 0 names, 1 names with the outfit line, 2 no player names.
    int32_t GetMode() const { return mMode; }
    // Values outside 0..2 become 0.
    virtual void SetMode(int32_t mode) { mMode = mode >= 0 && mode <= 2 ? mode : 0; }
    // 0 -> 1 and 1 -> 2 answer false; 2 -> 0 answers true: the names are
    // back on.
    bool CycleMode() {
        const bool wrapped = mMode >= 2;
        SetMode(wrapped ? 0 : mMode + 1);
        return wrapped;
    }
    // The floating tags around the player avatar, in the mode.
    virtual void Draw(GameObject& avatar, int32_t mode) { (void)avatar, (void)mode; }
    // The player object was set: the zone is looked at again.
    virtual void ResetZoneState() {}
    // The vehicle weapons' aim points of this frame.
    virtual void ClearReticules() {}
    virtual void AddReticule(const Vector3d& start, const Vector3d& target, float speed,
                             float gravity) {
        (void)start, (void)target, (void)speed, (void)gravity;
    }

private:
    int32_t mMode = 0;
};

class Projectile;

// The splash damage slot: the local player's detonations of a splash kind
// become splash reports.  This default reports none.
class SessionSplashDamage : public SessionManager {
public:
    SessionSplashDamage* AsSplashDamage() override { return this; }
    // A projectile of the local player detonated at the blast position;
    // directHit is the object it struck (or null).
    virtual void ProcessExplosion(Projectile& projectile, const Vector3d& blast,
                                  GameObject* directHit, uint32_t reportValue) {
        (void)projectile, (void)blast, (void)directHit, (void)reportValue;
    }
};

// The managers the session owns, in the order it creates them.
enum class SessionManagerKind : size_t {
    kNameDisplay,
    kSplashDamage,
    kSquadHandler,
    kOutfits,
    kBattleplans,
    kCount,
};

// The slot's manager as its class, or null (also for null).
inline SessionOutfitManager* OutfitManagerOf(SessionManager* manager) {
    return manager != nullptr ? manager->AsOutfitManager() : nullptr;
}
inline SessionOutfits* SessionOutfitsOf(SessionManager* manager) {
    SessionOutfitManager* outfits = OutfitManagerOf(manager);
    return outfits != nullptr ? outfits->AsSessionOutfits() : nullptr;
}
inline SessionNameDisplay* NameDisplayOf(SessionManager* manager) {
    return manager != nullptr ? manager->AsNameDisplay() : nullptr;
}
inline SessionSplashDamage* SplashDamageOf(SessionManager* manager) {
    return manager != nullptr ? manager->AsSplashDamage() : nullptr;
}
inline SessionSquadHandler* SquadHandlerOf(SessionManager* manager) {
    return manager != nullptr ? manager->AsSquadHandler() : nullptr;
}
