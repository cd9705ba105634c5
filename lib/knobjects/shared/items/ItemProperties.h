#pragma once
#include <cstdint>
#include <vector>

#include "knobjects/shared/avatar/CertificationTable.h"
#include "knobjects/shared/properties/Properties.h"

// One numbered purchase requirement of an item: the certifications and the
// awards that requirement n needs.
struct PurchaseRequirement {
    int32_t number = 0;
    CertificationSet certifications;
    std::vector<int32_t> awards;
};

// The part of a record that says whether and how a type can be had: allowed,
// buyable, by which empires, behind which timer, with which certifications
// and awards.
class ItemProperties : public Properties {
public:
    // Item flag bits.
    enum ItemFlag : uint32_t {
        kAllowed = 0,
        kCanBuy = 1,
        kPurchaseAms = 2,
        kPurchaseTechPlant = 3,
        kBlackopsCompatible = 4,
    };

    ItemProperties();
    ~ItemProperties() override;

    bool SetProperty(StringRef key, const char* text) override;
    // The record's type name.
    virtual const StringRef& GetName() const = 0;

    // The purchase timer name, or the type name when it is empty.
    StringRef GetPurchaseTimerName() const;
    bool TestItemFlag(uint32_t bit) const { return (itemFlags >> bit) & 1u; }

    uint32_t itemFlags;
    uint32_t purchaseEmpires;  // bit n: empire n may buy and use the type
    uint32_t purchaseInterval;
    StringRef purchaseTimerName;
    uint32_t requiredCommandRank;
    int32_t purchaseModule;  // zure module kind, 0 for none
    std::vector<PurchaseRequirement> purchaseRequirements;
    StringRef primaryCertification;

private:
    PurchaseRequirement& FindOrAddRequirement(int32_t number);
    // Reads the number after prefix when the key begins with it (ignoring
    // case) and a digit follows; false otherwise or when beyond the bound.
    static bool ReadRequirementNumber(const char* key, const char* prefix, int32_t& number);
};
