/*
 * Builds catalogues of certifications and implants and sorts them, per user, into held and not
 * held. BuildItemList fills the shared catalogue and clears kCatalogueStale; the request methods
 * then take a row from AddRequestRow for each entry and put it in availableRows or lockedRows.
 * Which list a row is in tells whether the user holds it, while kLocked tells whether the user can
 * act on it. The catalogue has to be built before a request, or both lists come out empty.
 */
#include "knclient/objects/terminals/ClientCertificationTerminal.h"

#include <string>

#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/avatar/CertificationTable.h"
#include "knobjects/shared/avatar/ImplantNameTable.h"
#include "knobjects/shared/avatar/Implants.h"

namespace {
namespace FILE_LOCAL {

constexpr int32_t kHeadingCost = -1;
constexpr int32_t kImplantCount = 10;

// Categories outside 0 to 3 give null, and InsertHeadings then adds no heading for them.
const char* HeadingKey(int32_t category) {
    static const char* const keys[4] = {"@Cert_Title_Weapons", "@Cert_Title_Armor",
                                        "@Cert_Title_Vehicles", "@Cert_Title_Equipment"};
    return category >= 0 && category < 4 ? keys[category] : nullptr;
}

bool HoldsCertification(const Avatar& user, StringRef name) {
    return user.HasCertificationByName(name, false);
}

}  // namespace FILE_LOCAL
}  // namespace

ClientCertificationTerminal::~ClientCertificationTerminal() = default;

void ClientCertificationTerminal::BuildItemList() {
    ClearAllLists();
    std::vector<StringRef> names;
    GetCertificationNames(names);
    for (StringRef name : names) {
        TerminalItem row;
        row.typeName = name;
        row.subtype = GetCertificationCategory(name);
        row.cost = GetCertificationCost(name);
        const std::string key = std::string("@Cert_") + name.c_str();
        // A row with one text for everybody keeps the empire mask that TerminalItem starts with.
        if (!IsEmpireSpecificCertification(name)) {
            row.displayName = Localize(key);
            catalogue.push_back(std::make_unique<TerminalItem>(row));
            continue;
        }
        // One row per empire text, each only for its own empire.
        static const struct {
            const char* suffix;
            uint8_t mask;
        } kEmpireRows[] = {{"_ol", 1u << 1}, {"_au", 1u << 0}, {"_zu", 1u << 2}};
        // The same row object is reused, so each round must set both the text and the mask. Bit n
        // of the mask stands for empire n, as GetTerminalItems tests it.
        for (const auto& empireRow : kEmpireRows) {
            row.displayName = Localize(key + empireRow.suffix);
            row.empireMask = empireRow.mask;
            catalogue.push_back(std::make_unique<TerminalItem>(row));
        }
    }
    terminalState &= static_cast<uint8_t>(~kCatalogueStale);
}

void ClientCertificationTerminal::GetTerminalItems(Avatar* user) {
    ClearWorkingLists();
    if (user == nullptr) {
        return;
    }
    const int32_t empire = user->GetEmpire();
    const bool giveBackBlocked = user->HasCertificationCooldown();
    const bool imprinted = user->TestAvatarFlag(Avatar::kImprinted);
    const int32_t points = user->GetAvailableCertificationPoints();
    for (const auto& item : catalogue) {
        // For empire 1 the "_ol" mask 2 gives 2 >> 1 = 1 and passes, while masks 1 and 4 give 0
        // and 2, low bit clear, so the user sees one of the three rows. The range test comes first
        // to keep the shift valid.
        if (empire < 0 || empire > 2 || ((item->empireMask >> empire) & 1u) == 0) {
            continue;
        }
        TerminalItem* row = AddRequestRow(*item);
        const StringRef name = row->typeName;
        bool blocked = false;
        if (FILE_LOCAL::HoldsCertification(*user, name)) {
            // For a certification already held, blocked means it cannot be given back: it is a
            // default one, costs nothing, or the cooldown is running.
            blocked = IsDefaultCertification(name) || row->cost < 1 || giveBackBlocked;
            availableRows.push_back(row);
        } else {
            // For one not held, blocked means it cannot be learned yet. With 2 points a cost of 3
            // locks the row; with 3 points the cost no longer does, but prerequisites and imprint
            // still count.
            blocked = points < row->cost ||
                      !user->HasAllCertifications(GetCertificationPrerequisites(name)) ||
                      (NeedsImprintCertification(name) && !imprinted);
            lockedRows.push_back(row);
        }
        row->flags =
            blocked ? (row->flags | TerminalItem::kLocked) : (row->flags & ~TerminalItem::kLocked);
    }
    // The order matters: names first, then categories, which relies on the category sort keeping
    // name order among equals. Headings go in last, so that they are not sorted away from their
    // group.
    for (Rows* rows : {&availableRows, &lockedRows}) {
        SortRowsByName(*rows);
        SortRowsByCategory(*rows);
        InsertHeadings(*rows);
    }
}

