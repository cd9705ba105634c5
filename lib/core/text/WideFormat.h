#pragma once
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

// The one printf-style formatter of 16-bit text.  Conversions: %s (16-bit
// text), %S (8-bit text), %d and %i (signed), %u, %x, %X (unsigned), %c (one
// 16-bit unit), %f (double) and %%; flags '-', '+', ' ', '0', a width and a
// precision; 'l' and 'h' length letters are read and ignored (every integer
// is 64 bits here).  A '*' width, any other conversion letter, or an argument
// of the wrong kind makes the whole format refused.
enum class WideArgKind : uint8_t { Wide, Narrow, Signed, Unsigned, Char, Double };

// One argument, typed at the call so the formatter never guesses.
struct WideArg {
    WideArgKind kind;
    union {
        const char16_t* wide;
        const char* narrow;
        int64_t signedValue;
        uint64_t unsignedValue;
        char16_t unit;
        double real;
    };
    size_t length = 0;  // of wide or narrow text

    WideArg(const char16_t* text);        // NOLINT: implicit, arguments convert at the call
    WideArg(const std::u16string& text);  // NOLINT
    WideArg(std::u16string_view text);    // NOLINT
    WideArg(const char* text);            // NOLINT
    WideArg(const std::string& text);     // NOLINT
    WideArg(char16_t value);              // NOLINT
    WideArg(int32_t value);               // NOLINT
    WideArg(int64_t value);               // NOLINT
    WideArg(uint32_t value);              // NOLINT
    WideArg(uint64_t value);              // NOLINT
    WideArg(double value);                // NOLINT
};

// Whether every conversion of the format takes an argument of the kind given
// in order (integer conversions accept either integer kind, %c a unit or an
// integer); more conversions than kinds, an unknown conversion or a '*' width
// fail.  Extra kinds are allowed, as printf ignores extra arguments.
[[nodiscard]] bool CheckWideFormat(std::u16string_view format, std::span<const WideArgKind> kinds);
[[nodiscard]] bool CheckWideFormat(std::u16string_view format,
                                   std::initializer_list<WideArgKind> kinds);

// Formats into out, which holds capacity units: the output is cut at
// capacity - 1 units and always terminated (nothing at all is written when
// capacity is 0).  Returns the units written without the terminator, or -1
// when the format does not match the arguments (CheckWideFormat); the format
// is then copied as it stands, cut the same way, so a bad table text shows
// as stored and never reads an argument it was not given.
int WideFormatArgs(char16_t* out, size_t capacity, std::u16string_view format,
                   std::span<const WideArg> args);

template <class... Args>
int WideFormat(char16_t* out, size_t capacity, std::u16string_view format, const Args&... args) {
    const WideArg list[] = {WideArg(args)..., WideArg(u"")};
    return WideFormatArgs(out, capacity, format, std::span<const WideArg>(list, sizeof...(Args)));
}

// The same, appended to a string (no capacity but the string's).
int WideFormatAppendArgs(std::u16string& out, std::u16string_view format,
                         std::span<const WideArg> args);

template <class... Args>
int WideFormatAppend(std::u16string& out, std::u16string_view format, const Args&... args) {
    const WideArg list[] = {WideArg(args)..., WideArg(u"")};
    return WideFormatAppendArgs(out, format, std::span<const WideArg>(list, sizeof...(Args)));
}
