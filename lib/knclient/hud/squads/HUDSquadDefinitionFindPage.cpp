/*
 * Switches the finder tab between a list of squads and a search page, and owns the controller of
 * each. Attach finds the two child pages and hands them to the controllers, and the looking
 * switches are passed straight to the list. The search gets back to the list through a callback
 * set in the constructor.
 */
#include "knclient/hud/squads/HUDSquadDefinitionFindPage.h"

#include "knclient/hud/social/HUDPlayerPane.h"
#include "knclient/hud/squads/HUDSquadDefinitionListPage.h"
#include "knclient/hud/squads/HUDSquadRoleSearch.h"
#include "knclient/hud/squads/SquadDefinitionPageParts.h"
#include "ui/UITypeIds.h"
#include "ui/UIWidget.h"
#include "ui/UIWidgetListening.h"

// The callback captures this, which is sound because mSearch is owned here and cannot outlive the
// object.
HUDSquadDefinitionFindPage::HUDSquadDefinitionFindPage(const ClientContext& context)
    : mList(std::make_unique<HUDSquadDefinitionListPage>(this)),
      mSearch(std::make_unique<HUDSquadRoleSearch>(context)) {
    // Search and Cancel on the search page go back to the list through the
    // pane, which forgets a viewed squad on the way.
    mSearch->SetReturnToList([this] {
        if (HUDPlayerPane* pane = squaddefpage::PlayerPane()) {
            pane->ShowSquadFinder();
        }
        // Runs even without a pane, so the search page is left in either case.
        ShowListPage();
    });
}

HUDSquadDefinitionFindPage::~HUDSquadDefinitionFindPage() {
    Detach();
}

void HUDSquadDefinitionFindPage::Attach(UIWidget* page) {
    Detach();
    if (page == nullptr) {
        return;
    }
    mPage.Reset(page);
    SetWidgetListening(page, this, true);
    mListWidget = squaddefpage::FindWidget(page, "SquadListPage", UITypeId::Page);
    mSearchWidget = squaddefpage::FindWidget(page, "SquadSearchPage", UITypeId::Page);
    mList->Attach(mListWidget);
    mSearch->Attach(mSearchWidget);
}

void HUDSquadDefinitionFindPage::Detach() {
    if (mPage.Get() == nullptr) {
        return;
    }
    // The controllers let go of their widgets while mPage still holds the page above them.
    mList->Detach();
    mSearch->Detach();
    SetWidgetListening(mPage.Get(), this, false);
    mListWidget = mSearchWidget = nullptr;
    mPage.Reset(nullptr);
}

void HUDSquadDefinitionFindPage::ShowListPage() {
    mMode = kListMode;
    // Hiding comes first, so the two pages are not shown together even for a moment.
    squaddefpage::SetShown(mSearchWidget, false);
    squaddefpage::SetShown(mListWidget, true);
}

void HUDSquadDefinitionFindPage::ShowSearchPage() {
    mMode = kSearchMode;
    squaddefpage::SetShown(mListWidget, false);
    squaddefpage::SetShown(mSearchWidget, true);
}

bool HUDSquadDefinitionFindPage::StartLooking(Avatar* avatar) {
    return mList->StartLooking(avatar);
}

bool HUDSquadDefinitionFindPage::StopLooking(Avatar* avatar) {
    return mList->StopLooking(avatar);
}

void HUDSquadDefinitionFindPage::OnShow(UIWidget* widget) {
    if (widget != nullptr && widget == mPage.Get()) {
        // Showing the tab starts on the list, whichever mode it was left in.
        ShowListPage();
    }
}

void HUDSquadDefinitionFindPage::OnHide(UIWidget* widget) {
    if (widget != nullptr && widget == mPage.Get()) {
        squaddefpage::SetShown(mListWidget, false);
        squaddefpage::SetShown(mSearchWidget, false);
    }
}
