/*
 * Checks how a template turns a data record into widgets and how a cache keeps them per record.
 * Build parses the markup into the template, has the cache instantiate it for the record under a
 * parent page, and returns the cached widget list. Values flow both ways afterwards: record values
 * fill $key$ places and properties of named widgets, and widget changes are written back to the
 * record. The cache listens to both sides, and an outside change to the record drops its widgets.
 */
#include <gtest/gtest.h>

#include "ui/UIData.h"
#include "ui/UIPage.h"
#include "ui/markup/UILoader.h"
#include "ui/support/LoaderTestKit.h"
#include "ui/support/RecordingObserver.h"
#include "ui/support/UITest.h"
#include "ui/templates/UITemplate.h"
#include "ui/templates/UITemplateCache.h"
#include "ui/widgets/UIText.h"

namespace uitest {
namespace {

class UITemplateTest : public UITest {
protected:
    UITemplateTest() {
        mRecord = MakeUIRef<UIData>();
        mRecord->SetName("Alice");
    }

    // The template made from markup, and the record's widgets built from it.
    const UITemplateCache::WidgetList& Build(const std::string& markup) {
        mTemplate->SetTemplateText(UIUtils::NarrowToWide(markup));
        mCache.Build(mRecord.Get(), *mTemplate, mParent.Get());
        const UITemplateCache::WidgetList* widgets = mCache.GetWidgets(mRecord.Get());
        EXPECT_NE(widgets, nullptr);
        return *widgets;
    }

    // The marker separates a property that cannot be read from one that is empty.
    static std::u16string Property(const UIBaseObject& object, std::string_view name) {
        std::u16string value;
        return object.GetProperty(name, value) ? value : u"<none>";
    }

    UIRef<UIPage> mParent = MakeUIRef<UIPage>();
    UIRef<UITemplate> mTemplate = MakeUIRef<UITemplate>();
    UIRef<UIData> mRecord;
    // Declared last and so destroyed first, while the record, template and parent it was given are
    // still there.
    UITemplateCache mCache;
};

TEST_F(UITemplateTest, BuildsOneWidgetPerRecordWithItsValues) {
    const auto& widgets = Build("<Text name=Label Size=100,16>$Name$</Text>");
    ASSERT_EQ(widgets.size(), 1u);
    auto* text = dynamic_cast<UIText*>(widgets[0].Get());
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->GetText(), u"Alice");
    EXPECT_EQ(text->GetName(), "Label");
    EXPECT_EQ(text->GetParent(), mParent.Get());
    // The widget knows its parent, but the parent does not list it as a child.
    EXPECT_EQ(mParent->GetChildCount(), 0);
}

TEST_F(UITemplateTest, KeysAreReplacedByRecordValues) {
    struct Case {
        const char* written;
        const char16_t* value;
    };
    // A key without a value vanishes, so a$Missing$b becomes ab. A key with no closing sign runs
    // to the end of the text, so x$Name becomes xAlice.
    const Case cases[] = {{"a$Missing$b", u"ab"},
                          {"x$Name", u"xAlice"},
                          {"$$", u""},
                          {"$Name$-$Name$", u"Alice-Alice"}};
    for (const Case& c : cases) {
        std::u16string out;
        UITemplate::SubstituteKeys(UIUtils::NarrowToWide(c.written), mRecord.Get(), out);
        EXPECT_EQ(out, c.value) << c.written;
    }
}

TEST_F(UITemplateTest, TemplateTextReadsBack) {
    ASSERT_TRUE(mTemplate->SetProperty("Template", u"<Text/><Image/>"));
    std::u16string text;
    ASSERT_TRUE(mTemplate->GetProperty("Template", text));
    // The text is rebuilt from the parsed tokens, so spacing and line breaks come out in a fixed
    // form and not as they were typed.
    EXPECT_EQ(text, u"<Text />\r\n<Image />");
    ASSERT_TRUE(mTemplate->SetProperty("Size", u"100,16"));
    EXPECT_EQ(Property(*mTemplate, "Size"), u"100,16");
}

TEST_F(UITemplateTest, MalformedTemplateKeepsWhatWasReadAndSendsNothing) {
    RecordingObserver observer;
    mTemplate->AddObserver(&observer);
    mTemplate->SetTemplateText(u"<Text");
    EXPECT_TRUE(mTemplate->GetTokens().empty());
    EXPECT_TRUE(observer.heard.empty());
    EXPECT_EQ(LogLines(), std::vector<std::string>{"Encountered unexpected end of file"});

    mTemplate->SetTemplateText(u"<Text/><Image/ >");
    // The Text tag before the malformed one is kept, yet observers hear nothing because the parse
    // as a whole failed.
    EXPECT_EQ(mTemplate->GetTokens().size(), 1u);
    EXPECT_TRUE(observer.heard.empty());

    mTemplate->SetTemplateText(u"<Text/>");
    EXPECT_EQ(observer.Codes(), std::vector<int32_t>{kUINotifyChanged});
    mTemplate->RemoveObserver(&observer);
}

TEST_F(UITemplateTest, RecordChangesDropWidgetsButWriteBackKeepsThem) {
    const auto& widgets = Build("<Text name=Label>$Name$</Text><Text name=Edit/>");
    ASSERT_EQ(widgets.size(), 2u);
    // Holds the widget past the drop below, after which the widgets reference can no longer be
    // used.
    UIRef<UIWidget> edit = widgets[1];

    // The cache stores the change under the widget's name, as Edit.LocalText. That write changes
    // the record too, but it must not count as an outside change, or typing would destroy the
    // widget being edited.
    edit->NotifyPropertyChanged("LocalText", u"typed");
    EXPECT_EQ(Property(*mRecord, "Edit.LocalText"), u"typed");
    EXPECT_NE(mCache.GetWidgets(mRecord.Get()), nullptr);

    ASSERT_TRUE(mRecord->SetProperty("Label", u"changed"));
    // Label names a widget, but this is a plain change to the record, so the whole entry goes and
    // the cache stops listening to widget and record alike.
    EXPECT_EQ(mCache.GetWidgets(mRecord.Get()), nullptr);
    EXPECT_FALSE(edit->HasCallback(&mCache));
    EXPECT_FALSE(mRecord->HasObserver(&mCache));
}

TEST_F(UITemplateTest, RecordPropertiesReachBuiltWidgetsButNeverTheirScripts) {
    // The part before the first dot picks the widget by name, ignoring case, and the rest is the
    // property to set.
    ASSERT_TRUE(mRecord->SetProperty("edit.localtext", u"from record"));
    ASSERT_TRUE(mRecord->SetProperty("Edit.OnPress", u"quit"));
    ASSERT_TRUE(mRecord->SetProperty("Edit.Panel.OnShow", u"quit"));
    // These three paths lead from the widget towards its parent. The parent must stay visible, so
    // a record reaches only the widget it names.
    ASSERT_TRUE(mRecord->SetProperty("Edit./Visible", u"false"));
    ASSERT_TRUE(mRecord->SetProperty("Edit.../Visible", u"false"));
    ASSERT_TRUE(mRecord->SetProperty("Edit.parent.Visible", u"false"));
    const auto& widgets = Build("<Text name=Edit OnPress='x = $Name$'/>");
    ASSERT_EQ(widgets.size(), 1u);
    const UIWidget& edit = *widgets[0];
    EXPECT_EQ(Property(edit, "LocalText"), u"from record");
    // Script text is not substituted either, so $Name$ stays as written and record values never
    // become part of a script.
    EXPECT_EQ(Property(edit, "OnPress"), u"x = $Name$");
    EXPECT_EQ(Property(*mParent, "Visible"), u"true");
    EXPECT_EQ(Property(*mParent, "Panel.OnShow"), u"<none>");
}

TEST_F(UITemplateTest, ScriptAttributeNames) {
    // Only the part after the last dot counts, and it has to begin with on in either case. That
    // makes online a script name too, while son is not.
    for (const char* name : {"onpress", "OnShow", "parent.onpress", "a.b.OnHide", "online"}) {
        EXPECT_TRUE(UITemplate::IsScriptAttribute(name)) << name;
    }
    for (const char* name : {"text", "location", "button.text", "son"}) {
        EXPECT_FALSE(UITemplate::IsScriptAttribute(name)) << name;
    }
}

TEST_F(UITemplateTest, TopLevelNonWidgetWithContentIsRefused) {
    const auto& widgets =
        Build("<DataSource name=D><Data name=$Name$/>text</DataSource><Text name=T/>");
    // The data source is refused along with its content, and the tag after it is still built.
    ASSERT_EQ(widgets.size(), 1u);
    EXPECT_EQ(widgets[0]->GetName(), "T");
    const std::vector<std::string> lines = LogLines();
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        "Warning: Encountered tag 'Data' in container 'D', the container failed "
                        "to create so the contained object will be ignored."),
              lines.end());
}

