/*
 * Loads a list of banned words and masks them in chat text. Loading stores the words in upper case
 * and sorted longest first, and Apply relies on both. It scans an upper-case copy of the text
 * while writing the symbols into the original.
 */
#include "knshare/social/ChatFilter.h"

#include <algorithm>

#include "core/Services.h"
#include "core/files/AssetFile.h"
#include "core/math/CRandom.h"
#include "core/text/StringRef.h"
#include "core/text/WideText.h"

ChatFilter& ChatFilter::Get() {
    return Services::Require<ChatFilter>();
}

void ChatFilter::Load() {
    words_.clear();
    AssetFile file(InternName(kFileName), false);
    if (file.IsLoaded()) {
        LoadFromBytes(file.GetData(), file.GetSize());
    }
}

void ChatFilter::LoadFromBytes(const uint8_t* bytes, size_t size) {
    words_.clear();
    if (bytes == nullptr || size < 2) {
        return;
    }
    std::u16string text;
    text.reserve(size / 2);
    // Starts past the two mark bytes and joins low byte first: 0x41, 0x00 becomes 0x0041. With 5
    // bytes only the unit at 2 is read.
    for (size_t i = 2; i + 1 < size; i += 2) {
        text.push_back(static_cast<char16_t>(bytes[i] | (bytes[i + 1] << 8)));
    }
    size_t position = 0;
    std::u16string word;
    while (position != std::u16string::npos &&
           NextWideToken(text, position, position, word, kWideBlanks)) {
        words_.push_back(ToUpperWide(word));
    }
    // Apply takes the first word that matches, so this order makes the longest one win. Words of
    // equal length keep their file order.
    std::stable_sort(
        words_.begin(), words_.end(),
        [](const std::u16string& a, const std::u16string& b) { return a.size() > b.size(); });
}

bool ChatFilter::Apply(std::u16string& text, CRandom* random) const {
    if (text.empty()) {
        return false;
    }
    CRandom& generator = random ? *random : CRandom::Global();
    // Positions found in this copy index the text itself, so upper-casing must keep one unit for
    // one unit. Since the copy is never masked, symbols already written can't affect later
    // matches.
    const std::u16string upper = ToUpperWide(text);
    bool masked = false;
    size_t i = 0;
    while (i < text.size()) {
        size_t matched = 0;
        for (const std::u16string& word : words_) {
            if (!word.empty() && upper.compare(i, word.size(), word) == 0 &&
                i + word.size() <= upper.size()) {
                matched = word.size();
                break;
            }
        }
        if (matched == 0) {
            ++i;
            continue;
        }
        for (size_t k = i; k < i + matched; ++k) {
            // Scales the draw to an index: 0 gives 0, and 32767 gives 98301 / 16384 = 5. Each
            // masked unit takes its own draw.
            text[k] = kReplacements[(generator.Next() * 3) / 16384];
        }
        masked = true;
        // Continues after the masked word, so matches never overlap.
        i += matched;
    }
    return masked;
}
