/*
 * Checks how a flat list of terminal entries becomes listbox rows, first through the icon width
 * rules alone, then through a full fill of a data source. The fixture supplies a 300-wide list and
 * an icon lookup backed by a map; FillItemGrid() turns entries into rows, and the tests read the
 * rows' properties back as text. An entry flagged as a sub-item joins the row of the main item
 * before it, so the order of entries decides the layout. Icons and rules have to be in place
 * before the fill, which reads them.
 */
#include "knclient/terminals/TerminalItemGrid.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/text/TextConversion.h"
#include "knclient/ui/ColorManager.h"
#include "ui/UIData.h"
#include "ui/UIDataSource.h"

namespace {

struct WidthCase {
    IconWidthRule rule;
    int32_t width, height, expected;
};

TEST(TerminalIconWidthTest, EachRuleSizesIconsAsTheScreensShowThem) {
    // The grid rule picks its branch by height: above 60 gives 25, above 35 gives half the width
    // (61 x 60 becomes 61 / 2 = 30), anything lower keeps the width. The scaled rule divides the
    // width by height / 25, both cut to whole numbers: 40 x 80 gives 80 / 25 = 3, then 40 / 3 =
    // 13. By that sum 67 x 67 would be 33, yet 25 is expected; the 66 x 67 case keeps this
    // exception narrow.
    const WidthCase cases[] = {
        // Equipment grid: big icons fit 25, tall ones halve, small keep.
        {IconWidthRule::kGrid, 64, 64, 25},
        {IconWidthRule::kGrid, 61, 61, 25},
        {IconWidthRule::kGrid, 61, 60, 30},
        {IconWidthRule::kGrid, 40, 50, 20},
        {IconWidthRule::kGrid, 30, 30, 30},
        {IconWidthRule::kGrid, 40, 36, 20},
        {IconWidthRule::kGrid, 40, 35, 40},
        // Rearm and ammunition: scaled to a height of 25 in whole numbers.
        {IconWidthRule::kScaled, 67, 67, 25},
        {IconWidthRule::kScaled, 50, 50, 25},
        {IconWidthRule::kScaled, 40, 50, 20},
        {IconWidthRule::kScaled, 40, 80, 13},
        {IconWidthRule::kScaled, 30, 30, 30},
        {IconWidthRule::kScaled, 66, 67, 33},
        // Lower than 25: no division by zero, the image's own width.
        {IconWidthRule::kScaled, 40, 20, 40},
        {IconWidthRule::kScaled, 12, 0, 12},
    };
    for (const WidthCase& c : cases) {
        EXPECT_EQ(IconWidth(c.rule, c.width, c.height), c.expected)
            << (c.rule == IconWidthRule::kGrid ? "grid " : "scaled ") << c.width << " x "
            << c.height;
    }
}

TerminalItem Entry(const char* name, uint32_t flags, const char16_t* text = u"") {
    TerminalItem entry;
    entry.typeName = InternName(name);
    entry.flags = flags;
    entry.displayName = text;
    return entry;
}

constexpr uint32_t kShown = TerminalItem::kAvailable;
// Entries with these flags become icons 2, 3 and so on of the row before them, not rows of their
// own.
constexpr uint32_t kSub = TerminalItem::kSubItem | TerminalItem::kAvailable;

class TerminalItemGridTest : public ::testing::Test {
protected:
    TerminalItemGridTest() {
        rules.listboxWidth = 300;
        rules.purchaseKeys = true;
        // The map is searched at call time, so tests may add icons after the fixture is built.
        // False means the item has no image, and `icon` is left untouched.
        rules.findIcon = [this](StringRef name, ItemIcon& icon) {
            auto found = icons.find(name.c_str());
            if (found == icons.end()) {
                return false;
            }
            icon = found->second;
            return true;
        };
    }
    void AddIcon(const std::string& name, int32_t width, int32_t height) {
        icons[name] = ItemIcon{"/ItemIcons1GridHigh." + name, width, height};
    }
    // The pointers are borrowed from the data source. A fill replaces the rows, so read them again
    // after each one.
    std::vector<UIData*> Rows() const {
        UIObjectList children;
        rows->GetChildren(children);
        std::vector<UIData*> out;
        for (UIBaseObject* child : children) {
            out.push_back(static_cast<UIData*>(child));
        }
        return out;
    }
    // The marker text keeps a key that was never written apart from one that is empty or "false".
    static std::string Key(const UIData* row, const std::string& key) {
        std::string value;
        return row->GetPropertyNarrow(key, value) ? value : "<none>";
    }

