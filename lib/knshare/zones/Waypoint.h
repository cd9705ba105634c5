#pragma once
#include <cstdint>

class Squad;

// A waypoint of a squad. Slots 0..3 are squad waypoints numbered in order of
// placing, 4..5 follow waypoints, 6..15 one personal waypoint per member slot.
class Waypoint {
public:
    Waypoint() = default;
    virtual ~Waypoint();
    Waypoint(const Waypoint&) = delete;
    Waypoint& operator=(const Waypoint&) = delete;

    Squad* GetSquad() const { return mSquad; }
    int32_t GetSlot() const { return mSlot; }
    // In a squad the waypoint moves there (Squad::MoveWaypoint); else the
    // slot is stored.
    void SetSlot(int32_t slot);
    uint32_t GetNumber() const { return mNumber; }
    // Numbers of 10 and above are ignored.
    void SetNumber(uint32_t number);
    void SetPosition(const float xyz[3]);
    const float* GetPosition() const { return mPosition; }
    void SetZone(int32_t zone) { mZone = zone; }
    int32_t GetZone() const { return mZone; }
    void SetOwner(uint32_t characterId) { mOwner = characterId; }
    uint32_t GetOwner() const { return mOwner; }
    void SetFollowedMemberSlot(int32_t slot) { mFollowedMemberSlot = slot; }
    int32_t GetFollowedMemberSlot() const { return mFollowedMemberSlot; }
    bool IsFollowWaypoint() const { return mSlot == 4 || mSlot == 5; }

private:
    friend class Squad;

    Squad* mSquad = nullptr;
    int32_t mSlot = 0;
    uint32_t mNumber = 0;
    float mPosition[3] = {0.0f, 0.0f, 0.0f};
    int32_t mZone = 0;
    uint32_t mOwner = 0;
    int32_t mFollowedMemberSlot = -1;
};
