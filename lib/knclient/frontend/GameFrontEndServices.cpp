/*
 * Answers the front-end screens from the running program, looking up the engine, settings, UI and
 * sessions at each call instead of keeping pointers to them. Game state comes through the session
 * handed to SetSession, while the login and world connections are reached through the UI module.
 * When a link in such a chain is null, the call gives a neutral answer or does nothing, so screens
 * can run before a session exists. State kept between calls is the session pointer, the view
 * subjects by guid, the watched preview soldier and the handle of the last voice sample.
 */
#include "knclient/frontend/GameFrontEndServices.h"

#include <cstring>
#include <vector>

#include "core/diagnostics/Log.h"
#include "core/text/StringRef.h"
#include "game_engine/Engine3d.h"
#include "game_engine/MyThunk.h"
#include "knclient/engine/KorvaneEngine.h"
#include "knclient/game/links/ClientSessions.h"
#include "knclient/game/objects/ClientGameObject.h"
#include "knclient/game/objects/ClientGameObjectManager.h"
#include "knclient/game/parts/KorvaneGameBinds.h"
#include "knclient/game/parts/KorvaneGameIncentives.h"
#include "knclient/game/session/SessionFace.h"
#include "knclient/options/Settings.h"
#include "knclient/session/KorvaneComm.h"
#include "knclient/sound/MusicManager.h"
#include "knclient/sound/SoundSystem.h"
#include "knclient/ui/KorvaneUI.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knobjects/shared/registry/GameObjectMessage.h"
#include "knobjects/shared/registry/GameObjectMessageCode.h"
#include "knshare/zones/ZoneDataManager.h"
#include "knshare/zones/ZoneTable.h"

bool GameFrontEndServices::IsVideoDone(const std::string& material) {
    engine3d::Engine3d* engine = engine3d::Engine3d::Instance();
    // Without an engine or a name there is nothing to wait for, so the answer is done; false here
    // would hold up a screen that waits for the video to end.
    if (engine == nullptr || material.empty()) {
        return true;
    }
    return engine->IsMaterialVideoDone(InternName(material.c_str()));
}

void GameFrontEndServices::UnloadTexture(const std::string& name) {
    engine3d::Engine3d* engine = engine3d::Engine3d::Instance();
    // The thunk is checked apart from the engine, because the engine can exist without one.
    if (engine == nullptr || engine->GetThunk() == nullptr || name.empty()) {
        return;
    }
    (void)engine->GetThunk()->UnloadTexture(InternName(name.c_str()));
}

void GameFrontEndServices::SuspendMusic() {
    MusicManager::GetInstance().Suspend();
}

void GameFrontEndServices::ResumeMusic() {
    MusicManager::GetInstance().Resume();
}

FrontEndServices::LoadingProgress GameFrontEndServices::GetLoadingProgress() {
    LoadingProgress progress;
    // With no engine front the report keeps its defaults: not running, 0 percent and nothing
    // cached.
    if (const KorvaneEngine* front = KorvaneEngine::Instance()) {
        const KorvaneEngine::LoadReport& report = front->GetLastLoadReport();
        progress.running = report.running;
        progress.percent = report.percent;
        progress.statusKey = report.caption;
        progress.texturesDone = front->AreTextureSetsCached();
        progress.objectsDone = front->AreObjectsCached();
        progress.avatarsDone = front->AreAvatarsCached();
    }
    return progress;
}

bool GameFrontEndServices::TakeOrbitalPictureFlag() {
    SessionFace* game = mSession;
    if (game == nullptr || !game->TestStateBit(kOrbitalPictureBit)) {
        return false;
    }
    // The bit is cleared as it is read, so one setting of it gives true once and the next call
    // gives false until the session sets it again.
    game->SetStateBit(kOrbitalPictureBit, false);
    return true;
}

int32_t GameFrontEndServices::GetPlayerEmpire() const {
    const SessionFace* game = mSession;
    // 3 stands for no empire, the same answer as the base class gives.
    return game != nullptr ? game->GetPlayerEmpire() : 3;
}

std::string GameFrontEndServices::GetMapName() const {
    const SessionFace* game = mSession;
    return game != nullptr ? game->GetMapName() : std::string();
}