TEST_F(UITemplateTest, NonWidgetsAreLetGoAtOnce) {
    Lifetimes lifetimes;
    CountingCreator probes(&lifetimes);
    UILoader loader;
    loader.RegisterTag("Probe", probes);
    mTemplate->SetTemplateText(u"<Probe name=$Name$/><Text name=T/>");
    UITemplate::WidgetList widgets;
    mTemplate->Instantiate(loader, mRecord.Get(), &widgets);
    EXPECT_EQ(lifetimes.made, 1);
    // The probe is already gone when Instantiate returns, because only widgets go into the list.
    EXPECT_EQ(lifetimes.Alive(), 0);
    ASSERT_EQ(widgets.size(), 1u);

    // Without a list even the widgets go.
    mTemplate->Instantiate(loader, mRecord.Get(), nullptr);
    loader.ReleaseMade();
    EXPECT_EQ(lifetimes.Alive(), 0);
}

TEST_F(UITemplateTest, IncludesInTemplatesAreNotFollowed) {
    const auto& widgets = Build("<include>x.ui</include>");
    ASSERT_EQ(widgets.size(), 1u);
    EXPECT_STREQ(widgets[0]->GetTypeName(), "include");
    const std::vector<std::string> lines = LogLines();
    // A failed attempt to open x.ui would have logged this text, so its absence shows that the
    // path was never tried.
    EXPECT_TRUE(std::none_of(lines.begin(), lines.end(), [](const std::string& line) {
        return line.find("Could not access") != std::string::npos;
    }));
}

TEST_F(UITemplateTest, ClearLetsEveryRecordGo) {
    UIRef<UIData> other = MakeUIRef<UIData>();
    (void)Build("<Text name=L/>");
    mCache.Build(other.Get(), *mTemplate, mParent.Get());
    EXPECT_EQ(mCache.GetEntryCount(), 2u);
    // One reference is the fixture's and one the cache's, so a count of 1 after Clear shows that
    // the cache gave its own back.
    EXPECT_EQ(mRecord->GetRefCount(), 2);
    mCache.Clear();
    EXPECT_EQ(mCache.GetEntryCount(), 0u);
    EXPECT_EQ(mRecord->GetRefCount(), 1);
    EXPECT_FALSE(other->HasObserver(&mCache));
}

}  // namespace
}  // namespace uitest
