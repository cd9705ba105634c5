/*
 * Keeps the rules of the certifications in tables built on first use and answers questions about
 * them by name or by number. The constant rows are copied into maps keyed by name and an array
 * indexed by number; getters and setters then reach a record through the same lookup.
 * Prerequisites, conflicts and implications start empty and are filled through the Add functions
 * as sets of numbers. The tables are shared by the whole process, so a change made by a setter
 * shows in later queries until the tables are reset.
 */
#include "knobjects/shared/avatar/CertificationTable.h"

#include <map>
#include <memory>

#include "core/BitStream.h"
#include "core/FileLocal.h"

namespace {
namespace FILE_LOCAL {
struct CertificationRow {
    const char* name;
    int32_t number;
    int32_t category;
    int32_t cost;
    bool empireSpecific;
};

// A certification's number is the second column, not the row's position: the rows numbered 24 and
// 25 stand last. The numbers must cover 0..45 without repeats, because each is an index into the
// names array and a bit in a CertificationSet.
const CertificationRow kRows[kCertificationCount] = {
    {"standard_assault", 0, 0, 0, false},
    {"medium_assault", 1, 0, 1, false},
    {"heavy_assault", 2, 0, 1, false},
    {"special_assault", 3, 0, 1, false},
    {"anti_vehicular", 4, 0, 1, false},
    {"Sniper", 5, 0, 1, false},
    {"special_assault_2", 6, 0, 1, false},
    {"air_cavalry_scout", 7, 2, 1, false},
    {"air_cavalry_interceptor", 8, 2, 1, false},
    {"air_cavalry_assault", 9, 2, 1, false},
    {"air_support", 10, 2, 1, false},
    {"quad_all", 11, 2, 1, false},
    {"light_scout", 12, 2, 1, false},
    {"assault_buggy", 13, 2, 1, true},
    {"armored_assault1", 14, 2, 1, true},
    {"armored_assault2", 15, 2, 1, true},
    {"ground_transport", 16, 2, 1, true},
    {"ground_support", 17, 2, 1, false},
    {"bfm_basic", 18, 2, 1, false},
    {"flail", 19, 2, 1, false},
    {"switchblade", 20, 2, 1, false},
    {"skirmisher", 21, 2, 1, false},
    {"phantasm", 22, 2, 1, false},
    {"gunship", 23, 2, 1, false},
    {"empire_issue", 26, 1, 0, false},
    {"agile_armor", 27, 1, 1, false},
    {"reinforced_armor", 28, 1, 1, false},
    {"infiltration_suit", 29, 1, 1, false},
    {"max_anti_aircraft", 30, 1, 1, true},
    {"max_anti_personnel", 31, 1, 1, true},
    {"max_anti_vehicular", 32, 1, 1, true},
    {"max_all", 33, 1, 1, true},
    {"Medical", 34, 3, 1, false},
    {"advanced_medical", 35, 3, 1, false},
    {"Hacking", 36, 3, 1, false},
    {"advanced_hacking", 37, 3, 1, false},
    {"expert_hacking", 38, 3, 1, false},
    {"virus_hacking", 39, 3, 1, false},
    {"electronics_expert", 40, 3, 1, false},
    {"Repair", 41, 3, 1, false},
    {"combat_engineering", 42, 3, 1, false},
    {"ce_defense", 43, 3, 1, false},
    {"ce_offense", 44, 3, 1, false},
    {"ce_advanced", 45, 3, 1, false},
    {"bfm_aa_gunnery", 24, 2, 1, false},
    {"bfm_ai_gunnery", 25, 2, 1, false},
};

struct CertificationTables {
    std::map<StringRef, CertificationInfo> info;
    std::map<StringRef, int32_t> numbers;
    StringRef names[kCertificationCount];
    CertificationInfo blank;

    CertificationTables() {
        for (const CertificationRow& row : kRows) {
            const StringRef name = InternName(row.name);
            CertificationInfo& record = info[name];
            // With cost 0 "standard_assault" gets flags 1; "max_all", with cost 1 and the empire
            // mark, gets 2; "Medical" gets 0.
            record.flags = (row.cost < 1 ? 1u : 0u) | (row.empireSpecific ? 2u : 0u);
            record.category = row.category;
            record.cost = row.cost;
            numbers[name] = row.number;
            names[row.number] = name;
        }
        // The loop assigns the flags outright, so this bit has to be added after it.
        info[InternName("bfm_basic")].flags |= 4u;
    }
};

// Holding a pointer instead of the tables themselves lets ResetCertificationTables drop them and
// Tables build them again.
std::unique_ptr<CertificationTables>& TablesSlot() {
    static std::unique_ptr<CertificationTables> tables;
    return tables;
}

CertificationTables& Tables() {
    auto& slot = TablesSlot();
    if (!slot) {
        slot = std::make_unique<CertificationTables>();
    }
    return *slot;
}

// Looking up other records leaves the returned reference valid, but a reset destroys the records.
// A reference obtained here or from GetCertificationInfo must not be kept across
// ResetCertificationTables.
CertificationInfo& MutableInfo(StringRef name) {
    CertificationTables& tables = Tables();
    auto it = tables.info.find(name);
    return it == tables.info.end() ? tables.blank : it->second;
}
}  // namespace FILE_LOCAL
}  // namespace

