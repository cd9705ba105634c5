// The string table's reference language: "@Key^argument~" expansion, key
// replacement and key-binding arguments.
#include <algorithm>

#include "core/FileLocal.h"
#include "knclient/input/KeyMap.h"
#include "knclient/input/KeyMapManager.h"
#include "knclient/ui/StringTable.h"

// One parsed reference. The key keeps its '@', since lookups use it as part of the name, and args
// holds arguments that are already expanded.
struct StringTable::Reference {
    std::u16string key;
    std::vector<std::u16string> args;
};

namespace {
namespace FILE_LOCAL {

bool IsWhite(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\v' || c == u'\f';
}

bool EndsKey(char16_t c) {
    return IsWhite(c) || c == u'@' || c == u'^' || c == u'~' || c == u'\0';
}

// The stored text of a known reference with its arguments put in.
void ApplyArguments(std::u16string_view text, const std::vector<std::u16string>& args,
                    std::u16string& out) {
    // Counts the %s placeholders alone; %1 to %9 pick by position and do not move it. "%2 of %s"
    // with the arguments 3 and 9 gives "9 of 3".
    size_t next = 0;
    bool usedArguments = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c != u'%') {
            out += c;
            continue;
        }
        if (i + 1 == text.size()) {
            out += c;
            break;
        }
        const char16_t kind = text[++i];
        if (kind == u'%') {
            // The pair stays doubled here; ExpandText is the step that turns it into one '%'.
            out += u"%%";
            continue;
        }
        // Set for an unknown kind too: "%d" writes nothing, yet it still keeps the arguments from
        // being appended at the end.
        usedArguments = true;
        if (kind == u's') {
            if (next < args.size()) {
                out += args[next++];
            }
        } else if (kind >= u'1' && kind <= u'9') {
            const size_t index = static_cast<size_t>(kind - u'1');
            if (index < args.size()) {
                out += args[index];
            }
        }
    }
    // A text without placeholders gets its arguments appended with no separator: "Hit" with a and
    // b gives "Hitab".
    if (!usedArguments) {
        for (const std::u16string& arg : args) {
            out += arg;
        }
    }
}

}  // namespace FILE_LOCAL
}  // namespace

void StringTable::AppendReference(const Reference& reference, std::u16string& out) const {
    if (const char16_t* text = FindStringW(reference.key)) {
        FILE_LOCAL::ApplyArguments(text, reference.args, out);
        return;
    }
    // The second argument of this append overload is a start position, not a length, so the
    // leading '@' is dropped. An unknown "@Foo" with the argument 7 gives "Foo 7 ".
    out.append(reference.key, std::min<size_t>(1, reference.key.size()));
    out += u' ';
    for (const std::u16string& arg : reference.args) {
        out += arg;
        out += u' ';
    }
}

// Expands one nesting level and returns the units read. Plain text is gathered during the walk
// while references are queued, and the queue is written after all the plain text, in the order
// found. out is assigned at the very end, so text may be a view of out's own storage.
int StringTable::ExpandRun(std::u16string_view text, std::u16string& out, int depth) {
    std::u16string plain;
    std::vector<Reference> queue;
    Reference open;
    bool isOpen = false;
    bool argument = false;
    size_t i = 0;
    while (i < text.size() && text[i] != u'\0') {
        const char16_t c = text[i];
        if (c == u'@') {
            if (isOpen) {
                queue.push_back(std::move(open));
            }
            size_t end = i + 1;
            while (end < text.size() && !FILE_LOCAL::EndsKey(text[end])) {
                ++end;
            }
            open = Reference{std::u16string(text.substr(i, end - i)), {}};
            isOpen = true;
            i = end;
        } else if (c == u'^') {
            argument = true;
            ++i;
            std::u16string value;
            if (i < text.size() && text[i] == u'@' && depth < kMaxNesting) {
                // The nested run stops before the '~' that closes this argument, and this level
                // consumes it. In "@A^@B^5~~" the inner run reads the five units "@B^5~" and
                // leaves the last '~'.
                i += static_cast<size_t>(ExpandRun(text.substr(i), value, depth + 1));
            } else if (i < text.size() && text[i] == u'$') {
                i += 1 + static_cast<size_t>(ExpandKeyBinding(text.substr(i + 1), value));
            } else {
                // A plain argument runs up to '~' and may itself contain '^', so two arguments are
                // written "@A^1~^2~"; "@A^1^2~" passes the single argument "1^2".
                size_t end = i;
                while (end < text.size() && text[end] != u'~' && text[end] != u'\0') {
                    ++end;
                }
                value.assign(text.substr(i, end - i));
                i = end;
            }
            // An argument with no reference before it is read past and dropped.
            if (isOpen) {
                open.args.push_back(std::move(value));
            }
        } else if (c == u'~') {
            // With no argument pending, '~' ends the run and stays unread for the caller. At the
            // top level "abc~def" gives "abc" and returns 3.
            if (!argument) {
                break;
            }
            argument = false;
            ++i;
        } else {
            plain += c;
            ++i;
        }
    }
    if (isOpen) {
        queue.push_back(std::move(open));
    }
    for (const Reference& reference : queue) {
        AppendReference(reference, plain);
    }
    out = std::move(plain);
    return static_cast<int>(i);
}

