#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/OwningVector.h"

class OutfitManager;
class OutfitMember;

// One outfit: name, eight member titles (7 the leader's), points and credits
// in hundredths, message of the day, logo decal, bound base and formation
// period. Times are game-clock milliseconds. The outfit owns its members;
// a removed member leaves a null entry that the next added member reuses.
class Outfit {
public:
    static constexpr int32_t kTitleCount = 8;
    static constexpr int32_t kLeaderTitle = 7;
    static constexpr uint32_t kMaxPoints = 1000000000u;
    static constexpr uint32_t kFormationPeriodMs = 300000u;

    Outfit();
    virtual ~Outfit();
    Outfit(const Outfit&) = delete;
    Outfit& operator=(const Outfit&) = delete;

    virtual bool IsValid() const { return true; }
    // Kept by the client's outfit class; nothing here.
    virtual void SetExtraValue(uint32_t value) { (void)value; }
    virtual int32_t GetOnlineCount() const;
    // Zone 0 unbinds (zone, building and base timer cleared).
    virtual void SetBase(int32_t zone, uint32_t building);

    int32_t GetId() const { return mId; }
    void SetId(int32_t id);
    OutfitManager* GetManager() const { return mManager; }
    void SetManager(OutfitManager* manager, int32_t id);

    void SetName(const std::u16string& name) { mName = name; }
    const std::u16string& GetName() const { return mName; }
    void SetMessage(const std::u16string& text) { mMessage = text; }
    const std::u16string& GetMessage() const { return mMessage; }
    void SetTitle(int32_t index, const std::u16string& text);
    const std::u16string& GetTitle(int32_t index) const;
    void SetDecal(uint32_t decal) { mDecal = decal & 0xFFu; }
    uint32_t GetDecal() const { return mDecal; }
    // Values above 1,000,000,000 (taken as unsigned) store 1,000,000,000.
    void SetPoints(uint32_t points);
    uint32_t GetPoints() const { return mPoints; }
    void SetCredits(uint32_t credits);
    uint32_t GetCredits() const { return mCredits; }
    void SetFormationDate(uint32_t date) { mFormationDate = date; }
    uint32_t GetFormationDate() const { return mFormationDate; }

    int32_t GetMemberCount() const { return mMemberCount; }
    size_t GetMembers(std::vector<OutfitMember*>& out) const;
    bool AddMember(OutfitMember* member);
    // Hands a new member to the outfit; the member, or null when it could
    // not be taken (then it is gone).
    OutfitMember* AddMember(std::unique_ptr<OutfitMember> member);
    bool RemoveMember(OutfitMember* member);
    // Ends one of this outfit's members (the outfit owns them); false, and
    // nothing done, for a member of another outfit.
    bool DestroyMember(OutfitMember* member);
    // The entry at an index of the vector (may be null); null outside.
    OutfitMember* GetMember(int32_t index) const;
    size_t GetEntryCount() const { return mMembers.size(); }
    OutfitMember* FindMemberById(uint32_t characterId) const;
    OutfitMember* FindMemberByName(const std::u16string& name) const;
    // Only a member of this outfit becomes leader.
    void SetLeader(OutfitMember* member);
    OutfitMember* GetLeader() const { return mLeader; }

    void SetFormed() { mFormed = true; }
    bool IsFormed() const { return mFormed; }
    void SetFormationTimeLeft(uint32_t ms);
    uint32_t GetFormationTimeLeft() const;

    int32_t GetBaseZone() const { return mBaseZone; }
    uint32_t GetBaseBuilding() const { return mBaseBuilding; }
    void SetBaseTimer(uint32_t ms);
    uint32_t GetBaseTimeLeft() const;

private:
    friend class OutfitManager;

    // Takes the member out of its entry and gives it up; null when it is
    // not this outfit's.
    std::unique_ptr<OutfitMember> TakeMember(OutfitMember* member);

    static uint32_t Now();

    int32_t mId = 0;
    std::u16string mName;
    std::u16string mTitles[kTitleCount];
    std::u16string mMessage;
    uint32_t mDecal = 0;
    uint32_t mPoints = 0;
    uint32_t mCredits = 0;
    uint32_t mFormationDate = 0;
    OutfitManager* mManager = nullptr;
    // The outfit owns its members: adding one hands it over, removing one
    // hands it back, and one destroyed elsewhere takes itself out first.
    OwningVector<OutfitMember> mMembers;
    int32_t mMemberCount = 0;
    OutfitMember* mLeader = nullptr;
    bool mFormed = false;
    uint32_t mFormationDeadline = 0;
    int32_t mBaseZone = 0;
    uint32_t mBaseBuilding = 0;
    uint32_t mBaseDeadline = 0;
};