// Expects rows grouped by category, since a heading is added wherever the category changes;
// ungrouped rows would repeat headings.
void ClientCertificationTerminal::InsertHeadings(Rows& rows) {
    Rows out;
    out.reserve(rows.size() + 4);
    // last starts at 0, which is a real category, so without this flag a list beginning with
    // category 0 would lose its first heading.
    bool first = true;
    int32_t last = 0;
    for (TerminalItem* row : rows) {
        if (first || row->subtype != last) {
            if (const char* key = FILE_LOCAL::HeadingKey(row->subtype)) {
                TerminalItem heading;
                heading.subtype = row->subtype;
                heading.cost = FILE_LOCAL::kHeadingCost;
                heading.typeName = StringRef::NullName();
                heading.displayName = Localize(key);
                out.push_back(AddRequestRow(heading));
            }
        }
        first = false;
        last = row->subtype;
        out.push_back(row);
    }
    rows = std::move(out);
}

ClientImplantTerminalInterface::~ClientImplantTerminalInterface() = default;

void ClientImplantTerminalInterface::BuildItemList() {
    ClearAllLists();
    // The implant type number is the loop index, 0 to 9, and the name is derived from it.
    // GetImplantItems turns the name back into the type.
    for (int32_t type = 0; type < FILE_LOCAL::kImplantCount; ++type) {
        auto row = std::make_unique<TerminalItem>();
        row->typeName = ImplantNameFromType(type);
        row->displayName = Localize(std::string("@") + row->typeName.c_str());
        row->cost = 0;
        catalogue.push_back(std::move(row));
    }
    terminalState &= static_cast<uint8_t>(~kCatalogueStale);
}

void ClientImplantTerminalInterface::GetImplantItems(Avatar* user) {
    ClearWorkingLists();
    if (user == nullptr) {
        return;
    }
    // One empty slot is enough to unlock every implant not held. A user with no implant slots at
    // all never gets freeSlot, so all those rows are locked.
    bool freeSlot = false;
    const Implants* implants = user->GetImplants();
    for (uint32_t slot = 0; slot < user->GetMaxImplants(); ++slot) {
        if (implants == nullptr || implants->GetImplantType(slot) < 0) {
            freeSlot = true;
        }
    }
    for (const auto& item : catalogue) {
        TerminalItem* row = AddRequestRow(*item);
        uint32_t slot = 0;
        // FindImplant needs somewhere to write the slot, but only its yes or no is used. Held rows
        // keep their flags as they are.
        if (user->FindImplant(ImplantTypeFromName(row->typeName), slot)) {
            availableRows.push_back(row);
            continue;
        }
        row->flags =
            freeSlot ? (row->flags & ~TerminalItem::kLocked) : (row->flags | TerminalItem::kLocked);
        lockedRows.push_back(row);
    }
    // Implants have no categories here, so name order is the final order and no headings are
    // added.
    SortRowsByName(availableRows);
    SortRowsByName(lockedRows);
}
