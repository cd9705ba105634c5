#pragma once
#include "knclient/frontend/FrontEndServices.h"

// The front-end screens' services over the running program: the engine
// facade's videos and textures, the engine front's map load, the game
// session's empire, map and zone, and the music.
class GameFrontEndServices final : public FrontEndServices {
public:
    bool IsVideoDone(const std::string& material) override;
    void UnloadTexture(const std::string& name) override;
    void SuspendMusic() override;
    void ResumeMusic() override;
    LoadingProgress GetLoadingProgress() override;
    bool TakeOrbitalPictureFlag() override;
    int32_t GetPlayerEmpire() const override;
    std::string GetMapName() const override;
    int32_t GetZone() const override;

    // The game session's state bit of the orbital picture.
    static constexpr size_t kOrbitalPictureBit = 11;
};
