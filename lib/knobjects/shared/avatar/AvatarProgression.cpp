// The avatar's experience and ranks, certifications, awards and missions,
// grief and the equipment lock, and its purchase, use and uplink timers.
#include <algorithm>
#include <array>
#include <cstdio>
#include <string>

#include "core/FileLocal.h"
#include "core/Services.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/avatar/AvatarMessages.h"
#include "knobjects/shared/avatar/CertificationTable.h"
#include "knobjects/shared/avatar/Certifications.h"
#include "knobjects/shared/registry/GameObjectMessageCode.h"
#include "knobjects/shared/properties/GameObjectProperties.h"
#include "knobjects/shared/properties/GameProperties.h"
#include "knobjects/shared/avatar/Implants.h"
#include "knobjects/shared/items/ItemProperties.h"
#include "knobjects/shared/properties/PropertiesManager.h"
#include "knobjects/shared/avatar/RankTables.h"

namespace {
namespace FILE_LOCAL {

// Callers must expect null, which stands for a missing manager as well as a missing game record.
GameProperties* FindGameProperties() {
    PropertiesManager* properties = PropertiesManager::Instance();
    return properties != nullptr ? properties->GetGameProperties() : nullptr;
}

struct GriefLevels {
    // Built-in limits for levels 0 to 4, used for each level whose property is absent or does not
    // parse.
    std::array<uint32_t, 5> thresholds{0, 20, 500, 1000, 2000};
    bool loaded = false;
};

// One table shared by the whole program and built on first use.
GriefLevels& Levels() {
    static GriefLevels levels;
    return levels;
}

void LoadGriefLevels() {
    GriefLevels& levels = Levels();
    if (levels.loaded) {
        return;
    }
    // Set before the lookup, so a load without game properties is not tried again; the built-in
    // limits then hold until ResetGriefLevels.
    levels.loaded = true;
    GameProperties* game = FindGameProperties();
    if (game == nullptr) {
        return;
    }
    for (uint32_t level = 0; level < levels.thresholds.size(); ++level) {
        char key[32];
        // Reads grief_level_0 to grief_level_4.
        std::snprintf(key, sizeof key, "grief_level_%u", level);
        std::string text;
        uint32_t value = 0;
        if (game->GetPropertyText(InternName(key), text) &&
            Properties::ParseUnsigned(text.c_str(), value)) {
            levels.thresholds[level] = value;
        }
        // Keeps the limits from falling, which GetGriefLevel's scan relies on. If level 1 is set
        // to 600 and level 2 keeps its built-in 500, level 2 is raised to 600.
        if (level > 0 && levels.thresholds[level] < levels.thresholds[level - 1]) {
            levels.thresholds[level] = levels.thresholds[level - 1];
        }
    }
}

}  // namespace FILE_LOCAL
}  // namespace

// --- experience and ranks --------------------------------------------------------------------

uint32_t Avatar::ImplantSlotsForRank(uint32_t rank) {
    return static_cast<uint32_t>(Implants::GetImplantSlotsForRank(rank));
}

uint32_t Avatar::GetBattleRank() const {
    // The leading :: reaches the free function; without it the name would resolve to this method.
    // Rank is worked out from experience on each call and not stored, so the two cannot disagree.
    return ::GetBattleRank(mBattleExperience);
}

uint32_t Avatar::GetCommandRank() const {
    return ::GetCommandRank(mCommandExperience);
}

// Stores the experience and follows up on what depends on it, in a fixed order: experience notice,
// rank notice, certification points, implant slots. The later steps run just when the rank
// changed.
void Avatar::SetBattleExperience(uint32_t value) {
    if (value == mBattleExperience) {
        return;
    }
    const uint32_t previousRank = GetBattleRank();
    // Built before the assignment to hold the old value and delivered after it, so a handler can
    // compare the payload with the avatar's current experience.
    AvatarBattleExperienceChangedMessage changed(this, mBattleExperience);
    mBattleExperience = value;
    Deliver(changed);
    if (GetBattleRank() == previousRank) {
        return;
    }
    AvatarBattleRankChangedMessage rankChanged(this, previousRank);
    Deliver(rankChanged);
    RecomputeCertificationPoints();
    const uint32_t slots = ImplantSlotsForRank(GetBattleRank());
    // A slot count above 3 is ignored and the previous maximum stays. This notice carries the new
    // count, unlike the two before it.
    if (slots <= 3 && slots != mMaxImplants) {
        mMaxImplants = slots;
        AvatarMaxImplantsChangedMessage message(this, slots);
        Deliver(message);
    }
}

