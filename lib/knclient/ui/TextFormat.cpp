/*
 * Builds short 16-bit texts: arguments put into a format, durations, times of day and dates. The
 * duration functions split seconds into parts and go through FormatHoursMinutesSeconds, which
 * hands over to FormatMinutesSeconds for the short form. Functions given a time value convert it
 * with LocalTime first, and each has its own result for a failed conversion. No state is kept here
 * between calls.
 */
#include "knclient/ui/TextFormat.h"

#include <locale.h>
#include <clocale>
#include <cstring>

#include "core/FileLocal.h"
#include "core/text/Utf8.h"
#include "core/text/WideFormat.h"

namespace {
namespace FILE_LOCAL {

constexpr size_t kSmallBuffer = 32;
constexpr size_t kTimeBytes = 128;

// The cast back detects a value that time_t cannot hold. localtime_r fills the caller's struct, so
// no static result is shared between threads.
bool LocalTime(int64_t time, std::tm& out) {
    const std::time_t t = static_cast<std::time_t>(time);
    return static_cast<int64_t>(t) == time && localtime_r(&t, &out) != nullptr;
}

}  // namespace FILE_LOCAL
}  // namespace

void FormatText(std::u16string& out, const char16_t* format, const char16_t* a1, const char16_t* a2,
                const char16_t* a3, const char16_t* a4, const char16_t* a5, const char16_t* a6) {
    if (format == nullptr) {
        return;
    }
    // The arguments are read while out grows, so none of them may point into out's own storage.
    const char16_t* args[6] = {a1, a2, a3, a4, a5, a6};
    const auto put = [&](size_t index) {
        if (index < 6 && args[index] != nullptr) {
            out += args[index];
        }
    };
    size_t next = 0;
    for (const char16_t* p = format; *p != u'\0'; ++p) {
        const char16_t c = *p;
        if (c == u'%') {
            const char16_t kind = p[1];
            if (kind == u'\0') {
                break;
            }
            ++p;
            if (kind >= u'1' && kind <= u'6') {
                put(static_cast<size_t>(kind - u'1'));
            } else if (kind == u's') {
                if (next < 6) {
                    // A null argument still uses up its turn: "%s/%s" with null and b gives "/b".
                    // The numbered forms leave the counter alone, so "%2-%s" with a and b gives
                    // "b-a".
                    put(next++);
                } else {
                    out += u's';
                }
            } else {
                out += kind;
            }
        } else if (c == u'\\') {
            const char16_t kind = p[1];
            if (kind == u'%' || kind == u'\\') {
                out += kind;
                ++p;
            } else if (kind == u'n') {
                out += u'\n';
                ++p;
            } else {
                // Before any other character the backslash is kept, and that character is handled
                // normally on the next turn.
                out += c;
            }
        } else {
            out += c;
        }
    }
}

// Whole days are lost: 90061 seconds is 25 hours, 1 minute and 1 second and gives "1:01:01". With
// the short flag 86465 seconds gives "1:05", because its 24 hours wrap to 0.
char16_t* FormatDuration(char16_t* buffer, uint32_t seconds, bool shortForm) {
    return FormatHoursMinutesSeconds(buffer, (seconds / 3600) % 24, (seconds / 60) % 60,
                                     seconds % 60, shortForm);
}

// Minutes are not wrapped at 60, so 75 and 5 give "75:05".
char16_t* FormatMinutesSeconds(char16_t* buffer, uint32_t minutes, uint32_t seconds) {
    if (buffer != nullptr) {
        (void)WideFormat(buffer, FILE_LOCAL::kSmallBuffer, u"%u:%02u", minutes, seconds);
    }
    return buffer;
}

char16_t* FormatHoursMinutesSeconds(char16_t* buffer, uint32_t hours, uint32_t minutes,
                                    uint32_t seconds, bool shortForm) {
    if (buffer == nullptr) {
        return nullptr;
    }
    if (shortForm && hours == 0) {
        return FormatMinutesSeconds(buffer, minutes, seconds);
    }
    (void)WideFormat(buffer, FILE_LOCAL::kSmallBuffer, u"%u:%02u:%02u", hours, minutes, seconds);
    return buffer;
}

char16_t* FormatClockTime(char16_t* buffer, int64_t time) {
    if (buffer == nullptr) {
        return nullptr;
    }
    std::tm local{};
    if (!FILE_LOCAL::LocalTime(time, local)) {
        // Zeroed fields make the format below print "0:00:00".
        local = std::tm{};
    }
    (void)WideFormat(buffer, FILE_LOCAL::kSmallBuffer, u"%u:%02u:%02u",
                     static_cast<uint32_t>(local.tm_hour), static_cast<uint32_t>(local.tm_min),
                     static_cast<uint32_t>(local.tm_sec));
    return buffer;
}

void FormatDate(std::u16string& out, uint32_t day, uint32_t month, uint32_t yearsSince2000) {
    out.clear();
    // The user's own LC_TIME under a locale object of this call only: the
    // process-wide locale stays as it is.
    locale_t locale = newlocale(LC_TIME_MASK, "", static_cast<locale_t>(nullptr));
    if (locale != static_cast<locale_t>(nullptr)) {
        std::tm date{};
        date.tm_mday = static_cast<int>(day);
        // std::tm counts months from 0 and years from 1900, so month 3 of year 24 is stored as 2
        // and 124.
        date.tm_mon = static_cast<int>(month) - 1;
        date.tm_year = static_cast<int>(yearsSince2000) + 100;
        char text[FILE_LOCAL::kTimeBytes + 1];
        const size_t n = strftime_l(text, FILE_LOCAL::kTimeBytes, "%x", &date, locale);
        freelocale(locale);
        // Zero bytes means that strftime_l produced no usable text; out then stays empty and the
        // numeric form below takes over.
        if (n > 0) {
            out = Utf8ToWide(std::string_view(text, n));
        }
    }
    if (out.empty()) {
        (void)WideFormatAppend(out, u"%02u/%02u/%02u", month, day, yearsSince2000);
    }
}

void FormatDateOf(std::u16string& out, int64_t time) {
    std::tm local{};
    if (!FILE_LOCAL::LocalTime(time, local)) {
        FormatDate(out, 1, 1, 0);
        return;
    }
    FormatDate(out, static_cast<uint32_t>(local.tm_mday), static_cast<uint32_t>(local.tm_mon + 1),
               static_cast<uint32_t>(local.tm_year - 100));
}

void FormatTime(std::u16string& out, int64_t time, const char* format) {
    out.clear();
    std::tm local{};
    if (format == nullptr || !FILE_LOCAL::LocalTime(time, local)) {
        return;
    }
    char text[FILE_LOCAL::kTimeBytes];
    // strftime returns 0 when the text and its terminator do not fit the 128 bytes, which leaves
    // out empty.
    const size_t n = std::strftime(text, sizeof(text), format, &local);
    for (size_t k = 0; k < n; ++k) {
        // Going through unsigned char keeps a byte such as 0xE9 at 0x00E9 where char is signed.
        out.push_back(static_cast<char16_t>(static_cast<unsigned char>(text[k])));
    }
}
