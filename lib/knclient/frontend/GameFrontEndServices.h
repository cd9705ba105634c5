#pragma once
#include <map>
#include <memory>

#include "knclient/frontend/FrontEndServices.h"
#include "knclient/game/objects/ClientObjectViewSubject.h"
#include "knobjects/shared/registry/GameObjectObserver.h"
#include "platform/sound/AudioDevice.h"

// The front-end screens' services over the running program: the engine
// facade's videos and textures, the engine front's map load, the game
// session's empire, map and zone, and the music.
class SessionFace;

class GameFrontEndServices final : public FrontEndServices {
public:
    // The game session the front end reads and makes its previews in: the
    // program's, handed over once it exists and taken back before it goes
    // (none: the answers without a session).
    void SetSession(SessionFace* session) { mSession = session; }
    bool IsVideoDone(const std::string& material) override;
    void UnloadTexture(const std::string& name) override;
    void SuspendMusic() override;
    void ResumeMusic() override;
    LoadingProgress GetLoadingProgress() override;
    bool TakeOrbitalPictureFlag() override;
    int32_t GetPlayerEmpire() const override;
    std::string GetMapName() const override;
    int32_t GetZone() const override;
    // The UI module's sessions' login session.
    LoginComm* GetLoginSession() override;
    ClientGameObjectManager* GetClientObjects() const override;
    // The player's options.
    std::string GetLastServer() const override;
    void SetLastServer(const std::string& world) override;
    float GetBannerScrollSpeed() const override;
    // The world session and the game session's objects.
    CharacterRecord GetCharacter(uint16_t objectId) const override;
    UIGameObjectViewSubject* PrepareCharacterModel(uint16_t objectId) override;
    Incentive GetEmpireIncentive(int32_t empire) const override;
    std::string GetAccountName() const override;
    std::string GetWorldName() const override;
    void SendCharacterDelete(uint32_t characterId) override;
    void SendCharacterPlay(uint32_t characterId, bool hotSpot) override;
    void BeginLoading() override;
    GameObjectManager* GetObjectManager() const override;
    int32_t GetForcedEmpire() const override;
    void SendCharacterCreate(const std::u16string& name, int32_t head, int32_t voice,
                             int32_t gender, int32_t empire) override;
    bool UpdatePreviewAvatar(int32_t empire, int32_t sex, int32_t appearance,
                             UIGameObjectViewSubject*& subject) override;
    void DestroyPreviewAvatar() override;
    bool PlayVoiceSample(const std::string& name) override;
    bool GetSanctuaryFull(int32_t empire, bool& full) override;

private:
    // The view subject of an object's client object, made ready for the
    // character view; null while the object or its client object is missing.
    UIGameObjectViewSubject* ViewSubjectOf(GameObject* object);

    // The views' subjects by guid; one whose object went is made anew.
    std::map<uint16_t, std::unique_ptr<ClientObjectViewSubject>> mSubjects;
    // The preview soldier.  It is made under guid 0, which no guid lookup
    // finds, so it is held here and forgotten when the game deletes it.
    class PreviewWatch final : public GameObjectObserver {
    public:
        void Watch(GameObject* watched);
        void NotifyObjectChanged(GameObjectMessage* message) override;
        GameObject* object = nullptr;
    };
    PreviewWatch mPreview;
    platform::sound::SampleHandle mVoice{};
    SessionFace* mSession = nullptr;

    // The game session's state bit of the orbital picture.
    static constexpr size_t kOrbitalPictureBit = 11;
};