void Avatar::SetCommandExperience(uint32_t value) {
    if (value == mCommandExperience) {
        return;
    }
    const uint32_t previousRank = GetCommandRank();
    AvatarCommandExperienceChangedMessage changed(this, mCommandExperience);
    mCommandExperience = value;
    Deliver(changed);
    if (GetCommandRank() != previousRank) {
        AvatarCommandRankChangedMessage rankChanged(this, previousRank);
        Deliver(rankChanged);
    }
}

// Sets a rank by way of its experience threshold, so partial progress is lost on a change. Asking
// for the current rank leaves the experience untouched.
void Avatar::SetBattleRank(uint32_t rank) {
    if (rank != GetBattleRank()) {
        SetBattleExperience(GetBattleRankExperience(rank));
    }
}

void Avatar::SetCommandRank(uint32_t rank) {
    if (rank != GetCommandRank()) {
        SetCommandExperience(GetCommandRankExperience(rank));
    }
}

namespace {
namespace FILE_LOCAL {
float Progress(uint32_t experience, uint32_t t0, uint32_t t1) {
    // Covers a next rank whose threshold is no higher than this one's; without it the division
    // would be by zero or by a wrapped unsigned difference. Otherwise 1500 between 1000 and 3000
    // gives 500 / 2000 = 0.25.
    if (t0 >= t1) {
        return 0.0f;
    }
    return static_cast<float>(experience - t0) / static_cast<float>(t1 - t0);
}
}  // namespace FILE_LOCAL
}  // namespace

float Avatar::GetBattleRankProgress() const {
    const uint32_t rank = GetBattleRank();
    return FILE_LOCAL::Progress(mBattleExperience, GetBattleRankExperience(rank),
                                GetBattleRankExperience(rank + 1));
}

float Avatar::GetCommandRankProgress() const {
    const uint32_t rank = GetCommandRank();
    return FILE_LOCAL::Progress(mCommandExperience, GetCommandRankExperience(rank),
                                GetCommandRankExperience(rank + 1));
}

// Points grow by one per rank up to 29 at rank 23, hold at 29 through rank 25, then grow by one
// every second rank: 26 gives 30, 27 and 28 give 31, 29 gives 32.
int32_t Avatar::GetCertificationAllowance(uint32_t battleRank) {
    const int32_t rank = static_cast<int32_t>(battleRank);
    if (rank < 24) {
        return rank + 6;
    }
    if (rank <= 25) {
        return 29;
    }
    return 30 + (rank - 25) / 2;
}

// Starts from the rank's allowance and takes off one point per implant slot and the cost of each
// held certification. At rank 10 the allowance is 16; with 2 slots and costs of 9, 5 remain. A
// negative result is reported as 0.
int32_t Avatar::GetAvailableCertificationPoints() const {
    const uint32_t rank = GetBattleRank();
    int32_t points =
        GetCertificationAllowance(rank) - static_cast<int32_t>(ImplantSlotsForRank(rank));
    if (mCertifications != nullptr) {
        std::vector<StringRef> held;
        mCertifications->GetNames(held);
        for (StringRef name : held) {
            points -= GetCertificationCost(name);
        }
    }
    return points < 0 ? 0 : points;
}

// Brings the stored points up to date after a rank or certification change. The notice holds the
// old points and goes out once the new ones are in place.
void Avatar::RecomputeCertificationPoints() {
    const int32_t points = GetAvailableCertificationPoints();
    if (points == mCertificationPoints) {
        return;
    }
    AvatarCertificationPointsChangedMessage message(this, mCertificationPoints);
    mCertificationPoints = points;
    Deliver(message);
}

// --- certifications -----------------------------------------------------------------------------

bool Avatar::IsPrivilegedOrTraining() const {
    return IsTraining() || TestFlag(kFlagPrivileged);
}

bool Avatar::HasCertification(int32_t number, bool implied) const {
    // Privileged and training avatars pass before the certification table is looked at, so they
    // pass even without one.
    if (IsPrivilegedOrTraining()) {
        return true;
    }
    return mCertifications != nullptr && mCertifications->HasCertification(number, implied);
}

