#pragma once
#include <map>
#include <memory>

#include "core/text/StringRef.h"
#include "knobjects/shared/properties/PropertiesManager.h"

// The records of one class, built on the first request for a type name with
// PropertiesManager::BuildRecord and kept for the cache's life.  A manager's
// getter is one line:
//   WeaponProperties* GetWeaponProperties(StringRef n) override { return weapons_.Get(*this, n); }
// where Record is the class to build (a client subclass, say).
template <class Record>
class PropertiesCache {
public:
    Record* Get(PropertiesManager& manager, StringRef name) {
        auto it = records_.find(name);
        if (it != records_.end()) {
            return it->second.get();
        }
        Record* made = nullptr;
        manager.BuildRecord(name, [&]() -> Properties* {
            auto record = std::make_unique<Record>();
            made = record.get();
            records_.emplace(name, std::move(record));
            return made;
        });
        return made;
    }

    size_t size() const { return records_.size(); }
    void Clear() { records_.clear(); }

private:
    std::map<StringRef, std::unique_ptr<Record>> records_;
};
