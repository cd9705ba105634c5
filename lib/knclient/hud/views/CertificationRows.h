#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/text/StringRef.h"
#include "knobjects/shared/avatar/CertificationTable.h"

// One line of a certification list: a category heading or a certification.
struct CertificationRow {
    int32_t category = 0;  // 0 weapons, 1 armour, 2 vehicles, 3 support
    // The certification's number; a heading's is 46 + its category, so
    // that a list keyed by it never mixes the two.
    int32_t sortNumber = 0;
    bool heading = false;
    std::u16string text;  // localised
};

// "@Cert_" and the name, with the empire's suffix for an empire-dependent
// certification, localised.
std::u16string CertificationDisplayName(StringRef name, int32_t empire);

// The rows of the certifications named (unknown names skipped; with a
// filter, only those set in it), sorted by category and then by text in
// code-unit order, a heading ahead of each category.  The texts of
// empire-dependent certifications take the suffix of empire 0, 1 or 2.
// The character window and the player search's information list show them.
void BuildCertificationRows(std::vector<CertificationRow>& rows,
                            const std::vector<StringRef>& names, int32_t empire,
                            const CertificationSet* filter = nullptr);

// The squad-definition pages' and the player search's names for the same
// rows.
inline void BuildCertificationList(std::vector<CertificationRow>& rows,
                                   const std::vector<StringRef>& names, int32_t empire,
                                   const CertificationSet* filter = nullptr) {
    BuildCertificationRows(rows, names, empire, filter);
}
inline void BuildCertificationEntries(std::vector<CertificationRow>& rows,
                                      const std::vector<StringRef>& names, int32_t empire,
                                      const CertificationSet* filter = nullptr) {
    BuildCertificationRows(rows, names, empire, filter);
}
