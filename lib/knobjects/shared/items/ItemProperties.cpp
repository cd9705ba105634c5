/*
 * Reads the purchase rules of an item type from key and text pairs. SetProperty looks in a shared
 * key table first, where two special keys call back into the readers for empires and modules, then
 * tries the two numbered requirement prefixes, and leaves the rest to Properties. Certifications
 * and awards with the same number meet in one PurchaseRequirement, whichever key comes first.
 */
#include "knobjects/shared/items/ItemProperties.h"

#include <strings.h>

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/FileLocal.h"
#include "knobjects/shared/avatar/AwardPropertyManager.h"
#include "knobjects/shared/buildings/zure/ZureModuleTypes.h"
#include "knobjects/shared/properties/RecordKeyTable.h"
#include "knobjects/shared/registry/EmpireNames.h"

namespace {
namespace FILE_LOCAL {
using IP = ItemProperties;
using ItemKey = PropertyFieldKey<IP>;

// These tags travel through the table rows and come back to the callback in SetProperty, which
// uses them to choose a reader.
enum SpecialKey { kPurchaseEmpire, kPurchaseModule };

const RecordKeyTable<IP>& Keys() {
    static const RecordKeyTable<IP> table = [] {
        RecordKeyTable<IP> t;
        t.Add("purchase_interval", &IP::purchaseInterval);
        t.Add("purchase_timer_name", &IP::purchaseTimerName);
        t.Add("command_rank_required", &IP::requiredCommandRank);
        t.Add("primary_certification", &IP::primaryCertification);
        t.AddFlag("allowed", &IP::itemFlags, IP::kAllowed);
        t.AddFlag("can_buy", &IP::itemFlags, IP::kCanBuy);
        t.AddFlag("purchase_ams", &IP::itemFlags, IP::kPurchaseAms);
        t.AddFlag("purchase_tech_plant", &IP::itemFlags, IP::kPurchaseTechPlant);
        t.AddFlag("blackops_compatible", &IP::itemFlags, IP::kBlackopsCompatible);
        // This row names no member because purchaseEmpires is unsigned and does not fit the signed
        // member pointer the callback takes; the callback writes that field directly.
        t.Add("purchase_empire", ItemKey::Special{kPurchaseEmpire});
        t.Add("purchase_module", ItemKey::Special{kPurchaseModule, &IP::purchaseModule});
        return t;
    }();
    return table;
}

// "all", or the empire codes of the empires that may buy the item.
bool ReadPurchaseEmpires(const char* text, uint32_t& empires) {
    const char* value = text != nullptr ? text : "";
    if (strcasecmp(value, "all") == 0) {
        // Seven is bits 0, 1 and 2, one for each empire.
        empires = 7;
        return true;
    }
    // The mask is rebuilt from nothing, so a later text replaces an earlier one. Codes for empires
    // 0 and 2 give 1 + 4 = 5; words that yield no number from 0 to 2 are skipped, and the result
    // is still true.
    empires = 0;
    std::vector<std::string> words;
    Properties::ParseStringVector(value, words);
    for (const std::string& word : words) {
        const int32_t empire = EmpireFromCode(word.c_str());
        if (empire >= 0 && empire <= 2) {
            empires |= 1u << empire;
        }
    }
    return true;
}

// "none", or the name of a zure module kind that sells the item.
bool ReadPurchaseModule(const char* text, int32_t& module) {
    const char* value = text != nullptr ? text : "";
    if (strcasecmp(value, "none") == 0) {
        module = 0;
        return true;
    }
    // Only kinds 2 to 7 can be named here. An unknown name returns false and leaves the module as
    // it was.
    for (uint32_t kind = 2; kind <= 7; ++kind) {
        if (strcasecmp(value, ZureModuleTypeName(kind)) == 0) {
            module = static_cast<int32_t>(kind);
            return true;
        }
    }
    return false;
}

constexpr const char* kRequirementCertification = "requirement_certification";
constexpr const char* kRequirementAward = "requirement_award";
}  // namespace FILE_LOCAL
}  // namespace

