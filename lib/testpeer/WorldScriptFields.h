#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "knclient/net/NetMessageFields.h"

namespace testpeer {

// The value a world script gives one field, as written there.
struct ScriptValue {
    std::string text;
    // Written in quotes: text only, never a number.
    bool quoted = false;
    // Set once a field of that name took it.
    bool used = false;
    // The same name given again on the line: the entries of a list take
    // the values in the order given (the first entry this one, the second
    // the first repeat, ...), and entries past the last repeat the last.
    std::vector<ScriptValue> repeats;
    size_t taken = 0;
};

// The first name of `values` given more times than its fields took it,
// as an error text; empty when every repeat was taken.
std::string FirstUntakenRepeat(const std::map<std::string, ScriptValue>& values);

// A whole number as a script writes it (decimal, or hex after 0x), with no
// sign and nothing after it; false when the text is no such number or it
// does not fit.
bool ParseScriptWhole(const std::string& text, uint64_t& out);

// Fills a message's fields from a script line's values by the field names
// the message's own field list gives, walking it in read mode so that a
// flag or count the line sets steers which fields follow.  Fields the line
// does not name keep the message's values.  A value that does not suit its
// field's kind stops at the first such field with an error naming both.
class ScriptFieldFiller final : public NetMessageFields {
public:
    ScriptFieldFiller(std::map<std::string, ScriptValue>& values,
                      const std::map<std::string, uint16_t>& objects, std::string message);

    KN_NET_MESSAGE_FIELD_KINDS
    void Unsigned64(const char* name, uint64_t& member, int bits) override;

    // Empty while every value suited its field.
    const std::string& GetError() const { return mError; }

protected:
    void UnsignedField(const char* name, uint32_t& value, int bits) override;
    void CountField(const char* name, uint32_t& value, int bits, int minEntryBits) override;
    void AngleBits(const char* name, uint32_t& value, int shift, int bits) override;

private:
    // The value the line gives the field, marked used; null when none (or
    // after an error, so nothing more is filled).
    ScriptValue* Take(const char* name);
    // A whole number up to `limit` ("@name" gives the object's guid).
    bool Whole(const char* name, const ScriptValue& value, uint64_t limit, uint64_t& out);
    bool Real(const char* name, const ScriptValue& value, float& out);
    bool Triple(const char* name, const ScriptValue& value, float (&out)[3], float min, float max);
    bool TextOf(const char* name, const ScriptValue& value, size_t limit);
    void Fail(const char* name, const std::string& what);

    std::map<std::string, ScriptValue>& mValues;
    const std::map<std::string, uint16_t>& mObjects;
    std::string mMessage;
    std::string mError;
};

}  // namespace testpeer
