#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/math/Vector3d.h"

class GameObject;

// What the name display reads of one object near the player, as plain
// booleans and numbers; the client object, avatar and vehicle classes own
// the states behind them.
struct NameTagFacts {
    // One occupant of a vehicle, listed under its tag.
    struct Passenger {
        std::u16string name;
        bool friendly = false;
        // The occupant's squad number (0..2) in the player's platoon, or -1.
        int32_t platoonSquad = -1;
        bool inPlayerSquad = false;
        bool linkDead = false;
    };

    // Present, visible, neither hidden nor dead: anything else shows nothing.
    bool eligible = false;
    bool avatar = false;
    bool vehicle = false;
    // The player's faction and the same privileged state.
    bool friendly = false;
    // The avatar's hidden-name state.
    bool hiddenName = false;
    bool linkDead = false;
    // The detection pass's level v (0..3) and the object's threshold l: an
    // enemy shows while v > l.
    float detectionLevel = 0.0f;
    float detectionThreshold = 0.0f;
    // Game-clock milliseconds until which the name blinks; 0 for none.
    uint32_t emoteTime = 0;
    std::u16string name;
    std::u16string outfit;
    bool lookingForSquadMembers = false;
    bool lookingForSquad = false;
    int32_t platoonSquad = -1;
    bool inPlayerSquad = false;
    bool ownedByPlayer = false;
    // Bits 1 medical, 2 hack, 4 armour repair, 8 equipment repair, 0x10 ace,
    // 0x20 uplink device; the first set bit picks the icon.
    uint32_t supportFlags = 0;
    bool shadowsight = false;
    float health = 0.0f;
    float maxHealth = 0.0f;
    // Armour, shield or the vehicle's second value.
    bool hasSecond = false;
    float second = 0.0f;
    float maxSecond = 0.0f;
    // An enemy avatar's targeting reply came after the player's last
    // targeting request.
    bool targetingReplyFresh = false;
    // Where the tag floats: the display position plus the head offset.
    Vector3d head;
    std::vector<Passenger> passengers;
};

// The game as the name display sees it.
class NameTagSource {
public:
    virtual ~NameTagSource() = default;
    // The objects the detection pass holds: detected, then in sight.
    virtual void GetNearby(std::vector<GameObject*>& out) = 0;
    // False when the object shows nothing at all.
    virtual bool Describe(GameObject& object, GameObject& player, NameTagFacts& out) = 0;
    virtual int32_t GetZone() = 0;
    virtual bool IsTrainingZone() = 0;
    virtual bool HasTargetingImplant() = 0;
    // Game-clock milliseconds.
    virtual uint32_t Now() = 0;
    // Whether a vehicle weapon's aim point lies under the crosshair.
    virtual void SetReticuleUnderCrosshair(bool on) = 0;
};
