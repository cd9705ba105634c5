/*
 * Asks the player whether someone may join the squad and passes the answer to the squad-definition
 * manager. Show formats the text and keeps the requester's id in mRequester; OnAccept and
 * OnDecline lead to Answer, which reads that id. Hiding or detaching sets the id to zero, so the
 * answer has to be handled before the window hides.
 */
#include "knclient/hud/squads/HUDRequestSquadInvitation.h"

#include "knclient/game/parts/KorvaneGameManagers.h"
#include "knclient/game/session/SessionFace.h"
#include "knclient/hud/HUDSession.h"
#include "knclient/squads/ClientSquadDefinitionManager.h"
#include "knclient/ui/StringTable.h"
#include "knclient/ui/TextFormat.h"

HUDRequestSquadInvitation::HUDRequestSquadInvitation(const ClientContext& context)
    : mContext(context) {}

void HUDRequestSquadInvitation::DetachWidget() {
    mRequester = 0;
    HUDInvitation::DetachWidget();
}

bool HUDRequestSquadInvitation::SetVisible(bool show) {
    if (!show) {
        mRequester = 0;
    }
    return HUDInvitation::SetVisible(show);
}

void HUDRequestSquadInvitation::Show(uint32_t requesterId, const std::u16string& name,
                                     const std::u16string& role) {
    std::u16string text;
    if (role.empty()) {
        const std::u16string format = mContext.strings.Lookup("@SquadRequestInvitation");
        FormatText(text, format.c_str(), name.c_str());
    } else {
        const std::u16string format = mContext.strings.Lookup("@SquadRequestInvitationWithRole");
        FormatText(text, format.c_str(), name.c_str(), role.c_str());
    }
    // The id is stored after ShowInvitation, so a hide during that call, which would zero
    // mRequester, cannot wipe the new id.
    ShowInvitation(text);
    mRequester = requesterId;
}

void HUDRequestSquadInvitation::Answer(bool approve) {
    // The window hides after the answer, which forgets the requester.
    SessionFace* game = HUDSession();
    ClientSquadDefinitionManager* definitions =
        game != nullptr ? game->Managers().GetSquadDefinitions() : nullptr;
    // Id 0 stands for no request, so an answer that comes after a hide does nothing.
    if (definitions == nullptr || mRequester == 0) {
        return;
    }
    if (approve) {
        definitions->ApproveApplication(mRequester);
    } else {
        definitions->DenyApplication(mRequester);
    }
}
