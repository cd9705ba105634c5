/*
 * Finds the editor's sets and widgets by name and reads and writes numbered cells in its rows; a
 * failed lookup gives -1, null or an empty string rather than an error.
 */
#include "knclient/options/KeyMapUIRows.h"

#include "ui/UIUtils.h"

namespace keymapui {

int32_t SetOfName(std::string_view name) {
    for (int32_t i = 0; i < static_cast<int32_t>(std::size(kSetNames)); ++i) {
        if (name == kSetNames[i]) {
            return i;
        }
    }
    return -1;
}

// Find casts the result statically, so the type test here is what keeps a widget of another class
// from being used as T.
UIBaseObject* FindTyped(const UIBaseObject* parent, std::string_view path, int32_t typeId) {
    if (parent == nullptr) {
        return nullptr;
    }
    UIBaseObject* found = parent->GetChild(path);
    return found != nullptr && found->IsA(typeId) ? found : nullptr;
}

std::string ColumnName(std::string_view stem, int32_t column) {
    return std::string(stem) + std::to_string(column);
}

std::u16string Cell(const UIData* row, std::string_view stem, int32_t column) {
    std::u16string value;
    // Clearing after a failed read makes a missing property look the same as an empty cell.
    if (row != nullptr && !row->GetProperty(ColumnName(stem, column), value)) {
        value.clear();
    }
    return value;
}

void SetCell(UIData* row, std::string_view name, const std::u16string& value) {
    // An empty value erases the property; either way the row's lists redraw.
    if (row != nullptr) {
        (void)row->SetProperty(name, value);
    }
}

void SetCell(UIData* row, std::string_view stem, int32_t column, const std::u16string& value) {
    SetCell(row, ColumnName(stem, column), value);
}

}  // namespace keymapui
