#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/math/Vector3d.h"

class KorvaneGame;
class GameObject;

// The action progress bar: a timed use of the player, a repair or an
// upgrade shown as progress, and the revive window.
class KorvaneGameActionBar {
public:
    explicit KorvaneGameActionBar(KorvaneGame& game) : mGame(game) {}
    KorvaneGameActionBar(const KorvaneGameActionBar&) = delete;
    KorvaneGameActionBar& operator=(const KorvaneGameActionBar&) = delete;

    // A timed use of the player shown as a progress bar (start and end ms).
    void SetActionTimes(uint32_t start, uint32_t end);
    // The timed use ends with the tool's fire: its progress empties and the
    // bar goes.
    void EndTimedUse();
    bool HasActionTimes() const { return mActionTimes.has_value(); }
    void ShowActionBar(GameObject* object);
    // Shows or hides the action progress bar of the object.
    void SetActionProgress(uint16_t guid, bool show, uint32_t type);
    GameObject* GetActionBarObject() const { return mActionBarObject; }
    // The revive window of the applicator's progress, in game-clock ms.
    struct ReviveWindow {
        uint32_t start;
        uint32_t end;
    };
    const ReviveWindow* GetReviveWindow() const { return mReviveWindow.get(); }
    struct ActionTimes {
        uint32_t start;
        uint32_t end;
    };

private:
    friend class KorvaneGame;
    friend class GameMessageReceiver;
    KorvaneGame& mGame;
    void UpdateActionProgress();
    void UpdateActionBarAndHelp(float dt);
    void UpdateProgressDisplay();
    void UpdateActionBar();
    void SetActionBarObject(GameObject* object);
    // The refusal of a repair or heal nothing needs: by the held tool.
    const char* NoRepairKey();
    void ShowNoRepairMessage();
    void HideRepairBar();
    void ShowRepairBar(GameObject* subject, uint32_t percent);
    std::optional<ActionTimes> mActionTimes;
    // The one object whose progress bar is shown (a timed use, a repair, a
    // shield's upgrade), watched while set so its end clears it.
    GameObject* mActionBarObject = nullptr;
    // Timed actions, world events and deployment feedback (events).
    std::unique_ptr<ReviveWindow> mReviveWindow;
};
