/*
 * Tracks which certifications one character holds as a set of numbers and applies the shared rule
 * tables to it. Queries turn a name into a number and test the held set, some of them also
 * counting certifications implied by a held one. Grant and Revoke change the set and run a cascade
 * that removes holdings whose prerequisites are gone. Grant checks conflicts but not
 * prerequisites, so a caller that cares about those asks CanLearn first. A separate countdown is
 * computed from the game clock whenever it is read.
 */
#include "knobjects/shared/avatar/Certifications.h"

#include <strings.h>

#include "core/GameClock.h"

// The timer length is still 0 here, so a new object reports no time left.
Certifications::Certifications() : mTimerStart(GameClock::Get()->wallSeconds) {
    std::vector<StringRef> names;
    GetCertificationNames(names);
    for (StringRef name : names) {
        if (IsDefaultCertification(name)) {
            Grant(name);
        }
    }
}

bool Certifications::IsNoneName(StringRef name) {
    static const StringRef kNone = InternName("None");
    return name == kNone;
}

bool Certifications::IsHeldOrImplied(int32_t number) const {
    if (number < 0 || number >= kCertificationCount) {
        return false;
    }
    if (mHeld.test(static_cast<size_t>(number))) {
        return true;
    }
    // Looks one step back only: a certification counts as implied when a held one names it
    // directly, not through a chain of implications.
    return (GetCertificationInfo(GetCertificationName(number)).impliedBy & mHeld).any();
}

bool Certifications::HasCertification(int32_t number, bool includeImplied) const {
    if (number < 0 || number >= kCertificationCount) {
        return false;
    }
    return includeImplied ? IsHeldOrImplied(number) : mHeld.test(static_cast<size_t>(number));
}

bool Certifications::HasCertificationByName(StringRef name, bool includeImplied) const {
    // "None" has no row in the table and would come out as unknown, so it has to be tested before
    // the number is looked up.
    if (IsNoneName(name)) {
        return true;
    }
    return HasCertification(GetCertificationId(name), includeImplied);
}

bool Certifications::HasCertificationInCategory(const char* categoryName) const {
    // The position in this list is the category number, so "vehicles" selects category 2. Only
    // held certifications are counted, not implied ones.
    static const char* const kCategories[] = {"weapons", "armor", "vehicles", "equipment"};
    if (categoryName == nullptr) {
        return false;
    }
    for (int32_t category = 0; category < 4; ++category) {
        if (strcasecmp(categoryName, kCategories[category]) != 0) {
            continue;
        }
        for (int32_t number = 0; number < kCertificationCount; ++number) {
            if (mHeld.test(static_cast<size_t>(number)) &&
                GetCertificationCategory(GetCertificationName(number)) == category) {
                return true;
            }
        }
        return false;
    }
    return false;
}

bool Certifications::HoldsAnyOf(const CertificationSet& set) const {
    return (set & mHeld).any();
}

// An empty set gives true here, while HoldsAnyOf gives false for it.
bool Certifications::HoldsAllOf(const CertificationSet& set) const {
    return (set & mHeld) == set;
}

bool Certifications::RequiresPurchase(StringRef name) const {
    return !IsDefaultCertification(name);
}

bool Certifications::IsMissingPrerequisite(StringRef name) const {
    const CertificationSet& prerequisites = GetCertificationInfo(name).prerequisites;
    for (int32_t number = 0; number < kCertificationCount; ++number) {
        if (prerequisites.test(static_cast<size_t>(number)) && !IsHeldOrImplied(number)) {
            return true;
        }
    }
    return false;
}

// An implied certification satisfies a prerequisite, but only a held one counts as a conflict.
// Neither the cost nor whether the name is already held is considered.
bool Certifications::CanLearn(StringRef name) const {
    if (IsNoneName(name)) {
        return true;
    }
    const CertificationInfo& info = GetCertificationInfo(name);
    if (info.prerequisites.none() && info.conflicts.none()) {
        return true;
    }
    return !IsMissingPrerequisite(name) && !(info.conflicts & mHeld).any();
}

// Replaces the contents of out, unlike GetNames, which appends.
void Certifications::GetMissingPrerequisites(std::vector<StringRef>& out, StringRef name) const {
    out.clear();
    if (IsNoneName(name)) {
        return;
    }
    const CertificationSet& prerequisites = GetCertificationInfo(name).prerequisites;
    for (int32_t number = 0; number < kCertificationCount; ++number) {
        if (prerequisites.test(static_cast<size_t>(number)) && !IsHeldOrImplied(number)) {
            out.push_back(GetCertificationName(number));
        }
    }
}

