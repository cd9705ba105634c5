#pragma once
#include <string>

#include "ui/UIPropertyTable.h"
#include "ui/UIWidget.h"

// What markup makes of a tag no class is registered for: a plain widget that
// remembers the tag (or the "Type" property that overrides it), so screens
// can still find it by name.  It holds no children and takes no text.
class UIUnknown : public UIWithProperties<UIUnknown, UIWidget> {
public:
    UIUnknown() = default;

    int32_t TypeId() const override { return UITypeId::Unknown; }
    // The remembered tag; the table's "Unknown" while it is empty.
    const char* GetTypeName() const override;
    // A clone forgets the tag.
    UIRef<UIBaseObject> Clone() const override { return MakeUIRef<UIUnknown>(); }
    static const UIPropertyTable<UIUnknown>& Properties();
    UIBaseObject* GetStyle() const override { return nullptr; }
    // The background only, without a fallback style.
    void Render(UICanvas& canvas) override;

    void SetTypeName(std::string_view typeName) { mTypeName = typeName; }

private:
    std::string mTypeName;
};
