#include "ui/styles/UIStyle.h"

namespace UIStyleReference {

UIBaseObject* Resolve(const UIBaseObject& owner, const std::u16string& value, int32_t typeId) {
    return owner.GetObjectFromPathTyped(UIUtils::WideToNarrow(value), typeId);
}

bool Get(const UIBaseObject& owner, const UIBaseObject* target, std::u16string& out) {
    if (target == nullptr) {
        return false;
    }
    owner.GetPathToWide(target, out);
    return true;
}

}  // namespace UIStyleReference
