/*
 * Keeps what the client knows of one building in a zone, with small values packed into shared
 * words through SetBits and SetFlags. Hack, claim and module times arrive as durations and are
 * stored as points on the game clock, so the getters can work out the current figure without
 * further updates. The eight per-empire values are allocated only when one is first set.
 */
#include "knshare/zones/ZoneBuildingInfo.h"

#include "core/GameClock.h"

ZoneBuildingInfo::ZoneBuildingInfo(uint16_t zone, uint16_t guid, StringRef typeName,
                                   StringRef objectName, const float position[3], int32_t heading,
                                   uint32_t buildingType, bool captureTheFlag, bool capitol,
                                   uint16_t soiRadius)
    : zone_(zone),
      guid_(guid),
      typeName_(typeName),
      objectName_(objectName),
      position_{position[0], position[1], position[2]},
      heading_(heading),
      soiRadius_(soiRadius) {
    SetFlags(kFlagCaptureTheFlag, captureTheFlag);
    SetFlags(kFlagCapitol, capitol);
    SetBits(identity_, 0, 6, buildingType);
    // Both empire fields start at 3, the value SetStatus also stores when there is no status.
    SetBits(identity_, 6, 8, 3);
    SetBits(identity_, 14, 8, 3);
}

// The masks keep just the bits that the packed fields use: 22 in identity_ (6 + 8 + 8), the low 28
// in state_ and 10 in module_. A new field above them needs a wider mask here, or copies lose it.
ZoneBuildingInfo::ZoneBuildingInfo(const ZoneBuildingInfo& other)
    : flags_(other.flags_),
      zone_(other.zone_),
      guid_(other.guid_),
      typeName_(other.typeName_),
      objectName_(other.objectName_),
      position_{other.position_[0], other.position_[1], other.position_[2]},
      heading_(other.heading_),
      soiRadius_(other.soiRadius_),
      identity_(other.identity_ & 0x3FFFFF),
      hackEnd_(other.hackEnd_),
      claimantName_(other.claimantName_),
      level_(other.level_),
      state_(other.state_ & 0x0FFFFFFF),
      module_(other.module_ & 0x3FF),
      statusCode_(other.statusCode_),
      statusEmpire_(other.statusEmpire_) {
    // The array has a single owner, so the copy gets an array of its own and later changes to one
    // building don't show in the other.
    if (other.empireValues_) {
        empireValues_ = std::make_unique<std::array<int32_t, 8>>(*other.empireValues_);
    }
}

ZoneBuildingInfo::~ZoneBuildingInfo() = default;

uint32_t ZoneBuildingInfo::Now() {
    return GameClock::Get()->now;
}

// Replaces one field of a packed word and leaves the rest. For shift 6, width 8 and value 3 the
// mask is 0x3FC0 and the field becomes 0xC0. Excess high bits of the value are cut off, so -1 in
// an 8-bit field is stored as 255. The width must be below 32, as a full shift is undefined.
void ZoneBuildingInfo::SetBits(uint32_t& word, int shift, uint32_t width, uint32_t value) {
    const uint32_t mask = ((1u << width) - 1u) << shift;
    word = (word & ~mask) | ((value << shift) & mask);
}

void ZoneBuildingInfo::SetFlags(uint32_t bits, bool on) {
    flags_ = on ? (flags_ | bits) : (flags_ & ~bits);
}

void ZoneBuildingInfo::SetEmpire(int32_t empire) {
    SetBits(identity_, 6, 8, static_cast<uint32_t>(empire));
}

void ZoneBuildingInfo::SetHacked(bool hacked) {
    SetFlags(kFlagHacked, hacked);
}

void ZoneBuildingInfo::SetHackEmpire(int32_t empire) {
    SetBits(identity_, 14, 8, static_cast<uint32_t>(empire));
}

void ZoneBuildingInfo::SetHackTimeLeft(uint32_t milliseconds) {
    // Stored as an end time, from which GetHackTimeLeft counts down.
    hackEnd_ = Now() + milliseconds;
}

void ZoneBuildingInfo::SetClaimId(int32_t claimId) {
    claimId_ = claimId;
}

int32_t ZoneBuildingInfo::GetClaimId() const {
    return claimId_;
}

void ZoneBuildingInfo::SetClaimantName(const std::u16string& name) {
    claimantName_ = name;
}

const std::u16string& ZoneBuildingInfo::GetClaimantName() const {
    return claimantName_;
}

void ZoneBuildingInfo::SetClaimTag(int32_t tag) {
    claimTag_ = tag;
}

int32_t ZoneBuildingInfo::GetClaimTag() const {
    return claimTag_;
}

// The claim id must be set before this call: with an id of 0 the start is stored as 0 and the
// elapsed time is lost.
void ZoneBuildingInfo::SetClaimElapsed(uint32_t milliseconds) {
    claimStart_ = GetClaimId() != 0 ? Now() - milliseconds : 0;
}

void ZoneBuildingInfo::SetLevel(int32_t level) {
    level_ = level;
}

// state_ holds the code in bits 0..1, the indicator bits in 8..14, module mask B in 15..24 and the
// broadcast bits of the three empires in 25..27.
void ZoneBuildingInfo::SetStateCode(uint32_t code) {
    SetBits(state_, 0, 2, code);
}

void ZoneBuildingInfo::SetIndicatorBits(uint32_t bits) {
    SetBits(state_, 8, 7, bits);
}

void ZoneBuildingInfo::SetModuleMaskA(uint32_t mask) {
    SetBits(module_, 0, 10, mask);
}

