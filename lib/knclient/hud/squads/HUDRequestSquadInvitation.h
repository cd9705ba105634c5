#pragma once
#include <cstdint>
#include <string>

#include "knclient/hud/squads/HUDInvitation.h"
#include "knclient/ui/ClientContext.h"

// Another player asks to join the player's squad: the text names him (and
// the role he asked for); the answer goes to the squad-definition manager
// for the last player shown.
class HUDRequestSquadInvitation : public HUDInvitation {
public:
    explicit HUDRequestSquadInvitation(const ClientContext& context);
    void DetachWidget() override;
    // Hiding by any means forgets the requester.
    bool SetVisible(bool show) override;

    // Replaces the text and the requester of a shown request.  The name and
    // role are other players' words: only ever arguments of the text.
    void Show(uint32_t requesterId, const std::u16string& name, const std::u16string& role);
    bool IsShowingRequestFrom(uint32_t requesterId) const {
        return requesterId != 0 && requesterId == mRequester;
    }
    uint32_t GetRequester() const { return mRequester; }

    void OnAccept() override { Answer(true); }
    void OnDecline() override { Answer(false); }

private:
    const ClientContext& mContext;
    void Answer(bool approve);

    uint32_t mRequester = 0;
};
