// The shield generator window and the empire benefits list beside the
// overhead map, on the sample markup.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/text/StringRef.h"
#include "knclient/hud/map/OverheadMapUI.h"
#include "knclient/hud/mappanes/OverheadMapEmpireBenefitsList.h"
#include "knclient/hud/mappanes/OverheadMapShieldGeneratorInfo.h"
#include "knclient/hud/mappanes/OverheadMapToolbarToggle.h"
#include "knclient/hud/support/HUDTestKit.h"
#include "knshare/zones/EmpireBenefits.h"
#include "ui/UIData.h"
#include "ui/UIDataSource.h"
#include "ui/UIPage.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UICheckbox.h"
#include "ui/widgets/UIText.h"

namespace {

std::string ShieldNarrow(const std::u16string& text) {
    std::string out;
    for (char16_t c : text) {
        out.push_back(static_cast<char>(c));
    }
    return out;
}

class OverheadMapShieldGeneratorTest : public hudtest::HUDFixture {
protected:
    using Info = OverheadMapShieldGeneratorInfo;
    OverheadMapShieldGeneratorTest() {
        map = hud != nullptr ? hud->GetOverheadMap() : nullptr;
        objects.Initialize();
        objects.AddRecords({{Info::kRecordName,
                             {{"type", "shield_generator"},
                              {"maxhealth", "2000"},
                              {"shield_maxhealth", "1000"},
                              {"maxammocharge", "400"}}}});
        info = map != nullptr ? map->GetShieldGeneratorInfo() : nullptr;
    }
    UIWidget* Widget(const char* path) {
        return static_cast<UIWidget*>(info->GetWidget()->GetObjectFromPath(path));
    }
    uint32_t ColourOf(const char* path) { return Widget(path)->GetColor().GetARGB(); }
    std::string TextOf(const char* path) {
        auto* text = static_cast<UIText*>(Widget(path));
        return text != nullptr ? ShieldNarrow(text->GetText()) : "(missing)";
    }

