#pragma once
#include <bitset>
#include <cstdint>
#include <vector>

#include "core/text/StringRef.h"

class BitStream;

// Certification numbers 0..45; 46 means unknown.
constexpr int32_t kCertificationCount = 46;
// A set of certification numbers; set and test of a number above 45 throw
// std::out_of_range.
using CertificationSet = std::bitset<kCertificationCount>;

// The rule record of one certification.
struct CertificationInfo {
    // Bit 0: needs no purchase; bit 1: empire-specific; bit 2: needs a
    // battle-frame imprint.
    uint32_t flags = 0;
    int32_t category = -1;  // 0 weapons, 1 armour, 2 vehicles, 3 support
    int32_t cost = 0;       // never negative
    CertificationSet prerequisites;
    CertificationSet conflicts;
    CertificationSet implies;
    CertificationSet impliedBy;
};

// The rule tables are built from the static certification table on first use
// and kept for the life of the process.  Unknown names answer 46, the null
// name or the shared blank record.
int32_t GetCertificationId(StringRef name);
StringRef GetCertificationName(int32_t number);
// Appends every certification name (in the tables' name order).
void GetCertificationNames(std::vector<StringRef>& names);
const CertificationInfo& GetCertificationInfo(StringRef name);
bool IsDefaultCertification(StringRef name);
bool IsEmpireSpecificCertification(StringRef name);
bool NeedsImprintCertification(StringRef name);
int32_t GetCertificationCategory(StringRef name);
int32_t GetCertificationCost(StringRef name);
const CertificationSet& GetCertificationPrerequisites(StringRef name);

// Tuning from the game-wide record; a change for an unknown first name goes to
// the shared blank record, an unknown other name adds nothing.
void SetCertificationCost(StringRef name, int32_t cost);
void SetDefaultCertification(StringRef name, bool isDefault);
inline void SetCertificationDefault(StringRef name, bool isDefault) {
    SetDefaultCertification(name, isDefault);
}
void SetNeedsImprint(StringRef name, bool needsImprint);
void ClearCertificationPrerequisites(StringRef name);
void AddCertificationPrerequisite(StringRef name, StringRef other);
void ClearCertificationConflicts(StringRef name);
void AddCertificationConflict(StringRef name, StringRef other);
void ClearCertificationImplications(StringRef name);
void AddCertificationImplication(StringRef name, StringRef other);
// Rebuilds the rule tables from the static table (tests and restarts).
void ResetCertificationTables();

// The 46-bit wire form of a set.
void WriteCertificationSet(BitStream& stream, const CertificationSet& set);
void ReadCertificationSet(BitStream& stream, CertificationSet& set);
inline void SetCertificationBit(CertificationSet& set, int32_t number) {
    set.set(static_cast<size_t>(number));
}
inline bool TestCertificationBit(const CertificationSet& set, int32_t number) {
    return set.test(static_cast<size_t>(number));
}
