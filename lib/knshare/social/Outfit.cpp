/*
 * Keeps an outfit's members in a vector that owns them, with a back pointer and entry index in
 * each member, and changes both sides together. Members come in through AddMember and go out
 * through TakeMember, which RemoveMember and DestroyMember share; they differ in who ends up with
 * the object. OutfitManager sets the outfit's id and manager pointer. Formation and base timers
 * are stored as game-clock deadlines and turned into time left on request.
 */
#include "knshare/social/Outfit.h"

#include "core/GameClock.h"
#include "core/text/WideText.h"
#include "knshare/social/OutfitManager.h"
#include "knshare/social/OutfitMember.h"

uint32_t Outfit::Now() {
    return GameClock::Get()->now;
}

Outfit::Outfit() : mFormationDeadline(Now() + kFormationPeriodMs) {}

// The members are detached before they are destroyed: ~OutfitMember calls RemoveMember while
// mOutfit is set, which would reach into an outfit half torn down. RemoveOutfit makes the registry
// let go of its pointer without a second delete; an outfit the manager has already taken out has a
// null mManager here and skips that.
Outfit::~Outfit() {
    OwningVector<OutfitMember> members = std::move(mMembers);
    mLeader = nullptr;
    mMemberCount = 0;
    for (OutfitMember* member : members) {
        if (member != nullptr) {
            member->mOutfit = nullptr;
            member->mEntry = 0;
        }
    }
    members.clear();
    if (mManager != nullptr) {
        mManager->RemoveOutfit(this);
    }
}

int32_t Outfit::GetOnlineCount() const {
    int32_t count = 0;
    for (OutfitMember* member : mMembers) {
        if (member != nullptr && member->IsOnline()) {
            ++count;
        }
    }
    return count;
}

void Outfit::SetBase(int32_t zone, uint32_t building) {
    if (zone != 0) {
        mBaseZone = zone;
        mBaseBuilding = building;
    } else {
        mBaseDeadline = 0;
        mBaseZone = 0;
        mBaseBuilding = 0;
    }
}

void Outfit::SetId(int32_t id) {
    if (id == mId || mManager == nullptr) {
        return;
    }
    // RemoveOutfit clears mManager, hence the local copy. The removal has to come first, since
    // AddOutfit returns at once for an outfit it already holds and would leave the old id.
    OutfitManager* manager = mManager;
    manager->RemoveOutfit(this);
    manager->AddOutfit(this, id);
}

void Outfit::SetManager(OutfitManager* manager, int32_t id) {
    if (manager == mManager && id == mId) {
        return;
    }
    if (mManager != nullptr) {
        mManager->RemoveOutfit(this);
    }
    if (manager != nullptr) {
        manager->AddOutfit(this, id);
    }
}

void Outfit::SetTitle(int32_t index, const std::u16string& text) {
    if (index >= 0 && index < kTitleCount) {
        mTitles[index] = text;
    }
}

const std::u16string& Outfit::GetTitle(int32_t index) const {
    static const std::u16string kNoTitle;
    return index >= 0 && index < kTitleCount ? mTitles[index] : kNoTitle;
}

void Outfit::SetPoints(uint32_t points) {
    mPoints = points > kMaxPoints ? kMaxPoints : points;
}

void Outfit::SetCredits(uint32_t credits) {
    mCredits = credits > kMaxPoints ? kMaxPoints : credits;
}

size_t Outfit::GetMembers(std::vector<OutfitMember*>& out) const {
    out.clear();
    // Empty entries are skipped, so a position in the output is not an entry index: entries A,
    // null, B give A, B, with B at 1 while its mEntry is 2.
    for (OutfitMember* member : mMembers) {
        if (member != nullptr) {
            out.push_back(member);
        }
    }
    return out.size();
}

