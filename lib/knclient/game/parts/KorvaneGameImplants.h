#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/math/Vector3d.h"

class KorvaneGame;
class SessionFace;
class GameObject;
class Avatar;

// The player's implants: the checks before a request, activation and
// deactivation, and the implants that switch on by themselves on zone entry.
class KorvaneGameImplants {
public:
    explicit KorvaneGameImplants(SessionFace& game) : mGame(game) {}
    KorvaneGameImplants(const KorvaneGameImplants&) = delete;
    KorvaneGameImplants& operator=(const KorvaneGameImplants&) = delete;

    static constexpr int32_t kEventUseAvatar = 4;
    static constexpr int32_t kEventUseObject = 2;
    // Whether a request went out (or would, without a world session).
    bool ActivateImplant(uint32_t slot);
    // The implant test before a request goes out: the client avatar's
    // (through the client objects) or, without them, the shared avatar's.
    bool CanPlayerActivateImplant(Avatar& avatar, uint32_t slot, std::string& reason);
    bool DeactivateImplant(uint32_t slot);
    // Drawing an item: every active implant that may be switched off is.
    bool DeactivateAllImplants();

    void SendImplant(uint32_t slot, bool activate);
    // Zone entry: implants that switch on by themselves are asked for.
    void SwitchOnAutomaticImplants();

private:
    friend class KorvaneGame;
    friend class GameMessageReceiver;
    SessionFace& mGame;
};
