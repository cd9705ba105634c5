/*
 * Checks which object a loader makes for a markup tag. LoadObjects writes a small markup file,
 * loads it and returns the top-level objects, while other tests ask a loader for a tag's creator
 * directly. A tag without a creator still yields an object, a placeholder that answers with the
 * tag's own name. A matching type name after a load therefore does not prove that the tag is
 * registered.
 */
#include <gtest/gtest.h>

#include "ui/UIPage.h"
#include "ui/support/LoaderTestKit.h"
#include "ui/widgets/UIUnknown.h"

namespace uitest {
namespace {

class UITagRegistryTest : public LoaderTest {
protected:
    // The top-level objects of a markup text.
    UILoader::ObjectRefs LoadObjects(const std::string& text, UILoader& loader) {
        // Each call writes the same file name again, so a test can load several texts one after
        // another.
        WriteContent("a.ui", text);
        UILoader::ObjectRefs objects;
        (void)loader.Load("a.ui", nullptr, objects);
        return objects;
    }
    UILoader::ObjectRefs LoadObjects(const std::string& text) {
        // This loader is gone when the function returns, so the returned references must keep the
        // objects usable without it.
        UILoader loader(ContentRoot());
        return LoadObjects(text, loader);
    }
};

TEST_F(UITagRegistryTest, TagsMatchWithoutCase) {
    for (const char* markup : {"<page></page>", "<PAGE></PAGE>"}) {
        UILoader::ObjectRefs objects = LoadObjects(markup);
        ASSERT_EQ(objects.size(), 1u) << markup;
        EXPECT_TRUE(objects[0]->IsA(UITypeId::Page)) << markup;
    }
    // A match in another case must not leave a log line either.
    EXPECT_TRUE(LogLines().empty());
}

TEST_F(UITagRegistryTest, UnknownTagsRememberTheirType) {
    UILoader::ObjectRefs clock = LoadObjects("<Clock/>");
    ASSERT_EQ(clock.size(), 1u);
    EXPECT_TRUE(clock[0]->IsA(UITypeId::Unknown));
    // The name keeps the case in which the tag was written.
    EXPECT_STREQ(clock[0]->GetTypeName(), "Clock");
    std::u16string type;
    ASSERT_TRUE(clock[0]->GetProperty("Type", type));
    EXPECT_EQ(type, u"Clock");

    // A type attribute wins over the tag, so Foo answers as Bar.
    UILoader::ObjectRefs bar = LoadObjects("<Foo type=Bar/>");
    ASSERT_EQ(bar.size(), 1u);
    EXPECT_STREQ(bar[0]->GetTypeName(), "Bar");

    // An include without a path has nothing to load and ends up as a placeholder too.
    UILoader::ObjectRefs include = LoadObjects("<include/>");
    ASSERT_EQ(include.size(), 1u);
    EXPECT_STREQ(include[0]->GetTypeName(), "include");

    UIUnknown made;
    EXPECT_STREQ(made.GetTypeName(), "Unknown");
    EXPECT_STREQ(made.Clone()->GetTypeName(), "Unknown");
}

TEST_F(UITagRegistryTest, UnknownTakesNoChildren) {
    UILoader::ObjectRefs objects = LoadObjects("<Foo><Text/></Foo>");
    ASSERT_EQ(objects.size(), 1u);
    // The child is dropped with a log line, but the parent itself still loads.
    EXPECT_EQ(objects[0]->GetChildCount(), 0);
    EXPECT_TRUE(Logged("Encountered tag in tag '', tags of that type cannot contain other tags"));
}

TEST_F(UITagRegistryTest, ReregisteringReplacesTheCreator) {
    // Declared first so that it is destroyed last: the creator holds a pointer to it for counting
    // the objects it makes.
    Lifetimes lifetimes;
    CountingCreator probes(&lifetimes);
    UILoader loader(ContentRoot());
    // Registered in lower case and used below as Page, so replacing a creator ignores case as
    // well.
    loader.RegisterTag("page", probes);
    UILoader::ObjectRefs objects = LoadObjects("<Page name=P/>", loader);
    ASSERT_EQ(objects.size(), 1u);
    EXPECT_FALSE(objects[0]->IsA(UITypeId::Page));
    EXPECT_EQ(lifetimes.made, 1);

    // Other loaders keep the standard creator.
    UILoader other(ContentRoot());
    // Comparing addresses shows that the replacement touched only the one loader, while the
    // standard creator is a shared instance.
    EXPECT_EQ(other.FindTag("Page"), &UIStandardLoader<UIPage>::Instance());
}

// Every class that markup can make so far, by the name its objects answer.
TEST_F(UITagRegistryTest, StandardTagsMakeTheirClasses) {
    const char* const tags[] = {
        "Namespace",
        "Cursor",
        "ImageFragment",
        "ImageFrame",
        "DataSource",
        "Data",
        "DataSourceContainer",
        "Template",
        "CursorSet",
        "FontCharacter",
        "ImageStyle",
        "RectangleStyle",
        "ShadowStyle",
        "TextStyle",
        "Page",
        "Composite",
        "Text",
        "Image",
        "LocationEffector",
        "ScrollLocationEffector",
        "SizeEffector",
        "OpacityEffector",
        "ColorEffector",
        "RotationEffector",
        "InfiniteOpacityEffector",
    };
    UILoader loader(ContentRoot());
    for (const char* tag : tags) {
        const UILoaderExtension* creator = loader.FindTag(tag);
        // Asking for the creator avoids the placeholder, which would pass the name check below
        // even for an unregistered tag.
        ASSERT_NE(creator, nullptr) << tag;
        UIRef<UIBaseObject> object = creator->Create();
        ASSERT_TRUE(object) << tag;
        EXPECT_STREQ(object->GetTypeName(), tag);
    }
}

}  // namespace
}  // namespace uitest

namespace uitest {
namespace {

TEST_F(UITagRegistryTest, EveryStyleAndTheScrollBarHaveTheirTag) {
    // The tag is also the name the object reports, so UITabSetStyle keeps its prefix although its
    // type id has none.
    const struct {
        const char* tag;
        int32_t typeId;
    } cases[] = {
        {"DropdownboxStyle", UITypeId::DropdownboxStyle},
        {"GridStyle", UITypeId::GridStyle},
        {"ListboxStyle", UITypeId::ListboxStyle},
        {"ListStyle", UITypeId::ListStyle},
        {"PopupMenuStyle", UITypeId::PopupMenuStyle},
        {"RadialMenuStyle", UITypeId::RadialMenuStyle},
        {"TabbedPaneStyle", UITypeId::TabbedPaneStyle},
        {"UITabSetStyle", UITypeId::TabSetStyle},
        {"TextboxStyle", UITypeId::TextboxStyle},
        {"TooltipStyle", UITypeId::TooltipStyle},
        {"TreeViewStyle", UITypeId::TreeViewStyle},
        {"Scrollbar", UITypeId::Scrollbar},
    };
    for (const auto& c : cases) {
        UILoader::ObjectRefs objects = LoadObjects(std::string("<") + c.tag + "/>");
        ASSERT_EQ(objects.size(), 1u) << c.tag;
        // This is the check that tells a registered tag from a placeholder, since both would
        // report the expected name.
        EXPECT_TRUE(objects[0]->IsA(c.typeId)) << c.tag;
        EXPECT_STREQ(objects[0]->GetTypeName(), c.tag);
    }
}

}  // namespace
}  // namespace uitest
