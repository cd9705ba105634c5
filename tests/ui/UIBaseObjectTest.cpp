#include "ui/UIBaseObject.h"

#include <gtest/gtest.h>

#include "ui/UIDataSource.h"
#include "ui/UINamespace.h"
#include "ui/support/UITestKit.h"

namespace {

using namespace uitest;

class UIBaseObjectTest : public UITest {};

TEST_F(UIBaseObjectTest, NameIsAPropertyInAnyCase) {
    CountingObject object;
    EXPECT_TRUE(object.SetProperty("name", u"Ok"));
    EXPECT_EQ(object.GetName(), "Ok");
    std::u16string value;
    EXPECT_TRUE(object.GetProperty("NAME", value));
    EXPECT_EQ(value, u"Ok");
    EXPECT_TRUE(object.NameEquals("OK"));
    EXPECT_FALSE(object.HasPropertyMap());
}

TEST_F(UIBaseObjectTest, FreePropertiesKeepTheFirstStoredName) {
    CountingObject object;
    EXPECT_TRUE(object.SetProperty("onshow", u"a"));
    EXPECT_TRUE(object.SetProperty("OnShow", u"b"));
    UIPropertyNameSet names;
    object.GetPropertyNames(names);
    EXPECT_EQ(std::vector<std::string>(names.begin(), names.end()),
              (std::vector<std::string>{"Name", "onshow", "Target"}));
    std::u16string value;
    EXPECT_TRUE(object.GetProperty("ONSHOW", value));
    EXPECT_EQ(value, u"b");

    // The empty text removes a stored property; reading it then fails.
    EXPECT_TRUE(object.SetProperty("OnShow", u""));
    value = u"kept";
    EXPECT_FALSE(object.GetProperty("onshow", value));
    EXPECT_EQ(value, u"kept");
}

TEST_F(UIBaseObjectTest, PrefixesClimbToParentAndRoot) {
    UIRef<UINamespace> root = MakeNamespace("Root");
    UINamespace* parent = AddNamespace(*root, "Parent");
    CountingObject* child = AddObject(*parent, "Child");

    EXPECT_TRUE(child->SetProperty("../../Foo", u"1"));
    EXPECT_TRUE(root->HasProperty("Foo"));
    EXPECT_FALSE(parent->HasProperty("Foo"));
    EXPECT_TRUE(child->SetProperty("PARENT.Bar", u"2"));
    EXPECT_TRUE(parent->HasProperty("bar"));
    EXPECT_TRUE(child->SetProperty("/Baz", u"3"));
    std::u16string value;
    EXPECT_TRUE(child->GetProperty("/baz", value));
    EXPECT_EQ(value, u"3");
    EXPECT_TRUE(child->GetProperty("../NAME", value));
    EXPECT_EQ(value, u"Parent");

    // No parent: "../" fails, "/" is the object itself.
    EXPECT_FALSE(root->SetProperty("../Foo", u"1"));
    EXPECT_FALSE(root->GetProperty("parent.Foo", value));
    EXPECT_TRUE(root->SetProperty("/Qux", u"4"));
    EXPECT_TRUE(root->HasProperty("Qux"));
}

TEST_F(UIBaseObjectTest, TypedGettersLeaveTheOutputOnFailure) {
    CountingObject object;
    EXPECT_TRUE(object.SetProperty("Count", u"12"));
    EXPECT_TRUE(object.SetProperty("Ratio", u"0.25"));
    EXPECT_TRUE(object.SetProperty("On", u"True"));
    EXPECT_TRUE(object.SetProperty("At", u"3,4"));
    EXPECT_TRUE(object.SetProperty("Tint", u"#010203"));
    int32_t count = 0;
    EXPECT_TRUE(object.GetPropertyLong("count", count));
    EXPECT_EQ(count, 12);
    float ratio = 0;
    EXPECT_TRUE(object.GetPropertyFloat("ratio", ratio));
    EXPECT_FLOAT_EQ(ratio, 0.25f);
    bool on = false;
    EXPECT_TRUE(object.GetPropertyBoolean("on", on));
    EXPECT_TRUE(on);
    UIPoint at;
    EXPECT_TRUE(object.GetPropertyPoint("at", at));
    EXPECT_EQ(at, UIPoint(3, 4));
    UIColor tint;
    EXPECT_TRUE(object.GetPropertyColor("tint", tint));
    EXPECT_EQ(tint, UIColor(1, 2, 3, 255));
    std::string narrow;
    EXPECT_TRUE(object.GetPropertyNarrow("At", narrow));
    EXPECT_EQ(narrow, "3,4");

    count = 99;
    EXPECT_FALSE(object.GetPropertyInteger("Ratio", count));
    EXPECT_FALSE(object.GetPropertyInteger("Missing", count));
    EXPECT_EQ(count, 99);
    EXPECT_FALSE(object.HasProperty("Missing"));
}

TEST_F(UIBaseObjectTest, IsAFollowsTheTypeTable) {
    CountingObject object;
    EXPECT_TRUE(object.IsA(UITypeId::BaseObject));
    EXPECT_FALSE(object.IsA(UITypeId::Widget));
    EXPECT_STREQ(object.GetTypeName(), "BaseObject");
    EXPECT_TRUE(UITypeTable::IsA(UITypeId::ComboBox, UITypeId::Widget));
    EXPECT_TRUE(UITypeTable::IsA(UITypeId::ComboBox, UITypeId::Page));
    EXPECT_FALSE(UITypeTable::IsA(UITypeId::Text, UITypeId::Page));
    EXPECT_TRUE(UITypeTable::IsA(UITypeId::ButtonStyle, UITypeId::Style));
    EXPECT_STREQ(UITypeTable::TypeName(UITypeId::Widget), "BaseObject");
    EXPECT_STREQ(UITypeTable::TypeName(UITypeId::TabSet), "UITabSet");
    EXPECT_STREQ(UITypeTable::TypeName(UITypeId::WidgetStyle), "Style");
    for (int32_t unused : {10, 12, 54, 70, 75, 80, 81, -1, 85}) {
        EXPECT_EQ(UITypeTable::Find(unused), nullptr) << unused;
    }
    UIDataSource source;
    EXPECT_TRUE(source.IsA(UITypeId::DataSourceBase));
    EXPECT_STREQ(source.GetTypeName(), "DataSource");
}

TEST_F(UIBaseObjectTest, PathLookupClimbsToTheNearestAncestorThatHasTheName) {
    UIRef<UINamespace> root = MakeNamespace("Root");
    UINamespace* panel = AddNamespace(*root, "Panel");
    CountingObject* ok = AddObject(*panel, "OkButton");
    CountingObject* sibling = AddObject(*panel, "Sibling");
    CountingObject* other = AddObject(*root, "Other");

    EXPECT_EQ(ok->GetObjectFromPath("this"), ok);
    EXPECT_EQ(ok->GetObjectFromPath("THIS"), ok);
    EXPECT_EQ(ok->GetObjectFromPath("Sibling"), sibling);
    EXPECT_EQ(ok->GetObjectFromPath("Other"), other);
    EXPECT_EQ(other->GetObjectFromPath("Panel.OkButton"), ok);
    EXPECT_EQ(ok->GetObjectFromPath("/Root"), root.Get());
    EXPECT_EQ(ok->GetObjectFromPath("/Panel.Sibling"), sibling);
    EXPECT_EQ(ok->GetObjectFromPath("Missing"), nullptr);
    EXPECT_EQ(ok->GetObjectFromPath(""), nullptr);
    EXPECT_EQ(ok->GetObjectFromPathTyped("Panel", UITypeId::Namespace), panel);
    EXPECT_EQ(ok->GetObjectFromPathTyped("Panel", UITypeId::Widget), nullptr);
    EXPECT_EQ(ok->GetRoot(), root.Get());
    EXPECT_EQ(root->GetRoot(), root.Get());
    EXPECT_EQ(ok->GetParentOfType(UITypeId::Namespace), panel);
    EXPECT_EQ(ok->GetParentWidget(), nullptr);
}

TEST_F(UIBaseObjectTest, GetPathToGivesWhatPathLookupFinds) {
    UIRef<UINamespace> root = MakeNamespace("Root");
    UINamespace* outer = AddNamespace(*root, "Outer");
    UINamespace* inner = AddNamespace(*outer, "Inner");
    CountingObject* target = AddObject(*inner, "Target");
    CountingObject* top = AddObject(*root, "Top");
    CountingObject* nearby = AddObject(*inner, "Nearby");

    std::string path;
    root->GetPathTo(target, path);
    EXPECT_EQ(path, "/Outer.Inner.Target");
    EXPECT_EQ(root->GetObjectFromPath(path), target);
    nearby->GetPathTo(target, path);
    EXPECT_EQ(path, "Target");
    top->GetPathTo(top, path);
    EXPECT_EQ(path, "/Top");
    inner->GetPathTo(inner, path);
    EXPECT_EQ(path, "Inner");
    root->GetPathTo(nullptr, path);
    EXPECT_EQ(path, "");
    CountingObject loose;
    loose.SetName("Loose");
    root->GetPathTo(&loose, path);
    EXPECT_EQ(path, "Loose");
}

TEST_F(UIBaseObjectTest, AttachAndDetachCountHolders) {
    Lifetimes lifetimes;
    auto* once = new CountingObject(&lifetimes);
    once->Attach();
    once->Detach();
    EXPECT_EQ(lifetimes.destroyed, 1);

    auto* twice = new CountingObject(&lifetimes);
    twice->Attach();
    twice->Attach();
    twice->Detach();
    EXPECT_EQ(lifetimes.destroyed, 1);
    EXPECT_EQ(twice->GetRefCount(), 1);
    twice->Detach();
    EXPECT_EQ(lifetimes.Alive(), 0);

    // More holders than a 16-bit count could take never wrap the count.
    auto* shared = new CountingObject(&lifetimes);
    for (int i = 0; i < 40000; ++i) {
        shared->Attach();
    }
    for (int i = 0; i < 39999; ++i) {
        shared->Detach();
    }
    EXPECT_EQ(shared->GetRefCount(), 1);
    shared->Detach();
    EXPECT_EQ(lifetimes.Alive(), 0);

    // A container holds its children; letting it go lets them go.
    {
        UIRef<UINamespace> root = MakeNamespace("Root");
        AddObject(*root, "A", &lifetimes);
        AddObject(*root, "B", &lifetimes);
        EXPECT_EQ(lifetimes.Alive(), 2);
    }
    EXPECT_EQ(lifetimes.Alive(), 0);
}

TEST_F(UIBaseObjectTest, LinkAppliesKeptPathsAndDropsAnEmptyMap) {
    UIRef<UINamespace> root = MakeNamespace("Root");
    CountingObject* holder = AddObject(*root, "Holder");
    EXPECT_TRUE(holder->SetProperty("Target", u"Later"));
    EXPECT_EQ(holder->GetTarget(), nullptr);
    EXPECT_TRUE(holder->HasPropertyMap());
    CountingObject* later = AddObject(*root, "Later");

    root->Link();
    EXPECT_EQ(holder->GetTarget(), later);
    EXPECT_FALSE(holder->HasPropertyMap());

    // Free text stays through Link.
    EXPECT_TRUE(holder->SetProperty("Note", u"x"));
    holder->Link();
    EXPECT_TRUE(holder->HasProperty("Note"));
}

TEST_F(UIBaseObjectTest, CopyDuplicateAndDuplicateObject) {
    Lifetimes lifetimes;
    UIRef<UINamespace> root = MakeNamespace("Root");
    UINamespace* page = AddNamespace(*root, "Page");
    CountingObject* shared = AddObject(*root, "Shared", &lifetimes);
    CountingObject* first = AddObject(*page, "First", &lifetimes);
    AddObject(*page, "Second", &lifetimes);
    EXPECT_TRUE(first->SetProperty("Target", u"Shared"));
    EXPECT_TRUE(first->SetProperty("Note", u"n"));

    // The deep copy resolves "Shared" from where the source sits, and is left
    // without a parent.
    UIRef<UIBaseObject> copy = page->DuplicateObject();
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->GetParent(), nullptr);
    EXPECT_EQ(ChildNames(*copy), (std::vector<std::string>{"First", "Second"}));
    auto* firstCopy = static_cast<CountingObject*>(copy->GetChild("First"));
    EXPECT_NE(firstCopy, first);
    EXPECT_EQ(firstCopy->GetTarget(), shared);
    EXPECT_TRUE(firstCopy->HasProperty("note"));
    EXPECT_EQ(firstCopy->GetParent(), copy.Get());

