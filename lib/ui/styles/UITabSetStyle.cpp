#include "ui/styles/UITabSetStyle.h"

namespace {

const std::vector<std::string>& TabSetImageNames() {
    static const std::vector<std::string> names = {
        "ActiveTabStartCap",
        "ActiveTabBackground",
        "ActiveTabEndCap",
        "InactiveTabStartCap",
        "InactiveTabBackground",
        "InactiveTabEndCap",
        "BodyTopLeft",
        "BodyTop",
        "BodyTopRight",
        "BodyRight",
        "BodyBottomRight",
        "BodyBottom",
        "BodyBottomLeft",
        "BodyLeft",
        "BodyFill",
    };
    return names;
}

}  // namespace

UITabSetStyle::UITabSetStyle() : mImages(TabSetImageNames()) {}

const UIPropertyTable<UITabSetStyle>& UITabSetStyle::Properties() {
    using C = UITabSetStyle;
    static const UIPropertyTable<C> table{
        // Listed and accepted for markup that names it; tab sets lay out one
        // way, so nothing is kept or written.
        UIPropertyRow<C>{"Layout", [](C&, std::string_view, const std::u16string&) { return true; },
                         [](const C&, std::u16string&) { return true; }},
    };
    return table;
}
