#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/OwningVector.h"

class SquadManager;
class SquadMember;
class SquadPlatoon;
class Waypoint;

// One squad as the server reports it: ten member slots (slot 0 the leader),
// sixteen waypoint slots, its platoon, home base and voice-chat host. Every
// link is kept on both sides. The squad owns its members and waypoints:
// adding one hands it to the squad, removing one hands it back to the caller,
// and a member or waypoint destroyed elsewhere takes itself out first.
class Squad {
public:
    static constexpr int32_t kMemberSlots = 10;
    static constexpr int32_t kWaypointSlots = 16;
    static constexpr int32_t kSquadWaypointSlots = 4;   // slots 0..3
    static constexpr int32_t kFirstFollowWaypoint = 4;  // slots 4..5
    static constexpr int32_t kFirstMemberWaypoint = 6;  // slots 6..15
    static constexpr int32_t kDefaultVoicePort = 37000;
    static constexpr int32_t kNoUplinkTimer = 6;

    Squad();
    virtual ~Squad();
    Squad(const Squad&) = delete;
    Squad& operator=(const Squad&) = delete;

    virtual bool IsValid() const { return true; }
    // Nothing when the manager is already this squad's; else leaves the old
    // manager and registers with the new one under the id.
    virtual void SetManager(SquadManager* manager, int32_t id);
    // Keeps the current home base as the previous one.
    virtual void SetHomeBase(int32_t zone, uint32_t building);

    int32_t GetId() const { return mId; }
    SquadManager* GetManager() const { return mManager; }

    bool AddMember(SquadMember* member);
    bool RemoveMember(SquadMember* member);
    // Ends one of this squad's members or waypoints (the squad owns them);
    // false, and nothing done, for one that is not this squad's.
    bool DestroyMember(SquadMember* member);
    bool DestroyWaypoint(Waypoint* waypoint);
    bool MoveMember(SquadMember* member, int32_t slot);
    SquadMember* GetMember(int32_t slot) const;
    SquadMember* FindMemberById(uint32_t characterId) const;
    SquadMember* FindMemberByName(const std::u16string& name) const;
    bool IsLeaderNamed(const std::u16string& name) const;
    size_t GetMembers(std::vector<SquadMember*>& out) const;
    int32_t GetMemberCount() const { return mMemberCount; }

    SquadPlatoon* GetPlatoon() const { return mPlatoon; }
    int32_t GetPlatoonPosition() const { return mPlatoonPosition; }
    void SetPlatoonPosition(int32_t position);
    SquadMember* GetPlatoonLeader() const;

    bool AddWaypoint(Waypoint* waypoint, int32_t slot);
    bool RemoveWaypoint(Waypoint* waypoint);
    bool MoveWaypoint(Waypoint* waypoint, int32_t slot);
    Waypoint* GetWaypoint(int32_t slot) const;
    size_t GetWaypoints(std::vector<Waypoint*>& out) const;
    Waypoint* FindSquadWaypoint(uint32_t number) const;
    Waypoint* GetMemberWaypoint(int32_t memberSlot) const;
    // Slots 4 and 5: 1 when a waypoint is there, else 0; -1 for other slots.
    int32_t GetWaypointState(int32_t slot) const;
    bool HasFollowWaypoint() const;
    bool GetFollowedMemberSlot(int32_t slot, int32_t& memberSlot) const;

    bool SetVoiceHost(int32_t slot);
    bool ClearVoiceHost();
    SquadMember* GetVoiceHost() const;
    int32_t GetVoiceHostSlot() const { return mVoiceHostSlot; }
    void SetVoiceHostAddress(const std::string& address) { mVoiceHostAddress = address; }
    const std::string& GetVoiceHostAddress() const { return mVoiceHostAddress; }
    void SetVoicePort(int32_t port) { mVoicePort = port; }
    int32_t GetVoicePort() const { return mVoicePort; }
    void SetVoiceCodec(int32_t codec) { mVoiceCodec = codec; }
    int32_t GetVoiceCodec() const { return mVoiceCodec; }

    int32_t GetHomeBaseZone() const { return mHomeBaseZone; }
    uint32_t GetHomeBaseBuilding() const { return mHomeBaseBuilding; }
    int32_t GetPreviousHomeBaseZone() const { return mPreviousHomeBaseZone; }
    uint32_t GetPreviousHomeBaseBuilding() const { return mPreviousHomeBaseBuilding; }
    bool IsHomeBaseChanged() const { return mHomeBaseChanged; }
    void SetHomeBaseChanged(bool changed) { mHomeBaseChanged = changed; }

    // Two texts the client's squad class fills as it needs.
    void SetName(const std::u16string& name) { mName = name; }
    const std::u16string& GetName() const { return mName; }
    void SetDescription(const std::u16string& text) { mDescription = text; }
    const std::u16string& GetDescription() const { return mDescription; }

    static bool IsValidMemberSlot(int32_t n) { return n >= 0 && n < kMemberSlots; }
    static bool IsValidPlatoonPosition(int32_t n) { return n >= 0 && n <= 2; }
    // Order kind 3 starts uplink timer 4, kind 7 timer 5; others none (6).
    static int32_t GetUplinkTimerForOrder(int32_t orderKind);

private:
    friend class SquadManager;
    friend class SquadPlatoon;

    // Takes the member or waypoint out of its slot and gives it up; null
    // when it is not this squad's.
    std::unique_ptr<SquadMember> TakeMember(SquadMember* member);
    std::unique_ptr<Waypoint> TakeWaypoint(Waypoint* waypoint);

    int32_t mId = 0;
    std::u16string mName;
    std::u16string mDescription;
    SquadManager* mManager = nullptr;
    OwningVector<SquadMember> mMembers;
    int32_t mMemberCount = 0;
    OwningVector<Waypoint> mWaypoints;
    SquadPlatoon* mPlatoon = nullptr;
    int32_t mPlatoonPosition = 0;
    int32_t mVoiceHostSlot = -1;
    std::string mVoiceHostAddress;
    int32_t mVoicePort = kDefaultVoicePort;
    int32_t mVoiceCodec = 0;
    uint32_t mHomeBaseBuilding = 0;
    int32_t mHomeBaseZone = 0;
    uint32_t mPreviousHomeBaseBuilding = 0;
    int32_t mPreviousHomeBaseZone = 0;
    bool mHomeBaseChanged = false;
};
