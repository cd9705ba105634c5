/*
 * Cleans and checks player-entered names and messages. FilterText drops unwanted characters,
 * CheckText only judges, and both take the character test as a parameter. The name functions
 * combine them with the name test and length limits; NormalizeName filters first and then checks
 * the result. Message text has its own path, which trims, removes zero units and cuts to the
 * maximum length.
 */
#include "knshare/social/NameValidation.h"

#include "core/FileLocal.h"
#include "core/text/LetterClass.h"

namespace {
namespace FILE_LOCAL {
// The blanks of the C library's default classification (space, tab, line
// feed, vertical tab, form feed, carriage return), fixed so that the answer
// never depends on the process locale.
bool IsWideSpace(char16_t character) {
    return character == u' ' || (character >= u'\t' && character <= u'\r');
}
}  // namespace FILE_LOCAL
}  // namespace

bool IsNameCharacter(char16_t character, int32_t mode) {
    // The avatar's own name check uses the same classification, so a name
    // that one accepts the other does not silently strip.
    if (IsLetterOrDigit(character)) {
        return true;
    }
    for (const char16_t* p = kNamePunctuation; *p != 0; ++p) {
        if (*p == character) {
            return true;
        }
    }
    if (mode == 2) {
        // Only mode 2 adds these ranges, the Bopomofo block and the basic CJK ideographs.
        return (character >= 0x3100 && character <= 0x312F) ||
               (character >= 0x4E00 && character <= 0x9FA5);
    }
    return false;
}

// Builds the result in a local string, so input and output may be the same object. Leading blanks
// and repeats are dropped, provided the test lets blanks through at all. The output is written
// even when the function returns false for being too short.
bool FilterText(const std::u16string& input, std::u16string& output, NameCharacterTest test,
                int32_t mode, size_t minLength, size_t maxLength) {
    std::u16string result;
    for (char16_t character : input) {
        // A maxLength of 0 means no limit here.
        if (maxLength != 0 && result.size() >= maxLength) {
            break;
        }
        if (!test(character, mode)) {
            continue;
        }
        if (FILE_LOCAL::IsWideSpace(character) &&
            (result.empty() || FILE_LOCAL::IsWideSpace(result.back()))) {
            continue;
        }
        result.push_back(character);
    }
    if (!result.empty() && FILE_LOCAL::IsWideSpace(result.back())) {
        // This comes after the length cut, so the result may end up shorter than the limit: with
        // blanks accepted and a limit of 4, "abc def" stops at "abc " and becomes "abc".
        result.pop_back();
    }
    output = result;
    return minLength == 0 || output.size() >= minLength;
}

// Rejects instead of repairing. Empty text passes, a trailing blank is not refused, and a
// maxLength of 0 allows only empty text, unlike in FilterText.
bool CheckText(const std::u16string& text, NameCharacterTest test, int32_t mode, size_t maxLength) {
    if (text.size() > maxLength) {
        return false;
    }
    bool previousSpace = false;
    for (size_t i = 0; i < text.size(); ++i) {
        if (!test(text[i], mode)) {
            return false;
        }
        const bool space = FILE_LOCAL::IsWideSpace(text[i]);
        if (space && (i == 0 || previousSpace)) {
            return false;
        }
        previousSpace = space;
    }
    return true;
}

bool IsHyphenNextToLast(const std::u16string& text) {
    // True for "Ab-c" and also for "-a", where the hyphen is the first character.
    return text.size() >= 2 && text[text.size() - 2] == u'-';
}

std::u16string TrimWide(const std::u16string& text, const char16_t* set) {
    const std::u16string_view members(set ? set : u"");
    const size_t first = text.find_first_not_of(members);
    if (first == std::u16string::npos) {
        return std::u16string();
    }
    const size_t last = text.find_last_not_of(members);
    // Both ends are inclusive, hence the + 1: "  hi " trimmed of spaces has first 2 and last 3,
    // giving 2 characters.
    return text.substr(first, last - first + 1);
}

bool IsValidNameText(const std::u16string& text, int32_t mode) {
    // Judges the text exactly as given; the minimum length and the hyphen rule apply only in
    // NormalizeName.
    return CheckText(text, IsNameCharacter, mode, kMaxNameLength);
}

bool NormalizeName(const std::u16string& text, std::u16string& output, int32_t mode) {
    if (!FilterText(text, output, IsNameCharacter, mode, kMinNameLength, kMaxNameLength)) {
        return false;
    }
    // Checks the filtered name, not the raw text. The trailing blank needs its own test because
    // CheckText lets one through. On failure the output still holds the filtered text.
    return !IsHyphenNextToLast(output) &&
           CheckText(output, IsNameCharacter, mode, kMaxNameLength) && !output.empty() &&
           !FILE_LOCAL::IsWideSpace(output.back());
}

bool IsValidName(const std::u16string& text, int32_t mode) {
    std::u16string filtered;
    // Answers whether a valid name can be made from the text, which may itself contain characters
    // the filter drops.
    return NormalizeName(text, filtered, mode);
}

bool FilterName(const std::u16string& text, std::u16string& output, int32_t mode) {
    // With a minimum of 0 the filter can't fail, so the output may be empty.
    FilterText(text, output, IsNameCharacter, mode, 0, kMaxNameLength);
    return true;
}

bool IsValidTitle(const std::u16string& text, int32_t mode) {
    std::u16string scratch;
    FilterText(text, scratch, IsNameCharacter, mode, 0, kMaxNameLength);
    return true;
}

bool NormalizeText(const std::u16string& text, std::u16string& output) {
    std::u16string trimmed = TrimWide(text, u" \n\r\t");
    std::u16string result;
    result.reserve(trimmed.size());
    for (char16_t unit : trimmed) {
        if (unit != 0) {
            result.push_back(unit);
        }
    }
    if (result.size() > kMaxMessageLength) {
        result.resize(kMaxMessageLength);
    }
    output = result;
    return true;
}

bool IsValidMessageLength(const std::u16string& text) {
    // Lengths count UTF-16 units. Anything NormalizeText produces passes, as it removes zero units
    // and cuts to the same limit.
    return text.size() <= kMaxMessageLength && text.find(u'\0') == std::u16string::npos;
}

bool IsValidMessage(const std::u16string& text) {
    std::u16string scratch;
    return NormalizeText(text, scratch);
}
