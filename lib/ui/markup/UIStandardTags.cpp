// The tags every loader knows, and the widgets that take the text between
// their tags.  Each UI class that markup may create adds its row here.
#include "ui/UICursor.h"
#include "ui/UIData.h"
#include "ui/UIDataSource.h"
#include "ui/UIDataSourceContainer.h"
#include "ui/UILog.h"
#include "ui/UINamespace.h"
#include "ui/UIPage.h"
#include "ui/effectors/InfiniteOpacityEffector.h"
#include "ui/effectors/UIColorEffector.h"
#include "ui/effectors/UILocationEffector.h"
#include "ui/effectors/UIOpacityEffector.h"
#include "ui/effectors/UIRotationEffector.h"
#include "ui/markup/UILoader.h"
#include "ui/styles/UIButtonStyle.h"
#include "ui/styles/UICheckboxStyle.h"
#include "ui/styles/UIDropdownboxStyle.h"
#include "ui/styles/UIFontCharacter.h"
#include "ui/styles/UIGridStyle.h"
#include "ui/styles/UIImageStyle.h"
#include "ui/styles/UIListStyle.h"
#include "ui/styles/UIListboxStyle.h"
#include "ui/styles/UIPopupMenuStyle.h"
#include "ui/styles/UIProgressbarStyle.h"
#include "ui/styles/UIRectangleStyle.h"
#include "ui/styles/UIScrollbarStyle.h"
#include "ui/styles/UIShadowStyle.h"
#include "ui/styles/UISliderbarStyle.h"
#include "ui/styles/UITabSetStyle.h"
#include "ui/styles/UITextStyle.h"
#include "ui/styles/UITextboxStyle.h"
#include "ui/styles/UITooltipStyle.h"
#include "ui/templates/UITemplate.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UICheckbox.h"
#include "ui/widgets/UIComboBox.h"
#include "ui/widgets/UIComposite.h"
#include "ui/widgets/UIDropdownbox.h"
#include "ui/widgets/UIEllipse.h"
#include "ui/widgets/UIGrid.h"
#include "ui/widgets/UIImage.h"
#include "ui/widgets/UIImageFragment.h"
#include "ui/widgets/UIImageFrame.h"
#include "ui/widgets/UIList.h"
#include "ui/widgets/UIListbox.h"
#include "ui/widgets/UIPolyLine.h"
#include "ui/widgets/UIPopupMenu.h"
#include "ui/widgets/UIProgressbar.h"
#include "ui/widgets/UIRadialMenu.h"
#include "ui/widgets/UIRectangle.h"
#include "ui/widgets/UIScrollbar.h"
#include "ui/widgets/UISliderbar.h"
#include "ui/widgets/UISliderplane.h"
#include "ui/widgets/UITabSet.h"
#include "ui/widgets/UITabbedPane.h"
#include "ui/widgets/UITable.h"
#include "ui/widgets/UITableHeader.h"
#include "ui/widgets/UITableModelDefault.h"
#include "ui/widgets/UIText.h"
#include "ui/widgets/UITextbox.h"
#include "ui/widgets/UITreeView.h"
#include "ui/widgets/UIVolumePage.h"

#include <iterator>

