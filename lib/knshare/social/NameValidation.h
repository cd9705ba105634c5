#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

// Rules for player-chosen names, titles and messages (16-bit text). The
// validation mode is 1, or 2 for the "cn" language, which also allows the
// bopomofo block U+3100..U+312F and the ideographs U+4E00..U+9FA5.

// A character test of (character, mode).
using NameCharacterTest = bool (*)(char16_t character, int32_t mode);

// Letters and digits (IsLetterOrDigit, whatever the process locale) and the
// 27 characters of kNamePunctuation.
bool IsNameCharacter(char16_t character, int32_t mode);

// " !@#$%^&*()_-+=[]:;,./?<>'\"": space, punctuation, apostrophe, quote.
inline constexpr char16_t kNamePunctuation[] = u" !@#$%^&*()_-+=[]:;,./?<>'\"";

// Copies the characters that pass the test; whitespace only after a kept
// non-whitespace character; stops once the output holds maxLength units
// (0: no maximum); a trailing whitespace is removed. False when minLength is
// not 0 and the output is shorter. The output is always set.
bool FilterText(const std::u16string& input, std::u16string& output, NameCharacterTest test,
                int32_t mode, size_t minLength, size_t maxLength);
// False when longer than maxLength, when a character fails the test, when
// the text starts with whitespace or holds two whitespace in a row.
bool CheckText(const std::u16string& text, NameCharacterTest test, int32_t mode, size_t maxLength);
// At least two units and the next-to-last one is '-'.
bool IsHyphenNextToLast(const std::u16string& text);
// The text without its leading and trailing units from the zero-terminated set.
std::u16string TrimWide(const std::u16string& text, const char16_t* set);

constexpr size_t kMaxNameLength = 32;
constexpr size_t kMinNameLength = 3;
constexpr size_t kMaxMessageLength = 256;

bool IsValidNameText(const std::u16string& text, int32_t mode);
bool IsValidName(const std::u16string& text, int32_t mode);
// As IsValidName; the output receives the filtered text in every case.
bool NormalizeName(const std::u16string& text, std::u16string& output, int32_t mode);
// Filters with no minimum and a maximum of 32; always true.
bool FilterName(const std::u16string& text, std::u16string& output, int32_t mode);
bool IsValidTitle(const std::u16string& text, int32_t mode);

// Trims blanks (space, LF, CR, tab) at both ends, removes zero units and cuts
// to 256 units; always true.
bool NormalizeText(const std::u16string& text, std::u16string& output);
bool IsValidMessageLength(const std::u16string& text);
bool IsValidMessage(const std::u16string& text);
