// The news page inside the UI module over the sample content's news file.
#include <fstream>

#include "knclient/frontend/NewsUI.h"
#include "knclient/frontend/support/FrontEndFixture.h"
#include "ui/UIDataSource.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UIListbox.h"
#include "ui/widgets/UIText.h"

namespace newstest_detail {

using frontendtest::FrontEndFixture;

// SetUp ends by constructing the UI module, so each test begins with the module built but no page
// shown. What a test changes in its body must therefore be something read later, when a page is
// shown.
class NewsUITest : public FrontEndFixture {
protected:
    void SetUp() override {
        FrontEndFixture::SetUp();
        Construct();
    }
    template <class T = UIWidget>
    T* Widget(const std::string& path) const {
        // The lookup asks for a plain widget whatever T is, and the cast is unchecked, so the
        // caller must name the type that the page gives this path.
        return static_cast<T*>(ui->FindUIObject("News." + path, UITypeId::Widget));
    }
    UIListbox* Archive() const { return Widget<UIListbox>("ArchivePage.NewsSelection"); }
    // Gives 0 both when the data source is missing and when it has no rows, so a test that expects
    // 0 accepts either.
    size_t Articles() const {
        UIObjectList rows;
        if (auto* source = static_cast<UIDataSource*>(
                ui->FindUIObject("Datasources.News", UITypeId::DataSource))) {
            source->GetChildren(rows);
        }
        return rows.size();
    }
};

TEST_F(NewsUITest, ShowingThePageWithoutASelectionShowsTheFirstArticle) {
    ui->ShowPage("login");
    ui->PushPageState();
    ui->ShowNews();
    ASSERT_TRUE(Visible("News"));
    EXPECT_EQ(Articles(), 2u);
    EXPECT_FALSE(Widget("ArchivePage")->IsVisible());
    // The test has selected nothing, so index 0 must come from showing the page.
    EXPECT_EQ(Archive()->GetSelectedItemIndex(), 0);
    EXPECT_EQ(Widget<UIButton>("NewsPage.NewsTopicHeading")->GetLocalText(),
              u"Welcome to the sample world");
    EXPECT_EQ(Widget<UIText>("NewsPage.NewsDate")->GetLocalText(), u"03/14/26");
    EXPECT_NE(Widget<UIText>("NewsPage.NewsText")->GetText().find(u"plateau"),
              std::u16string::npos);

    // Picking the other article from the archive shows it.
    Widget<UIButton>("NewsPage.NewsArchive")->Press();
    EXPECT_TRUE(Widget("ArchivePage")->IsVisible());
    // Setting the index in code is enough to change the article. It leaves the archive open, which
    // is why the archive's own button is pressed next.
    Archive()->SetSelectedItemIndex(1);
    EXPECT_EQ(Widget<UIButton>("NewsPage.NewsTopicHeading")->GetLocalText(), u"Test weekend");
    Widget<UIButton>("ArchivePage.NewsArchive")->Press();
    EXPECT_FALSE(Widget("ArchivePage")->IsVisible());

    // Next returns to the login page; the articles go with the page.
    Widget<UIButton>("FrontendBasic.NextButton")->Press();
    EXPECT_TRUE(Visible("login"));
    EXPECT_FALSE(Visible("News"));
    EXPECT_EQ(Articles(), 0u);
}

TEST_F(NewsUITest, AMissingNewsFileLeavesTheArticleEmpty) {
    // The module already exists here, so this works only because the folder is read when the news
    // is shown.
    services.newsFolder = content.Path() + "/nowhere";
    ui->ShowNews();
    EXPECT_EQ(Articles(), 0u);
    EXPECT_TRUE(Widget<UIButton>("NewsPage.NewsTopicHeading")->GetLocalText().empty());
    EXPECT_TRUE(Widget<UIText>("NewsPage.NewsText")->GetText().empty());
}

}  // namespace newstest_detail
