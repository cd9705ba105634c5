#include "knobjects/shared/items/ItemProperties.h"

#include <strings.h>

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/FileLocal.h"
#include "knobjects/shared/avatar/AwardPropertyManager.h"
#include "knobjects/shared/registry/EmpireNames.h"
#include "knobjects/shared/buildings/ZureModuleTypes.h"

namespace {
namespace FILE_LOCAL {
struct ItemKeys {
    StringRef purchaseInterval{"purchase_interval"};
    StringRef purchaseTimerName{"purchase_timer_name"};
    StringRef commandRankRequired{"command_rank_required"};
    StringRef primaryCertification{"primary_certification"};
    StringRef allowed{"allowed"};
    StringRef canBuy{"can_buy"};
    StringRef purchaseAms{"purchase_ams"};
    StringRef purchaseTechPlant{"purchase_tech_plant"};
    StringRef blackopsCompatible{"blackops_compatible"};
    StringRef purchaseEmpire{"purchase_empire"};
    StringRef purchaseModule{"purchase_module"};
};

const ItemKeys& Keys() {
    static const ItemKeys keys;
    return keys;
}

constexpr const char* kRequirementCertification = "requirement_certification";
constexpr const char* kRequirementAward = "requirement_award";
}  // namespace FILE_LOCAL
}  // namespace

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
    for (PurchaseRequirement& requirement : purchaseRequirements) {
        if (requirement.number == number) {
            return requirement;
        }
    }
    purchaseRequirements.emplace_back();
    purchaseRequirements.back().number = number;
    return purchaseRequirements.back();
}

bool ItemProperties::ReadRequirementNumber(const char* key, const char* prefix, int32_t& number) {
    const size_t length = std::strlen(prefix);
    if (strncasecmp(key, prefix, length) != 0 ||
        !std::isdigit(static_cast<unsigned char>(key[length]))) {
        return false;
    }
    const long long n = std::strtoll(key + length, nullptr, 10);
    if (n >= Properties::kMaxIndexedEntries) {
        return false;
    }
    number = static_cast<int32_t>(n);
    return true;
}

bool ItemProperties::SetProperty(StringRef key, const char* text) {
    const auto& k = FILE_LOCAL::Keys();
    if (key == k.purchaseInterval) {
        return ParseUnsigned(text, purchaseInterval);
    }
    if (key == k.purchaseTimerName) {
        return ParseStringRef(text, purchaseTimerName);
    }
    if (key == k.commandRankRequired) {
        return ParseUnsigned(text, requiredCommandRank);
    }
    if (key == k.primaryCertification) {
        return ParseStringRef(text, primaryCertification);
    }
    const StringRef flagKeys[] = {k.allowed, k.canBuy, k.purchaseAms, k.purchaseTechPlant,
                                  k.blackopsCompatible};
    for (uint32_t bit = 0; bit < 5; ++bit) {
        if (key == flagKeys[bit]) {
            return ParseFlag(text, itemFlags, 1u << bit);
        }
    }
    if (key == k.purchaseEmpire) {
        const char* value = text != nullptr ? text : "";
        if (strcasecmp(value, "all") == 0) {
            purchaseEmpires = 7;
            return true;
        }
        purchaseEmpires = 0;
        std::vector<std::string> words;
        ParseStringVector(value, words);
        for (const std::string& word : words) {
            const int32_t empire = EmpireFromCode(word.c_str());
            if (empire >= 0 && empire <= 2) {
                purchaseEmpires |= 1u << empire;
            }
        }
        return true;
    }
    if (key == k.purchaseModule) {
        const char* value = text != nullptr ? text : "";
        if (strcasecmp(value, "none") == 0) {
            purchaseModule = 0;
            return true;
        }
        for (uint32_t module = 2; module <= 7; ++module) {
            if (strcasecmp(value, ZureModuleTypeName(module)) == 0) {
                purchaseModule = static_cast<int32_t>(module);
                return true;
            }
        }
        return false;
    }
    int32_t number = 0;
    if (ReadRequirementNumber(key.c_str(), FILE_LOCAL::kRequirementCertification, number)) {
        PurchaseRequirement& requirement = FindOrAddRequirement(number);
        requirement.certifications.reset();
        std::vector<StringRef> names;
        ParseStringRefVector(text, names);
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
            const int32_t award = AwardPropertyManager::Instance()->GetAwardNumber(name);
            if (award >= 0) {
                requirement.awards.push_back(award);
            }
        }
        return true;
    }
    return Properties::SetProperty(key, text);
}
