// The credits text, 8-bit and UTF-16: every line is a row, none longer than
// the longest line.
#include <span>

#include "FuzzTarget.h"
#include "knclient/frontend/CreditsText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> bytes(data, size);
    for (const auto& rows : {credits_text::Read(bytes), credits_text::ReadWide(bytes)}) {
        if (rows.empty()) {
            __builtin_trap();
        }
        for (const CreditRow& row : rows) {
            if (row.credit.size() > credits_text::kMaxLine) {
                __builtin_trap();
            }
        }
    }
    return 0;
}
