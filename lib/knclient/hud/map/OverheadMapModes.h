#pragma once
#include <cstdint>
#include <span>
#include <string>

class OverheadMapUI;
class OverheadMapRespawnProgress;
class Vector3d;

// The overhead map's modes (respawn, squad selection, drop pod, orbital
// strike, command): a face of the map window, which inherits it, so each is
// still named on the window.
class OverheadMapModes {
public:
    OverheadMapModes(const OverheadMapModes&) = delete;
    OverheadMapModes& operator=(const OverheadMapModes&) = delete;

    // The session's respawn display (death position, empire, delay) and
    // choice (its two values), and the leave when alive again.
    void ShowRespawnDisplay(const Vector3d& position, uint32_t value, uint32_t delay);
    void ShowRespawnChoice(uint32_t value, uint32_t delay);
    void LeaveRespawnMode();
    // The respawn countdown's total and remaining time (ms).
    void SetRespawnTotal(uint32_t ms);
    void SetRespawnRemaining(uint32_t ms);
    OverheadMapRespawnProgress* GetRespawnProgress() const;
    void EnterRespawnSelection(const Vector3d& position, int32_t empire, uint32_t delay);
    void EnterRespawnWait();
    void LeaveRespawnModes(bool close);
    // A kind whose option is unavailable asks for (0, 0, 0), except 8, 9, 10.
    void RequestRespawn(uint32_t kind, uint32_t value, uint32_t zone);
    void EnterDropPodMode();
    void LeaveDropPodMode(bool close);
    void SetDropPodQueued(bool queued);
    void ClearDropPodQueue();
    bool CanLaunchDroppod() const;
    // An accepted drop point (broadcast 285).
    void SetDropTarget(uint32_t zone, float x, float y);
    bool GetDropPodTarget(int32_t& zone, Vector3d& position) const;
    void OnDroppodRefused(uint32_t type);
    void OnDropPodError(uint32_t type);
    void EnterOrbitalStrikeMode();
    void BeginOrbitalStrike();
    void LeaveOrbitalStrikeMode(bool close);
    void SetStrikeTarget(float x, float y);
    bool IsStrikeTargetChosen() const;
    // One UplinkRequest (kind 4, x, y) for a chosen target; nothing without.
    void UploadStrikeCoordinates();
    void RefreshBindMarks();

protected:
    explicit OverheadMapModes(OverheadMapUI& owner) : mMapUi(owner) {}
    ~OverheadMapModes() = default;

private:
    friend class OverheadMapUI;
    OverheadMapUI& mMapUi;
};
