#pragma once
#include <cstdint>

// A squad's home base: its facility building and zone (0 when not set).
struct SquadHomeBase {
    uint16_t building = 0;
    int32_t zone = 0;
};

// What the main terminal's screen reads of the player's squad and platoon,
// and the three things it sets: the squad handler answers it.
class MainTerminalSquads {
public:
    virtual ~MainTerminalSquads() = default;

    // The player's character identifier (0 when none is known).
    virtual uint32_t GetPlayerCharacterId() const = 0;
    virtual bool HasPlatoon() const = 0;
    virtual bool IsPlatoonLeader(uint32_t characterId) const = 0;
    // A command is being uploaded (the handler's flag bit 6).
    virtual bool IsUploading() const = 0;
    virtual void SetUploading(bool on) = 0;
    // Whether the home bases changed (flag bit 7); the flag is cleared.
    virtual bool TakeHomeBasesChanged() = 0;
    // Game-clock times until which the next command is held back.
    virtual uint32_t GetNextSquadCommandTime() const = 0;
    virtual uint32_t GetNextPlatoonCommandTime() const = 0;
    // The squad's home base; false without a squad.
    virtual bool GetSquadHomeBase(SquadHomeBase& base) const = 0;
    // The home base of the platoon's squad at position 0..2; false when the
    // position holds no squad (or there is no platoon).
    virtual bool GetPlatoonSquadHomeBase(int32_t position, SquadHomeBase& base) const = 0;
    // The main terminal to open again with the other page.
    virtual void SetTerminalToReopen(uint16_t guid) = 0;
};
