// The certification rows of the HUD's lists, over the sample string table
// and a few texts of their own.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "knclient/hud/support/HUDTestKit.h"
#include "knclient/hud/views/CertificationRows.h"

namespace hudtest {
namespace {

class CertificationRowsTest : public ::testing::Test {
protected:
    CertificationRowsTest() {
        LoadSampleStrings(
            "@Cert_standard_assault=Rifle\n"
            "@Cert_Medical=Medic\n"
            "@Cert_advanced_medical=Medic advanced\n"
            "@Cert_Hacking=Hacking\n"
            "@Cert_assault_buggy_au=Buggy AU\n"
            "@Cert_assault_buggy_ol=Buggy OL\n"
            "@Cert_assault_buggy_zu=Buggy ZU\n"
            "@Cert_assault_buggy=Buggy\n");
    }
    ~CertificationRowsTest() override { StringTable::DestroyInstance(); }

    static std::vector<StringRef> Names(std::initializer_list<const char*> names) {
        std::vector<StringRef> out;
        for (const char* name : names) {
            out.push_back(InternName(name));
        }
        return out;
    }
    // "H:" for a heading; every row "text/category/sort number".
    static std::vector<std::string> Describe(const std::vector<CertificationRow>& rows) {
        std::vector<std::string> out;
        for (const CertificationRow& row : rows) {
            std::string text;
            for (char16_t c : row.text) {
                text.push_back(static_cast<char>(c));
            }
            out.push_back((row.heading ? "H:" : "") + text + "/" + std::to_string(row.category) +
                          "/" + std::to_string(row.sortNumber));
        }
        return out;
    }
};

TEST_F(CertificationRowsTest, RowsSortByCategoryThenTextUnderTheirHeadings) {
    const std::vector<StringRef> held =
        Names({"advanced_medical", "Medical", "no_such_certification", "Hacking", "assault_buggy",
               "standard_assault"});
    struct Case {
        int32_t empire;
        std::vector<int32_t> filter;  // empty: no filter
        std::vector<std::string> rows;
    };
    const std::vector<Case> cases = {
        // Unknown names are skipped; a shorter text sorts before a longer one
        // it begins.
        {1,
         {},
         {"H:Weapons/0/46", "Rifle/0/0", "H:Vehicles/2/48", "Buggy OL/2/13", "H:Support/3/49",
          "Hacking/3/36", "Medic/3/34", "Medic advanced/3/35"}},
        // The filter keeps only its certifications; empty categories get no
        // heading.
        {0, {13, 34}, {"H:Vehicles/2/48", "Buggy AU/2/13", "H:Support/3/49", "Medic/3/34"}},
        {2, {13}, {"H:Vehicles/2/48", "Buggy ZU/2/13"}},
        // An empire outside the three takes no suffix (and reads nothing past
        // the suffix table).
        {3, {13}, {"H:Vehicles/2/48", "Buggy/2/13"}},
        {-1, {13}, {"H:Vehicles/2/48", "Buggy/2/13"}},
        // A filter holding nothing held gives no rows at all.
        {1, {45}, {}},
    };
    for (const Case& c : cases) {
        CertificationSet filter;
        for (int32_t number : c.filter) {
            SetCertificationBit(filter, number);
        }
        std::vector<CertificationRow> rows(2);  // what was there goes
        BuildCertificationRows(rows, held, c.empire, c.filter.empty() ? nullptr : &filter);
        EXPECT_EQ(Describe(rows), c.rows) << "empire " << c.empire;
    }
    std::vector<CertificationRow> rows(1);
    BuildCertificationRows(rows, {}, 1);
    EXPECT_TRUE(rows.empty());
}

}  // namespace
}  // namespace hudtest