// A type starts out allowed, buyable by all three empires, sold at an AMS and usable by black ops
// (bits 0, 1, 2 and 4, together 23). Only the tech plant flag has to be switched on.
ItemProperties::ItemProperties()
    : itemFlags((1u << kAllowed) | (1u << kCanBuy) | (1u << kPurchaseAms) |
                (1u << kBlackopsCompatible)),
      purchaseEmpires(7),
      purchaseInterval(0),
      purchaseTimerName(StringRef::EmptyName()),
      requiredCommandRank(0),
      purchaseModule(0),
      primaryCertification(StringRef::EmptyName()) {
    FILE_LOCAL::Keys();
}

ItemProperties::~ItemProperties() = default;

StringRef ItemProperties::GetPurchaseTimerName() const {
    return purchaseTimerName == StringRef::EmptyName() ? GetName() : purchaseTimerName;
}

PurchaseRequirement& ItemProperties::FindOrAddRequirement(int32_t number) {
    // Entries stand in the order their numbers first appear, not by number: if requirement 3 is
    // read first, it sits at index 0. They therefore have to be found by their number field.
    for (PurchaseRequirement& requirement : purchaseRequirements) {
        if (requirement.number == number) {
            return requirement;
        }
    }
    purchaseRequirements.emplace_back();
    purchaseRequirements.back().number = number;
    // The reference holds only until the next entry is added, since growing the vector may move
    // its elements.
    return purchaseRequirements.back();
}

bool ItemProperties::ReadRequirementNumber(const char* key, const char* prefix, int32_t& number) {
    const size_t length = std::strlen(prefix);
    // A matching prefix means key[length] is at worst the terminating zero. Requiring a digit
    // there shuts out the sign and spaces strtoll would accept, so the number cannot be negative,
    // and the cast is needed because isdigit is undefined for negative char values.
    if (strncasecmp(key, prefix, length) != 0 ||
        !std::isdigit(static_cast<unsigned char>(key[length]))) {
        return false;
    }
    // Too many digits make strtoll return its largest value, which the bound below then rejects.
    // The bound is checked before the result is narrowed to 32 bits.
    const long long n = std::strtoll(key + length, nullptr, 10);
    if (n >= Properties::kMaxIndexedEntries) {
        return false;
    }
    number = static_cast<int32_t>(n);
    return true;
}

bool ItemProperties::SetProperty(StringRef key, const char* text) {
    namespace d = FILE_LOCAL;
    if (const auto* row = d::Keys().Find(key)) {
        return row->ReadSpecialOnly(*this, text, [&](int tag, int32_t ItemProperties::*member) {
            // With just two tags, whatever is not the empire tag is read as the module; a third
            // special key needs its own branch.
            return tag == d::kPurchaseEmpire ? d::ReadPurchaseEmpires(text, purchaseEmpires)
                                             : d::ReadPurchaseModule(text, this->*member);
        });
    }
    int32_t number = 0;
    if (ReadRequirementNumber(key.c_str(), FILE_LOCAL::kRequirementCertification, number)) {
        PurchaseRequirement& requirement = FindOrAddRequirement(number);
        // Repeating a key replaces its certifications and leaves the awards under the same number
        // alone.
        requirement.certifications.reset();
        std::vector<StringRef> names;
        ParseStringRefVector(text, names);
        // The first certification of requirement 0 stands in as the primary one only while none is
        // set. An earlier primary_certification is kept, and a later one overwrites this choice.
        if (number == 0 && primaryCertification == StringRef::EmptyName() && !names.empty()) {
            primaryCertification = names.front();
        }
        for (StringRef name : names) {
            const int32_t id = GetCertificationId(name);
            if (id < kCertificationCount) {
                requirement.certifications.set(static_cast<size_t>(id));
            }
        }
        return true;
    }
    if (ReadRequirementNumber(key.c_str(), FILE_LOCAL::kRequirementAward, number)) {
        PurchaseRequirement& requirement = FindOrAddRequirement(number);
        requirement.awards.clear();
        std::vector<StringRef> names;
        ParseStringRefVector(text, names);
        for (StringRef name : names) {
            const int32_t award = AwardPropertyManager::Get()->GetAwardNumber(name);
            // Names that give a negative award number are dropped, and the key still counts as
            // read.
            if (award >= 0) {
                requirement.awards.push_back(award);
            }
        }
        return true;
    }
    return Properties::SetProperty(key, text);
}
