#include "ui/markup/UIToken.h"

#include <cstdio>
#include <vector>

#include "ui/UIUtils.h"

namespace {

constexpr const char* kEndOfFile = "Encountered unexpected end of file";

bool IsWhite(char c) {
    return c == ' ' || (c >= 0x09 && c <= 0x0D);
}

bool IsNameChar(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

bool IsAttributeNameChar(char c) {
    return IsNameChar(c) || c == '.';
}

char ToLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// The reader's cursor over one text: every step that may run into the end
// reports it, so each caller tests one flag.
class TokenCursor {
public:
    TokenCursor(std::string_view text, size_t& position) : mText(text), mPosition(position) {}

    bool AtEnd() const { return mPosition >= mText.size(); }
    size_t Position() const { return mPosition; }
    // The bytes from `start` up to the cursor, which texts are copied from
    // in runs rather than a byte at a time.
    std::string_view From(size_t start) const { return mText.substr(start, mPosition - start); }
    char Byte() const { return mText[mPosition]; }
    // Moves one byte on; false when that reaches the end.
    bool Advance() {
        ++mPosition;
        return !AtEnd();
    }
    // Skips white space; false when that reaches the end.
    bool SkipWhite() {
        while (!AtEnd() && IsWhite(Byte())) {
            ++mPosition;
        }
        return !AtEnd();
    }

private:
    std::string_view mText;
    size_t& mPosition;
};

// Widens bytes into out in place, as UIUtils::NarrowToWide does, keeping
// out's storage.
void AssignWide(std::u16string& out, std::string_view text) {
    out.resize(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        out[i] = static_cast<char16_t>(static_cast<int16_t>(static_cast<signed char>(text[i])));
    }
}

// Attribute entries of earlier tokens, kept with their storage: a load reads
// thousands of tokens with a few attributes each, and an entry taken from
// here costs no allocation for its node, name or value.
thread_local std::vector<UIToken::AttributeMap::node_type> tSpareAttributes;

bool EndOfFile(std::string& error) {
    error = kEndOfFile;
    return false;
}

bool CharacterError(char found, char expected, std::string& error) {
    char buffer[256];
    std::snprintf(buffer, sizeof buffer, "Encountered unexpected character '%c', expected '%c'",
                  found, expected);
    error = buffer;
    return false;
}

// The '>' after the '/' of an empty-element tag, at the cursor's next byte;
// the cursor ends behind it.
bool EmptyTagEnd(TokenCursor& at, std::string& error) {
    if (!at.Advance()) {
        return EndOfFile(error);
    }
    if (at.Byte() != '>') {
        return CharacterError(at.Byte(), '>', error);
    }
    at.Advance();
    return true;
}

}  // namespace

bool UIToken::Read(std::string_view text, size_t& position, std::string& error) {
    name.clear();
    while (!attributes.empty()) {
        tSpareAttributes.push_back(attributes.extract(attributes.begin()));
    }
    isText = false;
    isOpen = false;
    isClosing = false;
    error.clear();

    TokenCursor at(text, position);
    if (!at.SkipWhite()) {
        return false;
    }

    std::string narrow;
    if (at.Byte() != '<') {
        isText = true;
        // A backslash is dropped and the byte after it taken as it is.
        size_t run = at.Position();
        while (!at.AtEnd() && at.Byte() != '<') {
            if (at.Byte() == '\\') {
                narrow += at.From(run);
                if (!at.Advance()) {
                    run = at.Position();
                    break;
                }
                run = at.Position();
            }
            at.Advance();
        }
        narrow += at.From(run);
        AssignWide(name, narrow);
        return true;
    }

    if (!at.Advance()) {
        return EndOfFile(error);
    }
    if (at.Byte() == '!' || at.Byte() == '?') {
        while (!at.AtEnd() && at.Byte() != '>') {
            at.Advance();
        }
        if (!at.AtEnd()) {
            at.Advance();
        }
        return false;
    }
    if (at.Byte() == '/') {
        isClosing = true;
        if (!at.Advance()) {
            return EndOfFile(error);
        }
    }
    if (!at.SkipWhite()) {
        return EndOfFile(error);
    }

    const size_t nameStart = at.Position();
    while (IsNameChar(at.Byte())) {
        if (!at.Advance()) {
            return EndOfFile(error);
        }
    }
    AssignWide(name, at.From(nameStart));

    // After the name: white space may lead to the end of the tag or to the
    // first attribute.
    bool attributesFollow = false;
    if (IsWhite(at.Byte())) {
        if (!at.SkipWhite()) {
            return EndOfFile(error);
        }
        attributesFollow = at.Byte() != '>' && at.Byte() != '/';
    }
    if (!attributesFollow) {
        const char c = at.Byte();
        if (c == '>') {
            isOpen = !isClosing;
            at.Advance();
            return true;
        }
        if (c != '/') {
            return CharacterError(c, '>', error);
        }
        if (isClosing) {
            return CharacterError('/', '>', error);
        }
        return EmptyTagEnd(at, error);
    }

    std::string attributeName;
    std::string value;
    for (;;) {
        const size_t attributeStart = at.Position();
        while (IsAttributeNameChar(at.Byte())) {
            if (isClosing) {
                return CharacterError(at.Byte(), '>', error);
            }
            if (!at.Advance()) {
                return EndOfFile(error);
            }
        }
        const std::string_view written = at.From(attributeStart);
        attributeName.resize(written.size());
        for (size_t i = 0; i < written.size(); ++i) {
            attributeName[i] = ToLower(written[i]);
        }
        if (!at.SkipWhite()) {
            return EndOfFile(error);
        }
        if (at.Byte() != '=') {
            return CharacterError(at.Byte(), '=', error);
        }
        if (!at.Advance() || !at.SkipWhite()) {
            return EndOfFile(error);
        }

        char quote = 0;
        if (at.Byte() == '"' || at.Byte() == '\'') {
            quote = at.Byte();
            if (!at.Advance()) {
                return EndOfFile(error);
            }
        }
        // As in texts, a backslash is dropped and the byte after it kept.
        size_t run = at.Position();
        for (;;) {
            const char c = at.Byte();
            if (c == '\\') {
                value += at.From(run);
                if (!at.Advance()) {
                    return EndOfFile(error);
                }
                run = at.Position();
                if (!at.Advance()) {
                    return EndOfFile(error);
                }
                continue;
            }
            if (quote != 0 ? c == quote : (c == '>' || c == '/' || IsWhite(c))) {
                break;
            }
            if (!at.Advance()) {
                return EndOfFile(error);
            }
        }
        value += at.From(run);
        if (tSpareAttributes.empty()) {
            AssignWide(attributes[attributeName], value);
        } else {
            AttributeMap::node_type entry = std::move(tSpareAttributes.back());
            tSpareAttributes.pop_back();
            entry.key() = attributeName;
            AssignWide(entry.mapped(), value);
            auto inserted = attributes.insert(std::move(entry));
            if (!inserted.inserted) {
                // A name given twice: the later value, as assignment gives.
                inserted.position->second.swap(inserted.node.mapped());
                tSpareAttributes.push_back(std::move(inserted.node));
            }
        }
        attributeName.clear();
        value.clear();

        if (at.Byte() != '>' && at.Byte() != '/') {
            if (!at.Advance() || !at.SkipWhite()) {
                return EndOfFile(error);
            }
        }
        if (at.Byte() == '>') {
            isOpen = true;
            at.Advance();
            return true;
        }
        if (at.Byte() == '/') {
            return EmptyTagEnd(at, error);
        }
    }
}

void UIToken::Write(std::string& out) const {
    if (isText) {
        out += UIUtils::WideToNarrow(name);
        return;
    }
    if (isClosing) {
        out += "</";
        out += UIUtils::WideToNarrow(name);
        out += '>';
        return;
    }
    out += '<';
    out += UIUtils::WideToNarrow(name);
    out += ' ';
    bool first = true;
    for (const auto& [key, value] : attributes) {
        if (!first) {
            out += ' ';
        }
        first = false;
        out += key;
        out += " = '";
        out += UIUtils::WideToNarrow(value);
        out += '\'';
    }
    out += isOpen ? ">" : "/>";
}