int StringTable::ExpandReferences(std::u16string_view text, std::u16string& out) {
    return ExpandRun(text, out, 0);
}

const char16_t* StringTable::ExpandText(std::u16string_view text) {
    std::u16string expanded;
    (void)ExpandReferences(text, expanded);
    std::u16string once;
    once.reserve(expanded.size());
    // Pairs are halved after the expansion, so those that came in through stored texts and
    // arguments are covered as well: "100%%" becomes "100%".
    for (size_t k = 0; k < expanded.size(); ++k) {
        once += expanded[k];
        if (expanded[k] == u'%' && k + 1 < expanded.size() && expanded[k + 1] == u'%') {
            ++k;
        }
    }
    return CopyToBuffer(mResultBuffer, once);
}

const char16_t* StringTable::ExpandInto(std::u16string_view text, std::u16string& out) {
    (void)ExpandReferences(text, out);
    // The pointer is into out, so it holds until out is changed or destroyed.
    return out.c_str();
}

// Swaps known keys for their texts without parsing arguments: '^' and '~' count as part of the
// key. An unknown key stays as written. out is cleared first, so text must not be a view of it.
void StringTable::ReplaceKeys(std::u16string_view text, std::u16string& out) const {
    out.clear();
    for (size_t i = 0; i < text.size();) {
        if (text[i] != u'@') {
            out += text[i++];
            continue;
        }
        size_t end = i + 1;
        while (end < text.size() && text[end] != u'\t' && text[end] != u'\n' &&
               text[end] != u'\r' && text[end] != u' ' && text[end] != u'@') {
            ++end;
        }
        const std::u16string_view key = text.substr(i, end - i);
        const char16_t* stored = FindStringW(key);
        out += stored != nullptr ? std::u16string_view(stored) : key;
        i = end;
    }
}

void StringTable::ReplaceKeysNarrow(std::string_view text, std::string& out) const {
    out.clear();
    for (size_t i = 0; i < text.size();) {
        if (text[i] != '@') {
            out += text[i++];
            continue;
        }
        size_t end = i + 1;
        while (end < text.size() && !FILE_LOCAL::IsWhite(static_cast<unsigned char>(text[end])) &&
               text[end] != '@') {
            ++end;
        }
        const std::string_view key = text.substr(i, end - i);
        if (const char16_t* stored = FindString(key)) {
            for (const char16_t* c = stored; *c != u'\0'; ++c) {
                // Keeps the low byte of each unit, so texts whose units are all below 256 come
                // through unchanged.
                out += static_cast<char>(*c & 0xFF);
            }
        } else {
            out += key;
        }
        i = end;
    }
}

int StringTable::ExpandKeyBinding(std::u16string_view text, std::u16string& out) {
    return KeyBinding(text, out, true);
}

int StringTable::GetKeyBindingText(std::u16string_view text, std::u16string& out) {
    return KeyBinding(text, out, false);
}

// For "JUMP/SET~" the action looked up is "@JUMP", the set name is "SET" and the result is 9, the
// closing '~' included. Without a slash the manager is asked instead of one particular map.
int StringTable::KeyBinding(std::u16string_view text, std::u16string& out, bool fallback) {
    out.clear();
    size_t end = 0;
    while (end < text.size() && text[end] != u'~' && text[end] != u'\0') {
        ++end;
    }
    if (end == 0 && (text.empty() || text[0] == u'\0')) {
        return 0;
    }
    const int consumed = static_cast<int>(end < text.size() && text[end] == u'~' ? end + 1 : end);
    std::string spec;
    for (size_t k = 0; k < end; ++k) {
        spec.push_back(static_cast<char>(text[k] & 0xFF));
    }
    const size_t slash = spec.find('/');
    const std::string action = "@" + spec.substr(0, slash);
    int32_t id = 0;
    // An unknown action or set leaves out empty even with the fallback, which covers a known
    // action without keys. The count is still returned so that the caller moves past the argument.
    if (!FindActionByName(action, id)) {
        return consumed;
    }
    std::vector<std::u16string> keys;
    if (slash != std::string::npos) {
        const int32_t set = KeyMapSetFromName(spec.substr(slash + 1));
        const KeyMap* map = set >= 0 ? KeyMapManager::GetInstance().GetKeyMap(set) : nullptr;
        if (map == nullptr) {
            return consumed;
        }
        (void)map->GetKeysForAction(id, keys, true);
    } else {
        (void)KeyMapManager::GetInstance().GetKeysForAction(id, keys);
    }
    if (!keys.empty()) {
        out = keys.front();
    } else if (fallback) {
        // Lookup may answer from the shared result buffer, so the text is copied into out at once.
        out = Lookup("@Unmapped");
    }
    return consumed;
}
