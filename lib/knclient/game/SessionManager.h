#pragma once
#include <cstddef>

// A manager the game session owns for its whole life: set up once when the
// session initialises, run each frame, started afresh when the world is
// left.  This base does nothing, so the session runs without the subsystem
// until its own manager is installed (KorvaneGame::InstallManager).
class SessionManager {
public:
    virtual ~SessionManager() = default;

    // False when the manager could not set itself up.
    [[nodiscard]] virtual bool Start() { return true; }
    virtual void Update(float dt) { (void)dt; }
    // The world was left: forget what belonged to it.
    virtual void Reset() {}
};

class Outfit;

// The outfits' manager of the session: besides the frame and the reset it
// answers the player's own outfit record, which the windows and the name
// tags read through the hub.  This default has none.
class SessionOutfitManager : public SessionManager {
public:
    // Null while the player belongs to no outfit, pending or formed.
    virtual Outfit* GetOwnOutfit() const { return nullptr; }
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
