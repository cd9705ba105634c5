#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/text/StringRef.h"
#include "core/text/WideFormat.h"

// The localized string table: "@Key" names to 16-bit texts read from the
// language's .str file, and the "@Key^argument~" reference language the
// server and the client compose messages in.
class StringTable {
public:
    // Each result buffer holds this many units, its terminator included.
    static constexpr size_t kBufferSize = 5000;
    // How deep references may nest inside arguments; deeper ones are taken as
    // plain argument text, so a hostile message cannot exhaust the stack.
    static constexpr int kMaxNesting = 32;

    StringTable();
    ~StringTable();
    StringTable(const StringTable&) = delete;
    StringTable& operator=(const StringTable&) = delete;

    // The shared table: made on first use from "strings" (else "english.str").
    static StringTable& GetInstance();
    static StringTable* PeekInstance();
    // Deleted with the UI module; a later GetInstance builds a new one.
    static void DestroyInstance();

    // "<base>.str" for the language "en", else "<base>_<language>.str" in
    // UTF-16; the language is the client settings' unless one is given.
    [[nodiscard]] bool Load(const std::string& base);
    [[nodiscard]] bool Load(const std::string& base, const std::string& language);
    [[nodiscard]] bool ParseFile(const std::string& fileName);
    [[nodiscard]] bool ParseUnicodeFile(const std::string& fileName);
    // The same over bytes already in memory (the fuzz targets).
    void ParseBytes(std::span<const uint8_t> bytes, bool unicode);
    // Every entry of another table added after this table's own, its texts
    // copied (a table read once and handed to several users).
    void AddEntriesOf(const StringTable& other);

    // The stored text of a key, else the key expanded as a reference (in the
    // second result buffer); a null key gives "(Invalid String (null))".
    const char16_t* Lookup(const char* key);
    const char16_t* Lookup(const std::string& key) { return Lookup(key.c_str()); }
    const char16_t* FindString(const char* key) const;
    const char16_t* FindString(std::string_view key) const;
    const char16_t* FindStringW(std::u16string_view key) const;
    bool HasString(const char* key) const;
    void CopyString(const char* key, std::u16string& out) { out = Lookup(key); }
    std::u16string GetString(const char* key) { return Lookup(key); }

    // References expanded, "%%" written as '%', in the second result buffer.
    const char16_t* ExpandText(std::u16string_view text);
    const char16_t* ExpandInto(std::u16string_view text, std::u16string& out);
    // Replaces out; returns the units of text consumed.
    int ExpandReferences(std::u16string_view text, std::u16string& out);
    void ReplaceKeys(std::u16string_view text, std::u16string& out) const;
    void ReplaceKeysNarrow(std::string_view text, std::string& out) const;
    // "ACTION[/SET]~": the first key bound to "@ACTION" (in that key map set),
    // else the text of "@Unmapped".  Returns the units consumed.
    int ExpandKeyBinding(std::u16string_view text, std::u16string& out);
    // The same without the "@Unmapped" text: empty when nothing is bound.
    int GetKeyBindingText(std::u16string_view text, std::u16string& out);

    // A table text used as a format: formatted into out (capacity units,
    // cut there) when it takes exactly the kinds of the arguments; otherwise
    // the text as stored, and the key logged once.  Returns the units
    // written, -1 for the refused format.
    int FormatArgs(char16_t* out, size_t capacity, const char* key, std::span<const WideArg> args);
    template <class... Args>
    int Format(char16_t* out, size_t capacity, const char* key, const Args&... args) {
        const WideArg list[] = {WideArg(args)..., WideArg(u"")};
        return FormatArgs(out, capacity, key, std::span<const WideArg>(list, sizeof...(Args)));
    }
    template <class... Args>
    std::u16string Format(const char* key, const Args&... args) {
        std::u16string out(kBufferSize, u'\0');
        const int n = Format(out.data(), out.size(), key, args...);
        out.resize(n < 0 ? std::u16string_view(out.c_str()).size() : static_cast<size_t>(n));
        return out;
    }

    size_t GetEntryCount() const { return mEntries.size(); }

private:
    using Entry = std::pair<StringRef, const char16_t*>;
    struct Reference;

    const Entry* Find(std::string_view key) const;
    int ExpandRun(std::u16string_view text, std::u16string& out, int depth);
    void AppendReference(const Reference& reference, std::u16string& out) const;
    int KeyBinding(std::u16string_view text, std::u16string& out, bool fallback);
    static const char16_t* CopyToBuffer(char16_t* buffer, std::u16string_view text);

    std::vector<Entry> mEntries;
    std::vector<std::unique_ptr<char16_t[]>> mPools;
    std::set<std::string> mRefusedFormats;
    char16_t mNullBuffer[kBufferSize] = {};
    char16_t mResultBuffer[kBufferSize] = {};
};
