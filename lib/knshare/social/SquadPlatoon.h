#pragma once
#include <cstdint>

class Squad;
class SquadManager;
class SquadMember;

// Up to three squads at positions 0..2; the platoon leader is the leader of
// the squad at position 0. A platoon-wide member index is
// 10 x position + member slot. The platoon does not own its squads.
class SquadPlatoon {
public:
    static constexpr int32_t kPositions = 3;

    SquadPlatoon() = default;
    virtual ~SquadPlatoon();
    SquadPlatoon(const SquadPlatoon&) = delete;
    SquadPlatoon& operator=(const SquadPlatoon&) = delete;

    virtual bool IsValid() const { return true; }

    int32_t GetId() const { return mId; }
    SquadManager* GetManager() const { return mManager; }

    // Position -1 picks the lowest free one.
    bool AddSquad(Squad* squad, int32_t position);
    bool RemoveSquad(Squad* squad);
    bool MoveSquad(Squad* squad, int32_t position);
    Squad* GetSquad(int32_t position) const;
    Squad* FindSquadById(int32_t id) const;
    int32_t GetSquadPosition(int32_t squadId) const;
    int32_t GetSquadCount() const { return mSquadCount; }
    SquadMember* GetLeader() const;
    SquadMember* GetMemberByIndex(int32_t index) const;
    int32_t GetHomeBaseZone() const;
    uint32_t GetHomeBaseBuilding() const;

private:
    friend class SquadManager;

    int32_t mId = 0;
    SquadManager* mManager = nullptr;
    Squad* mSquads[kPositions] = {};
    int32_t mSquadCount = 0;
};
