/*
 * Turns the text values of a script line into a message's fields. Each field kind's override asks
 * Take for the value under its name, has Whole, Real, Triple or TextOf check it where the kind has
 * limits, and writes the member only once that has passed. The first failure is kept in mError,
 * after which Take hands out nothing, so the rest of the walk changes no member. Take also marks
 * what it hands out, which is how FirstUntakenRepeat can tell, after the walk, which repeats no
 * field wanted.
 */
#include "testpeer/WorldScriptFields.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "core/text/Utf8.h"

namespace testpeer {

namespace {

// The world's extent as positions carry it, and the speeds velocities carry.
constexpr float kMapExtent = 8192.0f;
// Bounds a position's z; Triple puts it in place of the x and y bound.
constexpr float kHeightExtent = 1024.0f;
// Triple leaves its upper bound out, so a velocity part may be -256 but must stay below 256.
constexpr float kSpeedLimit = 256.0f;
// A list longer than this is no hand-written line's.
constexpr uint64_t kCountLimit = 16;

// The largest value `bits` bits hold: 4 bits give (1 << 4) - 1 = 15. Widths from 64 up are handled
// apart, as shifting a 64-bit value by its whole width is undefined.
uint64_t BitsLimit(int bits) {
    return bits >= 64 ? ~0ull : (1ull << bits) - 1;
}

}  // namespace

// Both maps are held by reference and must outlive the filler; the marks Take sets land in the
// caller's `values`.
ScriptFieldFiller::ScriptFieldFiller(std::map<std::string, ScriptValue>& values,
                                     const std::map<std::string, uint16_t>& objects,
                                     std::string message)
    : NetMessageFields(Mode::Read),
      mValues(values),
      mObjects(objects),
      mMessage(std::move(message)) {}

ScriptValue* ScriptFieldFiller::Take(const char* name) {
    if (!mError.empty() || name == nullptr) {
        return nullptr;
    }
    const auto found = mValues.find(name);
    if (found == mValues.end()) {
        return nullptr;
    }
    ScriptValue& first = found->second;
    // The count is kept on the first value only, whichever value is handed out.
    const size_t take = first.taken++;
    ScriptValue* value = &first;
    if (take > 0 && !first.repeats.empty()) {
        // With two repeats, take = 0, 1, 2, 3 gives the first value, repeats[0], repeats[1] and
        // repeats[1] again, since min(3, 2) - 1 = 1.
        value = &first.repeats[std::min(take, first.repeats.size()) - 1];
    }
    value->used = true;
    return value;
}

// Means something only after the message's fields were walked: before that no repeat is marked
// used.
std::string FirstUntakenRepeat(const std::map<std::string, ScriptValue>& values) {
    for (const auto& [name, value] : values) {
        for (const ScriptValue& repeat : value.repeats) {
            if (!repeat.used) {
                return "field '" + name + "' is given twice";
            }
        }
    }
    return {};
}

bool ParseScriptWhole(const std::string& text, uint64_t& out) {
    out = 0;
    // strtoull takes a minus sign and wraps the number round to a huge one, so the sign is refused
    // first.
    if (text.empty() || text[0] == '-') {
        return false;
    }
    char* end = nullptr;
    // strtoull tells of overflow through errno and does not clear it on success, so an old error
    // would fail a good number. Base 0 is what lets 0x1F read as 31.
    errno = 0;
    out = std::strtoull(text.c_str(), &end, 0);
    return errno == 0 && *end == '\0';
}

void ScriptFieldFiller::Fail(const char* name, const std::string& what) {
    if (mError.empty()) {
        mError = "field '" + std::string(name) + "' of " + mMessage + " " + what;
    }
}

bool ScriptFieldFiller::Whole(const char* name, const ScriptValue& value, uint64_t limit,
                              uint64_t& out) {
    const std::string& text = value.text;
    // A quoted "@ball" or a bare @ is no object name; both go on to the number branch and are
    // refused there.
    if (!value.quoted && text.size() > 1 && text[0] == '@') {
        const auto object = mObjects.find(text.substr(1));
        if (object == mObjects.end()) {
            Fail(name, "names no object of this world: '" + text + "'");
            return false;
        }
        out = object->second;
    } else {
        if (value.quoted || !ParseScriptWhole(text, out)) {
            Fail(name, "takes a whole number, not '" + text + "'");
            return false;
        }
    }
    // The limit holds for guids too: an object with guid 300 is refused by an 8-bit field, whose
    // limit is 255.
    if (out > limit) {
        Fail(name, "takes at most " + std::to_string(limit) + ", not " + text);
        return false;
    }
    return true;
}

bool ScriptFieldFiller::Real(const char* name, const ScriptValue& value, float& out) {
    char* end = nullptr;
    // For quoted text `end` stays null, so the check below must test `quoted` before it reads
    // *end.
    const double number = value.quoted ? 0.0 : std::strtod(value.text.c_str(), &end);
    // Empty text needs its own test because strtod then leaves `end` on the terminator, as after a
    // full read. isfinite refuses "inf" and "nan", which strtod accepts.
    if (value.quoted || value.text.empty() || *end != '\0' || !std::isfinite(number)) {
        Fail(name, "takes a number, not '" + value.text + "'");
        return false;
    }
    out = static_cast<float>(number);
    return true;
}

// Fills `out` part by part, so on false it may hold some new values; callers pass a local array
// and copy it only on true.
bool ScriptFieldFiller::Triple(const char* name, const ScriptValue& value, float (&out)[3],
                               float min, float max) {
    std::string rest = value.text;
    for (int i = 0; i < 3; ++i) {
        const size_t comma = rest.find(',');
        // A comma must follow the first two parts and not the third: "1,2" stops at i = 1,
        // "1,2,3,4" at i = 2.
        if ((comma == std::string::npos) != (i == 2)) {
            break;
        }
        ScriptValue part;
        part.text = rest.substr(0, comma);
        part.quoted = value.quoted;
        part.used = true;
        rest = comma == std::string::npos ? std::string() : rest.substr(comma + 1);
        if (!Real(name, part, out[i])) {
            return false;
        }
        // A minimum of 0 marks a position, whose z has the lower height bound; a velocity, from
        // -256, keeps `max` for all three parts.
        const float top = i == 2 && min >= 0.0f ? kHeightExtent : max;
        if (out[i] < min || out[i] >= top) {
            Fail(name, "takes values from " + std::to_string(static_cast<int>(min)) + " below " +
                           std::to_string(static_cast<int>(top)) + ", not '" + value.text + "'");
            return false;
        }
        if (i == 2) {
            return true;
        }
    }
    // Reached only through the break, when the number of commas is wrong; a bad or out-of-range
    // part has already returned with its own error.
    Fail(name, "takes three numbers x,y,z, not '" + value.text + "'");
    return false;
}

bool ScriptFieldFiller::TextOf(const char* name, const ScriptValue& value, size_t limit) {
    if (value.text.size() > limit) {
        Fail(name, "holds at most " + std::to_string(limit) + " bytes");
        return false;
    }
    return true;
}

void ScriptFieldFiller::UnsignedField(const char* name, uint32_t& value, int bits) {
    uint64_t number = 0;
    if (ScriptValue* given = Take(name);
        given != nullptr && Whole(name, *given, BitsLimit(bits), number)) {
        value = static_cast<uint32_t>(number);
    }
}

void ScriptFieldFiller::Unsigned64(const char* name, uint64_t& member, int bits) {
    uint64_t number = 0;
    if (ScriptValue* given = Take(name);
        given != nullptr && Whole(name, *given, BitsLimit(bits), number)) {
        member = number;
    }
}

// The smaller limit wins: a 3-bit count stops at 7, an 8-bit one at 16.
void ScriptFieldFiller::CountField(const char* name, uint32_t& value, int bits, int) {
    uint64_t number = 0;
    const uint64_t limit = std::min(BitsLimit(bits), kCountLimit);
    if (ScriptValue* given = Take(name); given != nullptr && Whole(name, *given, limit, number)) {
        value = static_cast<uint32_t>(number);
    }
}

// The limit spans the shift as well: shift 3 with 8 bits takes up to 2047. The number is stored as
// written, with no shift applied here.
void ScriptFieldFiller::AngleBits(const char* name, uint32_t& value, int shift, int bits) {
    uint64_t number = 0;
    if (ScriptValue* given = Take(name);
        given != nullptr && Whole(name, *given, BitsLimit(shift + bits), number)) {
        value = static_cast<uint32_t>(number);
    }
}

void ScriptFieldFiller::Flag(const char* name, uint8_t& member) {
    uint64_t number = 0;
    if (ScriptValue* given = Take(name); given != nullptr && Whole(name, *given, 1, number)) {
        member = static_cast<uint8_t>(number);
    }
}

void ScriptFieldFiller::Raw32(const char* name, float& member) {
    float number = 0.0f;
    if (ScriptValue* given = Take(name); given != nullptr && Real(name, *given, number)) {
        member = number;
    }
}

// Unlike in Triple, both ends of the range are allowed.
void ScriptFieldFiller::Quantized(const char* name, float& member, float min, float max, int) {
    float number = 0.0f;
    ScriptValue* given = Take(name);
    if (given == nullptr || !Real(name, *given, number)) {
        return;
    }
    if (number < min || number > max) {
        Fail(name, "takes values from " + std::to_string(min) + " to " + std::to_string(max) +
                       ", not " + given->text);
        return;
    }
    member = number;
}

void ScriptFieldFiller::Position(const char* name, float& x, float& y, float& z) {
    float at[3] = {};
    if (ScriptValue* given = Take(name);
        given != nullptr && Triple(name, *given, at, 0.0f, kMapExtent)) {
        x = at[0];
        y = at[1];
        z = at[2];
    }
}

void ScriptFieldFiller::Velocity(const char* name, float& x, float& y, float& z) {
    float speed[3] = {};
    if (ScriptValue* given = Take(name);
        given != nullptr && Triple(name, *given, speed, -kSpeedLimit, kSpeedLimit)) {
        x = speed[0];
        y = speed[1];
        z = speed[2];
    }
}

void ScriptFieldFiller::RawBytes(const char* name, uint8_t* bytes, int count, Secrecy) {
    ScriptValue* given = Take(name);
    if (given == nullptr || count <= 0 || !TextOf(name, *given, static_cast<size_t>(count))) {
        return;
    }
    // Clearing first pads a shorter text with zeros: "ab" in 4 bytes becomes 'a', 'b', 0, 0. The
    // copy relies on TextOf having bounded the size.
    std::memset(bytes, 0, static_cast<size_t>(count));
    std::memcpy(bytes, given->text.data(), given->text.size());
}

void ScriptFieldFiller::CharString(const char* name, char* buffer, int capacity) {
    ScriptValue* given = Take(name);
    // The buffer keeps its terminating zero.
    if (given == nullptr || capacity <= 0 ||
        !TextOf(name, *given, static_cast<size_t>(capacity - 1))) {
        return;
    }
    std::memset(buffer, 0, static_cast<size_t>(capacity));
    std::memcpy(buffer, given->text.data(), given->text.size());
}

void ScriptFieldFiller::Text(const char* name, std::string& text, Secrecy) {
    if (ScriptValue* given = Take(name); given != nullptr) {
        text = given->text;
    }
}

// Takes the characters themselves as bytes: 12 gives the two bytes '1' and '2', not the number.
void ScriptFieldFiller::ByteVector(const char* name, std::vector<uint8_t>& bytes) {
    if (ScriptValue* given = Take(name); given != nullptr) {
        bytes.assign(given->text.begin(), given->text.end());
    }
}

void ScriptFieldFiller::WideString(const char* name, std::u16string& text) {
    if (ScriptValue* given = Take(name); given != nullptr) {
        text = Utf8ToWide(given->text);
    }
}

}  // namespace testpeer
