#include "ui/widgets/UITabSet.h"

#include "core/FileLocal.h"
#include "ui/UIContainerRules.h"
#include "ui/UIPage.h"
#include "ui/UIUtils.h"
#include "ui/styles/UITabSetStyle.h"
#include "ui/templates/UITemplate.h"
#include "ui/widgets/UIReferenceProperty.h"

namespace {
namespace FILE_LOCAL {

constexpr std::string_view kStyle = "Style";
constexpr std::string_view kTemplate = "Template";

}  // namespace FILE_LOCAL
}  // namespace

UITabSet::~UITabSet() {
    std::vector<UIRef<UIPage>> pages = std::move(mPages);
    mPages.clear();
    mCurrent = nullptr;
    for (UIRef<UIPage>& page : pages) {
        if (page->GetParent() == this) {
            page->SetParent(nullptr);
        }
    }
}

void UITabSet::GetPropertyNames(UIPropertyNameSet& names) const {
    names.emplace(FILE_LOCAL::kStyle);
    names.emplace(FILE_LOCAL::kTemplate);
    UIWidget::GetPropertyNames(names);
}

bool UITabSet::SetProperty(std::string_view name, const std::u16string& value) {
    if (UIUtils::EqualsNoCase(name, FILE_LOCAL::kStyle) &&
        ApplyReference(*this, name, value, UITypeId::TabSetStyle, [this](UIBaseObject* found) {
            mStyle.Reset(static_cast<UITabSetStyle*>(found));
        })) {
        return true;
    }
    if (UIUtils::EqualsNoCase(name, FILE_LOCAL::kTemplate) &&
        ApplyReference(*this, name, value, UITypeId::Template, [this](UIBaseObject* found) {
            mTemplate.Reset(static_cast<UITemplate*>(found));
        })) {
        return true;
    }
    return UIWidget::SetProperty(name, value);
}

bool UITabSet::GetProperty(std::string_view name, std::u16string& out) const {
    if (UIUtils::EqualsNoCase(name, FILE_LOCAL::kStyle) &&
        GetReferencePath(*this, mStyle.Get(), out)) {
        return true;
    }
    if (UIUtils::EqualsNoCase(name, FILE_LOCAL::kTemplate) &&
        GetReferencePath(*this, mTemplate.Get(), out)) {
        return true;
    }
    return UIWidget::GetProperty(name, out);
}

int32_t UITabSet::IndexOf(const UIBaseObject* child) const {
    return UIIndexOfEntry(mPages, child);
}

bool UITabSet::AddChild(UIBaseObject* child) {
    if (child == nullptr || !child->IsA(UITypeId::Page)) {
        return false;
    }
    auto* page = static_cast<UIPage*>(child);
    mPages.emplace_back(page);
    page->SetParent(this);
    return true;
}

bool UITabSet::RemoveChild(UIBaseObject* child) {
    const int32_t index = IndexOf(child);
    if (index < 0) {
        return false;
    }
    UIRef<UIPage> page = UITakeEntry(mPages, index);
    if (mCurrent == page.Get()) {
        mCurrent = mPages.empty() ? nullptr : mPages.front().Get();
    }
    // The page may be listed twice; it keeps its parent while it is.
    if (IndexOf(page.Get()) < 0 && page->GetParent() == this) {
        page->SetParent(nullptr);
    }
    return true;
}

void UITabSet::SelectChild(UIBaseObject* child) {
    mCurrent = IndexOf(child) >= 0 ? static_cast<UIPage*>(child) : nullptr;
}

UIBaseObject* UITabSet::GetChild(std::string_view path) const {
    UIObjectList children;
    GetChildren(children);
    return UIFindDottedChild(children, path);
}

void UITabSet::GetChildren(UIObjectList& out) const {
    for (const UIRef<UIPage>& page : mPages) {
        out.push_back(page.Get());
    }
}

bool UITabSet::CanMoveChild(const UIBaseObject* child, int32_t code) const {
    return UICanMoveChildAt(IndexOf(child), GetChildCount(), code);
}

bool UITabSet::MoveChild(UIBaseObject* child, int32_t code) {
    const int32_t index = IndexOf(child);
    if (index < 0) {
        return false;
    }
    const int32_t to = UIMoveChildTarget(index, GetChildCount(), code);
    if (to < 0) {
        return false;
    }
    UIMoveEntry(mPages, index, to);
    return true;
}

UIBaseObject* UITabSet::GetStyle() const {
    return mStyle.Get();
}

void UITabSet::Render(UICanvas& canvas) {
    if (!mStyle || mCurrent == nullptr) {
        return;
    }
    RenderChildren(canvas, UIObjectList{mCurrent});
}
