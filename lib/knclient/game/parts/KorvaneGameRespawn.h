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
class GameObject;

// The player's death and respawn: the release and spawn requests, the respawn
// options allowed, uncloaking and the command chat's silence.
class KorvaneGameRespawn {
public:
    explicit KorvaneGameRespawn(KorvaneGame& game) : mGame(game) {}
    KorvaneGameRespawn(const KorvaneGameRespawn&) = delete;
    KorvaneGameRespawn& operator=(const KorvaneGameRespawn&) = delete;

    static constexpr size_t kBitChatSilenced = 31;
    // Spawn options are bit positions of a 32-bit set.
    static constexpr uint32_t kSpawnOptionCount = 32;
    // The HUD's respawn menu: the avatar asks to be released.
    void RequestRelease();
    // The overhead map's respawn controls.
    void RequestSpawn(uint32_t value1, uint16_t value2, uint32_t value4);
    // An option beyond the set answers false.
    [[nodiscard]] bool IsSpawnOptionAllowed(uint32_t option) const;
    // False (and nothing changes) for an option beyond the set.
    bool SetSpawnOption(uint32_t option, bool on);
    uint32_t GetSpawnOptions() const { return mSpawnOptions; }
    // True when the player's avatar, outside any container, was uncloaked.
    bool UncloakPlayer();
    void SetChatSilenced(bool on);
    bool IsCommandChatSilenced() const;

private:
    friend class KorvaneGame;
    friend class GameMessageReceiver;
    KorvaneGame& mGame;
    // Death, respawn and generic actions.
    uint32_t mSpawnOptions = 0;
};
