#pragma once
#include <cstdint>
#include <string>
#include <unordered_map>
#include <variant>

#include "core/StringRef.h"
#include "knobjects/shared/properties/Properties.h"

// The plain keys of a record class: each key atom names one field of Record
// and the parser that fills it.  Records whose setters are mostly "key X
// goes to field Y with parser Z" keep one static table of this kind and ask
// it before their special rules or their base class.  Include it only from
// record sources.
template <class Record>
class RecordKeyTable {
public:
    // Degrees into 16384ths of a turn (ParseAngle).
    struct Angle {
        int32_t Record::*field;
    };
    // A boolean word sets or clears mask in word (ParseFlag).
    struct Flag {
        uint32_t Record::*word;
        uint32_t mask;
    };
    using Field =
        std::variant<float Record::*, int32_t Record::*, uint32_t Record::*, bool Record::*,
                     StringRef Record::*, std::string Record::*, SoundEntry Record::*, Angle, Flag>;

    void Add(const char* key, Field field) { fields_.emplace(InternName(key), field); }
    void AddFlag(const char* key, uint32_t Record::*word, uint32_t bit) {
        Add(key, Flag{word, 1u << bit});
    }

    // Parses text into the field of key.  False when the table has no such
    // key; a text that does not parse leaves the field unchanged.
    bool Apply(Record& record, StringRef key, const char* text) const {
        auto it = fields_.find(key);
        if (it == fields_.end()) {
            return false;
        }
        std::visit([&](auto field) { Parse(record, field, text); }, it->second);
        return true;
    }

private:
    static void Parse(Record& r, float Record::*f, const char* t) {
        Properties::ParseFloat(t, r.*f);
    }
    static void Parse(Record& r, int32_t Record::*f, const char* t) {
        Properties::ParseInteger(t, r.*f);
    }
    static void Parse(Record& r, uint32_t Record::*f, const char* t) {
        Properties::ParseUnsigned(t, r.*f);
    }
    static void Parse(Record& r, bool Record::*f, const char* t) {
        Properties::ParseBoolean(t, r.*f);
    }
    static void Parse(Record& r, StringRef Record::*f, const char* t) {
        Properties::ParseStringRef(t, r.*f);
    }
    static void Parse(Record& r, std::string Record::*f, const char* t) {
        Properties::ParseString(t, r.*f);
    }
    static void Parse(Record& r, SoundEntry Record::*f, const char* t) {
        Properties::ParseSoundEntry(t, r.*f);
    }
    static void Parse(Record& r, Angle f, const char* t) { Properties::ParseAngle(t, r.*f.field); }
    static void Parse(Record& r, Flag f, const char* t) {
        Properties::ParseFlag(t, r.*f.word, f.mask);
    }

    std::unordered_map<StringRef, Field> fields_;
};
