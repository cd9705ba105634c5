#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/text/StringRef.h"
#include "knobjects/shared/properties/PropertiesManager.h"
#include "support/ObjectTestFixture.h"

namespace proptest {

using Keys = objtest::TestObjectDatabase::Keys;

// Client records built from game_objects entries written into a temp
// database, through the manager's record builder (parents first).
class RecordBuilder {
public:
    RecordBuilder() { manager.Initialize(); }

    void Add(const std::string& name, const Keys& keys, const std::string& parent = {}) {
        manager.AddRecord(name, keys, parent);
    }

    // A record of class T built from the entry `name`; null when there is no
    // such entry.
    template <class T>
    std::unique_ptr<T> Build(const std::string& name) {
        std::unique_ptr<T> record;
        manager.BuildRecord(InternName(name.c_str()), [&]() -> Properties* {
            record = std::make_unique<T>();
            return record.get();
        });
        return record;
    }

    // Writes the entry, then builds it.
    template <class T>
    std::unique_ptr<T> Build(const std::string& name, const Keys& keys,
                             const std::string& parent = {}) {
        Add(name, keys, parent);
        return Build<T>(name);
    }

    objtest::LogCapture logs;
    objtest::TestObjectManager manager;
};

inline StringRef N(const char* text) {
    return InternName(text);
}

}  // namespace proptest
