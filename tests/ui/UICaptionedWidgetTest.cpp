#include "ui/widgets/UICaptionedWidget.h"

#include <gtest/gtest.h>

#include "ui/styles/UIButtonStyle.h"
#include "ui/styles/UICheckboxStyle.h"
#include "ui/support/UITestKit.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UICheckbox.h"

namespace {

using namespace uitest;

// The push button and the check box keep their caption, style and sounds in
// one base; both must answer alike.
template <class Widget, class Style>
struct Kind {
    using W = Widget;
    using S = Style;
};

template <class K>
class UICaptionedWidgetTest : public UITest {
protected:
    UICaptionedWidgetTest() : widget(MakeUIRef<typename K::W>()) {
        UIManager::GetInstance()->SetSoundCanvas(&sound);
    }
    UIRef<typename K::W> widget;
    RecordingSoundCanvas sound;
};

using Kinds = ::testing::Types<Kind<UIButton, UIButtonStyle>, Kind<UICheckbox, UICheckboxStyle>>;
TYPED_TEST_SUITE(UICaptionedWidgetTest, Kinds);

TYPED_TEST(UICaptionedWidgetTest, StyleTextAndSoundsBehaveAlike) {
    auto& w = *this->widget;
    UIRef<typename TypeParam::S> style = MakeUIRef<typename TypeParam::S>();
    ASSERT_TRUE(style->SetProperty("MouseOverSound", u"style_over"));
    w.SetStyle(style.Get());
    EXPECT_EQ(w.GetStyle(), style.Get());
    // The widget's own sound first, else its style's.
    w.PlayMouseOverSound();
    ASSERT_TRUE(w.SetProperty("MouseOverSound", u"own_over"));
    w.PlayMouseOverSound();
    EXPECT_EQ(this->sound.played, (std::vector<std::string>{"style_over", "own_over"}));

    // A path that names no style yet is kept as text; an empty one clears.
    ASSERT_TRUE(w.SetProperty("Style", u"nowhere.style"));
    EXPECT_EQ(w.GetStyle(), style.Get());
    std::u16string out;
    ASSERT_TRUE(w.UIBaseObject::GetProperty("Style", out));
    EXPECT_EQ(out, u"nowhere.style");
    ASSERT_TRUE(w.SetProperty("Style", u""));
    EXPECT_EQ(w.GetStyle(), nullptr);
    EXPECT_FALSE(w.UIBaseObject::GetProperty("Style", out));

    // Text is kept as written; LocalText can be set apart from it.
    ASSERT_TRUE(w.SetProperty("Text", u"plain"));
    ASSERT_TRUE(w.GetProperty("Text", out));
    EXPECT_EQ(out, u"plain");
    ASSERT_TRUE(w.SetProperty("LocalText", u"shown"));
    ASSERT_TRUE(w.GetProperty("LocalText", out));
    EXPECT_EQ(out, u"shown");
    EXPECT_EQ(w.GetText(), u"plain");
    w.ResetLocalizedStrings();
    EXPECT_EQ(w.GetLocalText(), UIManager::GetInstance()->CreateLocalizedString(u"plain"));
}

}  // namespace
