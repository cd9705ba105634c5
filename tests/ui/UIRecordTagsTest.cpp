/*
 * Checks that the loader knows a creator for each listed tag and that markup can tie views to
 * their data by path. The first test goes from tag to creator to object and asks the object and
 * its clone who they are. The second writes a markup file, loads it and reads the bound paths back
 * from the views.
 */
#include <gtest/gtest.h>

#include "ui/support/LoaderTestKit.h"

namespace uitest {
namespace {

using UIRecordTagsTest = LoaderTest;

// The record widgets, made by their tags and answering their kinds.
TEST_F(UIRecordTagsTest, EachRecordWidgetHasItsTag) {
    // typeId is the object's own kind and base a wider kind it must answer to as well. Tag and
    // kind need not be spelled alike, as UITabSet shows.
    const struct {
        const char* tag;
        int32_t typeId;
        int32_t base;
    } cases[] = {
        {"Dropdownbox", UITypeId::Dropdownbox, UITypeId::Widget},
        {"Grid", UITypeId::Grid, UITypeId::Widget},
        {"PopupMenu", UITypeId::PopupMenu, UITypeId::Page},
        {"VolumePage", UITypeId::VolumePage, UITypeId::Page},
        {"ComboBox", UITypeId::ComboBox, UITypeId::Page},
        {"List", UITypeId::List, UITypeId::Widget},
        {"TreeView", UITypeId::TreeView, UITypeId::Widget},
        {"Sliderplane", UITypeId::Sliderplane, UITypeId::Widget},
        {"Table", UITypeId::Table, UITypeId::Widget},
        {"TableHeader", UITypeId::TableHeader, UITypeId::Page},
        {"UITabSet", UITypeId::TabSet, UITypeId::Widget},
        {"TabbedPane", UITypeId::TabbedPane, UITypeId::Page},
        {"RadialMenu", UITypeId::RadialMenu, UITypeId::Page},
        {"TableModelDefault", UITypeId::TableModelDefault, UITypeId::TableModel},
    };
    UILoader loader(ContentRoot());
    for (const auto& c : cases) {
        const UILoaderExtension* creator = loader.FindTag(c.tag);
        ASSERT_NE(creator, nullptr) << c.tag;
        UIRef<UIBaseObject> object = creator->Create();
        ASSERT_TRUE(object) << c.tag;
        EXPECT_STREQ(object->GetTypeName(), c.tag);
        EXPECT_TRUE(object->IsA(c.typeId)) << c.tag;
        EXPECT_TRUE(object->IsA(c.base)) << c.tag;
        // A class that inherited Clone without overriding it would give its base's tag here.
        EXPECT_STREQ(object->Clone()->GetTypeName(), c.tag);
    }
}

// Markup that binds a tree view to a container and a list to a source by
// path.  Their bound object must be known when the view is read: a path
// that names nothing is refused, not kept for later.
TEST_F(UIRecordTagsTest, MarkupBindsTheViewsByPath) {
    // Rows and Items stand before Tree and Flat for this reason; with the order turned round, the
    // paths would name nothing yet.
    WriteContent("views.ui",
                 "<Page Name=Screen>"
                 "<TreeViewStyle Name=TreeLook/>"
                 "<ListStyle Name=ListLook/>"
                 "<DataSourceContainer Name=Rows>"
                 "<DataSourceContainer Text=A/><DataSourceContainer Text=B/>"
                 "</DataSourceContainer>"
                 "<DataSource Name=Items><Data Text=x/><Data Text=y/><Data Text=z/></DataSource>"
                 "<TreeView Name=Tree Style=TreeLook DataSourceContainer=Rows/>"
                 "<List Name=Flat Style=ListLook DataSource=Items/>"
                 "</Page>");
    UILoader loader(ContentRoot());
    // Receives the top-level elements only, here the page; the views are reached as its children.
    UILoader::ObjectRefs objects;
    (void)loader.Load("views.ui", nullptr, objects);
    ASSERT_EQ(objects.size(), 1u);
    UIBaseObject* tree = objects[0]->GetChild("Tree");
    UIBaseObject* flat = objects[0]->GetChild("Flat");
    ASSERT_NE(tree, nullptr);
    ASSERT_NE(flat, nullptr);
    std::u16string path;
    ASSERT_TRUE(tree->GetProperty("DataSourceContainer", path));
    // The markup says Rows and the getter says /Rows, since it reports the path to the bound
    // object and not the text it was given.
    EXPECT_EQ(path, u"/Rows");
    ASSERT_TRUE(flat->GetProperty("DataSource", path));
    EXPECT_EQ(path, u"/Items");
    // Counted from 0, row 1 is the last of Tree's two rows and row 2 the last of Flat's three.
    ASSERT_TRUE(tree->SetProperty("SelectedRow", u"1"));
    ASSERT_TRUE(flat->SetProperty("SelectedRow", u"2"));
    ASSERT_TRUE(flat->GetProperty("SelectedRow", path));
    EXPECT_EQ(path, u"2");
}

}  // namespace
}  // namespace uitest
