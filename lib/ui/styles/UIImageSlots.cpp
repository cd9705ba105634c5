#include "ui/styles/UIImageSlots.h"

#include "ui/styles/UIImageStyle.h"
#include "ui/styles/UIStyle.h"

UIImageSlots::UIImageSlots(const std::vector<std::string>& names)
    : mNames(names), mImages(names.size()) {}

int32_t UIImageSlots::IndexOf(std::string_view name) const {
    for (size_t i = 0; i < mNames.size(); ++i) {
        if (UIUtils::EqualsNoCase(name, mNames[i])) {
            return static_cast<int32_t>(i);
        }
    }
    return -1;
}

bool UIImageSlots::Set(UIBaseObject& owner, std::string_view name, const std::u16string& value,
                       bool& result) {
    const int32_t index = IndexOf(name);
    if (index < 0) {
        return false;
    }
    result = UIStyleReference::Set(owner, name, value, UITypeId::ImageStyle,
                                   mImages[static_cast<size_t>(index)]);
    return true;
}

bool UIImageSlots::Get(const UIBaseObject& owner, std::string_view name,
                       std::u16string& out) const {
    const int32_t index = IndexOf(name);
    return index >= 0 &&
           UIStyleReference::Get(owner, mImages[static_cast<size_t>(index)].Get(), out);
}

void UIImageSlots::AppendNames(UIPropertyNameSet& names) const {
    for (const std::string& name : mNames) {
        names.emplace(name);
    }
}

UIImageStyle* UIImageSlots::At(int32_t index) const {
    if (index < 0 || index >= GetCount()) {
        return nullptr;
    }
    return static_cast<UIImageStyle*>(mImages[static_cast<size_t>(index)].Get());
}

UIImageStyle* UIImageSlots::AtOrFirstState(int32_t index, int32_t partCount) const {
    UIImageStyle* image = At(index);
    if (image == nullptr && index >= 0 && index < GetCount() && partCount > 0) {
        image = At(index % partCount);
    }
    return image;
}

std::vector<std::string> UIJoinImageNames(const std::vector<std::string_view>& first,
                                          const std::vector<std::string_view>& second) {
    std::vector<std::string> names;
    for (std::string_view a : first) {
        for (std::string_view b : second) {
            names.push_back(std::string(a) + "." + std::string(b));
        }
    }
    return names;
}