bool Avatar::HasCertificationByName(StringRef name, bool implied) const {
    if (IsPrivilegedOrTraining()) {
        return true;
    }
    if (mCertifications == nullptr || name.IsNull()) {
        return false;
    }
    const int32_t number = GetCertificationId(name);
    // An unknown or out-of-range number does not end the search; the name is then tried as a
    // category, so callers may pass either kind of name.
    if (number >= 0 && number < static_cast<int32_t>(kCertificationCount) &&
        mCertifications->HasCertification(number, implied)) {
        return true;
    }
    return mCertifications->HasCertificationInCategory(name.c_str());
}

// There is no privileged shortcut here, unlike HasCertification. Without a certification table
// just an empty set is satisfied.
bool Avatar::HasAllCertifications(const CertificationSet& set) const {
    return mCertifications != nullptr ? mCertifications->HoldsAllOf(set) : set.none();
}

bool Avatar::CanUseObject(const ItemProperties* properties, bool* awardsOnly) const {
    // No record means no requirements, so the object is usable and awardsOnly is left unwritten.
    if (properties == nullptr) {
        return true;
    }
    return MeetsRequirements(properties->purchaseRequirements, awardsOnly);
}

// The entries are alternatives: one fully met entry is enough, and within an entry both its
// certifications and its awards must all be held. An empty list demands nothing.
bool Avatar::MeetsRequirements(const std::vector<PurchaseRequirement>& entries,
                               bool* awardsOnly) const {
    if (IsPrivilegedOrTraining() || entries.empty()) {
        return true;
    }
    bool certificationFailed = false;
    for (const PurchaseRequirement& entry : entries) {
        if (!HasAllCertifications(entry.certifications)) {
            certificationFailed = true;
            continue;
        }
        const bool awardsHeld = std::all_of(entry.awards.begin(), entry.awards.end(),
                                            [this](int32_t award) { return HasAward(award); });
        if (awardsHeld) {
            return true;
        }
    }
    // Written just on failure, so callers should initialise it. It is true when every entry had
    // its certifications met and failed on awards alone; one entry that lacks a certification
    // makes it false.
    if (awardsOnly != nullptr) {
        *awardsOnly = !certificationFailed;
    }
    return false;
}

bool Avatar::CanUseObject(const GameObject* object, bool* awardsOnly) const {
    // The cast is unchecked, so the object passed in must be one whose properties are an
    // ItemProperties record. A null object counts as usable.
    return CanUseObject(
        object != nullptr ? static_cast<const ItemProperties*>(object->GetProperties()) : nullptr,
        awardsOnly);
}

bool Avatar::AddCertification(StringRef name) {
    // The order matters because Grant changes the table: it runs last, after a missing table, a
    // null name and an already held certification have been ruled out.
    if (mCertifications == nullptr || name.IsNull() ||
        mCertifications->HasCertificationByName(name, false) || !mCertifications->Grant(name)) {
        return false;
    }
    // Worked out afresh from the table instead of from the name just added, so the flag stays
    // right whichever certification changed. RemoveCertification does the same.
    AssignAvatarFlag(kAdvancedMedical, mCertifications->HasCertification(35, false));
    AvatarCertificationChangedMessage message(this, 1, name);
    Deliver(message);
    RecomputeCertificationPoints();
    return true;
}

bool Avatar::RemoveCertification(StringRef name) {
    if (mCertifications == nullptr || name.IsNull() ||
        !mCertifications->HasCertificationByName(name, false) || !mCertifications->Revoke(name)) {
        return false;
    }
    AssignAvatarFlag(kAdvancedMedical, mCertifications->HasCertification(35, false));
    // 0 marks a loss where AddCertification sends 1.
    AvatarCertificationChangedMessage message(this, 0, name);
    Deliver(message);
    RecomputeCertificationPoints();
    return true;
}

bool Avatar::SetCertificationCooldown(uint32_t seconds) {
    if (mCertifications == nullptr) {
        return false;
    }
    const bool running = mCertifications->GetTimeLeft() > 0;
    // The call can just start an idle timer or stop a running one. A nonzero time while one runs
    // is refused, so changing its length takes a call with 0 first.
    if (running == (seconds != 0)) {
        return false;
    }
    mCertifications->SetTimer(seconds);
    SendMessage(Avatar_CertificationsCleared);
    return true;
}

uint32_t Avatar::GetCertificationCooldown() const {
    return mCertifications != nullptr ? mCertifications->GetTimeLeft() : 0;
}

