#pragma once
#include <string>

#include "ui/UIBaseObject.h"

// The reference properties of the record widgets (styles, data sources,
// templates): a path resolves to an object of one type, an empty text
// clears, and a path that names nothing yet is kept by the caller as plain
// text for Link to apply again.
enum class UIReferenceText { kFound, kEmpty, kUnresolved };

inline UIReferenceText ResolveReference(const UIBaseObject& owner, const std::u16string& value,
                                        int32_t typeId, UIBaseObject*& found) {
    found = nullptr;
    if (value.empty()) {
        return UIReferenceText::kEmpty;
    }
    found = owner.GetObjectFromPathTyped(UIUtils::WideToNarrow(value), typeId);
    return found != nullptr ? UIReferenceText::kFound : UIReferenceText::kUnresolved;
}

// The target's path as seen from the owner; false without a target, and
// false for a target no path from the owner reaches (one handed over by
// code), so that Link, which sets every reference again from its path,
// never replaces it with nothing.
inline bool GetReferencePath(const UIBaseObject& owner, const UIBaseObject* target,
                             std::u16string& out) {
    if (target == nullptr) {
        return false;
    }
    std::string path;
    owner.GetPathTo(target, path);
    if (owner.GetObjectFromPath(path) != target) {
        return false;
    }
    out = UIUtils::NarrowToWide(path);
    return true;
}
