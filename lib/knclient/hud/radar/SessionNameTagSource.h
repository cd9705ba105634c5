#pragma once
#include "knclient/hud/radar/NameTagSource.h"

class Avatar;
class SessionFace;

// The name display's reading of the running session: the detection pass's
// objects and levels, and the avatars' and vehicles' own states (squad
// searches, talk times, the shadowsight implant and the targeting replies
// among them), the client avatar's (whether his name may show, the support
// icon of his held tool) and the drivers the server reported link-dead.
class SessionNameTagSource final : public NameTagSource {
public:
    // Tags float this high above an avatar's feet.
    static constexpr float kAvatarHeadHeight = 2.0f;
    // The implant whose wearer carries the shadowsight icon.
    static constexpr int32_t kShadowsightImplantType = 3;

    explicit SessionNameTagSource(SessionFace& game) : mGame(game) {}

    void GetNearby(std::vector<GameObject*>& out) override;
    bool Describe(GameObject& object, GameObject& player, NameTagFacts& out) override;
    int32_t GetZone() override;
    bool IsTrainingZone() override;
    bool HasTargetingImplant() override;
    uint32_t Now() override;
    void SetReticuleUnderCrosshair(bool on) override { mReticuleUnderCrosshair = on; }
    bool IsReticuleUnderCrosshair() const { return mReticuleUnderCrosshair; }

private:
    // Squad and platoon of one avatar as the player sees them.
    static void ReadGroup(const Avatar& avatar, const Avatar* player, int32_t& platoonSquad,
                          bool& inPlayerSquad);

    SessionFace& mGame;
    bool mReticuleUnderCrosshair = false;
};
