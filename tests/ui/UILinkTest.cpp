// The after-load link pass applies again what markup or a copy gave and
// what was kept as text, and the tree it leaves is the one that applying
// every built-in property again would leave.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ui/UIManager.h"
#include "ui/UIPage.h"
#include "ui/markup/UILoader.h"
#include "ui/support/LoaderTestKit.h"
#include "ui/widgets/UIText.h"

namespace uitest {
namespace {

// A text widget that records every property set on it, by name as asked.
class RecordingText : public UIText {
public:
    UIRef<UIBaseObject> Clone() const override { return MakeUIRef<RecordingText>(); }
    bool SetProperty(std::string_view name, const std::u16string& value) override {
        sets.emplace_back(name);
        return UIText::SetProperty(name, value);
    }
    std::vector<std::string> sets;
};

// Every object of the tree below `object` (itself first, children in order)
// with its path, its class and every property it reports, a line each.
void DumpTree(const UIBaseObject& object, const std::string& path, std::vector<std::string>& out) {
    const std::string here = path + "/" + object.GetName();
    out.push_back(here + " : " + object.GetTypeName() +
                  (object.HasPropertyMap() ? " (kept texts)" : ""));
    UIPropertyNameSet names;
    object.GetPropertyNames(names);
    for (const std::string& name : names) {
        std::u16string value;
        const bool read = object.GetProperty(name, value);
        out.push_back(here + " ." + name + (read ? " = " + UIUtils::WideToNarrow(value) : " -"));
    }
    UIObjectList children;
    object.GetChildren(children);
    for (const UIBaseObject* child : children) {
        DumpTree(*child, here, out);
    }
}

class UILinkTest : public LoaderTest {
protected:
    // The probe's sets from the load's link step on: those the attributes
    // made come first, one per attribute.
    std::vector<std::string> LinkSetsOf(const std::string& markup, size_t attributes) {
        WriteContent("a.ui", markup);
        UILoader loader(ContentRoot());
        loader.RegisterTag("Probe", UIStandardLoader<RecordingText>::Instance());
        UIRef<UIPage> page = loader.Load("a.ui", nullptr);
        EXPECT_TRUE(page);
        auto* probe = page ? dynamic_cast<RecordingText*>(page->GetChild("P")) : nullptr;
        EXPECT_NE(probe, nullptr);
        if (probe == nullptr || probe->sets.size() < attributes) {
            return {};
        }
        return {probe->sets.begin() + static_cast<ptrdiff_t>(attributes), probe->sets.end()};
    }
};

TEST_F(UILinkTest, LinkAppliesWhatTheMarkupGaveAndWhatWasKeptAsText) {
    // The given names again, in name order, as the class names them; the
    // element's text content counts as its Text.
    EXPECT_EQ(LinkSetsOf("<Page name=R><Probe name=P size=4,5 location=1,2>Hi</Probe></Page>", 3),
              (std::vector<std::string>{"Location", "Name", "Size", "Text"}));
    // A cursor named before it exists is kept as text and applied once the
    // tree is complete; nothing else of the widget's is set again.
    EXPECT_EQ(LinkSetsOf("<Page name=R><Probe name=P cursor=Later/><Cursor name=Later/></Page>", 2),
              (std::vector<std::string>{"Cursor", "Name"}));
    // A name addressed through the parent is the parent's to apply.
    EXPECT_EQ(LinkSetsOf("<Page name=R><Probe name=P parent.visible=false/></Page>", 2),
              (std::vector<std::string>{"Name"}));
}

TEST_F(UILinkTest, LinkingEveryBuiltInNameSetsEveryReportedProperty) {
    const UIBaseObject::LinkEveryBuiltInName every;
    const std::vector<std::string> sets = LinkSetsOf("<Page name=R><Probe name=P/></Page>", 1);
    // Every listed name that reads back is set again (Focus never reads).
    RecordingText plain;
    UIPropertyNameSet names;
    plain.GetPropertyNames(names);
    std::vector<std::string> readable;
    for (const std::string& name : names) {
        std::u16string value;
        if (plain.GetProperty(name, value)) {
            readable.push_back(name);
        }
    }
    EXPECT_GT(readable.size(), 40u);
    EXPECT_EQ(sets, readable);
}

TEST_F(UILinkTest, CopiedPropertiesAreGivenAndLinkedAgain) {
    UIRef<RecordingText> source = MakeUIRef<RecordingText>();
    ASSERT_TRUE(source->SetProperty("Size", u"7,8"));
    UIRef<RecordingText> copy = MakeUIRef<RecordingText>();
    copy->CopyPropertiesFrom(*source);
    const size_t copied = copy->sets.size();
    // What the copy set and reads back, Link sets again, every name once.
    std::vector<std::string> readable;
    for (size_t i = 0; i < copied; ++i) {
        std::u16string value;
        if (copy->GetProperty(copy->sets[i], value)) {
            readable.push_back(copy->sets[i]);
        }
    }
    EXPECT_GT(readable.size(), 40u);
    copy->Link();
    EXPECT_EQ(std::vector<std::string>(copy->sets.begin() + static_cast<ptrdiff_t>(copied),
                                       copy->sets.end()),
              readable);
}

// The sample content's whole screen tree, linked by what was given, reads
// back property for property as the tree linked by every built-in name.
TEST_F(UILinkTest, SampleScreensLinkAsIfEveryBuiltInPropertyWereAppliedAgain) {
    UIManager::GetInstance()->SetScreenSize(1024, 768);
    auto loadAndDump = [] {
        UILoader loader(KORVANE_SAMPLE_UI_DIR);
        UIRef<UIPage> root = loader.Load("ui_root.ui", nullptr);
        std::vector<std::string> dump;
        if (root) {
            DumpTree(*root, "", dump);
        }
        return dump;
    };
    const std::vector<std::string> given = loadAndDump();
    std::vector<std::string> every;
    {
        const UIBaseObject::LinkEveryBuiltInName all;
        every = loadAndDump();
    }
    ASSERT_GT(given.size(), 100000u);
    ASSERT_EQ(given.size(), every.size());
    const auto differs = std::mismatch(given.begin(), given.end(), every.begin());
    EXPECT_TRUE(differs.first == given.end())
        << "given: " << *differs.first << "\nevery: " << *differs.second;
}

}  // namespace
}  // namespace uitest
