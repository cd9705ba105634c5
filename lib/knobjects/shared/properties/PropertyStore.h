#pragma once
#include <cstddef>
#include <map>
#include <memory>
#include <typeindex>
#include <unordered_map>

#include "core/text/StringRef.h"

class Properties;

// The property records of every record class, kept by record class and type
// name.  The store only keeps what it is given; PropertiesManager::Get<T>
// decides when a record is built.  A record class may have its own factory
// (a client class standing in for a shared one); without one the caller's
// fallback makes the record.
class PropertyStore {
public:
    // A record as made: its owner, and the record as the class it was asked
    // for (a void pointer converted from exactly that class, so that no cast
    // through a virtual base is ever needed to give it back).
    struct Made {
        std::unique_ptr<Properties> record;
        void* typed = nullptr;
    };
    using Factory = Made (*)();

    PropertyStore();
    ~PropertyStore();
    PropertyStore(const PropertyStore&) = delete;
    PropertyStore& operator=(const PropertyStore&) = delete;

    // The record kept for the name (as its class's pointer); null when none is.
    void* Find(std::type_index type, StringRef name) const;
    // Keeps the record under the name and gives it back; a record already
    // kept there stays and is given back instead.  Null for a null record.
    Made* Keep(std::type_index type, StringRef name, Made made);
    // The factory set for the record class, else the fallback.
    Factory GetFactory(std::type_index type, Factory fallback) const;
    void SetFactory(std::type_index type, Factory factory);
    // Records kept of one class.
    size_t Count(std::type_index type) const;
    // Drops every record (the factories stay).
    void Clear();

private:
    struct Slot {
        Factory factory = nullptr;
        std::map<StringRef, Made> records;
    };
    std::unordered_map<std::type_index, Slot> mSlots;
};
