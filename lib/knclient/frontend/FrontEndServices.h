#pragma once
#include <cstdint>
#include <string>

class ClientGameObjectManager;
class GameObjectManager;
class LoginComm;
class UIGameObjectViewSubject;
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

    // The login session the program prepared (its servers and receivers
    // set; owned by the program's sessions), or null without one.
    virtual LoginComm* GetLoginSession() { return nullptr; }
    // The game's client objects, whose clock ticks the login page (null
    // until the session made them).
    virtual ClientGameObjectManager* GetClientObjects() const { return nullptr; }
    // A console line ("quit"), through the program's command parser.
    virtual void RunConsoleLine(const char* line);
    // Ends the program with that status (what cannot go on without).
    virtual void EndProgram(int status);

    // The world played last (the machine's settings), and remembering one.
    virtual std::string GetLastServer() const { return {}; }
    virtual void SetLastServer(const std::string& world) { (void)world; }
    // The news banner's speed in pixels a second (the player's option).
    virtual float GetBannerScrollSpeed() const { return 70.0f; }
    // The help page at a topic, over the front end; without one a line is
    // logged.  (The Options buttons open the UI module's options window.)
    virtual void ShowHelpTopic(const std::string& topic);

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

    // ---- The world server's side of the character pages ----
    // A character's avatar as the world server made it in the object model.
    struct CharacterRecord {
        bool exists = false;  // the object exists
        bool avatar = false;  // and is an avatar
        int32_t empire = 3;   // 0 AU, 1 OL, 2 ZU, 3 none
        std::u16string name;
        uint32_t battleRank = 0;
        uint32_t commandRank = 0;
    };
    virtual CharacterRecord GetCharacter(uint16_t objectId) const {
        (void)objectId;
        return {};
    }
    // The avatar's client object made ready for a character view (its
    // preview flag and idle animation); null while it has none.
    virtual UIGameObjectViewSubject* PrepareCharacterModel(uint16_t objectId) {
        (void)objectId;
        return nullptr;
    }
    // An empire's incentives: the experience bonus (a fraction) and the
    // health bonus (whole percent) of the zone, and the world-wide progress
    // (a fraction).
    struct Incentive {
        float experience = 0.0f;
        float health = 0.0f;
        float progress = 0.0f;
    };
    virtual Incentive GetEmpireIncentive(int32_t empire) const {
        (void)empire;
        return {};
    }
    // The world session's account name and world name.
    virtual std::string GetAccountName() const { return {}; }
    virtual std::string GetWorldName() const { return {}; }
    // The folder of the account's character file (empty: the working folder).
    virtual std::string GetCharacterCacheFolder() const { return {}; }
    // Requests to the world server: delete (action 1), enter with a
    // character (action 0, or 3 at a hot spot).
    virtual void SendCharacterDelete(uint32_t characterId) { (void)characterId; }
    virtual void SendCharacterPlay(uint32_t characterId, bool hotSpot) {
        (void)characterId, (void)hotSpot;
    }
    // The game session leaves the front end for the world (the loading page).
    virtual void BeginLoading() {}
    // Character creation: the create request to the world server.
    virtual void SendCharacterCreate(const std::u16string& name, int32_t head, int32_t voice,
                                     int32_t gender, int32_t empire) {
        (void)name, (void)head, (void)voice, (void)gender, (void)empire;
    }
    // The preview soldier of character creation: made on first use (false,
    // logged, when it cannot be), then given the empire, sex and, unless -1,
    // the appearance.  Its view subject, when it has a client object, goes
    // to `subject`.
    virtual bool UpdatePreviewAvatar(int32_t empire, int32_t sex, int32_t appearance,
                                     UIGameObjectViewSubject*& subject) {
        (void)empire, (void)sex, (void)appearance;
        subject = nullptr;
        return false;
    }
    virtual void DestroyPreviewAvatar() {}
    // A voice sample of the preview ("VVW_female_03.wav"); false when the
    // last one still plays (nothing is started then).
    virtual bool PlayVoiceSample(const std::string& name) {
        (void)name;
        return true;
    }
    // Whether the sanctuary of the empire is full, in total or for the
    // empire; false when the zone data give no answer.
    virtual bool GetSanctuaryFull(int32_t empire, bool& full) {
        (void)empire;
        full = false;
        return false;
    }
    // The empire the server forces on new characters (3: none).
    virtual int32_t GetForcedEmpire() const { return 3; }
    // The game session's objects (their notices), or null.
    virtual GameObjectManager* GetObjectManager() const { return nullptr; }

    // Lets the engine textures of the images of the widget and its children
    // go (the material each image draws from).
    void ReleaseImageTextures(UIWidget* widget);
    // The engine material an image draws from (its own texture, else its
    // style's first frame); empty when none.
    static std::string MaterialOf(UIWidget* image);
};
