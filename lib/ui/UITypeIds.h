#pragma once
#include <cstdint>

// The UI type id of every UI class.  IsA and GetTypeName of each class come
// from the one table in UITypeIds.cpp; callers test kinds only through IsA.
namespace UITypeId {
enum : int32_t {
    BaseObject = 0,
    Namespace = 1,
    ImageFragment = 2,
    ImageFrame = 3,
    FontCharacter = 4,
    Cursor = 5,
    Clock = 6,
    DataSource = 7,
    Data = 8,
    Template = 9,
    Widget = 11,
    Button = 13,
    Checkbox = 14,
    ComboBox = 15,
    Composite = 16,
    Dropdownbox = 17,
    Ellipse = 18,
    Grid = 19,
    Image = 20,
    List = 21,
    Listbox = 22,
    Page = 23,
    PolyLine = 24,
    PopupMenu = 25,
    Progressbar = 26,
    RadialMenu = 27,
    Rectangle = 28,
    Scrollbar = 29,
    Sliderbar = 30,
    Sliderplane = 31,
    TabSet = 32,
    TabbedPane = 33,
    Text = 34,
    Textbox = 35,
    TreeView = 36,
    Unknown = 37,
    VolumePage = 38,
    Style = 39,
    ButtonStyle = 40,
    CheckboxStyle = 41,
    DropdownboxStyle = 42,
    GridStyle = 43,
    ImageStyle = 44,
    ListStyle = 45,
    ListboxStyle = 46,
    PopupMenuStyle = 47,
    ProgressbarStyle = 48,
    RadialMenuStyle = 49,
    RectangleStyle = 50,
    ScrollbarStyle = 51,
    ShadowStyle = 52,
    SliderbarStyle = 53,
    TabSetStyle = 55,
    TabbedPaneStyle = 56,
    TextStyle = 57,
    TextboxStyle = 58,
    TooltipStyle = 59,
    TreeViewStyle = 60,
    WidgetStyle = 61,
    Effector = 62,
    ColorEffector = 63,
    LocationEffector = 64,
    OpacityEffector = 65,
    RotationEffector = 66,
    ScrollLocationEffector = 67,
    SizeEffector = 68,
    Canvas = 69,
    CursorSet = 76,
    Table = 77,
    TableModel = 78,
    TableModelDefault = 79,
    TableHeader = 82,
    DataSourceBase = 83,
    DataSourceContainer = 84,
};
}  // namespace UITypeId

// One row of the type table: the class, the name GetTypeName gives, and the
// further ids its IsA accepts besides its own and 0.
struct UITypeInfo {
    int32_t id;
    const char* className;
    const char* typeName;
    int32_t also[2];
};

namespace UITypeTable {
// The row of an id; null for the numbers no class has.
const UITypeInfo* Find(int32_t id);
// IsA of a class whose own id is `classId`, asked for `id`.
bool IsA(int32_t classId, int32_t id);
// GetTypeName of the class; "BaseObject" for an unknown id.
const char* TypeName(int32_t classId);
}  // namespace UITypeTable