int32_t GameFrontEndServices::GetZone() const {
    const SessionFace* game = mSession;
    return game != nullptr ? game->GetZone() : 0;
}

LoginComm* GameFrontEndServices::GetLoginSession() {
    KorvaneUI* ui = KorvaneUI::GetInstance();
    auto* sessions = ui != nullptr ? ClientSessionsOf(ui->GetSessions()) : nullptr;
    return sessions != nullptr ? &sessions->GetLogin() : nullptr;
}

ClientGameObjectManager* GameFrontEndServices::GetClientObjects() const {
    return ClientGameObjectManager::Current();
}

std::string GameFrontEndServices::GetLastServer() const {
    const Settings* settings = Settings::PeekInstance();
    return settings != nullptr ? settings->GetLastServer() : std::string();
}

void GameFrontEndServices::SetLastServer(const std::string& world) {
    // Without settings the world name is not remembered, and GetLastServer goes on returning an
    // empty string.
    if (Settings* settings = Settings::PeekInstance()) {
        settings->SetLastServer(world);
    }
}

float GameFrontEndServices::GetBannerScrollSpeed() const {
    const Settings* settings = Settings::PeekInstance();
    return settings != nullptr ? settings->GetCurrent().bannerScrollSpeed
                               : FrontEndServices::GetBannerScrollSpeed();
}

namespace {
namespace FILE_LOCAL {

// The connection to the world server, or null while the UI module or its sessions are missing. It
// is looked up for each request and owned by the sessions, so callers test it every time and do
// not store it.
KorvaneComm* WorldSession() {
    KorvaneUI* ui = KorvaneUI::GetInstance();
    auto* sessions = ui != nullptr ? ClientSessionsOf(ui->GetSessions()) : nullptr;
    return sessions != nullptr ? &sessions->GetWorld() : nullptr;
}

}  // namespace FILE_LOCAL
}  // namespace

FrontEndServices::CharacterRecord GameFrontEndServices::GetCharacter(uint16_t objectId) const {
    CharacterRecord record;
    const SessionFace* game = mSession;
    GameObjectManager* objects = game != nullptr ? game->GetObjectManager() : nullptr;
    GameObject* object = objects != nullptr ? objects->GetObject(objectId) : nullptr;
    // The default record tells the caller that nothing is there: exists and avatar are false and
    // the empire is 3.
    if (object == nullptr) {
        return record;
    }
    record.exists = true;
    // The empire is read from any kind of object, but name and ranks only from an avatar. A caller
    // must therefore test avatar, not just exists, before it uses them.
    record.empire = object->GetEmpire();
    if (object->IsKindOf(ObjectClassId::Avatar)) {
        const auto* avatar = static_cast<const Avatar*>(object);
        record.avatar = true;
        record.name = avatar->GetNameText();
        record.battleRank = avatar->GetBattleRank();
        record.commandRank = avatar->GetCommandRank();
    }
    return record;
}

UIGameObjectViewSubject* GameFrontEndServices::ViewSubjectOf(GameObject* object) {
    ClientGameObject* client = object != nullptr ? ClientGameObject::Of(object) : nullptr;
    if (client == nullptr) {
        return nullptr;
    }
    // The reference is to the map's own slot, which is created empty on first use, so the
    // assignment below stores the subject directly. The map keeps ownership; callers get a plain
    // pointer that ends when the slot is refilled.
    std::unique_ptr<ClientObjectViewSubject>& subject = mSubjects[object->GetGuid()];
    // A guid can come back with another client object behind it, and the stored subject would
    // still point at the former one. The preview soldiers show this: they all use slot 0, so a
    // soldier made after DestroyPreviewAvatar needs a new subject there.
    if (subject == nullptr || subject->GetObject() != client) {
        subject = std::make_unique<ClientObjectViewSubject>(*client);
    }
    // Done on every call, also for a reused subject, so the object is made ready again each time a
    // view asks for it.
    client->ShowInCharacterView();
    return subject.get();
}

UIGameObjectViewSubject* GameFrontEndServices::PrepareCharacterModel(uint16_t objectId) {
    const SessionFace* game = mSession;
    GameObjectManager* objects = game != nullptr ? game->GetObjectManager() : nullptr;
    return ViewSubjectOf(objects != nullptr ? objects->GetObject(objectId) : nullptr);
}

