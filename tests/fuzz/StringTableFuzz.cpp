// String table files (8-bit and UTF-16) and the reference language of
// server messages: parsed, looked up and expanded.
#include <string>
#include <string_view>

#include "FuzzTarget.h"
#include "knclient/ui/StringTable.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    // The first byte picks the encoding; the rest is the file.
    const bool unicode = (data[0] & 1) != 0;
    StringTable table;
    table.ParseBytes(std::span<const uint8_t>(data + 1, size - 1), unicode);
    std::u16string wide;
    for (size_t k = 1; k + 1 < size; k += 2) {
        wide.push_back(static_cast<char16_t>(data[k] | (data[k + 1] << 8)));
    }
    std::u16string out;
    const int consumed = table.ExpandReferences(wide, out);
    if (consumed < 0 || static_cast<size_t>(consumed) > wide.size()) {
        __builtin_trap();
    }
    const std::u16string_view expanded = table.ExpandText(wide);
    if (expanded.size() >= StringTable::kBufferSize) {
        __builtin_trap();
    }
    const std::string key(reinterpret_cast<const char*>(data + 1), size - 1);
    (void)table.Lookup(key.c_str());
    char16_t buffer[64];
    (void)table.Format(buffer, 64, key.c_str(), std::u16string(u"x"), 1);
    return 0;
}
