/*
 * Translates between key binding texts and the codes the input code uses, in both directions,
 * ignoring case. Parsing runs from SplitChord, which cuts a text at its plus signs and resolves
 * aliases, to ParseChord, which sorts the parts into modifier bits and one key. Writing runs the
 * other way: KeyChord::GetText puts a modifier before the name that GetKeyName finds. Key names in
 * both directions come from one sorted table built on first use, while action names are searched
 * straight in their array.
 */
#include <algorithm>
#include <cctype>
#include <map>

#include "core/text/TextConversion.h"
#include "knclient/input/KeyMap.h"
#include "knclient/input/KeyMapHost.h"
#include "knclient/input/KeyNameTables.h"

namespace {

std::string Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        // The cast to unsigned char is needed because tolower is undefined for negative values,
        // which a plain char above 127 can be.
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return out;
}

struct NoCaseLess {
    bool operator()(const std::string& a, const std::string& b) const {
        return Lower(a) < Lower(b);
    }
};

// The names in their lookup order (lower-cased texts); that order also
// decides which name a code with several names is written as.
const std::map<std::string, uint16_t, NoCaseLess>& KeyNameTable() {
    static const std::map<std::string, uint16_t, NoCaseLess> table = [] {
        std::map<std::string, uint16_t, NoCaseLess> t;
        for (const KeyNameRow& row : kKeyNameRows) {
            // emplace keeps the first entry, so if two rows differ only in case, the earlier row's
            // spelling and code win.
            t.emplace(row.name, row.code);
        }
        return t;
    }();
    return table;
}

// Swaps an alias for its table name in a single pass: the result is not looked up as an alias
// again, and a text that is no alias comes back as given.
std::string Alias(const std::string& part) {
    const std::string lower = Lower(part);
    for (const KeyAliasRow& row : kKeyAliasRows) {
        if (Lower(row.alias) == lower) {
            return row.name;
        }
    }
    return part;
}

bool LookUp(const std::string& name, uint16_t& code) {
    const auto& table = KeyNameTable();
    const auto it = table.find(name);
    if (it == table.end()) {
        return false;
    }
    code = it->second;
    return true;
}

// No key or modifier name comes near this; a longer part never names one.
constexpr size_t kMaxPart = 127;

}  // namespace

// Returns the number of plus signs that acted as separators, not the number of parts. "Shift+A"
// gives 1 and two parts. "NumPad+" gives 0, because its plus belongs to the key, and then the text
// after the last plus is not added. Callers must therefore take 0 as "no chord" and not rely on
// the parts.
int32_t KeyMap::SplitChord(std::string_view text, std::vector<std::string>& parts) {
    parts.clear();
    int32_t count = 0;
    size_t pos = 0;
    for (;;) {
        const size_t plus = text.find('+', pos);
        if (plus == std::string_view::npos) {
            break;
        }
        std::string part(text.substr(pos, plus - pos));
        if (Lower(part.substr(0, 6)) == "numpad") {
            // The "+" belonged to the key "NumPad+".
            part = "NumPadAdd";
        } else {
            part = Alias(part);
            ++count;
        }
        parts.push_back(std::move(part));
        pos = plus + 1;
    }
    if (count > 0) {
        parts.push_back(Alias(std::string(text.substr(pos))));
    }
    return count;
}

