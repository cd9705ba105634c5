#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class CRandom;

// Masks listed words in chat text with random symbols. The words come from
// "filter_unicode.txt" (UTF-16 little-endian with a byte-order mark, words
// separated by blanks); matching ignores case and word boundaries, and the
// longest word that matches at a position wins.
class ChatFilter {
public:
    static constexpr const char* kFileName = "filter_unicode.txt";
    // The filter draws from the first six characters only.
    static constexpr char16_t kReplacements[] = u"!@#$%&*";

    // The chat manager's filter.
    static ChatFilter& Get();

    // Replaces the word list from "filter_unicode.txt" read through the asset
    // database; a missing file leaves the list empty.
    void Load();
    // Replaces the word list from the file's bytes: the first unit (the
    // byte-order mark) is dropped unchecked, an odd last byte is ignored.
    void LoadFromBytes(const uint8_t* bytes, size_t size);
    void Clear() { words_.clear(); }

    // Masks every listed word in place; true when anything was masked. The
    // replacement characters are drawn from the given generator (the
    // process-wide one when null).
    bool Apply(std::u16string& text, CRandom* random = nullptr) const;

    // Upper-case words, longest first.
    const std::vector<std::u16string>& GetWords() const { return words_; }

private:
    std::vector<std::u16string> words_;
};
