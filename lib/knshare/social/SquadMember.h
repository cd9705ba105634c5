#pragma once
#include <cstdint>
#include <string>

class Squad;
class SquadPlatoon;

// One player in a squad slot, with what the squad state messages report
// about them (position, health, armour, vehicle, radar levels, binding).
class ClientSquadMember;

class SquadMember {
public:
    // Flags bit 1: the member is in a vehicle.
    static constexpr uint32_t kInVehicleFlag = 1u << 1;

    SquadMember() = default;
    virtual ~SquadMember();
    // The client's record of the member; null for the plain one.
    virtual ClientSquadMember* AsClientMember() { return nullptr; }
    virtual const ClientSquadMember* AsClientMember() const { return nullptr; }
    SquadMember(const SquadMember&) = delete;
    SquadMember& operator=(const SquadMember&) = delete;

    virtual void SetCharacterId(uint32_t id) { mCharacterId = id; }
    virtual uint32_t GetCharacterId() const { return mCharacterId; }
    // Stores the name and its upper-case copy for lookups.
    virtual void SetName(const std::u16string& name);
    virtual const std::u16string& GetName() const { return mName; }
    virtual void SetZone(int32_t zone) { mZone = zone; }
    virtual int32_t GetZone() const { return mZone; }
    virtual void SetOutfitId(uint32_t id) { mOutfitId = id; }
    virtual uint32_t GetOutfitId() const { return mOutfitId; }
    virtual void SetPosition(const float xyz[3]);
    // One shared record filled through GetPosition (so derived positions are
    // honoured); valid until the next call.
    virtual const float* GetPositionRecord() const;
    virtual bool GetPosition2D(float xy[2]) const;
    virtual bool GetPosition(float xyz[3]) const;
    // current / maximum x 100, or 0 when the maximum is not above 0.
    virtual void SetHealth(int32_t current, int32_t maximum);
    virtual void SetHealthPercent(float percent) { mHealthPercent = percent; }
    virtual float GetHealthPercent() const { return mHealthPercent; }
    virtual void SetArmourPercent(float percent) { mArmourPercent = percent; }
    virtual float GetArmourPercent() const { return mArmourPercent; }

    // Leaves the old squad and joins the new one (when not null).
    void SetSquad(Squad* squad);
    Squad* GetSquad() const { return mSquad; }
    // In a squad the member moves there (Squad::MoveMember); else stored.
    void SetSlot(int32_t slot);
    int32_t GetSlot() const { return mSlot; }
    int32_t GetSquadId() const;
    bool IsSquadLeader() const;
    bool IsInPlatoon() const;
    SquadPlatoon* GetPlatoon() const;
    // -1 outside a squad.
    int32_t GetPlatoonPosition() const;
    bool IsPlatoonLeader() const;
    bool MatchesName(const std::u16string& name) const;
    const std::u16string& GetUpperName() const { return mUpperName; }

    uint32_t GetFlags() const { return mFlags; }
    void SetFlags(uint32_t flags) { mFlags = flags; }
    bool IsInVehicle() const { return (mFlags & kInVehicleFlag) != 0; }
    void SetInVehicle(bool inVehicle);
    uint32_t GetVehicleType() const { return mVehicleType; }
    void SetVehicleType(uint32_t type) { mVehicleType = type; }
    // 1.0, or for a member in a vehicle the "formation_weight" of the
    // vehicle type's record (1.0 when the record doesn't give one).  The
    // squad's centre weighs each member's position by it.
    float GetFormationWeight() const;
    uint32_t GetStatus() const { return mStatus; }
    void SetStatus(uint32_t status) { mStatus = status; }

    void SetBind(uint32_t building, int32_t zone, bool flag);
    uint32_t GetBindBuilding() const { return mBindBuilding; }
    int32_t GetBindZone() const { return mBindZone; }
    bool GetBindFlag() const { return mBindFlag != 0; }
    bool IsBindKnown() const { return mBindKnown != 0; }

    void SetRadar(int32_t level1, int32_t level2, bool flag);
    int32_t GetRadarLevel(int32_t index) const { return index == 0 ? mRadarLevel1 : mRadarLevel2; }
    bool GetRadarFlag() const { return mRadarFlag != 0; }

private:
    friend class Squad;

    uint32_t mFlags = 0;
    Squad* mSquad = nullptr;
    int32_t mSlot = 0;
    uint32_t mCharacterId = 0;
    std::u16string mName;
    std::u16string mUpperName;
    int32_t mZone = 0;
    float mPosition[3] = {0.0f, 0.0f, 0.0f};
    float mHealthPercent = 100.0f;
    float mArmourPercent = 100.0f;
    uint32_t mOutfitId = 0;
    uint32_t mVehicleType = 0;
    uint32_t mStatus = 0;
    uint32_t mBindBuilding = 0;
    int32_t mBindZone = 0;
    uint8_t mBindFlag = 1;
    uint8_t mBindKnown = 0;
    int32_t mRadarLevel1 = 2;
    int32_t mRadarLevel2 = 2;
    uint8_t mRadarFlag = 0;
};

// The client's record behind a member, or null (also for null).
inline ClientSquadMember* ClientMemberOf(SquadMember* member) {
    return member != nullptr ? member->AsClientMember() : nullptr;
}
inline const ClientSquadMember* ClientMemberOf(const SquadMember* member) {
    return member != nullptr ? member->AsClientMember() : nullptr;
}
