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

// Warp requests: the warpgate a destination is chosen for and the requests
// that go upstream.
class KorvaneGameWarp {
public:
    explicit KorvaneGameWarp(SessionFace& game) : mGame(game) {}
    KorvaneGameWarp(const KorvaneGameWarp&) = delete;
    KorvaneGameWarp& operator=(const KorvaneGameWarp&) = delete;

    // The warpgate a destination is chosen for (null: none).  Kept by guid:
    // a gate that has gone since is none.
    void SetNearbyWarpgate(GameObject* warpgate);
    GameObject* GetNearbyWarpgate() const;
    // False when no request went out (no warpgate).
    bool RequestWarp(GameObject* warpgate);
    bool RequestWarpTo(uint16_t destination, uint32_t value);

private:
    friend class KorvaneGame;
    friend class GameMessageReceiver;
    SessionFace& mGame;
    // The player's avatar hears it used an object; the request goes upstream.
    void SendWarpgateRequest(uint16_t warpgate, uint16_t destination, uint32_t value);
    bool mHasNearbyWarpgate = false;
    uint16_t mNearbyWarpgateGuid = 0;
};
