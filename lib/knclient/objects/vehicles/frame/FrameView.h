#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

#include "core/math/Vector3d.h"
#include "game_engine/EngineHandle.h"

class ClientFrameVehicle;
class ClientWeapon;
class GameObject;
struct ClientRenderContext;

// What the frame's occupants see from inside: the pilot's eye pitch
// smoothed over the last steps, the body raised while the frame turns in
// place or strafes, the attached meshes drawn after the body and the
// gunner's own weapons.  The frame owns one and hands it itself at
// construction.
class FrameView {
    friend class ClientFrameVehicle;

public:
    using E3DHandle = engine3d::E3DHandle;

    explicit FrameView(ClientFrameVehicle& frame);
    FrameView(const FrameView&) = delete;
    FrameView& operator=(const FrameView&) = delete;

    void SmoothEyePitch(const Vector3d& position, std::array<int32_t, 3>& orientation);
    // The pitch of the view as the mean of the last samples (degrees in
    // -180..180; at most movement_camera_smoothing_size kept).
    void AddViewPitchSample(std::array<int32_t, 3>& orientation);
    void ClearViewPitchSamples();
    // A gunner in first person sees from his weapon's
    // "gunnera_viewpoint_bone", else from the seat's view point on the
    // posture's root offset; pitch smoothed, raised with the body. With
    // addSample clear the pitch is the mean already taken this frame.
    void ComputeGunnerViewpoint(const GameObject& occupant, Vector3d& position,
                                std::array<int32_t, 3>& orientation, bool addSample);
    // The body rises step by step while the frame turns in place or strafes
    // and sinks again after; the height it is drawn raised by.
    float UpdateBodyElevation();
    // The attached shield generator and flight pack meshes, drawn after the
    // body (with their skeletons under the skeleton debug option).
    void DrawAttachedMeshes(const ClientRenderContext& context);
    // The gunner's view of his own weapons (the player rides here and
    // another drives): in the first person each weapon of his seat leaves
    // its arm (bit 44) and the frame draws it itself at the gunner's root,
    // turned to his heading, its own turning bones following his view; in
    // the third person (or a carried frame) it hangs on its arm again.
    // `shown` keeps whether the normal pass drew each weapon, restored
    // after the frame's own draw.
    void PlaceGunnerWeapons(std::vector<bool>& shown, bool drawAttached);
    void DrawGunnerWeapons(const ClientRenderContext& context, const std::vector<bool>& shown);
    // Hangs the weapons taken off for the gunner view back on their arms,
    // drawn by the normal pass again (only while bit 44 is set): those of
    // the seat that holds `occupant`, else (he has left) of the empty seats.
    void RefreshOccupantView(const GameObject* occupant);
    // The client weapons of the player's seat in this frame, in mount order.
    std::vector<ClientWeapon*> GetPlayerSeatWeapons() const;
    // The shared position plus the posture's gunner root offset turned with
    // the frame.
    Vector3d GetGunnerRootPosition() const;
    float GetBodyElevation() const { return mBodyElevation; }
    size_t GetViewPitchSampleCount() const { return mViewPitchSamples.size(); }

private:
    ClientFrameVehicle& mFrame;
    std::deque<float> mViewPitchSamples;
    double mViewPitchSum = 0.0;
    float mBodyElevation = 0.0f;
    float mElevationStep = 0.0f;
};