void Certifications::GetDependents(std::vector<StringRef>& out, StringRef name) const {
    out.clear();
    const int32_t self = GetCertificationId(name);
    // Leaving early also keeps 46 from reaching test below, which would throw.
    if (IsNoneName(name) || self >= kCertificationCount) {
        return;
    }
    for (int32_t number = 0; number < kCertificationCount; ++number) {
        if (number == self || !mHeld.test(static_cast<size_t>(number))) {
            continue;
        }
        const StringRef other = GetCertificationName(number);
        if (GetCertificationPrerequisites(other).test(static_cast<size_t>(self))) {
            out.push_back(other);
        }
    }
}

bool Certifications::Grant(StringRef name) {
    const int32_t number = GetCertificationId(name);
    if (number >= kCertificationCount || mHeld.test(static_cast<size_t>(number))) {
        return false;
    }
    // Covers the conflicts listed in the new certification's own record. The loop below covers the
    // other direction: certifications whose records list the new one are dropped, except default
    // ones.
    if ((GetCertificationInfo(name).conflicts & mHeld).any()) {
        return false;
    }
    // Set before the loop so that the cascade counts the new certification, and what it implies,
    // when it tests prerequisites.
    mHeld.set(static_cast<size_t>(number));
    for (int32_t other = 0; other < kCertificationCount; ++other) {
        const StringRef otherName = GetCertificationName(other);
        if (!GetCertificationInfo(otherName).conflicts.test(static_cast<size_t>(number)) ||
            IsDefaultCertification(otherName)) {
            continue;
        }
        mHeld.reset(static_cast<size_t>(other));
        RunPrerequisiteCascade();
    }
    return true;
}

// True means the name is known and not a default one, even if it was not held.
bool Certifications::Revoke(StringRef name) {
    const int32_t number = GetCertificationId(name);
    if (number >= kCertificationCount || IsDefaultCertification(name)) {
        return false;
    }
    mHeld.reset(static_cast<size_t>(number));
    RunPrerequisiteCascade();
    return true;
}

// Calls Revoke, which calls this again. If 35 needs 34 and 38 needs 35, with no implications in
// play, revoking 34 removes 35 and then 38. Each nested Revoke clears a held bit or returns at
// once, so the recursion ends.
void Certifications::RunPrerequisiteCascade() {
    for (int32_t number = 0; number < kCertificationCount; ++number) {
        if (!mHeld.test(static_cast<size_t>(number))) {
            continue;
        }
        const StringRef name = GetCertificationName(number);
        if (IsMissingPrerequisite(name)) {
            Revoke(name);
            // The nested call has already scanned again from number 0, so this outer scan has
            // nothing left to do.
            return;
        }
    }
}

// Reads only the conflicts in the record of name. Run before Grant, it removes the held conflicts
// that would make Grant refuse, apart from default certifications, which stay.
void Certifications::RevokeConflictsOf(StringRef name) {
    const CertificationSet conflicts = GetCertificationInfo(name).conflicts;
    for (int32_t number = 0; number < kCertificationCount; ++number) {
        if (!conflicts.test(static_cast<size_t>(number))) {
            continue;
        }
        const StringRef other = GetCertificationName(number);
        if (IsDefaultCertification(other)) {
            continue;
        }
        mHeld.reset(static_cast<size_t>(number));
        RunPrerequisiteCascade();
    }
}

void Certifications::GetNames(std::vector<StringRef>& out) const {
    for (int32_t number = 0; number < kCertificationCount; ++number) {
        if (mHeld.test(static_cast<size_t>(number))) {
            out.push_back(GetCertificationName(number));
        }
    }
}

CertificationSet Certifications::GetEffectiveSet() const {
    CertificationSet effective = mHeld;
    for (int32_t number = 0; number < kCertificationCount; ++number) {
        // Tests mHeld and not the growing result, so implications are followed one step, in
        // agreement with IsHeldOrImplied.
        if (mHeld.test(static_cast<size_t>(number))) {
            effective |= GetCertificationInfo(GetCertificationName(number)).implies;
        }
    }
    return effective;
}

void Certifications::SetTimer(uint32_t seconds) {
    mTimerLength = seconds;
    mTimerStart = GameClock::Get()->wallSeconds;
}

uint32_t Certifications::GetTimeLeft() const {
    // The signed 64-bit difference turns negative when the clock is behind the start, where an
    // unsigned one would wrap. With length 300 and start 1000, a clock of 1120 leaves 180, 990
    // leaves the full 300, and 1300 leaves 0.
    const int64_t elapsed =
        static_cast<int64_t>(GameClock::Get()->wallSeconds) - static_cast<int64_t>(mTimerStart);
    if (elapsed <= 0) {
        return mTimerLength;
    }
    if (elapsed < static_cast<int64_t>(mTimerLength)) {
        return mTimerLength - static_cast<uint32_t>(elapsed);
    }
    return 0;
}