FrontEndServices::Incentive GameFrontEndServices::GetEmpireIncentive(int32_t empire) const {
    Incentive incentive;
    // Without a session all three values stay 0.
    if (const SessionFace* game = mSession) {
        incentive.experience = game->Incentives().GetEmpireExperienceBonus(empire);
        incentive.health = game->Incentives().GetEmpireHealthBonus(empire);
        incentive.progress = game->Incentives().GetEmpireIncentiveProgress(empire);
    }
    return incentive;
}

std::string GameFrontEndServices::GetAccountName() const {
    const KorvaneComm* world = FILE_LOCAL::WorldSession();
    if (world == nullptr) {
        return {};
    }
    // The name is held as raw bytes, so it is copied by length first and then cut at its first
    // zero. The five bytes a, b, c, 0, 0 become a string of length 5 and then "abc"; without the
    // cut, comparing it with "abc" would fail.
    const std::vector<uint8_t>& name = world->GetAccountName();
    std::string text(name.begin(), name.end());
    // The session keeps the name's terminating zeros.
    text.resize(std::strlen(text.c_str()));
    return text;
}

std::string GameFrontEndServices::GetWorldName() const {
    const KorvaneComm* world = FILE_LOCAL::WorldSession();
    return world != nullptr ? std::string(world->GetWorldServerName()) : std::string();
}

void GameFrontEndServices::SendCharacterDelete(uint32_t characterId) {
    if (KorvaneComm* world = FILE_LOCAL::WorldSession()) {
        world->SendCharacterRequest(characterId);
    }
}

void GameFrontEndServices::SendCharacterPlay(uint32_t characterId, bool hotSpot) {
    if (KorvaneComm* world = FILE_LOCAL::WorldSession()) {
        world->SendCharacterRequestAction(characterId, hotSpot);
    }
}

void GameFrontEndServices::BeginLoading() {
    if (KorvaneUI* ui = KorvaneUI::GetInstance()) {
        ui->ShowLoading();
    }
}

GameObjectManager* GameFrontEndServices::GetObjectManager() const {
    const SessionFace* game = mSession;
    return game != nullptr ? game->GetObjectManager() : nullptr;
}

int32_t GameFrontEndServices::GetForcedEmpire() const {
    const SessionFace* game = mSession;
    return game != nullptr ? game->Binds().GetForcedEmpire() : FrontEndServices::GetForcedEmpire();
}

void GameFrontEndServices::SendCharacterCreate(const std::u16string& name, int32_t head,
                                               int32_t voice, int32_t gender, int32_t empire) {
    if (KorvaneComm* world = FILE_LOCAL::WorldSession()) {
        // The request carries one byte for each choice, so the casts keep the low eight bits.
        // Values must lie in 0 to 255: 256 would be sent as 0 and -1 as 255.
        world->SendCharacterCreateRequest(name, static_cast<uint8_t>(head),
                                          static_cast<uint8_t>(voice), static_cast<uint8_t>(gender),
                                          static_cast<uint8_t>(empire));
    }
}

// Moves the deletion watch from the present object to another one; null just ends the watch. The
// old object is left first, so this observer is registered with one object at a time.
void GameFrontEndServices::PreviewWatch::Watch(GameObject* watched) {
    if (object != nullptr) {
        object->RemoveObserver(this, GameObject_Deleting);
    }
    object = watched;
    if (object != nullptr) {
        (void)object->AddObserver(this, GameObject_Deleting);
    }
}

void GameFrontEndServices::PreviewWatch::NotifyObjectChanged(GameObjectMessage* message) {
    if (message != nullptr && message->mCode == GameObject_Deleting) {
        // The object is on its way out, so the pointer is just forgotten. The next
        // UpdatePreviewAvatar then finds null and makes a new soldier instead of using a deleted
        // one.
        object = nullptr;
    }
}

