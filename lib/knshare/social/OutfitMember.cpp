/*
 * Holds one member's name, title and presence, and decides by title which outfit actions a player
 * may take. SetOutfit and the destructor go through the outfit's own AddMember and RemoveMember,
 * so that the member's link and the outfit's entry agree. The free functions at the end work on
 * the ids and titles passed in and change nothing.
 */
#include "knshare/social/OutfitMember.h"

#include "core/FileLocal.h"
#include "core/GameClock.h"
#include "core/text/WideText.h"
#include "knshare/social/Outfit.h"

OutfitMember::OutfitMember() : mOfflineDeadline(GameClock::Get()->now + kOfflinePeriodMs) {}

OutfitMember::~OutfitMember() {
    // RemoveMember makes the outfit release its pointer, so a member deleted directly is not
    // deleted again by its outfit.
    if (mOutfit != nullptr) {
        mOutfit->RemoveMember(this);
    }
}

void OutfitMember::SetOutfit(Outfit* outfit) {
    if (outfit == mOutfit) {
        return;
    }
    if (mOutfit != nullptr) {
        mOutfit->RemoveMember(this);
    }
    if (outfit != nullptr) {
        outfit->AddMember(this);
    }
}

void OutfitMember::SetName(const std::u16string& name) {
    mName = name;
    mUpperName = ToUpperWide(name);
}

bool OutfitMember::MatchesName(const std::u16string& name) const {
    return ToUpperWide(name) == mUpperName;
}

bool OutfitMember::IsLeader() const {
    return mTitleIndex == Outfit::kLeaderTitle && mOutfit != nullptr;
}

uint32_t OutfitMember::GetSecondsSinceLastOnline() const {
    if (mLastOnline == 0) {
        return 0;
    }
    const uint32_t seconds = GameClock::Get()->wallSeconds;
    return seconds > mLastOnline ? seconds - mLastOnline : 0;
}

void OutfitMember::SetOnline(bool online) {
    // A repeated offline call must not push the deadline on: going offline at 10000 gives 310000,
    // and a second call at 20000 leaves it there.
    if (online == mOnline) {
        return;
    }
    mOnline = online;
    if (!online) {
        mOfflineDeadline = GameClock::Get()->now + kOfflinePeriodMs;
    }
}

namespace {
namespace FILE_LOCAL {
bool IsOfficerTitle(int32_t title) {
    return title >= 4 && title <= 6;
}
bool IsRankedTitle(int32_t title) {
    return title >= 4 && title <= 7;
}
}  // namespace FILE_LOCAL
}  // namespace

bool CanInviteToOutfit(uint32_t, int32_t ownTitle) {
    return FILE_LOCAL::IsRankedTitle(ownTitle);
}

bool CanRemoveFromOutfit(uint32_t ownId, int32_t ownTitle, uint32_t targetId, int32_t targetTitle) {
    if (targetId == 0) {
        return false;
    }
    const bool self = targetId == ownId;
    if (ownTitle == Outfit::kLeaderTitle) {
        return !self;
    }
    if (!FILE_LOCAL::IsRankedTitle(ownTitle)) {
        return self;
    }
    // Officers get here: title 5 may remove title 3 or itself, but not title 4, which is an
    // officer too.
    return self || !FILE_LOCAL::IsRankedTitle(targetTitle);
}

bool CanLeaveOutfit(uint32_t ownId, int32_t ownTitle) {
    return ownId != 0 && ownTitle != Outfit::kLeaderTitle;
}

bool CanChangeOutfitTitle(uint32_t ownId, int32_t ownTitle, uint32_t targetId, int32_t targetTitle,
                          int32_t newTitle) {
    if (targetId == 0 || targetId == ownId || newTitle == targetTitle) {
        return false;
    }
    // An officer can raise others only to below the officer's own title: 6 may raise 2 to 5 but
    // not to 6. Lowering is left to the leader.
    if (newTitle > targetTitle) {
        return ownTitle == Outfit::kLeaderTitle ||
               (FILE_LOCAL::IsOfficerTitle(ownTitle) && newTitle < ownTitle);
    }
    return ownTitle == Outfit::kLeaderTitle;
}

bool CanSetOutfitDecal(uint32_t, int32_t ownTitle, uint32_t outfitPoints) {
    // Outfit points are in hundredths, so the limit is 10,000 whole points.
    return ownTitle == Outfit::kLeaderTitle && outfitPoints >= 1000000u;
}

bool IsOutfitLeaderTitle(uint32_t, int32_t ownTitle) {
    return IsLeaderTitle(ownTitle);
}

bool IsLeaderTitle(int32_t title) {
    return title == Outfit::kLeaderTitle;
}
