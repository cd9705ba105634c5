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
class Avatar;

// The player's state reported upstream: his avatar's state and the seat he
// holds, at most every quarter second and at once when his movement changed.
class KorvaneGameStateReports {
public:
    explicit KorvaneGameStateReports(KorvaneGame& game) : mGame(game) {}
    KorvaneGameStateReports(const KorvaneGameStateReports&) = delete;
    KorvaneGameStateReports& operator=(const KorvaneGameStateReports&) = delete;

    // The key maps changed the avatar's movement: report this frame.
    void OnMovementChanged() { mNextStateReport = 0; }
    // True when a report went out.
    bool ReportPlayerState();
    uint32_t GetAvatarValueA() const;
    uint32_t GetAvatarValueB() const;

private:
    friend class KorvaneGame;
    friend class GameMessageReceiver;
    KorvaneGame& mGame;
    void ReportSeat(Avatar& avatar, GameObject& container);
    uint32_t mNextStateReport = 0;
};
