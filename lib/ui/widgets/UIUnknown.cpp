#include "ui/widgets/UIUnknown.h"

const char* UIUnknown::GetTypeName() const {
    return mTypeName.empty() ? UIWidget::GetTypeName() : mTypeName.c_str();
}

const UIPropertyTable<UIUnknown>& UIUnknown::Properties() {
    using C = UIUnknown;
    static const UIPropertyTable<C> table{
        UIPropertyRow<C>{"Type",
                         [](C& o, std::string_view, const std::u16string& value) {
                             o.mTypeName = UIUtils::WideToNarrow(value);
                             return true;
                         },
                         [](const C& o, std::u16string& out) {
                             out = UIUtils::NarrowToWide(o.mTypeName);
                             return true;
                         }},
    };
    return table;
}

void UIUnknown::Render(UICanvas& canvas) {
    RenderBackground(canvas);
}
