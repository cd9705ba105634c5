/*
 * Passes the answer to a squad invitation on to the squad handler, if there is one, and fits the
 * window's height to the offer.
 */
#include "knclient/hud/squads/HUDAcceptSquadInvitation.h"

#include "knclient/squads/ClientSquadHandler.h"
#include "ui/UIWidget.h"

void HUDAcceptSquadInvitation::OnAccept() {
    if (ClientSquadHandler* squads = ClientSquadHandler::GetInstance()) {
        squads->AcceptInvitation();
    }
}

void HUDAcceptSquadInvitation::OnDecline() {
    if (ClientSquadHandler* squads = ClientSquadHandler::GetInstance()) {
        squads->RejectInvitation();
    }
}

// A missing page, a missing property or a height of 0 or less leaves the size alone.
void HUDAcceptSquadInvitation::SetRoleLayout(bool hasRole) {
    UIWidget* page = GetPage();
    int32_t height = 0;
    if (page == nullptr ||
        !page->GetPropertyInteger(hasRole ? "HeightWithRole" : "HeightWithoutRole", height) ||
        height <= 0) {
        return;
    }
    page->SetSize(UIPoint(page->GetWidth(), height));
}
