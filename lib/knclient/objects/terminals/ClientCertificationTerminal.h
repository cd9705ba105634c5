#pragma once
#include "knclient/objects/terminals/ClientTerminal.h"

// The certification terminal: rows of certifications instead of items,
// answered per user as two lists, held (availableRows) and not held
// (lockedRows), each sorted by name within category under category headings.
class ClientCertificationTerminal : public ClientTerminal {
public:
    using ClientTerminal::ClientTerminal;
    ~ClientCertificationTerminal() override;

    void GetTerminalItems(Avatar* user) override;
    // One row per certification in name order; three (the "_ol", "_au" and
    // "_zu" texts) for one whose text depends on the empire.
    void BuildItemList() override;
    // Certifications are not split per empire here.
    void SortItemsByEmpire() override {}

private:
    // A heading row before the first row of each category 0 to 3.
    void InsertHeadings(Rows& rows);
};

// The implant terminal: one row per implant, answered per user as held and
// not held; the rows not held are locked while every slot is taken.
class ClientImplantTerminalInterface : public ClientTerminal {
public:
    using ClientTerminal::ClientTerminal;
    ~ClientImplantTerminalInterface() override;

    void BuildItemList() override;
    void SortItemsByEmpire() override {}
    // The implant screen's request.
    virtual void GetImplantItems(Avatar* user);
    virtual void SubclassHook12() {}

    // The screens' name of the request.
    void BuildImplantLists(Avatar* user) { GetImplantItems(user); }
};
