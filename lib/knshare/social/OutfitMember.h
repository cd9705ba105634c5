#pragma once
#include <cstdint>
#include <string>

class Outfit;

// One member entry of an outfit.
class ClientOutfitMember;

class OutfitMember {
public:
    static constexpr uint32_t kOfflinePeriodMs = 300000u;

    OutfitMember();
    virtual ~OutfitMember();
    // The client's record of the member; null for the plain one.
    virtual ClientOutfitMember* AsClientMember() { return nullptr; }
    virtual const ClientOutfitMember* AsClientMember() const { return nullptr; }
    OutfitMember(const OutfitMember&) = delete;
    OutfitMember& operator=(const OutfitMember&) = delete;

    Outfit* GetOutfit() const { return mOutfit; }
    // Leaves the old outfit and joins the new one (when not null).
    void SetOutfit(Outfit* outfit);
    int32_t GetEntry() const { return mEntry; }

    void SetCharacterId(uint32_t id) { mCharacterId = id; }
    uint32_t GetCharacterId() const { return mCharacterId; }
    void SetName(const std::u16string& name);
    const std::u16string& GetName() const { return mName; }
    const std::u16string& GetUpperName() const { return mUpperName; }
    bool MatchesName(const std::u16string& name) const;
    // Negative points store 0.
    void SetPoints(int32_t points) { mPoints = points < 0 ? 0 : points; }
    int32_t GetPoints() const { return mPoints; }
    void SetTitleIndex(int32_t index) { mTitleIndex = index; }
    int32_t GetTitleIndex() const { return mTitleIndex; }
    void SetLastOnline(uint32_t seconds) { mLastOnline = seconds; }
    uint32_t GetLastOnline() const { return mLastOnline; }
    void SetValue(uint32_t value) { mValue = value; }
    uint32_t GetValue() const { return mValue; }

    // Title 7 and in an outfit.
    bool IsLeader() const;
    // Wall-clock seconds since last online, 0 when unknown.
    uint32_t GetSecondsSinceLastOnline() const;
    // Going offline starts a new offline period.
    void SetOnline(bool online);
    bool IsOnline() const { return mOnline; }
    uint32_t GetOfflineDeadline() const { return mOfflineDeadline; }

private:
    friend class Outfit;
    friend class OutfitManager;

    Outfit* mOutfit = nullptr;
    int32_t mEntry = 0;
    uint32_t mCharacterId = 0;
    std::u16string mName;
    std::u16string mUpperName;
    int32_t mPoints = 0;
    int32_t mTitleIndex = 0;
    uint32_t mLastOnline = 0;
    bool mOnline = false;
    uint32_t mOfflineDeadline = 0;
    uint32_t mValue = 0;
};

// Which outfit actions a player may take (own id and title; the chosen
// member's id and title). Title 7 is the leader's, 4..6 the officers'.
bool CanInviteToOutfit(uint32_t ownId, int32_t ownTitle);
bool CanRemoveFromOutfit(uint32_t ownId, int32_t ownTitle, uint32_t targetId, int32_t targetTitle);
bool CanLeaveOutfit(uint32_t ownId, int32_t ownTitle);
bool CanChangeOutfitTitle(uint32_t ownId, int32_t ownTitle, uint32_t targetId, int32_t targetTitle,
                          int32_t newTitle);
bool CanSetOutfitDecal(uint32_t ownId, int32_t ownTitle, uint32_t outfitPoints);
bool IsOutfitLeaderTitle(uint32_t ownId, int32_t ownTitle);
bool IsLeaderTitle(int32_t title);

// The client's record behind a member, or null (also for null).
inline ClientOutfitMember* ClientMemberOf(OutfitMember* member) {
    return member != nullptr ? member->AsClientMember() : nullptr;
}
inline const ClientOutfitMember* ClientMemberOf(const OutfitMember* member) {
    return member != nullptr ? member->AsClientMember() : nullptr;
}
