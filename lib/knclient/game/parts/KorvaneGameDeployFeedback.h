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

// The overhead map's icons of deployed objects and the chat lines of damage
// feedback.
class KorvaneGameDeployFeedback {
public:
    explicit KorvaneGameDeployFeedback(KorvaneGame& game) : mGame(game) {}
    KorvaneGameDeployFeedback(const KorvaneGameDeployFeedback&) = delete;
    KorvaneGameDeployFeedback& operator=(const KorvaneGameDeployFeedback&) = delete;

    // Overhead-map icons of deployed objects, by deployable type 0..11.
    void AddDeployableIcon(uint16_t guid, float x, float y, uint32_t type, uint16_t ownerGuid);
    void RemoveDeployableIcon(uint16_t guid, uint32_t type);
    void ClearDeployableIcons();
    void RecolourOwnDeployableIcons();
    static constexpr uint32_t kDeployableTypeCount = 12;
    static constexpr uint32_t kOwnIconBit = 0x10000;
    // The chat line of a damage feedback message (empty: none).
    std::string FormatDamageFeedback(const DamageFeedbackMessage& message);

private:
    friend class KorvaneGame;
    friend class GameMessageReceiver;
    KorvaneGame& mGame;
    std::string FeedbackName(bool byGuid, bool byName, uint16_t guid, const std::u16string& name,
                             uint32_t typeNumber) const;
};
