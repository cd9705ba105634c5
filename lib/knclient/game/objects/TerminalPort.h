#pragma once
#include <cstdint>

class GameObject;

// What the session asks of a terminal's client object.  Each client terminal
// answers for itself; an object that is no terminal answers these defaults.
class TerminalPort {
public:
    virtual ~TerminalPort() = default;

    // Seconds a hack of the terminal takes (the capture terminal's record).
    virtual float GetHackSeconds() const { return 0.0f; }
    // The terminal's model switches to the mesh state; false when its model
    // has no mesh state.
    virtual bool SetMeshState(int32_t state) { return (void)state, false; }
    // A main terminal shows or hides its monolith alert.
    virtual void SetMonolithAlert(bool on) { (void)on; }
    // The server's word that a proximity terminal starts or stops working.
    virtual void SetProximityUse(uint8_t state) { (void)state; }
    // The terminal's own refusal test for the object: 0 when it serves it.
    virtual int32_t TestProximityTerminal(GameObject& object) { return (void)object, -1; }
    // A pain terminal: whether it acts on the player at all, and whether it
    // damages the player now.
    virtual bool PainTerminalAffects(GameObject& player) { return (void)player, false; }
    virtual bool PainTerminalDamages(GameObject& player) { return (void)player, false; }
    // Whether the terminal's service covers the object: a recharge terminal
    // recharges that weapon.
    virtual bool CanRecharge(GameObject& weapon) { return (void)weapon, false; }
    // The terminal's own use-hint code for the player's object (0: none).
    virtual int32_t GetUseHint(GameObject& player) { return (void)player, 0; }
};