    // Duplicate copies without the parent link: the relative path stays text.
    UIRef<UIBaseObject> plain = first->Duplicate();
    EXPECT_EQ(static_cast<CountingObject*>(plain.Get())->GetTarget(), nullptr);
    EXPECT_TRUE(plain->HasProperty("Target"));
    copy = nullptr;
    plain = nullptr;
    EXPECT_EQ(lifetimes.Alive(), 3);
}

TEST_F(UIBaseObjectTest, LogObjectErrorWritesThePathAndRedactsSecrets) {
    UIRef<UINamespace> main = MakeNamespace("Main");
    UINamespace* panel = AddNamespace(*main, "Panel");
    UIRef<UIDataSource> list = MakeUIRef<UIDataSource>();
    list->SetName("List");
    ASSERT_TRUE(panel->AddChild(list.Get()));
    UIRef<UIData> r1 = MakeRecord("r1");
    r1->SetSecret("Edit.LocalText", true);
    EXPECT_TRUE(r1->SetProperty("Edit.LocalText", u"pw"));

    UIBaseObject::LogObjectError(*list, "M", r1.Get());
    EXPECT_EQ(LogLines(),
              (std::vector<std::string>{"Error: '/Panel.List':M", "Debug dump of the item:",
                                        "\tEdit.LocalText = <redacted>", "\tName = r1"}));
}

TEST_F(UIBaseObjectTest, LogObjectErrorRedactsTheLocalCompanionAndNotOthers) {
    RecordingStringFactory factory;
    factory.texts["pwkey"] = u"secret text";
    UIManager::GetInstance()->AddLocalizedStringFactory(&factory);
    UIRef<UIData> record = MakeRecord("r");
    record->SetSecret("Password", true);
    EXPECT_TRUE(record->SetProperty("Password", u"@pwkey"));
    EXPECT_TRUE(record->SetProperty("Plain", u"shown"));
    UIBaseObject::LogObjectError(*record, "bad", record.Get());
    EXPECT_EQ(LogLines(), (std::vector<std::string>{"Error: 'r':bad", "Debug dump of the item:",
                                                    "\tLocalPassword = <redacted>", "\tName = r",
                                                    "\tPassword = <redacted>", "\tPlain = shown"}));
}

}  // namespace