int32_t GetCertificationId(StringRef name) {
    const auto& numbers = FILE_LOCAL::Tables().numbers;
    auto it = numbers.find(name);
    return it == numbers.end() ? kCertificationCount : it->second;
}

StringRef GetCertificationName(int32_t number) {
    if (number < 0 || number >= kCertificationCount) {
        return StringRef::NullName();
    }
    return FILE_LOCAL::Tables().names[number];
}

void GetCertificationNames(std::vector<StringRef>& names) {
    for (const auto& entry : FILE_LOCAL::Tables().info) {
        names.push_back(entry.first);
    }
}

const CertificationInfo& GetCertificationInfo(StringRef name) {
    return FILE_LOCAL::MutableInfo(name);
}

bool IsDefaultCertification(StringRef name) {
    return (GetCertificationInfo(name).flags & 1u) != 0;
}

bool IsEmpireSpecificCertification(StringRef name) {
    return (GetCertificationInfo(name).flags & 2u) != 0;
}

bool NeedsImprintCertification(StringRef name) {
    return (GetCertificationInfo(name).flags & 4u) != 0;
}

int32_t GetCertificationCategory(StringRef name) {
    return GetCertificationInfo(name).category;
}

int32_t GetCertificationCost(StringRef name) {
    return GetCertificationInfo(name).cost;
}

const CertificationSet& GetCertificationPrerequisites(StringRef name) {
    return GetCertificationInfo(name).prerequisites;
}

// The default flag is derived from the cost only while the tables are built. Setting the cost to 0
// here therefore does not make a certification a default one; SetDefaultCertification does that. A
// negative cost is stored as 0.
void SetCertificationCost(StringRef name, int32_t cost) {
    FILE_LOCAL::MutableInfo(name).cost = cost < 1 ? 0 : cost;
}

void SetDefaultCertification(StringRef name, bool isDefault) {
    uint32_t& flags = FILE_LOCAL::MutableInfo(name).flags;
    flags = isDefault ? (flags | 1u) : (flags & ~1u);
}

void SetNeedsImprint(StringRef name, bool needsImprint) {
    uint32_t& flags = FILE_LOCAL::MutableInfo(name).flags;
    flags = needsImprint ? (flags | 4u) : (flags & ~4u);
}

void ClearCertificationPrerequisites(StringRef name) {
    FILE_LOCAL::MutableInfo(name).prerequisites.reset();
}

void AddCertificationPrerequisite(StringRef name, StringRef other) {
    const int32_t number = GetCertificationId(other);
    // An unknown name gives 46, for which set would throw.
    if (number < kCertificationCount) {
        FILE_LOCAL::MutableInfo(name).prerequisites.set(number);
    }
}

void ClearCertificationConflicts(StringRef name) {
    FILE_LOCAL::MutableInfo(name).conflicts.reset();
}

void AddCertificationConflict(StringRef name, StringRef other) {
    const int32_t number = GetCertificationId(other);
    if (number < kCertificationCount) {
        FILE_LOCAL::MutableInfo(name).conflicts.set(number);
    }
}

// Also drops the impliedBy bits that earlier AddCertificationImplication calls for other names
// left in this record, so the clearing has to be finished before implications are added.
void ClearCertificationImplications(StringRef name) {
    CertificationInfo& info = FILE_LOCAL::MutableInfo(name);
    info.implies.reset();
    info.impliedBy.reset();
}

// Records the link on both sides, so it can be followed from either end. If "advanced_medical"
// (35) implies "Medical" (34), bit 34 is set in the implies set of the first and bit 35 in the
// impliedBy set of the second.
void AddCertificationImplication(StringRef name, StringRef other) {
    const int32_t otherNumber = GetCertificationId(other);
    if (otherNumber >= kCertificationCount) {
        return;
    }
    FILE_LOCAL::MutableInfo(name).implies.set(otherNumber);
    const int32_t number = GetCertificationId(name);
    if (number < kCertificationCount) {
        FILE_LOCAL::MutableInfo(other).impliedBy.set(number);
    }
}

// Changes made through the setters and Add functions are lost; the next query builds the tables
// from the constant rows alone.
void ResetCertificationTables() {
    FILE_LOCAL::TablesSlot().reset();
}

// Number n goes to bit n % 8 of byte n / 8, lowest bit first: number 10 is bit 2 of byte 1. Six
// bytes give 48 bits, of which the last two stay unused. ReadCertificationSet has to mirror this
// layout.
void WriteCertificationSet(BitStream& stream, const CertificationSet& set) {
    uint8_t bytes[6] = {};
    for (size_t n = 0; n < set.size(); ++n) {
        if (set.test(n)) {
            bytes[n / 8] |= static_cast<uint8_t>(1u << (n % 8));
        }
    }
    stream.WriteBits(bytes, kCertificationCount);
}

void ReadCertificationSet(BitStream& stream, CertificationSet& set) {
    uint8_t bytes[6] = {};
    stream.ReadBits(bytes, kCertificationCount);
    // The set is replaced, not merged: numbers held before the read do not survive it.
    set.reset();
    for (size_t n = 0; n < set.size(); ++n) {
        if ((bytes[n / 8] >> (n % 8)) & 1u) {
            set.set(n);
        }
    }
}
