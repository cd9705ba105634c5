#pragma once
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "RecordTestSupport.h"
#include "core/text/StringRef.h"
#include "knobjects/shared/properties/Properties.h"

// Table tests of a record's keys: every row names a key, the field it fills
// shown as text, the field's value in a record that never saw the key, one
// value of the key's type and what the field holds once that value was read.
namespace proptest {

inline std::string Show(float v) {
    char text[32];
    std::snprintf(text, sizeof(text), "%g", static_cast<double>(v));
    return text;
}
inline std::string Show(int32_t v) {
    return std::to_string(v);
}
inline std::string Show(uint32_t v) {
    return std::to_string(v);
}
inline std::string Show(bool v) {
    return v ? "true" : "false";
}
inline std::string Show(StringRef v) {
    if (v == StringRef::NullName()) {
        return "<null>";
    }
    if (v == StringRef::EmptyName()) {
        return "<empty>";
    }
    return v.c_str();
}
inline std::string Show(const std::string& v) {
    return v;
}
inline std::string Show(const SoundEntry& e) {
    return "{" + Show(e.name) + " " + Show(e.first) + " " + Show(e.second) + "}";
}
template <class T, size_t N>
std::string Show(const T (&values)[N]) {
    std::string text;
    for (size_t i = 0; i < N; ++i) {
        text += (i == 0 ? "" : " ") + Show(values[i]);
    }
    return text;
}
template <class T, size_t N>
std::string Show(const std::array<T, N>& values) {
    std::string text = "(";
    for (size_t i = 0; i < N; ++i) {
        text += (i == 0 ? "" : " ") + Show(values[i]);
    }
    return text + ")";
}
template <class T>
std::string Show(const std::vector<T>& values) {
    std::string text = "[";
    for (size_t i = 0; i < values.size(); ++i) {
        text += (i == 0 ? "" : " ") + Show(static_cast<T>(values[i]));
    }
    return text + "]";
}
inline std::string Show(const std::vector<bool>& values) {
    std::string text = "[";
    for (size_t i = 0; i < values.size(); ++i) {
        text += (i == 0 ? "" : " ") + Show(static_cast<bool>(values[i]));
    }
    return text + "]";
}
inline std::string Show(const std::set<StringRef>& values) {
    std::set<std::string> names;
    for (StringRef v : values) {
        names.insert(Show(v));
    }
    std::string text = "{";
    for (const std::string& name : names) {
        text += (text.size() == 1 ? "" : " ") + name;
    }
    return text + "}";
}

template <class R>
struct KeyRow {
    const char* key;
    std::function<std::string(const R&)> field;
    std::string byDefault;
    const char* value;
    std::string afterValue;
};

// `defaults` is a record built without any of the keys; `read(key, value)`
// gives a fresh record that has read the one key.
template <class R, class Read>
void CheckKeyRows(const std::vector<KeyRow<R>>& rows, const R& defaults, Read read) {
    for (const KeyRow<R>& row : rows) {
        SCOPED_TRACE(row.key);
        EXPECT_EQ(row.field(defaults), row.byDefault);
        auto fresh = read(row.key, row.value);
        ASSERT_NE(fresh, nullptr);
        EXPECT_EQ(row.field(*fresh), row.afterValue);
    }
}

// Records read from game_objects entries: one entry per row, named `prefix`
// and the row's number, all written at once; the reader builds the row's.
template <class R>
std::function<std::unique_ptr<R>(const char*, const char*)> EntryReader(
    RecordBuilder& builder, const std::vector<KeyRow<R>>& rows, const std::string& prefix) {
    std::vector<std::pair<std::string, Keys>> entries;
    for (size_t i = 0; i < rows.size(); ++i) {
        entries.push_back({prefix + std::to_string(i), Keys{{rows[i].key, rows[i].value}}});
    }
    builder.manager.AddRecords(entries);
    return [&builder, &rows, prefix](const char* key, const char*) -> std::unique_ptr<R> {
        for (size_t i = 0; i < rows.size(); ++i) {
            if (rows[i].key == key) {
                return builder.Build<R>(prefix + std::to_string(i));
            }
        }
        return nullptr;
    };
}

// A record of a type entry: the defaults from an entry without the keys,
// then one entry per row.
template <class R>
void CheckEntryRecord(RecordBuilder& builder, const std::vector<KeyRow<R>>& rows,
                      const std::string& prefix) {
    SCOPED_TRACE(prefix);
    auto defaults = builder.Build<R>(prefix + "_defaults", {{"type", "generic"}});
    ASSERT_NE(defaults, nullptr);
    CheckKeyRows(rows, *defaults, EntryReader(builder, rows, prefix + "_key"));
}

// A sub-record read directly: constructed, then given the one key.
template <class R>
std::unique_ptr<R> ReadOne(const char* key, const char* value) {
    auto record = std::make_unique<R>();
    (void)record->SetProperty(InternName(key), value);
    return record;
}

}  // namespace proptest

// The field `member` of the row's record, as text.
#define KEY_FIELD(Rec, member) [](const Rec& r) { return ::proptest::Show(r.member); }
// Bit `bit` of the flag word `word`, as text.
#define KEY_BIT(Rec, word, bit) \
    [](const Rec& r) { return ::proptest::Show(((r.word >> (bit)) & 1u) != 0); }
// Any bit of `mask` in the flag word `word`, as text.
#define KEY_MASK(Rec, word, mask) \
    [](const Rec& r) { return ::proptest::Show((r.word & (mask)) != 0); }