int32_t Avatar::GetHackingLevel() const {
    // Tested from the highest level down, so an avatar holding several of these certifications
    // gets the best: 38 gives 3, 37 gives 2 and 36 gives 1.
    if (IsPrivilegedOrTraining() || HasCertification(38, true)) {
        return 3;
    }
    if (HasCertification(37, true)) {
        return 2;
    }
    return HasCertification(36, true) ? 1 : 0;
}

// --- awards and missions
// --------------------------------------------------------------------------

void Avatar::AddAward(int32_t id) {
    // Negative numbers are not awards; -1 marks an empty place in the displayed awards.
    if (id >= 0) {
        mAwards.insert(id);
    }
}

void Avatar::RemoveAward(int32_t id) {
    mAwards.erase(id);
    // Weapons are checked after the award is gone, since awards count towards what
    // MeetsRequirements allows.
    ValidateWeapons(0);
}

// Puts an award in one of four places, 0 to 3, and keeps it from showing twice. With 5, 7, -1, -1
// shown, putting 5 in place 2 first empties place 0 and then gives -1, 7, 5, -1, with a notice for
// each step.
void Avatar::SetDisplayedAward(uint32_t place, int32_t award) {
    if (place > 3) {
        return;
    }
    // Emptying a place skips the search, because -1 may stand in several places at once.
    if (award != -1) {
        for (uint32_t other = 0; other < mDisplayedAwards.size(); ++other) {
            if (other != place && mDisplayedAwards[other] == award) {
                mDisplayedAwards[other] = -1;
                AvatarDisplayedAwardChangedMessage cleared(this, static_cast<int32_t>(other), -1);
                Deliver(cleared);
            }
        }
    }
    mDisplayedAwards[place] = award;
    AvatarDisplayedAwardChangedMessage message(this, static_cast<int32_t>(place), award);
    Deliver(message);
}

int32_t Avatar::GetDisplayedAward(uint32_t place) const {
    return place > 3 ? -1 : mDisplayedAwards[place];
}

void Avatar::AddCompletedMission(StringRef name) {
    // The insertion is evaluated first, so a mission is recorded even on an inactive avatar; just
    // the notice depends on the active flag, and repeats send none.
    if (mCompletedMissions.insert(name).second && TestFlag(kFlagActive)) {
        AvatarCompletedMissionMessage message(this, name);
        Deliver(message);
    }
}

// --- grief and the equipment lock
// --------------------------------------------------------------------

int32_t Avatar::GetGriefLevel(float points) {
    FILE_LOCAL::LoadGriefLevels();
    const auto& thresholds = FILE_LOCAL::Levels().thresholds;
    // The fraction is dropped before comparing, so 499.9 counts as 499 and with the built-in
    // limits is level 1, while 500 is level 2.
    const int64_t value = static_cast<int64_t>(points);
    int32_t level = 0;
    for (uint32_t i = 0; i < thresholds.size(); ++i) {
        // The last limit reached wins, so where two levels share a limit the higher one is
        // returned.
        if (static_cast<int64_t>(thresholds[i]) <= value) {
            level = static_cast<int32_t>(i);
        }
    }
    return level;
}

// Restores the built-in limits and clears the loaded mark, so the next GetGriefLevel reads the
// properties again.
void Avatar::ResetGriefLevels() {
    FILE_LOCAL::Levels() = FILE_LOCAL::GriefLevels{};
}

float Avatar::GetGriefTimeRemaining() const {
    const uint32_t now = NowSeconds();
    // The comparison keeps the unsigned subtraction from wrapping if the clock reads earlier than
    // the stamp. A lock of 300 seconds set 120 seconds ago leaves 180.
    const float elapsed =
        now > mEquipmentLockStamp ? static_cast<float>(now - mEquipmentLockStamp) : 0.0f;
    const float left = mEquipmentLockTime - elapsed;
    return left > 0.0f ? left : 0.0f;
}

// Stores the points, never below 0, and adjusts the equipment lock. The grief notice holds the old
// points and goes out before the lock changes, so a lock notice, if there is one, follows it.
void Avatar::SetGriefPoints(float value) {
    const float previous = mGriefPoints;
    mGriefPoints = value < 0.0f ? 0.0f : value;
    AvatarGriefPointsChangedMessage message(this, previous);
    Deliver(message);
    const int32_t oldLevel = GetGriefLevel(previous);
    const int32_t newLevel = GetGriefLevel(mGriefPoints);
    // The lock reacts just to an avatar that was already at level 3 or above. With the built-in
    // limits, going from 900 to 1100 ends here, because the old level was 2.
    if (oldLevel < 3) {
        return;
    }
    if (newLevel >= 3) {
        const float rise = mGriefPoints - previous;
        if (rise > 0.0f) {
            // Each point gained adds 60 seconds to what is left: from 1100 to 1102 with 30 seconds
            // remaining sets 150.
            SetEquipmentLockTime(GetGriefTimeRemaining() + rise * 60.0f);
        }
    } else if (GetGriefTimeRemaining() > 0.0f) {
        SetEquipmentLockTime(0.0f);
    }
}

