#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "ui/UIBaseObject.h"
#include "ui/UIData.h"
#include "ui/UITypeIds.h"

class UIButton;
class UICheckbox;
class UIDataSource;
class UIDropdownbox;
class UIListbox;
class UIPage;
class UIScrollbar;
class UISliderbar;
class UIText;
class UITextbox;

// The key-binding editor's names and its access to widgets and row cells.
namespace keymapui {

// The sets' names in index order; set i's widgets are on "<name>ModePage".
inline constexpr const char* kSetNames[] = {"Global",  "Overhead", "HUD", "Soldier", "SoldierMax",
                                            "Vehicle", "Ground",   "Air", "Frame"};

// Formatted messages (save error, delete confirmation) are cut to this.
inline constexpr size_t kMaxMessage = 1024;

// The set of a name (exact text), or -1.
int32_t SetOfName(std::string_view name);

// The object at the path below the parent (never above it) when it is of
// the class's UI type; null otherwise or without a parent.
UIBaseObject* FindTyped(const UIBaseObject* parent, std::string_view path, int32_t typeId);
template <class T>
inline constexpr int32_t kTypeOf = UITypeId::BaseObject;
template <>
inline constexpr int32_t kTypeOf<UIButton> = UITypeId::Button;
template <>
inline constexpr int32_t kTypeOf<UICheckbox> = UITypeId::Checkbox;
template <>
inline constexpr int32_t kTypeOf<UIDataSource> = UITypeId::DataSource;
template <>
inline constexpr int32_t kTypeOf<UIDropdownbox> = UITypeId::Dropdownbox;
template <>
inline constexpr int32_t kTypeOf<UIListbox> = UITypeId::Listbox;
template <>
inline constexpr int32_t kTypeOf<UIPage> = UITypeId::Page;
template <>
inline constexpr int32_t kTypeOf<UIScrollbar> = UITypeId::Scrollbar;
template <>
inline constexpr int32_t kTypeOf<UISliderbar> = UITypeId::Sliderbar;
template <>
inline constexpr int32_t kTypeOf<UIText> = UITypeId::Text;
template <>
inline constexpr int32_t kTypeOf<UITextbox> = UITypeId::Textbox;
template <class T>
T* Find(const UIBaseObject* parent, std::string_view path) {
    static_assert(kTypeOf<T> != UITypeId::BaseObject, "a widget class the editor looks up");
    return static_cast<T*>(FindTyped(parent, path, kTypeOf<T>));
}

// Row cells: "<stem><n>" such as Key1, KeyName1 or color1.
std::string ColumnName(std::string_view stem, int32_t column);
std::u16string Cell(const UIData* row, std::string_view stem, int32_t column);
void SetCell(UIData* row, std::string_view name, const std::u16string& value);
void SetCell(UIData* row, std::string_view stem, int32_t column, const std::u16string& value);

}  // namespace keymapui
