#pragma once
#include <cstdint>
#include <string>

class UIWidget;

// What the front-end screens read of and ask of the engine, the game
// session and the music.  The program gives the form over the running
// engine (GameFrontEndServices); the defaults are the answers without one.
class FrontEndServices {
public:
    virtual ~FrontEndServices() = default;

    // The client language's code ("en", "cn", ...).
    virtual std::string GetLanguage() const;
    // The folder of the loose news files (empty: the working folder).
    virtual std::string GetNewsFolder() const { return {}; }

    // A video material whose video has ended; a material without a video,
    // or no video support, counts as done.
    virtual bool IsVideoDone(const std::string& material) {
        (void)material;
        return true;
    }
    // The engine lets the named texture go (it loads again on next use).
    virtual void UnloadTexture(const std::string& name) { (void)name; }
    virtual void SuspendMusic() {}
    virtual void ResumeMusic() {}

    // The engine front's map load, as last stepped.
    struct LoadingProgress {
        bool running = false;  // a stage runs
        int32_t percent = 0;
        std::string statusKey;
        bool texturesDone = false;
        bool objectsDone = false;
        bool avatarsDone = false;
    };
    virtual LoadingProgress GetLoadingProgress() { return {}; }
    // The game session's orbital-picture flag; reading it clears it.
    virtual bool TakeOrbitalPictureFlag() { return false; }
    // 0, 1, 2, or 3 without an avatar.
    virtual int32_t GetPlayerEmpire() const { return 3; }
    // The map being loaded and the zone number (0: none).
    virtual std::string GetMapName() const { return {}; }
    virtual int32_t GetZone() const { return 0; }

    // Lets the engine textures of the images of the widget and its children
    // go (the material each image draws from).
    void ReleaseImageTextures(UIWidget* widget);
    // The engine material an image draws from (its own texture, else its
    // style's first frame); empty when none.
    static std::string MaterialOf(UIWidget* image);
};
