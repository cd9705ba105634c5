/*
 * Checks the property rules of a record, above all the Local companion that holds the translated
 * text of a value starting with @. The fixture registers a string factory that knows one key and
 * notes what it is asked. Tests set, remove or reset properties on the record and then read the
 * companion, the notices or the parent to see what followed.
 */
#include "ui/UIData.h"

#include <gtest/gtest.h>

#include "ui/UIDataSource.h"
#include "ui/support/UITestKit.h"

namespace {

using namespace uitest;

class UIDataTest : public UITest {
protected:
    UIDataTest() {
        mFactory.texts["k"] = u"Known";
        UIManager::GetInstance()->AddLocalizedStringFactory(&mFactory);
    }
    RecordingStringFactory mFactory;
};

TEST_F(UIDataTest, LocalCompanionFollowsTheValue) {
    UIRef<UIData> record = MakeRecord("r");
    EXPECT_TRUE(record->SetProperty("Label", u"@k"));
    std::u16string value;
    EXPECT_TRUE(record->GetProperty("LocalLabel", value));
    EXPECT_EQ(value, u"Known");
    // The factory is asked for the key without its @, and one request serves both the set and the
    // read.
    EXPECT_EQ(mFactory.asked, (std::vector<std::string>{"k"}));

    EXPECT_TRUE(record->SetProperty("Label", u"plain"));
    // Plain text needs no translation, so the old companion is removed and cannot show stale text.
    EXPECT_FALSE(record->HasProperty("LocalLabel"));

    EXPECT_TRUE(record->SetProperty("Label", u"@unknown"));
    EXPECT_TRUE(record->GetProperty("LocalLabel", value));
    // A key the factory does not know gives the raw value in brackets.
    EXPECT_EQ(value, u"[@unknown]");
    // Names match without regard to case, and removing a property takes its companion along.
    record->RemoveProperty("label");
    EXPECT_FALSE(record->HasProperty("LocalLabel"));
    EXPECT_FALSE(record->HasProperty("Label"));

    // A "local..." name gets no companion of its own.
    EXPECT_TRUE(record->SetProperty("localExtra", u"@k"));
    UIPropertyNameSet names;
    record->GetPropertyNames(names);
    // The set orders names without regard to case; by plain character value Name would come first.
    EXPECT_EQ(std::vector<std::string>(names.begin(), names.end()),
              (std::vector<std::string>{"localExtra", "Name"}));
}

TEST_F(UIDataTest, EveryChangeIsSentAndResetRecomputesCompanions) {
    UIRef<UIData> record = MakeRecord("r");
    RecordingObserver observer;
    record->AddObserver(&observer);
    EXPECT_TRUE(record->SetProperty("Label", u"@k"));
    EXPECT_TRUE(record->SetProperty("Other", u"x"));
    // Setting Label also creates its companion, yet each call sends one notice.
    EXPECT_EQ(observer.Codes(), (std::vector<int32_t>{0, 0}));
    EXPECT_EQ(observer.heard[0].context, record.Get());
    record->RemoveProperty("Other");
    // The count is still 2, as a removal sends nothing.
    EXPECT_EQ(observer.heard.size(), 2u);

    mFactory.texts["k"] = u"Neu";
    // The record still holds the raw @k, so it can be looked up again and picks up the new text,
    // with one notice for the reset.
    record->ResetLocalizedStrings();
    EXPECT_EQ(observer.heard.size(), 3u);
    std::u16string value;
    EXPECT_TRUE(record->GetProperty("LocalLabel", value));
    EXPECT_EQ(value, u"Neu");
    record->RemoveObserver(&observer);
}

TEST_F(UIDataTest, ARecordKeepsPrefixedNamesAsItsOwn) {
    UIRef<UIDataSource> source = MakeUIRef<UIDataSource>();
    UIRef<UIData> record = MakeRecord("r");
    // The record needs a parent here, since the prefixes below could otherwise not lead anywhere
    // else.
    ASSERT_TRUE(source->AddChild(record.Get()));
    EXPECT_TRUE(record->SetProperty("../Foo", u"1"));
    EXPECT_TRUE(record->SetProperty("/Bar", u"2"));
    EXPECT_TRUE(record->SetProperty("parent.Baz", u"3"));
    EXPECT_FALSE(source->HasProperty("Foo"));
    EXPECT_FALSE(source->HasProperty("Bar"));
    std::u16string value;
    EXPECT_TRUE(record->GetProperty("../Foo", value));
    EXPECT_EQ(value, u"1");
    // Even a name with a prefix is found without regard to case.
    EXPECT_TRUE(record->HasProperty("PARENT.baz"));
}

TEST_F(UIDataTest, CloneIsAnEmptyRecord) {
    UIRef<UIData> record = MakeRecord("r", {{"A", u"1"}});
    record->SetId(5);
    UIRef<UIBaseObject> clone = record->Clone();
    ASSERT_TRUE(clone->IsA(UITypeId::Data));
    // Clone gives a new record of the same type with id 0 and no properties, whereas Duplicate
    // carries the properties over.
    EXPECT_EQ(static_cast<UIData*>(clone.Get())->GetId(), 0);
    EXPECT_FALSE(clone->HasProperty("A"));
    UIRef<UIBaseObject> copy = record->Duplicate();
    EXPECT_TRUE(copy->HasProperty("A"));
    EXPECT_STREQ(copy->GetTypeName(), "Data");
}

}  // namespace
