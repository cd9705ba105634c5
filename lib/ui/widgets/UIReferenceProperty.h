#pragma once
#include <string>
#include <type_traits>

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

// Points an observed reference at another object: the observer registers
// with the new one before it leaves the old one, which it then lets go.
// False (nothing done) when the reference holds that object already.
template <class T, class Observer>
bool RebindObserved(UIRef<T>& slot, T* object, Observer* observer) {
    if (slot.Get() == object) {
        return false;
    }
    if (object != nullptr) {
        object->AddObserver(observer);
    }
    if (slot) {
        slot->RemoveObserver(observer);
    }
    slot.Reset(object);
    return true;
}

// Sets a reference property from its text: the found object (null for an
// empty text) goes to `apply` and the name's stored text goes.  False when
// the path names nothing yet; the caller then keeps the text or refuses it.
template <class Apply>
bool ApplyReference(UIBaseObject& owner, std::string_view name, const std::u16string& value,
                    int32_t typeId, Apply apply) {
    UIBaseObject* found = nullptr;
    if (ResolveReference(owner, value, typeId, found) == UIReferenceText::kUnresolved) {
        return false;
    }
    apply(found);
    owner.UIBaseObject::RemoveProperty(name);
    return true;
}

// The same with a setter of the owner that takes the object's own class.
template <class Owner, class Setter, class Result, class T>
bool ApplyReference(Owner& owner, std::string_view name, const std::u16string& value,
                    int32_t typeId, Result (Setter::*set)(T*)) {
    static_assert(std::is_base_of_v<Setter, Owner>);
    return ApplyReference(owner, name, value, typeId, [&owner, set](UIBaseObject* found) {
        (owner.*set)(static_cast<T*>(found));
    });
}