namespace {

// One row of the tag table: the tag text and the creator that makes its object. The row only
// refers to the creator, which Make takes from a function-local static. Such an object is built on
// first use and stays until the program's static objects are destroyed, so loaders can keep
// pointers to it.
struct TagRow {
    // A string literal, so the pointer stays valid for the whole run. A loader keeps its own copy
    // as the std::string key of its tag map.
    const char* tag;
    const UILoaderExtension& creator;
};

// Gives the shared creator of T as the base type, so rows for unrelated classes fit one array. T
// must be constructible without arguments, because the creator makes its object with a bare
// MakeUIRef of T.
template <class T>
const UILoaderExtension& Make() {
    return UIStandardLoader<T>::Instance();
}

// In the order of the full table of standard tags; the tag is the text the
// class's GetTypeName answers.
const TagRow* StandardTags(size_t& count) {
    // Built on the first call and shared by every later one, however many loaders exist. Tags are
    // compared whole and without case: "page" finds the Page row, while "TabSet" finds none here,
    // since that row is spelled "UITabSet". Two rows that differ only in case would leave the
    // later row's creator in use.
    static const TagRow kRows[] = {
        {"Namespace", Make<UINamespace>()},
        {"Cursor", Make<UICursor>()},
        {"ImageFragment", Make<UIImageFragment>()},
        {"ImageFrame", Make<UIImageFrame>()},
        {"DataSource", Make<UIDataSource>()},
        {"Data", Make<UIData>()},
        {"DataSourceContainer", Make<UIDataSourceContainer>()},
        {"TableModelDefault", Make<UITableModelDefault>()},
        {"Template", Make<UITemplate>()},
        {"CursorSet", Make<UICursorSet>()},
        {"FontCharacter", Make<UIFontCharacter>()},
        {"ImageStyle", Make<UIImageStyle>()},
        {"RectangleStyle", Make<UIRectangleStyle>()},
        {"ShadowStyle", Make<UIShadowStyle>()},
        {"TextStyle", Make<UITextStyle>()},
        {"ButtonStyle", Make<UIButtonStyle>()},
        {"CheckboxStyle", Make<UICheckboxStyle>()},
        {"ProgressbarStyle", Make<UIProgressbarStyle>()},
        {"SliderbarStyle", Make<UISliderbarStyle>()},
        {"ScrollbarStyle", Make<UIScrollbarStyle>()},
        {"DropdownboxStyle", Make<UIDropdownboxStyle>()},
        {"GridStyle", Make<UIGridStyle>()},
        {"ListboxStyle", Make<UIListboxStyle>()},
        {"ListStyle", Make<UIListStyle>()},
        {"PopupMenuStyle", Make<UIPopupMenuStyle>()},
        {"RadialMenuStyle", Make<UIRadialMenuStyle>()},
        {"TabbedPaneStyle", Make<UITabbedPaneStyle>()},
        {"UITabSetStyle", Make<UITabSetStyle>()},
        {"TextboxStyle", Make<UITextboxStyle>()},
        {"TooltipStyle", Make<UITooltipStyle>()},
        {"TreeViewStyle", Make<UITreeViewStyle>()},
        {"Page", Make<UIPage>()},
        {"Composite", Make<UIComposite>()},
        {"Text", Make<UIText>()},
        {"Image", Make<UIImage>()},
        {"Button", Make<UIButton>()},
        {"Checkbox", Make<UICheckbox>()},
        {"Progressbar", Make<UIProgressbar>()},
        {"Rectangle", Make<UIRectangle>()},
        {"Ellipse", Make<UIEllipse>()},
        {"PolyLine", Make<UIPolyLine>()},
        {"Sliderbar", Make<UISliderbar>()},
        {"Sliderplane", Make<UISliderplane>()},
        {"Scrollbar", Make<UIScrollbar>()},
        {"Listbox", Make<UIListbox>()},
        {"Dropdownbox", Make<UIDropdownbox>()},
        {"Grid", Make<UIGrid>()},
        {"PopupMenu", Make<UIPopupMenu>()},
        {"VolumePage", Make<UIVolumePage>()},
        {"ComboBox", Make<UIComboBox>()},
        {"List", Make<UIList>()},
        {"TreeView", Make<UITreeView>()},
        {"Table", Make<UITable>()},
        {"UITabSet", Make<UITabSet>()},
        {"RadialMenu", Make<UIRadialMenu>()},
        {"TabbedPane", Make<UITabbedPane>()},
        {"TableHeader", Make<UITableHeader>()},
        {"Textbox", Make<UITextbox>()},
        {"LocationEffector", Make<UILocationEffector>()},
        {"ScrollLocationEffector", Make<UIScrollLocationEffector>()},
        {"SizeEffector", Make<UISizeEffector>()},
        {"OpacityEffector", Make<UIOpacityEffector>()},
        {"InfiniteOpacityEffector", Make<InfiniteOpacityEffector>()},
        {"ColorEffector", Make<UIColorEffector>()},
        {"RotationEffector", Make<UIRotationEffector>()},
    };
    // The length comes from the array itself, so a new row needs no other edit. It goes out
    // through the parameter because the returned pointer carries no length.
    count = std::size(kRows);
    return kRows;
}

// The widgets whose element text becomes their text, each through its own
// setter, in the order they are tested.
struct TextTaker {
    // The id handed to IsA. It must belong to the very class that the row's function casts to,
    // because the cast itself checks nothing.
    int32_t typeId;
    // A plain function pointer, which a lambda can become only while it captures nothing. That
    // also lets the table be a compile-time constant.
    void (*take)(UIBaseObject& widget, const std::u16string& text);
};

// The first row that matches takes the text and the others are not tried, so a widget answering to
// two of these ids gets the setter of the earlier row.
constexpr TextTaker kTextTakers[] = {
    {UITypeId::Text,
     [](UIBaseObject& widget, const std::u16string& text) {
         // The unchecked cast relies on TakeText having asked IsA with this row's id just before.
         // The rows below depend on the same test.
         static_cast<UIText&>(widget).SetText(text);
     }},
    {UITypeId::Button,
     [](UIBaseObject& widget, const std::u16string& text) {
         static_cast<UIButton&>(widget).SetText(text);
     }},
    {UITypeId::Checkbox,
     [](UIBaseObject& widget, const std::u16string& text) {
         static_cast<UICheckbox&>(widget).SetText(text);
     }},
    {UITypeId::Textbox,
     [](UIBaseObject& widget, const std::u16string& text) {
         static_cast<UITextbox&>(widget).SetText(text);
     }},
};

}  // namespace

// Sends the rows through RegisterTag in table order, the same way in which a caller adds tags. A
// tag registered afterwards under the same name, such as "button", therefore replaces the creator
// in that one loader and leaves the shared table as it was.
void UILoader::RegisterStandardTags() {
    size_t count = 0;
    // The call also fills in count, so it has to come before the loop.
    const TagRow* rows = StandardTags(count);
    for (size_t i = 0; i < count; ++i) {
        RegisterTag(rows[i].tag, rows[i].creator);
    }
}

// Finds the first row whose type the container answers to and hands it the text. When no row
// matches, the text is dropped with a log entry, and as nothing is returned the caller is not
// told.
void UILoader::TakeText(UIBaseObject& container, const std::u16string& text) const {
    for (const TextTaker& taker : kTextTakers) {
        if (container.IsA(taker.typeId)) {
            taker.take(container, text);
            // The content is the widget's Text, as if the markup named it.
            container.NoteGivenProperty("Text");
            return;
        }
    }
    // The message takes its name from the innermost open container, so this method may be called
    // only while at least one container is open: back() on an empty vector is undefined.
    UILog::Get() << "Encountered data in tag '" << mContainers.back().name
                 << "', tags of that type cannot contain data\n";
}
