#pragma once
#include <cstdint>

#include "knclient/properties/ClientGameObjectProperties.h"
#include "knobjects/shared/items/InventoryObjectProperties.h"

// The client record of every inventory item: the pose a soldier holds it in
// and its size class.
class ClientInventoryObjectProperties : public ClientGameObjectProperties,
                                        public virtual InventoryObjectProperties {
public:
    enum BasePose : uint32_t {
        kPoseNone = 0,
        kPosePistol = 1,
        kPoseRifle = 2,
        kPoseLow = 3,
        kPoseChaingun = 4,
        kPoseSword = 5,
    };
    enum SizeClass : uint32_t { kSmall = 0, kMedium = 1, kLarge = 2 };

    ClientInventoryObjectProperties();
    ~ClientInventoryObjectProperties() override;

    // basepose and size_class; other keys go to the client base, then to the
    // shared inventory record, whose result is returned.
    bool SetProperty(StringRef key, const char* text) override;

    uint32_t basePose = kPoseNone;
    uint32_t sizeClass = kSmall;

protected:
    // The two keys of this record; false when the key is neither.
    bool SetInventoryKey(StringRef key, const char* text, bool& result);
};