bool Outfit::AddMember(OutfitMember* member) {
    if (member == nullptr) {
        return false;
    }
    if (member->mOutfit == this) {
        return true;
    }
    if (member->mOutfit != nullptr) {
        member->mOutfit->RemoveMember(member);
        member->mOutfit = nullptr;
        member->mEntry = 0;
    }
    // The first empty entry is reused: with A, null, C the new member gets entry 1. The vector
    // grows only when no entry is empty.
    size_t entry = 0;
    while (entry < mMembers.size() && mMembers[entry] != nullptr) {
        ++entry;
    }
    if (entry == mMembers.size()) {
        mMembers.push_back(std::unique_ptr<OutfitMember>(member));
    } else {
        mMembers.reset(entry, std::unique_ptr<OutfitMember>(member));
    }
    ++mMemberCount;
    member->mOutfit = this;
    member->mEntry = static_cast<int32_t>(entry);
    return true;
}

OutfitMember* Outfit::AddMember(std::unique_ptr<OutfitMember> member) {
    OutfitMember* added = member.get();
    if (added == nullptr || added->mOutfit != nullptr || !AddMember(added)) {
        return nullptr;
    }
    // Held by the outfit's entry now.
    (void)member.release();
    return added;
}

bool Outfit::RemoveMember(OutfitMember* member) {
    // The caller owns the member again.
    return TakeMember(member).release() != nullptr;
}

std::unique_ptr<OutfitMember> Outfit::TakeMember(OutfitMember* member) {
    if (member == nullptr || member->mOutfit != this || member->mEntry < 0 ||
        static_cast<size_t>(member->mEntry) >= mMembers.size() ||
        mMembers[static_cast<size_t>(member->mEntry)] != member) {
        return nullptr;
    }
    if (mLeader == member) {
        mLeader = nullptr;
    }
    // The entry is emptied, not erased, so the mEntry of the other members stays right. mOutfit is
    // cleared before the pointer is handed on, so the member's destructor does not call back here.
    std::unique_ptr<OutfitMember> taken = mMembers.release(static_cast<size_t>(member->mEntry));
    --mMemberCount;
    member->mOutfit = nullptr;
    member->mEntry = 0;
    return taken;
}

OutfitMember* Outfit::GetMember(int32_t index) const {
    if (index < 0 || static_cast<size_t>(index) >= mMembers.size()) {
        return nullptr;
    }
    return mMembers[static_cast<size_t>(index)];
}

OutfitMember* Outfit::FindMemberById(uint32_t characterId) const {
    for (OutfitMember* member : mMembers) {
        if (member != nullptr && member->GetCharacterId() == characterId) {
            return member;
        }
    }
    return nullptr;
}

OutfitMember* Outfit::FindMemberByName(const std::u16string& name) const {
    const std::u16string upper = ToUpperWide(name);
    for (OutfitMember* member : mMembers) {
        if (member != nullptr && member->GetUpperName() == upper) {
            return member;
        }
    }
    return nullptr;
}

void Outfit::SetLeader(OutfitMember* member) {
    if (member != nullptr && member->mOutfit == this) {
        mLeader = member;
    }
}

void Outfit::SetFormationTimeLeft(uint32_t ms) {
    mFormationDeadline = Now() + ms;
}

uint32_t Outfit::GetFormationTimeLeft() const {
    if (mFormed) {
        return 0;
    }
    // The signed difference survives a wrap of the 32-bit clock: deadline 100 at time 4294967200
    // gives 196 ms. A deadline of 5000 at time 6000 gives -1000, returned as 0.
    const int32_t left = static_cast<int32_t>(mFormationDeadline - Now());
    return left > 0 ? static_cast<uint32_t>(left) : 0;
}

// A base must be bound first: with zone 0 the time is dropped and 0 is stored.
void Outfit::SetBaseTimer(uint32_t ms) {
    mBaseDeadline = (mBaseZone != 0 && ms != 0) ? Now() + ms : 0;
}

uint32_t Outfit::GetBaseTimeLeft() const {
    if (mBaseZone == 0) {
        return 0;
    }
    const int32_t left = static_cast<int32_t>(mBaseDeadline - Now());
    return left > 0 ? static_cast<uint32_t>(left) : 0;
}

bool Outfit::DestroyMember(OutfitMember* member) {
    return TakeMember(member) != nullptr;
}
