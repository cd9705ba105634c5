#include "core/text/WideFormat.h"

#include <cstdio>
#include <limits>

#include "core/FileLocal.h"

WideArg::WideArg(const char16_t* text) : kind(WideArgKind::Wide), wide(text) {
    if (text != nullptr) {
        length = std::u16string_view(text).size();
    }
}
WideArg::WideArg(const std::u16string& text)
    : kind(WideArgKind::Wide), wide(text.data()), length(text.size()) {}
WideArg::WideArg(std::u16string_view text)
    : kind(WideArgKind::Wide), wide(text.data()), length(text.size()) {}
WideArg::WideArg(const char* text) : kind(WideArgKind::Narrow), narrow(text) {
    if (text != nullptr) {
        length = std::string_view(text).size();
    }
}
WideArg::WideArg(const std::string& text)
    : kind(WideArgKind::Narrow), narrow(text.data()), length(text.size()) {}
WideArg::WideArg(char16_t value) : kind(WideArgKind::Char), unit(value) {}
WideArg::WideArg(int32_t value) : kind(WideArgKind::Signed), signedValue(value) {}
WideArg::WideArg(int64_t value) : kind(WideArgKind::Signed), signedValue(value) {}
WideArg::WideArg(uint32_t value) : kind(WideArgKind::Unsigned), unsignedValue(value) {}
WideArg::WideArg(uint64_t value) : kind(WideArgKind::Unsigned), unsignedValue(value) {}
WideArg::WideArg(double value) : kind(WideArgKind::Double), real(value) {}

namespace {
namespace FILE_LOCAL {

// Where formatted units go: a bounded buffer or a string.
class Sink {
public:
    Sink(char16_t* out, size_t capacity) : mOut(out), mCapacity(capacity) {}
    explicit Sink(std::u16string& text) : mText(&text) {}

