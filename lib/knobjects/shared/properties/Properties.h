#pragma once
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/text/StringRef.h"

// A sound or effect reference of a record: a name and two floats (for sounds
// the minimum and maximum hearing distance).
struct SoundEntry {
    StringRef name;
    float first = 0.0f;
    float second = 0.0f;
};

// Base of every property record.  SetProperty is overridden by each record
// class: it parses the keys it knows into fields and hands every other key to
// its base class; a key that no class handles ends here, in the raw store,
// where the getters below find it.  The static parsers turn a key's text into
// typed values; a text that doesn't parse leaves the destination unchanged.
class Properties {
public:
    Properties() = default;
    virtual ~Properties();
    Properties(const Properties&) = default;
    Properties& operator=(const Properties&) = default;

    // Stores a copy of text under key, replacing an earlier text.
    virtual bool SetProperty(StringRef key, const char* text);
    // Called by the record builder after one database entry was applied.
    virtual int OnRecordApplied();

    // Raw-store getters: false when the key was never stored as text.
    bool GetProperty(StringRef key, StringRef& value) const;
    bool GetPropertyText(StringRef key, std::string& value) const;
    bool GetStringRefVector(StringRef key, std::vector<StringRef>& values) const;
    size_t GetRawPropertyCount() const { return texts_.size(); }

    // Numbers: optional leading white space, optional sign, digits; trailing
    // characters are ignored.  True when a number was read.
    static bool ParseInteger(const char* text, int32_t& value);
    static bool ParseUnsigned(const char* text, uint32_t& value);
    static bool ParseFloat(const char* text, float& value);
    // An integer number of milliseconds, stored in seconds.
    static bool ParseMilliseconds(const char* text, float& seconds);
    // "true"/"1" or "false"/"0" ignoring case; anything else fails.
    static bool ParseBoolean(const char* text, bool& value);
    // As ParseBoolean; sets or clears mask's bits in word.
    static bool ParseFlag(const char* text, uint32_t& word, uint32_t mask);
    static bool ParseString(const char* text, std::string& value);
    static bool ParseStringRef(const char* text, StringRef& value);
    // EmpireFromCode of the text (3 for anything that is no empire code).
    static bool ParseEmpire(const char* text, int32_t& empire);
    // Degrees to 16384ths of a turn, truncated toward zero.  Values beyond the
    // 32-bit range fail.
    static bool ParseAngle(const char* text, int32_t& angle);
    // Exactly three numbers; components read before a bad word stay written.
    static bool ParseVector3(const char* text, float& x, float& y, float& z);
    static bool ParseAngle3(const char* text, int32_t& x, int32_t& y, int32_t& z);
    static bool ParseSoundEntry(const char* text, SoundEntry& entry);
    // The decimal number n at keyText[strlen(prefix)] (0 <= n < 4096) selects
    // the entry of list that becomes value; the list grows with null names.
    static bool ParseIndexedStringRef(const char* keyText, std::vector<StringRef>& list,
                                      StringRef value, const char* prefix);

    // The vector parsers.  source names the calling source file for the
    // message logged when the list is not empty on entry.
    static bool ParseStringVector(const char* text, std::vector<std::string>& words,
                                  const char* source = nullptr);
    static bool ParseStringRefVector(const char* text, std::vector<StringRef>& names,
                                     const char* source = nullptr);
    static bool ParseStringRefVector(const char* text, std::set<StringRef>& names,
                                     const char* source = nullptr);
    static bool ParseIntegerVector(const char* text, std::vector<int32_t>& values,
                                   const char* source = nullptr);
    static bool ParseUnsignedVector(const char* text, std::vector<uint32_t>& values,
                                    const char* source = nullptr);
    static bool ParseFloatVector(const char* text, std::vector<float>& values,
                                 const char* source = nullptr);
    // Texts longer than kBooleanVectorLimit characters are cut there.
    static bool ParseBooleanVector(const char* text, std::vector<bool>& values,
                                   const char* source = nullptr);
    static constexpr size_t kBooleanVectorLimit = 1023;

    // Numbered keys select list entries below this bound.
    static constexpr int32_t kMaxIndexedEntries = 4096;

private:
    static void LogNotEmpty(int32_t level, const char* parser, const char* text,
                            const char* source);

    std::map<StringRef, std::string> texts_;
};
