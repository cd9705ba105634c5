#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/UIData.h"
#include "ui/UIDataSource.h"
#include "ui/UIDataSourceContainer.h"
#include "ui/UIPage.h"
#include "ui/support/RecordingObserver.h"
#include "ui/support/UITest.h"
#include "ui/widgets/UITableModelDefault.h"

namespace uitest {
namespace {

// A container of columns filled from texts; the model is bound last.
class UITableModelTest : public UITest {
protected:
    UIDataSource* AddColumn(const char* label, const char16_t* type,
                            const std::vector<std::u16string>& values) {
        UIRef<UIDataSource> source = MakeUIRef<UIDataSource>();
        (void)source->SetProperty("Label", UIUtils::NarrowToWide(label));
        if (type != nullptr) {
            (void)source->SetProperty("Type", type);
        }
        for (const std::u16string& value : values) {
            UIRef<UIData> cell = MakeUIRef<UIData>();
            (void)cell->SetProperty("Value", value);
            EXPECT_TRUE(source->AddChild(cell.Get()));
        }
        EXPECT_TRUE(mContainer->AddChild(source.Get()));
        return source.Get();
    }
    void Bind() {
        mModel->SetDataSourceContainer(mContainer.Get());
        mModel->AddObserver(&mObserver);
    }
    ~UITableModelTest() override { mModel->RemoveObserver(&mObserver); }

    // The model rows in display order.
    std::vector<int32_t> Order() const {
        std::vector<int32_t> order;
        for (int32_t row = 0; row < mModel->GetRowCount(); ++row) {
            order.push_back(mModel->GetModelRow(row));
        }
        return order;
    }

