#pragma once
#include <map>
#include <string>
#include <string_view>

// One token of UI markup: an element (open when its start tag ended with
// ">", so content and a closing tag follow), a closing tag, or the text
// between tags.  The dialect looks like XML but is not: no entities, no
// namespaces, backslash escapes, attribute names folded to lower case and
// tag names of letters and digits only.
class UIToken {
public:
    // Attribute names in lower case, ordered by plain byte comparison.
    using AttributeMap = std::map<std::string, std::u16string>;

    // Reads the token at position and moves position past it.  True: a token
    // was read.  False with error empty: nothing was read (white space to the
    // end, or a skipped "<!" / "<?" section); the caller goes on while
    // position is not at the end.  False with an error text: malformed; the
    // position is where reading stopped.
    [[nodiscard]] bool Read(std::string_view text, size_t& position, std::string& error);
    // Appends the token as markup, nothing escaped (the form templates keep).
    void Write(std::string& out) const;

    std::u16string name;
    AttributeMap attributes;
    bool isText = false;
    bool isOpen = false;
    bool isClosing = false;
};
