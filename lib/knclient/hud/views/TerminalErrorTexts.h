#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <string>

// The texts shown for a failed item transaction at a terminal: one fixed
// table from the server's error code to a string-table key, filled once
// from the string table (in table order) and kept until exit.
class TerminalErrorTexts {
public:
    struct Entry {
        int32_t code;
        const char* key;
    };
    using Lookup = std::function<std::u16string(const char* key)>;

    // The fixed table, in its order.
    static const Entry* GetEntries(size_t& count);

    // Fills the texts through the lookup unless filled before.  True when
    // this call filled them.
    bool Load(const Lookup& lookup);
    bool IsLoaded() const { return mLoaded; }
    // Copies the code's text; false (text untouched) for a code not in the
    // table or before loading.
    [[nodiscard]] bool GetText(int32_t code, std::u16string& text) const;

    // The process-wide table.
    static TerminalErrorTexts& Instance();

private:
    bool mLoaded = false;
    std::map<int32_t, std::u16string> mTexts;
};

// Fills the process-wide table from the string table; only the first call
// does anything.
void LoadTerminalErrorTexts();
// The process-wide table's text of the code (loading it first if needed).
[[nodiscard]] bool GetTerminalErrorText(int32_t code, std::u16string& text);
