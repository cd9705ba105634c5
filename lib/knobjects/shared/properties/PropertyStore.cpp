/*
 * Keeps records in one slot per record class, each slot pairing an optional factory with a map
 * from type name to record. Lookups leave the slots alone, whereas Keep and SetFactory create a
 * missing one.
 */
#include "knobjects/shared/properties/PropertyStore.h"

#include <utility>

#include "knobjects/shared/properties/Properties.h"

PropertyStore::PropertyStore() = default;

// Defined here because destroying the unique_ptr members needs the complete Properties type, which
// the header just declares.
PropertyStore::~PropertyStore() = default;

void* PropertyStore::Find(std::type_index type, StringRef name) const {
    const auto slot = mSlots.find(type);
    if (slot == mSlots.end()) {
        return nullptr;
    }
    const auto it = slot->second.records.find(name);
    return it != slot->second.records.end() ? it->second.typed : nullptr;
}

PropertyStore::Made* PropertyStore::Keep(std::type_index type, StringRef name, Made made) {
    if (made.record == nullptr) {
        return nullptr;
    }
    auto& records = mSlots[type].records;
    // emplace leaves an existing entry in place, and map nodes do not move, so the returned
    // pointer holds until Clear or the store's destruction.
    return &records.emplace(name, std::move(made)).first->second;
}

PropertyStore::Factory PropertyStore::GetFactory(std::type_index type, Factory fallback) const {
    const auto slot = mSlots.find(type);
    return slot != mSlots.end() && slot->second.factory != nullptr ? slot->second.factory
                                                                   : fallback;
}

void PropertyStore::SetFactory(std::type_index type, Factory factory) {
    mSlots[type].factory = factory;
}

size_t PropertyStore::Count(std::type_index type) const {
    const auto slot = mSlots.find(type);
    return slot != mSlots.end() ? slot->second.records.size() : 0;
}

void PropertyStore::Clear() {
    for (auto& [type, slot] : mSlots) {
        slot.records.clear();
    }
}
