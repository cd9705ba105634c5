#include "ui/UITypeIds.h"

#include <array>

#include "core/FileLocal.h"

namespace {
namespace FILE_LOCAL {

// Inside the file's own namespace, so the ids stay out of the other files
// of a unity batch.
using namespace UITypeId;

// -1 marks an unused "also" slot.
constexpr UITypeInfo kTypes[] = {
    {BaseObject, "UIBaseObject", "BaseObject", {-1, -1}},
    {Namespace, "UINamespace", "Namespace", {-1, -1}},
    {ImageFragment, "UIImageFragment", "ImageFragment", {-1, -1}},
    {ImageFrame, "UIImageFrame", "ImageFrame", {ImageFragment, -1}},
    {FontCharacter, "UIFontCharacter", "FontCharacter", {-1, -1}},
    {Cursor, "UICursor", "Cursor", {-1, -1}},
    {Clock, "UIClock", "Clock", {-1, -1}},
    {DataSource, "UIDataSource", "DataSource", {DataSourceBase, -1}},
    {Data, "UIData", "Data", {-1, -1}},
    {Template, "UITemplate", "Template", {-1, -1}},
    // The widget base and the effector base keep the base object's name.
    {Widget, "UIWidget", "BaseObject", {-1, -1}},
    {Button, "UIButton", "Button", {Widget, -1}},
    {Checkbox, "UICheckbox", "Checkbox", {Widget, -1}},
    {ComboBox, "UIComboBox", "ComboBox", {Page, Widget}},
    {Composite, "UIComposite", "Composite", {Page, Widget}},
    {Dropdownbox, "UIDropdownbox", "Dropdownbox", {Widget, -1}},
    {Ellipse, "UIEllipse", "Ellipse", {Widget, -1}},
    {Grid, "UIGrid", "Grid", {Widget, -1}},
    {Image, "UIImage", "Image", {Widget, -1}},
    {List, "UIList", "List", {Widget, -1}},
    {Listbox, "UIListbox", "Listbox", {Widget, -1}},
    {Page, "UIPage", "Page", {Widget, -1}},
    {PolyLine, "UIPolyLine", "PolyLine", {Widget, -1}},
    {PopupMenu, "UIPopupMenu", "PopupMenu", {Page, Widget}},
    {Progressbar, "UIProgressbar", "Progressbar", {Widget, -1}},
    {RadialMenu, "UIRadialMenu", "RadialMenu", {Page, Widget}},
    {Rectangle, "UIRectangle", "Rectangle", {Widget, -1}},
    {Scrollbar, "UIScrollbar", "Scrollbar", {Widget, -1}},
    {Sliderbar, "UISliderbar", "Sliderbar", {Widget, -1}},
    {Sliderplane, "UISliderplane", "Sliderplane", {Widget, -1}},
    {TabSet, "UITabSet", "UITabSet", {Widget, -1}},
    {TabbedPane, "UITabbedPane", "TabbedPane", {Page, Widget}},
    {Text, "UIText", "Text", {Widget, -1}},
    {Textbox, "UITextbox", "Textbox", {Widget, -1}},
    {TreeView, "UITreeView", "TreeView", {Widget, -1}},
    // UIUnknown answers its tag name; this is the name while that is empty.
    {Unknown, "UIUnknown", "Unknown", {Widget, -1}},
    {VolumePage, "UIVolumePage", "VolumePage", {Page, Widget}},
    {Style, "UIStyle", "Style", {-1, -1}},
    {ButtonStyle, "UIButtonStyle", "ButtonStyle", {WidgetStyle, Style}},
    {CheckboxStyle, "UICheckboxStyle", "CheckboxStyle", {WidgetStyle, Style}},
    {DropdownboxStyle, "UIDropdownboxStyle", "DropdownboxStyle", {WidgetStyle, Style}},
    {GridStyle, "UIGridStyle", "GridStyle", {WidgetStyle, Style}},
    {ImageStyle, "UIImageStyle", "ImageStyle", {Style, -1}},
    {ListStyle, "UIListStyle", "ListStyle", {WidgetStyle, Style}},
    {ListboxStyle, "UIListboxStyle", "ListboxStyle", {WidgetStyle, Style}},
    {PopupMenuStyle, "UIPopupMenuStyle", "PopupMenuStyle", {WidgetStyle, Style}},
    {ProgressbarStyle, "UIProgressbarStyle", "ProgressbarStyle", {WidgetStyle, Style}},
    {RadialMenuStyle, "UIRadialMenuStyle", "RadialMenuStyle", {WidgetStyle, Style}},
    {RectangleStyle, "UIRectangleStyle", "RectangleStyle", {Style, -1}},
    {ScrollbarStyle, "UIScrollbarStyle", "ScrollbarStyle", {WidgetStyle, Style}},
    {ShadowStyle, "UIShadowStyle", "ShadowStyle", {Style, -1}},
    {SliderbarStyle, "UISliderbarStyle", "SliderbarStyle", {WidgetStyle, Style}},
    {TabSetStyle, "UITabSetStyle", "UITabSetStyle", {WidgetStyle, Style}},
    {TabbedPaneStyle, "UITabbedPaneStyle", "TabbedPaneStyle", {WidgetStyle, Style}},
    {TextStyle, "UITextStyle", "TextStyle", {Style, -1}},
    {TextboxStyle, "UITextboxStyle", "TextboxStyle", {WidgetStyle, Style}},
    {TooltipStyle, "UITooltipStyle", "TooltipStyle", {Style, -1}},
    {TreeViewStyle, "UITreeViewStyle", "TreeViewStyle", {WidgetStyle, Style}},
    {WidgetStyle, "UIWidgetStyle", "Style", {Style, -1}},
    {Effector, "UIEffector", "BaseObject", {-1, -1}},
    {ColorEffector, "UIColorEffector", "ColorEffector", {Effector, -1}},
    {LocationEffector, "UILocationEffector", "LocationEffector", {Effector, -1}},
    {OpacityEffector, "UIOpacityEffector", "OpacityEffector", {Effector, -1}},
    {RotationEffector, "UIRotationEffector", "RotationEffector", {Effector, -1}},
    {ScrollLocationEffector, "UIScrollLocationEffector", "ScrollLocationEffector", {Effector, -1}},
    {SizeEffector, "UISizeEffector", "SizeEffector", {Effector, -1}},
    {Canvas, "UICanvas", "Canvas", {-1, -1}},
    {CursorSet, "UICursorSet", "CursorSet", {-1, -1}},
    {Table, "UITable", "Table", {Widget, -1}},
    {TableModel, "UITableModel", "TableModel", {-1, -1}},
    {TableModelDefault, "UITableModelDefault", "TableModelDefault", {TableModel, -1}},
    {TableHeader, "UITableHeader", "TableHeader", {Page, Widget}},
    {DataSourceBase, "UIDataSourceBase", "DataSourceBase", {-1, -1}},
    {DataSourceContainer, "UIDataSourceContainer", "DataSourceContainer", {DataSourceBase, -1}},
};

// Rows by id, built once from the table above.
constexpr int32_t kIdLimit = 85;
struct Index {
    std::array<const UITypeInfo*, kIdLimit> rows{};
    Index() {
        for (const UITypeInfo& info : kTypes) {
            rows[static_cast<size_t>(info.id)] = &info;
        }
    }
};

const Index& TheIndex() {
    static const Index index;
    return index;
}

}  // namespace FILE_LOCAL
}  // namespace

namespace UITypeTable {

const UITypeInfo* Find(int32_t id) {
    if (id < 0 || id >= FILE_LOCAL::kIdLimit) {
        return nullptr;
    }
    return FILE_LOCAL::TheIndex().rows[static_cast<size_t>(id)];
}

bool IsA(int32_t classId, int32_t id) {
    if (id == UITypeId::BaseObject || id == classId) {
        return true;
    }
    const UITypeInfo* info = Find(classId);
    return info != nullptr && id >= 0 && (info->also[0] == id || info->also[1] == id);
}

const char* TypeName(int32_t classId) {
    const UITypeInfo* info = Find(classId);
    return info != nullptr ? info->typeName : "BaseObject";
}

}  // namespace UITypeTable
