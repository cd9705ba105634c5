#pragma once
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "game_engine/EngineHandle.h"
#include "platform/advertising/AdnetLibrary.h"

class ClientBillboard;
class GameObject;
namespace engine3d {
class Engine3d;
}

// Drives the advertising library once per frame and, while the zone is
// ready, steps the creative state of every registered billboard.  Media is
// downloaded once per creative and shared through a cache by creative id.
// Every step writes a line to the advertising console; the manager's own
// failures also go to the advertising log.
class AdnetManager {
public:
    // Largest media file taken from the library.
    static constexpr uint32_t kMaxMediaBytes = 64u * 1024u * 1024u;

    // Media files go to mediaFolder ("adnet_data" under the writable folder).
    AdnetManager(adnet::AdnetLibrary& library, std::string mediaFolder,
                 engine3d::Engine3d* engine = nullptr);
    ~AdnetManager();
    AdnetManager(const AdnetManager&) = delete;
    AdnetManager& operator=(const AdnetManager&) = delete;

    // The zone's handle from the library; false when advertising is off.
    bool OpenZone(const std::string& zone);
    uint32_t GetZoneHandle() const { return mZoneHandle; }
    // Takes the billboard into the list and its element's group.
    void Register(ClientBillboard& billboard);
    void Unregister(ClientBillboard& billboard);
    // The frame's step; target is the player's current target (may be null).
    void Process(const GameObject* target);
    void Stop(bool stopped);

    void PropagateCreative(ClientBillboard& billboard);
    void StepCreative(ClientBillboard& billboard);

    struct Media {
        std::string fileName;
        int32_t type = 0;
        engine3d::E3DHandle video;  // a video creative's engine video
    };
    const Media* FindMedia(uint32_t creativeId) const;
    bool IsPending(uint32_t creativeId) const { return mPending.count(creativeId) != 0; }
    size_t GetCacheSize() const { return mCache.size(); }
    const std::vector<ClientBillboard*>& GetBillboards() const { return mBillboards; }

    // "ad_tex<id>.dds" or "ad_video<id>.kmv"; empty for another type.
    static std::string MediaFileName(uint32_t creativeId, int32_t type);
    // Whether the bytes begin as a texture file does ("DDS ").
    static bool HasDdsHeader(const uint8_t* data, uint64_t size);
    // "\"name\" (guid)" as every line names a billboard.
    static std::string Describe(const ClientBillboard& billboard);
    static std::string InspectLine(const ClientBillboard& billboard);

private:
    enum Flag : uint32_t { kStopped = 1u << 0, kNoObjectsShown = 1u << 1 };

    void GetElement(ClientBillboard& billboard);
    void WaitElement(ClientBillboard& billboard);
    void GetCreative(ClientBillboard& billboard);
    void WaitCreative(ClientBillboard& billboard);
    void CreativeReady(ClientBillboard& billboard);
    void WaitMedia(ClientBillboard& billboard);
    void WaitOtherDownload(ClientBillboard& billboard);
    void StoreMedia(ClientBillboard& billboard);
    void ApplyLater(ClientBillboard& billboard);
    void ReportAndRotate(ClientBillboard& billboard);

    // Applies the cached media (12, or 11 while a bound video plays).
    void ApplyCached(ClientBillboard& billboard, const Media& media, bool existing);
    void ApplyMedia(ClientBillboard& billboard, const Media& media);
    // Writes a new media file or reuses a sound one from an earlier run;
    // false (with its line shown) when neither.
    bool StoreFile(ClientBillboard& billboard, const std::string& fileName, int32_t type,
                   const uint8_t* data, uint32_t size);
    // A file of ours from an earlier run that can be shown as it is.
    bool IsUsableFile(const std::string& path, int32_t type) const;
    // Registers the file, makes its engine texture or video, caches it.
    const Media& CacheMedia(uint32_t creativeId, const std::string& fileName, int32_t type);
    // Sets the state and shows the error line (none when empty).
    void Fail(ClientBillboard& billboard, int32_t state, const std::string& error);
    // A download that cannot be shown: state 9 without a creative.
    void FailDownload(ClientBillboard& billboard, const std::string& error);
    // Takes the billboard off its video and the frame's clock, when bound.
    void UnbindVideo(ClientBillboard& billboard);
    void LogError(const char* operation, const std::string& text);

    adnet::AdnetLibrary& mLibrary;
    std::string mMediaFolder;
    engine3d::Engine3d* mEngine;
    uint32_t mFlags = 0;
    uint32_t mZoneHandle = 0;
    std::vector<ClientBillboard*> mBillboards;
    std::map<std::string, std::vector<ClientBillboard*>> mByElement;
    std::set<uint32_t> mPending;
    std::map<uint32_t, Media> mCache;
};
