/*
 * Turns the session's narrow string arguments into HUD text by widening them and passing them as
 * pointers to the string table's format, with helpers that read one argument as a number and
 * narrow a text again.
 */
#include "knclient/hud/HUDTextArgs.h"

#include <cstdlib>

#include "core/FileLocal.h"
#include "core/text/TextConversion.h"
#include "knclient/ui/StringTable.h"
#include "knclient/ui/TextFormat.h"

namespace {
namespace FILE_LOCAL {

// Fill passes exactly this many Arg calls to FormatText, so the two must change together.
constexpr size_t kMaxArguments = 6;

// The session's arguments widened; at most six are used.
std::vector<std::u16string> Widen(const std::vector<std::string>& args) {
    std::vector<std::u16string> out;
    for (size_t i = 0; i < args.size() && i < kMaxArguments; ++i) {
        out.push_back(ToWideString(args[i]));
    }
    out.resize(kMaxArguments);
    return out;
}

// A missing argument gives null, while one given as empty text gives a pointer to an empty string.
// The pointer borrows from args, which must outlive its use.
const char16_t* Arg(const std::vector<std::u16string>& args, size_t index, size_t given) {
    return index < given ? args[index].c_str() : nullptr;
}

}  // namespace FILE_LOCAL
}  // namespace

namespace hudtext {

int64_t Number(const std::vector<std::string>& args, size_t index) {
    if (index >= args.size()) {
        return 0;
    }
    // Parsing stops at the first non-digit, so "42abc" gives 42; numbers too large for the type
    // clamp to its limits.
    return std::strtoll(args[index].c_str(), nullptr, 10);
}

std::u16string Fill(const std::string& key, const std::vector<std::string>& args) {
    using namespace FILE_LOCAL;
    const std::u16string format = StringTable::GetInstance().Lookup(key.c_str());
    const std::vector<std::u16string> wide = Widen(args);
    const size_t n = args.size();
    std::u16string out;
    FormatText(out, format.c_str(), Arg(wide, 0, n), Arg(wide, 1, n), Arg(wide, 2, n),
               Arg(wide, 3, n), Arg(wide, 4, n), Arg(wide, 5, n));
    return out;
}

std::string Narrow(const std::u16string& text) {
    std::string out;
    (void)ToNarrowString(text, out);
    return out;
}

}  // namespace hudtext