    UIRef<UIDataSource> rows = MakeUIRef<UIDataSource>();
    ItemGridRules rules;
    std::map<std::string, ItemIcon> icons;
};

TEST_F(TerminalItemGridTest, IconsAreLaidOutFromTheRightEdge) {
    AddIcon("rifle", 64, 64);
    AddIcon("clip", 40, 50);
    AddIcon("scope", 30, 30);
    const std::vector<TerminalItem> entries = {Entry("rifle", kShown, u"Rifle"),
                                               Entry("clip", kSub), Entry("scope", kSub)};
    // Icons are placed from the right, starting at 295 with a gap of 5: scope 295 - 30 = 265, clip
    // 265 - 5 - 20 = 240, rifle 240 - 5 - 25 = 210. The result counts rows, so three entries give
    // 1.
    EXPECT_EQ(FillItemGrid(*rows, entries, rules), 1);
    const std::vector<UIData*> listed = Rows();
    ASSERT_EQ(listed.size(), 1u);
    const UIData* row = listed[0];
    EXPECT_EQ(row->GetName(), "rifle");
    EXPECT_EQ(Key(row, "internationalize"), "Rifle");
    const char* widths[] = {"25", "20", "30"};
    const char* xs[] = {"210", "240", "265"};
    const char* names[] = {"rifle", "clip", "scope"};
    for (int n = 1; n <= 3; ++n) {
        const std::string number = std::to_string(n);
        EXPECT_EQ(Key(row, "item" + number + ".w"), widths[n - 1]) << n;
        EXPECT_EQ(Key(row, "item" + number + ".x"), xs[n - 1]) << n;
        EXPECT_EQ(Key(row, "item" + number + ".name"), names[n - 1]) << n;
        EXPECT_EQ(Key(row, "HasItem" + number), "true") << n;
    }
    EXPECT_EQ(Key(row, "item1.icon"), "/ItemIcons1GridHigh.rifle");
    EXPECT_EQ(Key(row, "HasItem4"), "<none>");
}

TEST_F(TerminalItemGridTest, AnIconNumberWithoutAnIconTakesNoRoom) {
    AddIcon("rifle", 64, 64);
    AddIcon("scope", 30, 30);
    const std::vector<TerminalItem> entries = {Entry("rifle", kShown), Entry("clip", kSub),
                                               Entry("scope", kSub)};
    (void)FillItemGrid(*rows, entries, rules);
    const UIData* row = Rows().at(0);
    // The clip has no image but still uses up number 2, so the scope stays icon 3.
    EXPECT_EQ(Key(row, "item3.x"), "265");
    EXPECT_EQ(Key(row, "HasItem2"), "<none>");
    EXPECT_EQ(Key(row, "item2.x"), "<none>");
    // Icon 1 follows icon 3 directly: 295 - 35 - 25.
    EXPECT_EQ(Key(row, "item1.x"), "235");
}

TEST_F(TerminalItemGridTest, TheTenthIconOfARowStartsAgainAtOne) {
    std::vector<TerminalItem> entries = {Entry("main", kShown)};
    AddIcon("main", 30, 30);
    for (int i = 1; i <= 9; ++i) {
        const std::string name = "sub" + std::to_string(i);
        AddIcon(name, 30, 30);
        entries.push_back(Entry(name.c_str(), kSub));
    }
    // Icon numbers stop at 9. A tenth icon overwrites earlier keys and starts no second row, hence
    // the count of 1.
    EXPECT_EQ(FillItemGrid(*rows, entries, rules), 1);
    const UIData* row = Rows().at(0);
    // Sub-items 1 to 8 are icons 2 to 9; the ninth takes icon 1's keys.
    EXPECT_EQ(Key(row, "item2.name"), "sub1");
    EXPECT_EQ(Key(row, "item9.name"), "sub8");
    EXPECT_EQ(Key(row, "item1.name"), "sub9");
}

TEST_F(TerminalItemGridTest, RowsCarryTheirStateAndOnlyShownItemsAreListed) {
    const std::u16string white = ColorManager::Instance().GetColorString(57);
    const std::u16string grey = ColorManager::Instance().GetColorString(58);
    // If both colours were the same string, the checks below could not tell the row states apart.
    ASSERT_NE(white, grey);
    std::map<std::string, uint32_t> delays = {{"timed", 75}};
    // The lambda refers to a local map while `rules` belongs to the fixture, so it may only be
    // called during this test body.
    rules.delayLeft = [&delays](StringRef name) {
        auto found = delays.find(name.c_str());
        return found != delays.end() ? found->second : 0u;
    };
    // This callback does two jobs: it writes a key into the row, and its result decides whether
    // the row is greyed. Building a std::string makes the comparison one of text, not of pointers.
    rules.available = [](const TerminalItem& entry, UIData& row) {
        (void)row.SetProperty("purchaseID", u"7");
        return std::string(entry.typeName.c_str()) != "refused";
    };
    const std::vector<TerminalItem> entries = {
        Entry("melee", TerminalItem::kHeading, u"Melee"),
        Entry("open", kShown),
        Entry("locked", TerminalItem::kLocked | kShown),
        Entry("refused", kShown),
        Entry("timed", kShown),
        Entry("hidden", 0),
    };
    // Five of six: the heading is listed without the available flag, locked and refused entries
    // keep their rows, and `hidden` is dropped.
    EXPECT_EQ(FillItemGrid(*rows, entries, rules), 5);
    std::map<std::string, const UIData*> byName;
    for (const UIData* row : Rows()) {
        byName[row->GetName()] = row;
    }
    ASSERT_EQ(byName.count("hidden"), 0u);
    const UIData* heading = byName.at("melee");
    EXPECT_EQ(Key(heading, "IsHeading"), "true");
    EXPECT_EQ(Key(heading, "IsNotHeading"), "false");
    EXPECT_EQ(Key(heading, "IsItem"), "false");
    EXPECT_EQ(Key(heading, "color"), "<none>");
    std::u16string colour;
    ASSERT_TRUE(byName.at("open")->GetProperty("color", colour));
    EXPECT_EQ(colour, white);
    EXPECT_EQ(Key(byName.at("open"), "available"), "<none>");
    EXPECT_TRUE(Key(byName.at("open"), "time") == "" || Key(byName.at("open"), "time") == "<none>");
    EXPECT_EQ(Key(byName.at("open"), "purchaseID"), "7");
    for (const char* name : {"locked", "refused"}) {
        ASSERT_TRUE(byName.at(name)->GetProperty("color", colour));
        EXPECT_EQ(colour, grey) << name;
        EXPECT_EQ(Key(byName.at(name), "available"), "false") << name;
    }
    EXPECT_EQ(Key(byName.at("timed"), "time"), "1:15");
}

TEST_F(TerminalItemGridTest, RearmRowsListEveryEntryWithoutPurchaseKeys) {
    rules.purchaseKeys = false;
    // With every row listed, the available flag is no longer needed. Turning purchase keys off
    // leaves out IsNotHeading, time and available, but the colour of a locked row is still
    // written.
    rules.listEveryRow = true;
    const std::vector<TerminalItem> entries = {Entry("shells", TerminalItem::kHeading),
                                               Entry("hidden", 0),
                                               Entry("locked", TerminalItem::kLocked)};
    EXPECT_EQ(FillItemGrid(*rows, entries, rules), 3);
    const std::vector<UIData*> listed = Rows();
    ASSERT_EQ(listed.size(), 3u);
    EXPECT_EQ(Key(listed[0], "IsNotHeading"), "<none>");
    EXPECT_EQ(Key(listed[1], "time"), "<none>");
    EXPECT_EQ(Key(listed[2], "available"), "<none>");
    std::u16string colour;
    ASSERT_TRUE(listed[2]->GetProperty("color", colour));
    EXPECT_EQ(colour, ColorManager::Instance().GetColorString(58));
    // A second fill replaces the rows.
    EXPECT_EQ(FillItemGrid(*rows, {Entry("one", 0)}, rules), 1);
    EXPECT_EQ(Rows().size(), 1u);
}

}  // namespace