// Makes the soldier on the first call and reuses it afterwards, so a change of empire, sex or
// appearance alters the same object. True means the soldier exists; subject can still be null when
// it has no client object to show.
bool GameFrontEndServices::UpdatePreviewAvatar(int32_t empire, int32_t sex, int32_t appearance,
                                               UIGameObjectViewSubject*& subject) {
    // Cleared before any early return, so a failed call never leaves the caller with an old
    // subject.
    subject = nullptr;
    SessionFace* game = mSession;
    GameObjectManager* objects = game != nullptr ? game->GetObjectManager() : nullptr;
    if (objects == nullptr) {
        return false;
    }
    GameObject* object = mPreview.object;
    if (object == nullptr) {
        object = game->CreateLocalObject(0, "avatar", Vector3d(), {0, 0, 0}, false);
        if (object == nullptr) {
            klog::Error("CreateCharacter", "UpdateModel", "Could not allocate mAvatar");
            return false;
        }
        // The class is created by name, so its kind is checked before any cast to Avatar. A wrong
        // object is destroyed at once, before it is watched, and mPreview stays empty so that a
        // later call tries again.
        if (!object->IsKindOf(ObjectClassId::Avatar)) {
            objects->DestroyGameObject(object, true);
            klog::Error("CreateCharacter", "UpdateModel",
                        "Creating object of class 'avatar' did not create an object of type "
                        "GOT_Avatar");
            return false;
        }
        static_cast<Avatar*>(object)->SetExosuit(4, 0);
        mPreview.Watch(object);
        // Not a failure of the call: the soldier is kept and still gets its empire, sex and
        // appearance below.
        if (!game->AddPreviewObject(*object)) {
            klog::Warning("CreateCharacter", "UpdateModel",
                          "The preview soldier has no client object to tick; it stands still");
        }
    }
    // The cast needs no new check, since only an object that passed the avatar test above is ever
    // put in mPreview.
    auto* avatar = static_cast<Avatar*>(object);
    avatar->SetEmpire(empire);
    avatar->SetSex(sex);
    // A negative appearance leaves the present one as it is.
    if (appearance >= 0) {
        avatar->SetAppearance(appearance);
    }
    subject = ViewSubjectOf(object);
    return true;
}

void GameFrontEndServices::DestroyPreviewAvatar() {
    // The pointer is copied first because Watch(nullptr) clears mPreview.object. Ending the watch
    // before the destruction also means that no deletion notice comes back to the preview for it.
    GameObject* object = mPreview.object;
    mPreview.Watch(nullptr);
    SessionFace* game = mSession;
    GameObjectManager* objects = game != nullptr ? game->GetObjectManager() : nullptr;
    if (object != nullptr && objects != nullptr) {
        objects->DestroyGameObject(object, true);
    }
}

bool GameFrontEndServices::PlayVoiceSample(const std::string& name) {
    SoundSystem& sound = SoundSystem::GetInstance();
    // The empty handle means that no sample has been started yet, so the sound system is asked
    // only about a handle it gave out. While that sample plays, the new request is refused, not
    // queued.
    if (mVoice != platform::sound::SampleHandle{} && sound.IsSamplePlaying(mVoice)) {
        return false;
    }
    mVoice = sound.PlaySound(InternName(name.c_str()), 1);
    return true;
}

bool GameFrontEndServices::GetSanctuaryFull(int32_t empire, bool& full) {
    // Set first, so every return of false leaves the caller with full as false and not with an old
    // value.
    full = false;
    ZoneDataManager* zones = ZoneDataManager::Instance();
    if (zones == nullptr) {
        return false;
    }
    int32_t holding = 3;
    bool active = false;
    bool zoneFull = false;
    bool empireFull = false;
    int32_t freePlaces = 0;
    const int32_t zone = GetSanctuaryZone(empire);
    // The sign is tested before the cast, because a zone of -1 would turn into 4294967295 as an
    // unsigned number. The remaining variables only receive the lookup's other results, which are
    // not used here.
    if (zone < 0 || !zones->GetZonePopulationStatus(static_cast<uint32_t>(zone), empire, holding,
                                                    active, zoneFull, empireFull, freePlaces)) {
        return false;
    }
    // Either limit closes the sanctuary: with room left in the zone but the empire's share used
    // up, full is true.
    full = zoneFull || empireFull;
    return true;
}
