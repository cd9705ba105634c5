/*
 * Reads a UTF-16 news file and turns each complete item into a row of the data source. Load finds
 * the data source, picks the file by language, cuts the text at the item tags and passes each
 * piece to ParseItem, which takes the date from ParseDate. The data source pointer that Load
 * stores is what ParseItem adds to, so without a successful lookup in Load nothing is added.
 */
#include "knclient/session/NewsReader.h"

#include <cstdio>
#include <ctime>

#include "core/FileLocal.h"
#include "core/diagnostics/Log.h"
#include "core/text/Utf8.h"
#include "platform/os/File.h"

namespace {
namespace FILE_LOCAL {
// Text between the first `open` and the first `close` after it; false when
// either is missing.
bool Between(const std::u16string& text, std::u16string_view open, std::u16string_view close,
             std::u16string& out) {
    // The closing tag is searched for only after the opening one, so an earlier stray close is
    // ignored. On failure `out` keeps its old value.
    const size_t start = text.find(open);
    if (start == std::u16string::npos) {
        return false;
    }
    const size_t begin = start + open.size();
    const size_t end = text.find(close, begin);
    if (end == std::u16string::npos) {
        return false;
    }
    out = text.substr(begin, end - begin);
    return true;
}
}  // namespace FILE_LOCAL
}  // namespace

NewsReader::NewsReader() : mFormatter(&NewsReader::DefaultDateText) {}

std::u16string NewsReader::DefaultDateText(int day, int month, int year) {
    char text[32];
    std::snprintf(text, sizeof text, "%02u/%02u/%02u", static_cast<unsigned>(month),
                  static_cast<unsigned>(day), static_cast<unsigned>(year));
    return Utf8ToWide(text);
}

// The code becomes part of a path; with dots and slashes refused it cannot lead to another folder.
bool NewsReader::IsValidLanguageCode(const std::string& code) {
    if (code.empty() || code.size() > 8) {
        return false;
    }
    for (char c : code) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                        (c >= '0' && c <= '9') || c == '-' || c == '_';
        if (!ok) {
            return false;
        }
    }
    return true;
}

std::string NewsReader::PathOf(const std::string& name) const {
    if (mFolder.empty()) {
        return name;
    }
    return mFolder + "/" + name;
}

bool NewsReader::ReadFile(const std::string& path, std::u16string& text) {
    std::vector<uint8_t> bytes;
    if (!platform::os::ReadWholeFile(path, bytes)) {
        return false;
    }
    text.resize(bytes.size() / 2);
    for (size_t i = 0; i < text.size(); ++i) {
        // Low byte first: 0x41 0x00 becomes "A". A byte order mark stays in the text, where the
        // tag search passes over it.
        text[i] = static_cast<char16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
    }
    return true;
}

void NewsReader::Load() {
    // Looked up again on each load, so a data source replaced in between is picked up.
    mDataSource = mFinder ? mFinder() : nullptr;
    if (mDataSource == nullptr) {
        return;
    }
    // Cleared before any file is read, so a missing news file leaves the list empty rather than
    // stale.
    mDataSource->Clear();

    std::u16string text;
    bool read = false;
    if (mLanguage != "en") {
        if (IsValidLanguageCode(mLanguage)) {
            read = ReadFile(PathOf("news_unicode_" + mLanguage + ".txt"), text);
        } else {
            klog::Error("NewsReader", "Load",
                        "Language code refused for the news file name (%zu characters)",
                        mLanguage.size());
        }
    }
    // The plain file also serves when the language's own file cannot be read.
    if (!read && !ReadFile(PathOf("news_unicode.txt"), text)) {
        return;
    }

    static constexpr std::u16string_view kOpen = u"<item>";
    static constexpr std::u16string_view kClose = u"</item>";
    size_t position = 0;
    for (;;) {
        const size_t open = text.find(kOpen, position);
        if (open == std::u16string::npos) {
            return;
        }
        const size_t start = open + kOpen.size();
        const size_t close = text.find(kClose, start);
        if (close == std::u16string::npos) {
            return;
        }
        ParseItem(text.substr(start, close - start));
        // Resumes at the closing tag, which cannot match "<item>". An item without a closing tag
        // ends the loop, and the items before it stay added.
        position = close;
    }
}

// Title, date and body are all required; an item lacking one is dropped without a log entry, and
// later items still load.
void NewsReader::ParseItem(const std::u16string& item) {
    std::u16string title;
    if (!FILE_LOCAL::Between(item, u"<title>", u"</title>", title)) {
        return;
    }
    int day = 0;
    int month = 0;
    int year = 0;
    int64_t numeric = 0;
    if (!ParseDate(item, day, month, year, numeric)) {
        return;
    }
    std::u16string body;
    if (!FILE_LOCAL::Between(item, u"<body>", u"</body>", body)) {
        return;
    }
    if (mDataSource == nullptr) {
        return;
    }
    NewsDataSourceInterface::Properties properties;
    properties.emplace_back("Title", title);
    properties.emplace_back("date", mFormatter ? mFormatter(day, month, year) : u"");
    properties.emplace_back("dateNumeric", Utf8ToWide(std::to_string(numeric)));
    properties.emplace_back("body", body);
    mDataSource->AddItem(properties);
}

bool NewsReader::ParseDate(const std::u16string& item, int& day, int& month, int& year,
                           int64_t& numeric) const {
    std::u16string wide;
    if (!FILE_LOCAL::Between(item, u"<mm-dd-yy>", u"</mm-dd-yy>", wide)) {
        return false;
    }
    // The date is ASCII digits and dashes; anything else fails the scan.
    std::string narrow;
    for (char16_t c : wide) {
        narrow.push_back(c < 0x80 ? static_cast<char>(c) : '?');
    }
    // Month comes first, and each number takes at most two digits.
    if (std::sscanf(narrow.c_str(), "%02d-%02d-%02d", &month, &day, &year) != 3) {
        return false;
    }
    std::tm calendar{};
    // tm counts months from 0 and years from 1900: "03-15-07" gives tm_mon 2 and tm_year 107,
    // which is 2007. The result is midnight in local standard time.
    calendar.tm_mday = day;
    calendar.tm_mon = month - 1;
    calendar.tm_year = year + 100;
    calendar.tm_isdst = 0;
    const std::time_t seconds = std::mktime(&calendar);
    if (seconds == static_cast<std::time_t>(-1)) {
        return false;
    }
    numeric = static_cast<int64_t>(seconds);
    return true;
}