    UIRef<UIDataSourceContainer> mContainer = MakeUIRef<UIDataSourceContainer>();
    UIRef<UITableModelDefault> mModel = MakeUIRef<UITableModelDefault>();
    RecordingObserver mObserver;
};

TEST_F(UITableModelTest, TypeNamesMatchWholeWithoutCase) {
    const struct {
        const char16_t* name;
        int32_t type;
    } cases[] = {{u"TEXT", 1},    {u"text", 1},  {u"tex", 0},  {u"texts", 0},
                 {u"", 0},        {u"Image", 2}, {u"bool", 3}, {u"WIDGET", 4},
                 {u"integer", 5}, {u"Float", 6}, {u"none", 0}, {u"number", 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(UITableModel::ColumnTypeFromName(c.name), c.type)
            << UIUtils::WideToNarrow(c.name);
    }
    AddColumn("A", u"TEXT", {u"x"});
    AddColumn("B", nullptr, {u"x"});
    AddColumn("C", u"tex", {u"x"});
    Bind();
    EXPECT_EQ(mModel->GetCachedColumnType(0), UITableModel::kTypeText);
    EXPECT_EQ(mModel->GetCachedColumnType(1), UITableModel::kTypeNone);
    EXPECT_EQ(mModel->GetCachedColumnType(2), UITableModel::kTypeNone);
    EXPECT_EQ(mModel->GetCachedColumnType(3), UITableModel::kTypeNone);
    std::u16string label;
    EXPECT_TRUE(mModel->GetColumnLabel(1, label));
    EXPECT_EQ(label, u"B");
}

TEST_F(UITableModelTest, TextSortsByCodeUnitsPrefixFirst) {
    AddColumn("Name", u"text", {u"ab", u"a", u"B", u"b"});
    Bind();
    mModel->SortByColumn(0, UITableModel::kAscending);
    EXPECT_EQ(Order(), (std::vector<int32_t>{2, 1, 0, 3}));
    std::u16string text;
    ASSERT_TRUE(mModel->GetCellText(0, 0, text));
    EXPECT_EQ(text, u"B");
    mModel->SortByColumn(0, UITableModel::kDescending);
    EXPECT_EQ(Order(), (std::vector<int32_t>{3, 0, 1, 2}));
}

TEST_F(UITableModelTest, ToggleFlipsFromAscending) {
    AddColumn("N", u"integer", {u"3", u"1", u"2"});
    Bind();
    const std::vector<int32_t> expected[] = {{1, 2, 0}, {0, 2, 1}, {1, 2, 0}};
    for (const std::vector<int32_t>& order : expected) {
        mObserver.heard.clear();
        mModel->SortByColumn(0, UITableModel::kToggle);
        EXPECT_EQ(Order(), order);
        EXPECT_EQ(mObserver.Codes(), std::vector<int32_t>{UITableModel::kCodeSorted});
    }
    ASSERT_EQ(mModel->GetSortKeys().size(), 1u);
}

TEST_F(UITableModelTest, NewestKeyDecidesFirstAndRefreshRebuildsIt) {
    AddColumn("Group", u"text", {u"b", u"a", u"b", u"a"});
    AddColumn("Unused", u"text", {u"", u"", u"", u""});
    AddColumn("Rank", u"integer", {u"1", u"4", u"3", u"2"});
    Bind();
    mModel->SortByColumn(2, UITableModel::kAscending);
    mModel->SortByColumn(0, UITableModel::kAscending);
    const std::vector<int32_t> expected = {3, 1, 0, 2};
    EXPECT_EQ(Order(), expected);
    mObserver.heard.clear();
    mModel->Refresh();
    EXPECT_EQ(Order(), expected);
    EXPECT_EQ(mObserver.Codes(),
              (std::vector<int32_t>{UITableModel::kCodeSorted, UITableModel::kCodeSorted,
                                    UITableModel::kCodeRefreshed}));
    EXPECT_EQ(mModel->GetDisplayRow(0), 2);
    EXPECT_EQ(mModel->GetDisplayRow(9), -1);
    EXPECT_EQ(mModel->GetModelRow(4), -1);
    EXPECT_EQ(mModel->GetModelRow(-1), -1);
}

TEST_F(UITableModelTest, FloatKeysTruncateAndKeepLargeValuesApart) {
    AddColumn("F", u"float", {u"2.5", u"-0.00015", u"300000.5", u"300000.0", u"0.00001"});
    Bind();
    const int64_t keys[] = {25000, -1, 3000005000, 3000000000, 0};
    for (int32_t row = 0; row < 5; ++row) {
        int64_t key = 99;
        ASSERT_TRUE(mModel->GetCellSortKey(row, 0, UITableModel::kTypeFloat, key));
        EXPECT_EQ(key, keys[row]) << row;
    }
    mModel->SortByColumn(0, UITableModel::kAscending);
    EXPECT_EQ(Order(), (std::vector<int32_t>{1, 4, 0, 3, 2}));
}

TEST_F(UITableModelTest, WidgetColumnSortsByWidgetValue) {
    UIRef<UIPage> page = MakeUIRef<UIPage>();
    page->SetName("Root");
    for (const char* name : {"W0", "W1", "W2"}) {
        UIRef<UIPage> widget = MakeUIRef<UIPage>();
        widget->SetName(name);
        ASSERT_TRUE(page->AddChild(widget.Get()));
    }
    (void)page->GetChild("W0")->SetProperty("WidgetValue", u"30");
    (void)page->GetChild("W1")->SetProperty("WidgetValue", u"10");
    (void)page->GetChild("W2")->SetProperty("WidgetValue", u"20");
    ASSERT_TRUE(page->AddChild(mContainer.Get()));
    AddColumn("W", u"widget", {u"/W0", u"/W1", u"/W2", u"/Missing"});
    Bind();
    UIWidget* widget = nullptr;
    EXPECT_FALSE(mModel->GetCellWidget(3, 0, widget));
    mModel->SortByColumn(0, UITableModel::kAscending);
    EXPECT_EQ(Order(), (std::vector<int32_t>{3, 1, 2, 0}));
    ASSERT_TRUE(page->RemoveChild(mContainer.Get()));
}

TEST_F(UITableModelTest, TypedGettersReadOnlyTheirOwnType) {
    AddColumn("T", u"text", {u"hello", u"x"});
    AddColumn("I", u"integer", {u"7"});
    AddColumn("B", u"bool", {u"true", u"false"});
    Bind();
    int32_t number = 0;
    bool flag = false;
    std::u16string text;
    EXPECT_FALSE(mModel->GetCellInteger(0, 0, number));
    EXPECT_TRUE(mModel->GetCellInteger(0, 1, number));
    EXPECT_EQ(number, 7);
    // The second column is shorter than the first: its second cell is unreadable.
    EXPECT_FALSE(mModel->GetCellInteger(1, 1, number));
    EXPECT_TRUE(mModel->GetCellBool(0, 2, flag));
    EXPECT_TRUE(flag);
    EXPECT_TRUE(mModel->GetCellDisplayText(0, 1, UITableModel::kFormatPlain, text));
    EXPECT_EQ(text, u"");
    EXPECT_FALSE(mModel->GetCellDisplayText(0, 0, 2, text));
    EXPECT_EQ(mModel->GetRowCount(), 2);
    int64_t key = 5;
    EXPECT_TRUE(mModel->GetCellSortKey(1, 2, UITableModel::kTypeBool, key));
    EXPECT_EQ(key, 0);
    EXPECT_FALSE(mModel->GetCellSortKey(0, 0, UITableModel::kTypeText, key));
}

TEST_F(UITableModelTest, ContainerChangesRefreshAndRemovalEmpties) {
    AddColumn("A", u"text", {u"b", u"a"});
    Bind();
    mModel->SortByColumn(0, UITableModel::kAscending);
    mObserver.heard.clear();
    AddColumn("B", u"integer", {u"1", u"2"});
    EXPECT_EQ(mModel->GetCachedColumnCount(), 2);
    EXPECT_EQ(mObserver.Codes(),
              (std::vector<int32_t>{UITableModel::kCodeColumnTypes, UITableModel::kCodeSorted,
                                    UITableModel::kCodeRefreshed}));
    EXPECT_EQ(Order(), (std::vector<int32_t>{1, 0}));
    mObserver.heard.clear();
    EXPECT_TRUE(mModel->SetProperty("datasourcecontainer", u""));
    EXPECT_EQ(mObserver.Codes(),
              (std::vector<int32_t>{UITableModel::kCodeColumnTypes, UITableModel::kCodeRefreshed}));
    EXPECT_EQ(mModel->GetColumnCount(), 0);
    EXPECT_EQ(mModel->GetRowCount(), 0);
    EXPECT_EQ(mModel->GetCachedColumnCount(), 0);
    // The key of a column that went is dropped.
    EXPECT_TRUE(mModel->GetSortKeys().empty());
    EXPECT_FALSE(mContainer->HasObserver(mModel.Get()));
}

}  // namespace
}  // namespace uitest