    void Put(char16_t c) {
        if (mText != nullptr) {
            mText->push_back(c);
            ++mWritten;
        } else if (mWritten + 1 < mCapacity) {
            mOut[mWritten++] = c;
        }
    }
    void Repeat(char16_t c, size_t count) {
        for (size_t i = 0; i < count; ++i) {
            Put(c);
        }
    }
    void Terminate() {
        if (mText == nullptr && mCapacity > 0) {
            mOut[mWritten] = u'\0';
        }
    }
    int Written() const {
        return mWritten > static_cast<size_t>(std::numeric_limits<int>::max())
                   ? std::numeric_limits<int>::max()
                   : static_cast<int>(mWritten);
    }

private:
    char16_t* mOut = nullptr;
    size_t mCapacity = 0;
    std::u16string* mText = nullptr;
    size_t mWritten = 0;
};

struct Spec {
    bool left = false;
    bool plus = false;
    bool space = false;
    bool zero = false;
    size_t width = 0;
    bool hasPrecision = false;
    size_t precision = 0;
    char16_t conversion = 0;
};

// Cap widths and precisions so a hostile-looking table text cannot ask for
// gigabytes of padding.
constexpr size_t kMaxField = 4096;

size_t ReadNumber(std::u16string_view format, size_t& i) {
    size_t value = 0;
    while (i < format.size() && format[i] >= u'0' && format[i] <= u'9') {
        value = value * 10 + static_cast<size_t>(format[i] - u'0');
        if (value > kMaxField) {
            value = kMaxField;
        }
        ++i;
    }
    return value;
}

// Parses the conversion after the '%' at i; i ends past it.  False for a
// form the formatter does not take.
bool ParseSpec(std::u16string_view format, size_t& i, Spec& spec) {
    for (; i < format.size(); ++i) {
        const char16_t c = format[i];
        if (c == u'-') {
            spec.left = true;
        } else if (c == u'+') {
            spec.plus = true;
        } else if (c == u' ') {
            spec.space = true;
        } else if (c == u'0') {
            spec.zero = true;
        } else {
            break;
        }
    }
    if (i < format.size() && format[i] == u'*') {
        return false;
    }
    spec.width = ReadNumber(format, i);
    if (i < format.size() && format[i] == u'.') {
        ++i;
        if (i < format.size() && format[i] == u'*') {
            return false;
        }
        spec.hasPrecision = true;
        spec.precision = ReadNumber(format, i);
    }
    while (i < format.size() && (format[i] == u'l' || format[i] == u'h')) {
        ++i;
    }
    if (i >= format.size()) {
        return false;
    }
    spec.conversion = format[i++];
    switch (spec.conversion) {
        case u's':
        case u'S':
        case u'd':
        case u'i':
        case u'u':
        case u'x':
        case u'X':
        case u'c':
        case u'f':
        case u'%':
            return true;
        default:
            return false;
    }
}

bool KindFits(char16_t conversion, WideArgKind kind) {
    switch (conversion) {
        case u's':
            return kind == WideArgKind::Wide;
        case u'S':
            return kind == WideArgKind::Narrow;
        case u'd':
        case u'i':
        case u'u':
        case u'x':
        case u'X':
            return kind == WideArgKind::Signed || kind == WideArgKind::Unsigned;
        case u'c':
            return kind == WideArgKind::Char || kind == WideArgKind::Signed ||
                   kind == WideArgKind::Unsigned;
        case u'f':
            return kind == WideArgKind::Double;
        default:
            return false;
    }
}

template <class KindAt>
bool Check(std::u16string_view format, size_t count, KindAt kindAt) {
    size_t next = 0;
    for (size_t i = 0; i < format.size();) {
        if (format[i++] != u'%') {
            continue;
        }
        Spec spec;
        if (!ParseSpec(format, i, spec)) {
            return false;
        }
        if (spec.conversion == u'%') {
            continue;
        }
        if (next >= count || !KindFits(spec.conversion, kindAt(next))) {
            return false;
        }
        ++next;
    }
    return true;
}

// Writes body (with an optional sign or prefix before it) padded to the width.
void Pad(Sink& sink, const Spec& spec, std::u16string_view prefix, std::u16string_view body,
         bool numeric) {
    const size_t length = prefix.size() + body.size();
    const size_t fill = spec.width > length ? spec.width - length : 0;
    if (spec.left) {
        for (char16_t c : prefix)
            sink.Put(c);
        for (char16_t c : body)
            sink.Put(c);
        sink.Repeat(u' ', fill);
        return;
    }
    if (spec.zero && numeric) {
        for (char16_t c : prefix)
            sink.Put(c);
        sink.Repeat(u'0', fill);
        for (char16_t c : body)
            sink.Put(c);
        return;
    }
    sink.Repeat(u' ', fill);
    for (char16_t c : prefix)
        sink.Put(c);
    for (char16_t c : body)
        sink.Put(c);
}

void PutInteger(Sink& sink, Spec spec, const WideArg& arg) {
    bool negative = false;
    uint64_t magnitude = 0;
    const bool isSigned = spec.conversion == u'd' || spec.conversion == u'i';
    if (arg.kind == WideArgKind::Signed) {
        if (isSigned && arg.signedValue < 0) {
            negative = true;
            magnitude = 0 - static_cast<uint64_t>(arg.signedValue);
        } else if (isSigned) {
            magnitude = static_cast<uint64_t>(arg.signedValue);
        } else {
            // A negative int under %u or %x reads as its 32-bit pattern, as
            // the original's 32-bit printf did.
            magnitude = static_cast<uint32_t>(arg.signedValue);
            if (arg.signedValue < std::numeric_limits<int32_t>::min() ||
                arg.signedValue > std::numeric_limits<uint32_t>::max()) {
                magnitude = static_cast<uint64_t>(arg.signedValue);
            }
        }
    } else {
        magnitude = arg.unsignedValue;
    }
    const unsigned base = (spec.conversion == u'x' || spec.conversion == u'X') ? 16 : 10;
    const char16_t* digits = spec.conversion == u'X' ? u"0123456789ABCDEF" : u"0123456789abcdef";
    char16_t buffer[24];
    size_t n = 0;
    do {
        buffer[n++] = digits[magnitude % base];
        magnitude /= base;
    } while (magnitude != 0);
    std::u16string body;
    if (spec.hasPrecision && spec.precision > n) {
        body.assign(spec.precision - n, u'0');
        spec.zero = false;
    } else if (spec.hasPrecision) {
        spec.zero = false;
    }
    while (n > 0) {
        body.push_back(buffer[--n]);
    }
    std::u16string_view prefix;
    if (negative) {
        prefix = u"-";
    } else if (isSigned && spec.plus) {
        prefix = u"+";
    } else if (isSigned && spec.space) {
        prefix = u" ";
    }
    Pad(sink, spec, prefix, body, true);
}

void PutDouble(Sink& sink, const Spec& spec, double value) {
    // The digits come from the C library with a format of our own making.
    char format[16];
    const int precision = spec.hasPrecision ? static_cast<int>(spec.precision) : 6;
    std::snprintf(format, sizeof(format), "%%%s.*f", spec.plus ? "+" : (spec.space ? " " : ""));
    char digits[kMaxField + 400];
    const int n = std::snprintf(digits, sizeof(digits), format, precision, value);
    std::u16string body;
    for (int k = 0; k < n && k < static_cast<int>(sizeof(digits)) - 1; ++k) {
        body.push_back(static_cast<char16_t>(static_cast<unsigned char>(digits[k])));
    }
    std::u16string_view prefix;
    std::u16string_view rest = body;
    if (!rest.empty() && (rest[0] == u'-' || rest[0] == u'+' || rest[0] == u' ')) {
        prefix = rest.substr(0, 1);
        rest.remove_prefix(1);
    }
    const bool finite = value - value == 0.0;
    Pad(sink, spec, prefix, rest, finite);
}

void PutText(Sink& sink, const Spec& spec, const WideArg& arg) {
    std::u16string body;
    if (arg.kind == WideArgKind::Wide && arg.wide != nullptr) {
        body.assign(arg.wide, arg.length);
    } else if (arg.kind == WideArgKind::Narrow && arg.narrow != nullptr) {
        // 8-bit text is widened byte by byte.
        for (size_t k = 0; k < arg.length; ++k) {
            body.push_back(static_cast<char16_t>(static_cast<unsigned char>(arg.narrow[k])));
        }
    } else {
        body = u"(null)";
    }
    if (spec.hasPrecision && body.size() > spec.precision) {
        body.resize(spec.precision);
    }
    Pad(sink, spec, {}, body, false);
}

void Run(Sink& sink, std::u16string_view format, std::span<const WideArg> args) {
    size_t next = 0;
    for (size_t i = 0; i < format.size();) {
        const char16_t c = format[i++];
        if (c != u'%') {
            sink.Put(c);
            continue;
        }
        Spec spec;
        (void)ParseSpec(format, i, spec);  // checked before
        if (spec.conversion == u'%') {
            sink.Put(u'%');
            continue;
        }
        const WideArg& arg = args[next++];
        switch (spec.conversion) {
            case u's':
            case u'S':
                PutText(sink, spec, arg);
                break;
            case u'c':
                Pad(sink, spec, {},
                    std::u16string(1, arg.kind == WideArgKind::Char
                                          ? arg.unit
                                          : static_cast<char16_t>(arg.kind == WideArgKind::Signed
                                                                      ? arg.signedValue
                                                                      : arg.unsignedValue)),
                    false);
                break;
            case u'f':
                PutDouble(sink, spec, arg.real);
                break;
            default:
                PutInteger(sink, spec, arg);
                break;
        }
    }
}

int Format(Sink& sink, std::u16string_view format, std::span<const WideArg> args) {
    const bool fits = Check(format, args.size(), [&](size_t k) { return args[k].kind; });
    if (!fits) {
        for (char16_t c : format) {
            sink.Put(c);
        }
        sink.Terminate();
        return -1;
    }
    Run(sink, format, args);
    sink.Terminate();
    return sink.Written();
}

}  // namespace FILE_LOCAL
}  // namespace

bool CheckWideFormat(std::u16string_view format, std::span<const WideArgKind> kinds) {
    return FILE_LOCAL::Check(format, kinds.size(), [&](size_t k) { return kinds[k]; });
}

bool CheckWideFormat(std::u16string_view format, std::initializer_list<WideArgKind> kinds) {
    return CheckWideFormat(format, std::span<const WideArgKind>(kinds.begin(), kinds.size()));
}

int WideFormatArgs(char16_t* out, size_t capacity, std::u16string_view format,
                   std::span<const WideArg> args) {
    if (out == nullptr) {
        capacity = 0;
    }
    FILE_LOCAL::Sink sink(out, capacity);
    return FILE_LOCAL::Format(sink, format, args);
}

int WideFormatAppendArgs(std::u16string& out, std::u16string_view format,
                         std::span<const WideArg> args) {
    FILE_LOCAL::Sink sink(out);
    return FILE_LOCAL::Format(sink, format, args);
}
