#pragma once
#include <string>
#include <string_view>

#include "ui/UIBaseObject.h"
#include "ui/widgets/UIReferenceProperty.h"

// The abstract root of every appearance object.  A style is shared by all
// the widgets and styles that name it by path, each holding a reference.
class UIStyle : public UIBaseObject {
public:
    int32_t TypeId() const override { return UITypeId::Style; }
};

// The reference-property rules every style class follows.  A set resolves
// the text as a path of the required type from the owner: found, the object
// is held and any stored text of the name erased; empty, the reference is
// cleared; anything else is kept as stored text (the base object's
// SetProperty), which Link applies again once the whole tree exists.
namespace UIStyleReference {

template <class T>
bool Set(UIBaseObject& owner, std::string_view name, const std::u16string& value, int32_t typeId,
         UIRef<T>& slot) {
    return ApplyReference(owner, name, value, typeId,
                          [&slot](UIBaseObject* f) { slot.Reset(static_cast<T*>(f)); }) ||
           owner.UIBaseObject::SetProperty(name, value);
}

// Writes the held object's path from the owner; false, the output
// unchanged, for an unset reference (the caller then asks its base).
bool Get(const UIBaseObject& owner, const UIBaseObject* target, std::u16string& out);

}  // namespace UIStyleReference