// Reads one key or a chord. On failure code is left untouched, but modifiers has already been set
// to 0.
bool KeyMap::ParseChord(std::string_view text, uint16_t& code, uint16_t& modifiers) {
    modifiers = 0;
    std::vector<std::string> parts;
    // Without a separator the whole text is the name, so a plus sign that is part of a key name is
    // still there for the lookup. Only this path folds the code.
    if (SplitChord(text, parts) == 0) {
        uint16_t found = 0;
        if (text.size() > kMaxPart || !LookUp(Alias(std::string(text)), found)) {
            return false;
        }
        code = static_cast<uint16_t>(keycode::Fold(found));
        return true;
    }
    bool haveKey = false;
    uint16_t key = 0;
    uint16_t bits = 0;
    for (const std::string& part : parts) {
        if (part.size() > kMaxPart) {
            return false;
        }
        const std::string lower = Lower(part);
        // Modifiers are recognised by containing the word, so left and right spellings set the
        // same bit and the side is lost.
        if (lower.find("shift") != std::string::npos) {
            bits |= KeyChord::kShift;
        } else if (lower.find("alt") != std::string::npos) {
            bits |= KeyChord::kAlt;
        } else if (lower.find("ctrl") != std::string::npos) {
            bits |= KeyChord::kCtrl;
        } else {
            if (haveKey) {
                // A chord has room for one key besides its modifiers; a further part after a known
                // key refuses the text.
                return false;
            }
            haveKey = LookUp(part, key);
        }
    }
    // Counts the different modifiers, so the test below holds only if each part is a modifier and
    // none repeats. "Shift+Shift" has two parts but one distinct bit, finds no key and is refused.
    const int32_t distinct = ((bits & KeyChord::kShift) != 0) + ((bits & KeyChord::kCtrl) != 0) +
                             ((bits & KeyChord::kAlt) != 0);
    if (distinct == static_cast<int32_t>(parts.size())) {
        // Only modifiers: the last of ctrl, alt names the key.
        bits &= static_cast<uint16_t>(~KeyChord::kShift);
        // At least two different modifiers are present here, so ctrl or alt is among them. Ctrl is
        // tried first: "Ctrl+Alt" becomes the left ctrl key with the alt bit, and "Shift+Alt" the
        // left alt key with no bits.
        if ((bits & KeyChord::kCtrl) != 0) {
            bits &= static_cast<uint16_t>(~KeyChord::kCtrl);
            key = keycode::kLeftCtrl;
        } else {
            bits &= static_cast<uint16_t>(~KeyChord::kAlt);
            key = keycode::kLeftAlt;
        }
        haveKey = true;
    }
    if (!haveKey) {
        return false;
    }
    code = key;
    modifiers = bits;
    return true;
}

void KeyMap::GetKeyName(uint32_t code, std::string& out) {
    // The table is sorted by name, not by code, so this is a linear search and the first name with
    // the code wins.
    for (const auto& [name, value] : KeyNameTable()) {
        if (value != code) {
            continue;
        }
        switch (code) {
            case keycode::kLeftCtrl:
            case keycode::kRightCtrl:
                out = "Ctrl";
                return;
            case keycode::kLeftShift:
            case keycode::kRightShift:
                out = "Shift";
                return;
            case keycode::kLeftAlt:
            case keycode::kRightAlt:
                out = "Alt";
                return;
            default:
                out = name;
                return;
        }
    }
    // A code with no name is written as the character of its low byte, in upper case.
    out.assign(1, static_cast<char>(std::toupper(static_cast<unsigned char>(code & 0xFF))));
}

void KeyChord::GetText(std::string& out) const {
    std::string name;
    KeyMap::GetKeyName(code, name);
    // At most one modifier is written, with shift ahead of ctrl and ctrl ahead of alt.
    if ((modifiers & kShift) != 0) {
        out = "Shift+" + name;
    } else if ((modifiers & kCtrl) != 0) {
        out = "Ctrl+" + name;
    } else if ((modifiers & kAlt) != 0) {
        out = "Alt+" + name;
    } else {
        out = name;
    }
}

std::u16string KeyMap::GetLocalizedKeyName(uint32_t code) {
    std::string name;
    GetKeyName(code, name);
    // Linux names no keyboard layout, so only the layout-free key is asked.
    std::u16string text;
    KeyMapHost* host = KeyMapHost::Get();
    if (host != nullptr && host->LookUpString("@KeymapEditor" + name, text)) {
        return text;
    }
    // Without a host, or without a text for this key, the plain name is shown.
    return ToWideString(name);
}

// Tries each action name in turn; action is written only on a match, so a caller's earlier value
// survives a miss.
bool KeyMap::FindActionByName(std::string_view text, int32_t& action) {
    const std::string lower = Lower(text);
    for (int32_t i = 0; i < kGameActionCount; ++i) {
        if (Lower(kGameActionNames[i]) == lower) {
            action = i;
            return true;
        }
    }
    return false;
}

void KeyMap::GetActionName(int32_t action, std::string& out) {
    out = action >= 0 && action < kGameActionCount ? kGameActionNames[action] : "";
}

std::string KeyMap::StripSpaces(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        // Only the space character is dropped; tabs and other white space stay.
        if (c != ' ') {
            out.push_back(c);
        }
    }
    return out;
}
