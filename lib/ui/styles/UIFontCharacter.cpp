#include "ui/styles/UIFontCharacter.h"

#include "core/FileLocal.h"
#include "ui/UICanvas.h"
#include "ui/UIManager.h"

namespace {
namespace FILE_LOCAL {

// The markup's rectangle is left, top, right, bottom; the character holds x,
// y, width, height.
bool ParseSourceRect(std::u16string_view text, UIRect& out) {
    UIRect rect;
    if (!UIUtils::ParseRect(text, rect)) {
        return false;
    }
    out = UIRect(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
    return true;
}

bool FormatSourceRect(const UIRect& rect, std::u16string& out) {
    return UIUtils::FormatRect(
        UIRect(rect.left, rect.top, rect.left + rect.right, rect.top + rect.bottom), out);
}

}  // namespace FILE_LOCAL
}  // namespace

const UIPropertyTable<UIFontCharacter>& UIFontCharacter::Properties() {
    using C = UIFontCharacter;
    static const UIPropertyTable<C> table{
        UIPropertyRow<C>{
            "Code",
            [](C& o, std::string_view, const std::u16string& v) {
                int32_t code = 0;
                if (!UIUtils::ParseLong(v, code)) {
                    return false;
                }
                o.mCode = static_cast<uint16_t>(code);
                return true;
            },
            [](const C& o, std::u16string& out) { return UIUtils::FormatLong(o.mCode, out); }},
        UIProperty::Long<&C::mAdvance>("Advance"),
        UIProperty::Field<&C::mSourceRect, &FILE_LOCAL::ParseSourceRect,
                          &FILE_LOCAL::FormatSourceRect>("SourceRect"),
        // The canvas is found by name; an unknown one is refused.  Unset, the
        // base reports the name.
        UIPropertyRow<C>{"SourceFile",
                         [](C& o, std::string_view, const std::u16string& v) {
                             UICanvas* canvas = UIManager::GetInstance()->GetCanvas(v);
                             if (canvas == nullptr) {
                                 return false;
                             }
                             o.SetSource(canvas);
                             return true;
                         },
                         [](const C& o, std::u16string& out) {
                             if (!o.mSource) {
                                 return false;
                             }
                             o.GetPathToWide(o.mSource.Get(), out);
                             return true;
                         }},
    };
    return table;
}

UICanvas* UIFontCharacter::GetSource() const {
    return static_cast<UICanvas*>(mSource.Get());
}

void UIFontCharacter::SetSource(UICanvas* source) {
    mSource.Reset(source);
}
