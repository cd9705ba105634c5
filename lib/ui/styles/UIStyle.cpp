#include "ui/styles/UIStyle.h"

namespace UIStyleReference {

bool Get(const UIBaseObject& owner, const UIBaseObject* target, std::u16string& out) {
    if (target == nullptr) {
        return false;
    }
    owner.GetPathToWide(target, out);
    return true;
}

}  // namespace UIStyleReference