void Avatar::SetEquipmentLockTime(float seconds) {
    const float previous = mEquipmentLockTime;
    // Half an hour applies when there is no game record to supply the limit.
    float limit = 1800.0f;
    if (GameProperties* game = FILE_LOCAL::FindGameProperties()) {
        limit = static_cast<float>(game->griefLockMaxSeconds);
    }
    mEquipmentLockTime = std::max(0.0f, std::min(seconds, limit));
    // The stamp restarts with every call, so the time passed in counts from now. To extend a lock,
    // a caller adds GetGriefTimeRemaining first, as SetGriefPoints does.
    mEquipmentLockStamp = NowSeconds();
    AvatarEquipmentLockTimeChangedMessage message(this, previous);
    Deliver(message);
}

// --- timers
// ------------------------------------------------------------------------------------------------

namespace {
namespace FILE_LOCAL {
// Finds the name a purchase timer is kept under. Objects whose records give the same
// purchase_timer_name share one timer; without a record or that property the object's own name is
// used. Setter and getter both go through here and so agree on the key.
StringRef PurchaseKey(StringRef name) {
    PropertiesManager* properties = PropertiesManager::Instance();
    GameObjectProperties* record = properties != nullptr && !name.IsNull()
                                       ? properties->GetGameObjectProperties(name)
                                       : nullptr;
    if (record == nullptr) {
        return name;
    }
    StringRef timerName;
    if (record->GetProperty(InternName("purchase_timer_name"), timerName) && !timerName.IsNull()) {
        return timerName;
    }
    return name;
}
}  // namespace FILE_LOCAL
}  // namespace

void Avatar::SetPurchaseTimer(StringRef name, uint32_t endWallSeconds) {
    const StringRef key = FILE_LOCAL::PurchaseKey(name);
    auto found = mPurchaseTimers.find(key);
    if (found != mPurchaseTimers.end() && found->second == endWallSeconds) {
        return;
    }
    mPurchaseTimers[key] = endWallSeconds;
    // Carries the key and not the name passed in, so for a shared timer listeners see the shared
    // name.
    AvatarPurchaseTimerChangedMessage message(this, key);
    Deliver(message);
}

uint32_t Avatar::GetPurchaseTimer(StringRef name) const {
    auto found = mPurchaseTimers.find(FILE_LOCAL::PurchaseKey(name));
    // 0 means that no timer is recorded.
    return found != mPurchaseTimers.end() ? found->second : 0;
}

// Use timers are kept under the plain name, with no sharing as for purchases. Setting the same end
// time again sends nothing.
void Avatar::SetUseTimer(StringRef name, uint32_t endWallSeconds) {
    auto found = mUseTimers.find(name);
    if (found != mUseTimers.end() && found->second == endWallSeconds) {
        return;
    }
    mUseTimers[name] = endWallSeconds;
    AvatarUseTimerChangedMessage message(this, name);
    Deliver(message);
}

uint32_t Avatar::GetUseTimer(StringRef name) const {
    auto found = mUseTimers.find(name);
    return found != mUseTimers.end() ? found->second : 0;
}

void Avatar::SetUplinkTimer(int32_t kind, uint32_t milliseconds) {
    if (kind < 0 || kind > 5) {
        return;
    }
    UplinkTimer& timer = mUplinkTimers[static_cast<size_t>(kind)];
    // A nonzero duration becomes a deadline on the millisecond clock; 0 ends the timer at once.
    // The old deadline then stays in place but is not read, because the expired mark is tested
    // first.
    if (milliseconds != 0) {
        timer.expired = false;
        timer.end = NowMilliseconds() + milliseconds;
    } else {
        timer.expired = true;
    }
    // The notice holds the duration as passed in, not the deadline.
    AvatarUplinkTimerChangedMessage message(this, kind, milliseconds);
    Deliver(message);
}