// A second call for the same module type replaces the earlier end time.
void ZoneBuildingInfo::SetModuleTimer(uint32_t moduleType, uint32_t milliseconds) {
    moduleTimers_[moduleType] = Now() + milliseconds;
}

void ZoneBuildingInfo::ClearModuleTimer(uint32_t moduleType) {
    moduleTimers_.erase(moduleType);
}

// Creates the array filled with zeros on first use. The index isn't checked here and must be below
// 8; the A and B setters see to that.
void ZoneBuildingInfo::SetEmpireValue(uint32_t index, int32_t value) {
    if (!empireValues_) {
        empireValues_ = std::make_unique<std::array<int32_t, 8>>();
        empireValues_->fill(0);
    }
    (*empireValues_)[index] = value;
}

void ZoneBuildingInfo::SetEmpireValueA(uint32_t index, int32_t value) {
    if (index < 4) {
        SetEmpireValue(index, value);
    }
}

void ZoneBuildingInfo::SetEmpireValueB(uint32_t index, int32_t value) {
    if (index < 4) {
        // Set A takes places 0..3 of the array and set B places 4..7, so B's index 2 is place 6.
        SetEmpireValue(4 + index, value);
    }
}

int32_t ZoneBuildingInfo::GetEmpireValueA(uint32_t index) const {
    // Before any value is set there is no array, and each index reads as 0.
    return empireValues_ && index < 4 ? (*empireValues_)[index] : 0;
}

int32_t ZoneBuildingInfo::GetEmpireValueB(uint32_t index) const {
    return empireValues_ && index < 4 ? (*empireValues_)[4 + index] : 0;
}

void ZoneBuildingInfo::SetLinked(bool linked) {
    SetFlags(kFlagLinked, linked);
}

void ZoneBuildingInfo::SetServerFlagA(bool on) {
    SetFlags(kFlagServerA, on);
}

void ZoneBuildingInfo::SetModuleMaskB(uint32_t mask) {
    SetBits(state_, 15, 10, mask);
}

void ZoneBuildingInfo::SetServerFlagB(bool on) {
    SetFlags(kFlagServerB, on);
}

void ZoneBuildingInfo::SetServerFlagC(bool on) {
    SetFlags(kFlagServerC, on);
}

// With kNoStatus the given flag and empire are ignored: the flag is cleared and the empire becomes
// 3.
void ZoneBuildingInfo::SetStatus(int32_t code, bool flag, int32_t empire) {
    statusCode_ = code;
    const bool none = code == kNoStatus;
    SetFlags(kFlagStatus, !none && flag);
    statusEmpire_ = none ? 3 : empire;
}

uint32_t ZoneBuildingInfo::GetHackTimeLeft() const {
    // Read as a signed number, the difference turns negative once the end has passed: an end of
    // 900 at time 1000 gives -100, which is returned as 0.
    const int32_t left = static_cast<int32_t>(hackEnd_ - Now());
    return left > 0 ? static_cast<uint32_t>(left) : 0;
}

uint32_t ZoneBuildingInfo::GetClaimDuration() const {
    if (GetClaimId() == 0) {
        return 0;
    }
    // A start later than the current time gives a negative difference, which counts as 0.
    const int32_t elapsed = static_cast<int32_t>(Now() - claimStart_);
    return elapsed > 0 ? static_cast<uint32_t>(elapsed) : 0;
}

bool ZoneBuildingInfo::HasModuleTimer(uint32_t moduleType) const {
    return moduleTimers_.count(moduleType) != 0;
}

// Returns 0 for a missing timer but a negative number for one that has run out, since the entry
// stays until ClearModuleTimer. HasModuleTimer tells a missing timer from one at exactly 0.
int32_t ZoneBuildingInfo::GetModuleTimeLeft(uint32_t moduleType) const {
    const auto it = moduleTimers_.find(moduleType);
    return it != moduleTimers_.end() ? static_cast<int32_t>(it->second - Now()) : 0;
}

bool ZoneBuildingInfo::HasModule(uint32_t moduleType) const {
    // The range is tested first because shifting by 32 or more is undefined.
    return moduleType < kModuleTypeCount && (GetModuleMaskA() & (1u << moduleType)) != 0;
}

// Measures in the ground plane only and compares squares, which avoids a square root. A point on
// the edge counts as inside: with radius 300, offsets of 180 and 240 give 90000 on both sides.
bool ZoneBuildingInfo::ContainsPoint(float x, float y) const {
    const float dx = x - position_[0];
    const float dy = y - position_[1];
    const float radius = static_cast<float>(soiRadius_);
    return dx * dx + dy * dy <= radius * radius;
}

void ZoneBuildingInfo::SetBroadcast(int32_t empire, bool on) {
    if (empire < 0 || empire > 2) {
        return;
    }
    // Empire 0 uses bit 25, just above module mask B. The range check above keeps the shift within
    // the three broadcast bits.
    const uint32_t bit = 1u << (25 + empire);
    state_ = on ? (state_ | bit) : (state_ & ~bit);
}

bool ZoneBuildingInfo::IsBroadcastBitSet(int32_t empire) const {
    return empire >= 0 && empire <= 2 && (state_ & (1u << (25 + empire))) != 0;
}

// A building of type 49 never counts as broadcast here, though its bit may be set and
// IsBroadcastBitSet reports it.
bool ZoneBuildingInfo::IsBroadcastFor(int32_t empire) const {
    return IsBroadcastBitSet(empire) && GetBuildingType() != 49;
}
