#pragma once
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "core/engine3d/AsciiDatabase.h"
#include "core/engine3d/CommandParser.h"

// What the material, light and time-of-day databases share: how they open
// their engine database and how their commands read words.
namespace engine3d {

// Text mode follows the engine flag word; loose scripts are found below the
// root folder (the current folder when empty).
std::unique_ptr<AsciiDatabase> OpenEngineDatabase(const char* name);
void SetEngineDatabaseRoot(std::string root);

// Registers a factory's command words, each under its index in the list.
template <size_t N>
void AddTokens(CommandParserInterface& owner, const char* const (&tokens)[N]) {
    for (size_t id = 0; id < N; ++id) {
        owner.AddToken(tokens[id], static_cast<int>(id));
    }
}

// The record a script's begin word names: made by `make(name)` the first
// time, passed to `reset` when a later script names it again.
template <class Record, class Make, class Reset>
Record* BeginRecord(std::map<StringRef, std::unique_ptr<Record>>& records, const char* word,
                    Make make, Reset reset) {
    const StringRef name = InternName(word);
    std::unique_ptr<Record>& slot = records[name];
    if (slot == nullptr) {
        slot = make(name);
    } else {
        reset(*slot);
    }
    return slot.get();
}

// The database behind `database`, opened on first need.
inline AsciiDatabase& OpenOnFirstNeed(std::unique_ptr<AsciiDatabase>& database,
                                      const char* databaseName) {
    if (database == nullptr) {
        database = OpenEngineDatabase(databaseName);
    }
    return *database;
}

// The record of that name in records, else its record loaded from the
// database (opened on first need) and looked up again; null when the database
// has none.  Loading runs the owner's commands, which fill records.
template <class Records>
auto FindOrLoadRecord(Records& records, std::unique_ptr<AsciiDatabase>& database,
                      const char* databaseName, StringRef name)
    -> decltype(records.begin()->second.get()) {
    auto it = records.find(name);
    if (it != records.end()) {
        return it->second.get();
    }
    OpenOnFirstNeed(database, databaseName).LoadRecord(name, nullptr);
    it = records.find(name);
    return it != records.end() ? it->second.get() : nullptr;
}

namespace words {
// Hexadecimal digits from the start of the word up to the first other
// character; 0 for none.
uint32_t Hex(const char* word);
// The leading decimal number (0 when there is none).
int32_t Int(const char* word);
float Real(const char* word);
bool Same(const char* a, const char* b);  // without regard to case
// The value of the first name of the table that matches, or false.
struct Named {
    const char* name;
    int32_t value;
};
template <size_t N>
bool Lookup(const Named (&table)[N], const char* word, int32_t& value) {
    for (const Named& n : table) {
        if (Same(n.name, word)) {
            value = n.value;
            return true;
        }
    }
    return false;
}
}  // namespace words

}  // namespace engine3d