    OverheadMapUI* map = nullptr;
    Info* info = nullptr;
};

// The answer's attributes colour and fill the rows; anything not about the
// shown generator changes nothing.
TEST_F(OverheadMapShieldGeneratorTest, AttributesFillTheRowsOfTheShownGenerator) {
    ASSERT_NE(info, nullptr);
    ASSERT_NE(info->GetWidget(), nullptr);
    info->Open(0x1234, false);
    EXPECT_TRUE(info->GetWidget()->IsVisible());
    const char* rows[] = {"Health", "Shield", "Ammo", "Radar"};
    for (const char* row : rows) {
        for (const char* part : {"Icon", "Text", "Status"}) {
            EXPECT_EQ(ColourOf((std::string(row) + part).c_str()), Info::kRed) << row << part;
        }
        EXPECT_FALSE(Widget((std::string(row) + "Status").c_str())->IsVisible()) << row;
    }
    struct Case {
        uint16_t id;
        uint32_t attribute;
        uint32_t value;
        const char* status;  // path of the status text that changes, or none
        const char* text;
    };
    const Case cases[] = {
        {0x1234, Info::kAttributeShield, 500, "ShieldStatus", "50%"},
        {0x1234, Info::kAttributeAmmo, 500, "AmmoStatus", "125%"},
        {0x1234, Info::kAttributeRadar, 250, "RadarStatus", "25%"},
        // Health is a share of the record's maximum, and may pass 100.
        {0x1234, Info::kAttributeHealth, 3000, "HealthStatus", "150%"},
        // Another object's answer, and an attribute the window has no row for.
        {0x4321, Info::kAttributeShield, 900, "ShieldStatus", "50%"},
        {0x1234, 112, 900, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        info->OnAttribute(c.id, c.attribute, c.value);
        if (c.status != nullptr) {
            EXPECT_EQ(TextOf(c.status), c.text) << c.attribute << " " << c.value;
            EXPECT_TRUE(Widget(c.status)->IsVisible()) << c.status;
        }
    }
    EXPECT_EQ(ColourOf("HealthIcon"), Info::kGreen);
    // 108 = 5: shield (bit 0) and radar (bit 2) work, ammunition does not.
    info->OnAttribute(0x1234, Info::kAttributeWorking, 5);
    EXPECT_EQ(ColourOf("ShieldText"), Info::kGreen);
    EXPECT_EQ(ColourOf("RadarIcon"), Info::kGreen);
    EXPECT_EQ(ColourOf("AmmoStatus"), Info::kRed);
    // The rows are drawn opaque.
    EXPECT_EQ(Info::kRed >> 24, 0xFFu);
    EXPECT_EQ(Info::kGreen >> 24, 0xFFu);
}

// Hiding stops the poll and forgets the generator; showing it for another
// starts over with red rows and the button as the ownership says.
TEST_F(OverheadMapShieldGeneratorTest, ShowingStartsThePollAndHidingStopsIt) {
    ASSERT_NE(info, nullptr);
    auto* deconstruct = static_cast<UIButton*>(Widget("Deconstruct"));
    ASSERT_NE(deconstruct, nullptr);
    info->Open(0x0101, true);
    EXPECT_EQ(info->GetGeneratorId(), 0x0101);
    EXPECT_TRUE(info->IsPolling());
    EXPECT_TRUE(deconstruct->IsEnabled());
    info->OnAttribute(0x0101, Info::kAttributeWorking, 7);
    EXPECT_EQ(ColourOf("ShieldIcon"), Info::kGreen);

    // Picked again while shown: the rows start over for the new one.
    info->Open(0x0202, false);
    EXPECT_EQ(ColourOf("ShieldIcon"), Info::kRed);
    EXPECT_FALSE(deconstruct->IsEnabled());
    EXPECT_TRUE(info->IsPolling());
    // A Deconstruct press on another's generator does nothing.
    info->OnButtonPressed(deconstruct);
    EXPECT_TRUE(info->GetWidget()->IsVisible());

    info->Hide();
    EXPECT_FALSE(info->IsPolling());
    EXPECT_EQ(info->GetGeneratorId(), 0);
    EXPECT_FALSE(info->CanDeconstruct());
    // The close button hides it as well.
    info->Open(0x0303, true);
    info->OnButtonPressed(info->GetCloseButton());
    EXPECT_FALSE(info->GetWidget()->IsVisible());
    EXPECT_FALSE(info->IsPolling());
}

// The game hands on attributes of objects it does not know to the map.
TEST_F(OverheadMapShieldGeneratorTest, TheGameHandsUnknownObjectsAttributesToTheWindow) {
    ASSERT_NE(info, nullptr);
    info->Open(0x0505, false);
    map->OnUnknownObjectAttribute(0x0505, Info::kAttributeShield, 1000);
    EXPECT_EQ(TextOf("ShieldStatus"), "100%");
}

class OverheadMapEmpireBenefitsTest : public hudtest::HUDFixture {
protected:
    OverheadMapEmpireBenefitsTest() {
        map = hud != nullptr ? hud->GetOverheadMap() : nullptr;
        list = map != nullptr ? map->GetEmpireBenefits() : nullptr;
        EmpireBenefits::Clear();
    }
    ~OverheadMapEmpireBenefitsTest() override { EmpireBenefits::Clear(); }
    // The rows' item names and holders, in the list's order.
    std::vector<std::string> Rows() {
        std::vector<std::string> out;
        UIObjectList rows;
        list->GetRows()->GetChildren(rows);
        for (UIBaseObject* object : rows) {
            auto* row = static_cast<UIData*>(object);
            std::u16string empire;
            (void)row->GetProperty("empire", empire);
            out.push_back(row->GetName() + (empire.empty() ? "" : ":" + ShieldNarrow(empire)));
        }
        return out;
    }
    static void Hold(const std::vector<std::pair<int32_t, const char*>>& facilities,
                     const std::vector<std::pair<int32_t, uint32_t>>& benefits) {
        EmpireBenefits::Update update;
        for (const auto& [empire, name] : facilities) {
            update.facilities.emplace_back(empire, InternName(name));
        }
        update.benefits = benefits;
        EmpireBenefits::ApplyMessage(update);
    }

    OverheadMapUI* map = nullptr;
    OverheadMapEmpireBenefitsList* list = nullptr;
};

TEST_F(OverheadMapEmpireBenefitsTest, TheTableIsReadFromTheMarkupsRows) {
    ASSERT_NE(list, nullptr);
    ASSERT_NE(list->GetRows(), nullptr);
    const auto& table = OverheadMapEmpireBenefitsList::GetBenefitTable();
    ASSERT_EQ(table.size(), 5u);
    EXPECT_STREQ(table[0].item.c_str(), "BenefitAmpStation");
    EXPECT_STREQ(table[0].benefit.c_str(), "amp_station");
    EXPECT_EQ(table[0].flag, 1);
    EXPECT_EQ(table[0].id, 1);
    EXPECT_FALSE(table[0].optional);
    EXPECT_EQ(table[3].flag, 5);
    EXPECT_TRUE(table[3].optional);
}

// OL is asked first; an optional benefit nobody holds leaves the list and
// comes back sorted into place when an empire gains it.
TEST_F(OverheadMapEmpireBenefitsTest, HoldersAndOptionalRowsFollowTheBenefits) {
    ASSERT_NE(list, nullptr);
    map->SetVisible(true);
    map->ShowEmpireBenefits(true);
    ASSERT_TRUE(list->GetWidget()->IsVisible());
    EXPECT_TRUE(map->IsLayerOptionOn(OverheadMapUI::kOptionEmpireBenefits));
    Hold({{0, "amp_station"}, {1, "amp_station"}}, {{0, 1}, {1, 1}});
    list->Update(1000);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"BenefitAmpStation:OL", "BenefitBioLab",
                                                "BenefitDropship"}));
    EXPECT_EQ(list->GetTakenOutCount(), 2u);
    // Titles come from the string table.
    UIData* amp = list->GetRows()->GetChildById(1);
    ASSERT_NE(amp, nullptr);
    std::u16string title;
    ASSERT_TRUE(amp->GetProperty("title", title));
    EXPECT_EQ(ShieldNarrow(title), "Amplifier station");

    // The tech plant's benefit goes to ZU: its row returns in its place.
    Hold({{1, "amp_station"}, {2, "tech_plant"}}, {{1, 1}, {2, 5}});
    list->Update(2500);  // within 2 s of the last refresh: nothing
    EXPECT_EQ(Rows().size(), 3u);
    list->Update(3000);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"BenefitAmpStation:OL", "BenefitBioLab",
                                                "BenefitDropship", "BenefitTechPlant:ZU"}));
    EXPECT_EQ(list->GetTakenOutCount(), 1u);
    // A facility without the benefit's flag does not hold it.
    EXPECT_FALSE(OverheadMapEmpireBenefitsList::GetHolderText(InternName("tech_plant"), 4).held);

    // Detaching gives the rows taken out back to the list.
    list->DetachWidget();
    UIObjectList rows;
    ASSERT_NE(map->GetPage(), nullptr);
    auto* source =
        static_cast<UIDataSource*>(map->GetPage()->GetObjectFromPath("EmpireBenefitRows"));
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->GetChildCount(), 5);
}

TEST_F(OverheadMapEmpireBenefitsTest, TheToggleToolbarOpensAndTheCloseButtonShutsIt) {
    ASSERT_NE(list, nullptr);
    map->SetVisible(true);
    auto* toggles = dynamic_cast<OverheadMapToolbarToggle*>(map->GetToggleToolbar());
    ASSERT_NE(toggles, nullptr);
    size_t row = OverheadMapToolbarToggle::kRowCount;
    for (size_t i = 0; i < OverheadMapToolbarToggle::kRowCount; ++i) {
        if (std::string(OverheadMapToolbarToggle::Rows()[i].name) == "EmpireBenefitsToggle") {
            row = i;
        }
    }
    UICheckbox* box = toggles->GetControl(toggles->GetViewLevel(), row);
    ASSERT_NE(box, nullptr);
    if (box->IsChecked()) {
        box->Toggle(true);
    }
    box->Toggle(true);
    EXPECT_TRUE(list->GetWidget()->IsVisible());
    list->OnButtonPressed(list->GetCloseButton());
    EXPECT_FALSE(list->GetWidget()->IsVisible());
    EXPECT_FALSE(map->IsLayerOptionOn(OverheadMapUI::kOptionEmpireBenefits));
}

}  // namespace