// Not const, because a timer found to be past its end is marked expired here and later calls no
// longer consult the clock.
uint32_t Avatar::GetUplinkTimeRemaining(int32_t kind) {
    if (kind < 0 || kind > 5) {
        return 0;
    }
    UplinkTimer& timer = mUplinkTimers[static_cast<size_t>(kind)];
    if (timer.expired) {
        return 0;
    }
    // Signed 64-bit arithmetic makes a passed deadline negative, where an unsigned difference
    // would wrap to a huge remaining time.
    const int64_t left = static_cast<int64_t>(timer.end) - NowMilliseconds();
    if (left < 0) {
        timer.expired = true;
        return 0;
    }
    return static_cast<uint32_t>(left);
}

bool Avatar::IsUplinkReady(int32_t kind) {
    if (kind < 0 || kind > 5) {
        // A kind outside 0 to 5 has no timer to wait for and counts as ready.
        return true;
    }
    UplinkTimer& timer = mUplinkTimers[static_cast<size_t>(kind)];
    if (timer.expired) {
        return true;
    }
    const int64_t left = static_cast<int64_t>(timer.end) - NowMilliseconds();
    if (left < 0) {
        timer.expired = true;
        return true;
    }
    // At the exact deadline the timer is ready but not yet marked expired; a call after that
    // moment marks it.
    return left == 0;
}

namespace {
namespace FILE_LOCAL {
bool SquadExists(int32_t id, bool platoon) {
    if (id == 0) {
        return false;
    }
    const Avatar::RegistryChecks* checks = Services::Get<Avatar::RegistryChecks>();
    Avatar::SquadCheck check = checks != nullptr ? checks->squad : nullptr;
    // Without a registered check a nonzero id is taken as existing. This is the reverse of
    // AddFirstTimeEvent, which refuses when its check is missing.
    return check == nullptr || check(id, platoon);
}
}  // namespace FILE_LOCAL
}  // namespace

void Avatar::SetSquadCheck(SquadCheck check) {
    Services::Require<RegistryChecks>().squad = check;
}

bool Avatar::CanUseUplink(int32_t kind) const {
    // Both tables are indexed by command rank and have six entries, so the cases below test for
    // rank 5 or less before reading. Here just ranks 4 and 5 have a nonzero entry; in the next
    // table ranks 3 to 5 do.
    static const int32_t kSeeEnemies[6] = {0, 0, 0, 0, 128, 1000};
    static const int32_t kEmpBlast[6] = {0, 0, 0, 50, 50, 50};
    const uint32_t rank = GetCommandRank();
    switch (kind) {
        case 0:
            return rank >= 2;
        case 1:
            return rank <= 5 && kSeeEnemies[rank] > 0;
        case 2:
            return rank <= 5 && kEmpBlast[rank] > 0;
        case 3:
            return rank == 4 || rank == 5;
        case 4:
            // Depends on position and not on command rank: the avatar must hold position 0 in its
            // squad, and for kind 5 position 0 in the platoon as well.
            return FILE_LOCAL::SquadExists(mSquadId, false) && mSquadPosition == 0;
        case 5:
            return FILE_LOCAL::SquadExists(mPlatoonId, true) && mPlatoonPosition == 0 &&
                   mSquadPosition == 0;
        default:
            return false;
    }
}

uint32_t Avatar::GetBfmImprintCaptureRequirement() const {
    GameProperties* game = FILE_LOCAL::FindGameProperties();
    if (game == nullptr) {
        // Without game properties the requirement is 99, so NeedsCavernCaptures stays true for an
        // avatar with fewer captures that is not imprinted.
        return 99;
    }
    // Takes the largest of the three counts, so reaching it satisfies each of them: 5, 10 and 15
    // give 15.
    return std::max(
        {game->GetBfmCapsToImprint(0), game->GetBfmCapsToImprint(1), game->GetBfmCapsToImprint(2)});
}

bool Avatar::NeedsCavernCaptures() const {
    return !TestAvatarFlag(kImprinted) && mCavernCaptures < GetBfmImprintCaptureRequirement();
}

bool Avatar::NeedsCavernKills() const {
    GameProperties* game = FILE_LOCAL::FindGameProperties();
    // Missing game properties mean that no kills are needed, unlike the capture test, which falls
    // back to 99. An imprinted avatar needs neither.
    return game != nullptr && !TestAvatarFlag(kImprinted) &&
           mCavernKills < game->bfmNumKillsToImprint;
}
