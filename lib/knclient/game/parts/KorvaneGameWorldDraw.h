#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/math/Vector3d.h"

class KorvaneGame;
class GameObject;

// The world pass of the frame: the client objects, the first-person view, the
// objects' overlays and name tags; and the prompts of what the player aims at
// (first-time help, the hacking tool).
class KorvaneGameWorldDraw {
public:
    explicit KorvaneGameWorldDraw(KorvaneGame& game) : mGame(game) {}
    KorvaneGameWorldDraw(const KorvaneGameWorldDraw&) = delete;
    KorvaneGameWorldDraw& operator=(const KorvaneGameWorldDraw&) = delete;

    // What stands in the way of the avatar hacking the target: 0 nothing; 1
    // not possible here; 2 own building's terminal not hacked; 3 a neutral
    // terminal hacked by the own empire; 4 no friendly link; 5 a capitol
    // without enough friendly links; 6 a capitol under its force dome; 7 the
    // neutral bases an empire-3 player may hold are all held.
    int32_t CheckHackTarget(GameObject* avatar, GameObject* target);
    static constexpr float kJackReach = 3.0f;
    static constexpr uint32_t kJackCollisionMask = 6;
    // The hacking tool's prompt for what the player aims at; true when it
    // took the frame's prompt (shown, refused, or a hack already running).
    bool ShowHackHint();
    // The avatar's client flag: the prompt allowed the hack.
    static constexpr uint32_t kClientFlagHackAllowed = 0x100000;
    // The nearby-object scan's building step: the nearest building with a
    // use hint while the player is on foot.
    void FindNearestHintBuilding();
    // First-time help for the inspected object once the player has stood
    // near it long enough; runs while state bit 30 is set.
    void UpdateInspectHelp(float dt);
    float GetInspectTimer() const { return mInspectTimer; }
    static constexpr size_t kBitInspectHelp = 30;
    // The draw step: the objects' overlays for the camera in the name-tag
    // mode, then the name tags (not under a full-screen page).
    void DrawObjectOverlays(const Vector3d& camera, int32_t mode);
    void DrawNameTags();
    // The world pass of the frame after the engine front's world: the
    // active client objects draw for the view, then the first-person view
    // and the objects' overlays.  EndWorldPass closes the pass with the
    // engine front's finish.
    void DrawClientObjects(const Vector3d& eye, float dt);
    void EndWorldPass(float dt);

private:
    friend class KorvaneGame;
    friend class GameMessageReceiver;
    KorvaneGame& mGame;
    float mInspectTimer = 0.0f;
};
