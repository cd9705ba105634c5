/*
 * Runs the advertising library once per frame and owns what the billboards share: the zone, the
 * registration lists, the set of running downloads and the media cache. OpenZone must succeed
 * before Process does any library work, and billboards are stepped only while the zone's status is
 * complete. Process passes each registered billboard to StepCreative, whose handlers call back
 * into the file, cache and failure helpers here. Media goes from the library's bytes to a file
 * through StoreFile, then to an engine material and a cache entry through CacheMedia. Billboards
 * are held as plain pointers, so each one has to unregister before it is destroyed.
 */
#include "knclient/objects/advertising/AdnetManager.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "core/diagnostics/Log.h"
#include "core/diagnostics/LogDeviceManager.h"
#include "core/files/DataBaseManager.h"
#include "core/text/StringRef.h"
#include "game_engine/Engine3d.h"
#include "game_engine/MyThunk.h"
#include "knclient/game/links/AdnetConsole.h"
#include "knclient/objects/advertising/ClientBillboard.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/registry/ObjectClassId.h"

namespace {

// Material surface type of an advertising texture.
constexpr int32_t kMediaSurfaceType = 0x23;

}  // namespace

AdnetManager::AdnetManager(adnet::AdnetLibrary& library, std::string mediaFolder,
                           engine3d::Engine3d* engine)
    : mLibrary(library), mMediaFolder(std::move(mediaFolder)), mEngine(engine) {}

// Clears the back pointers, so a billboard that outlives the manager does not call Unregister on
// it from its own destructor.
AdnetManager::~AdnetManager() {
    for (ClientBillboard* billboard : mBillboards) {
        billboard->SetManager(nullptr);
    }
}

bool AdnetManager::OpenZone(const std::string& zone) {
    mZoneHandle = mLibrary.OpenZone(zone);
    return mZoneHandle != 0;
}

// A billboard belongs to one manager at a time: registering it again here changes nothing, and one
// held by another manager is taken from it first. The list and the element group must always be
// changed together.
void AdnetManager::Register(ClientBillboard& billboard) {
    if (billboard.GetManager() == this) {
        return;
    }
    if (billboard.GetManager() != nullptr) {
        billboard.GetManager()->Unregister(billboard);
    }
    mBillboards.push_back(&billboard);
    mByElement[billboard.GetElementName()].push_back(&billboard);
    billboard.SetManager(this);
}

void AdnetManager::Unregister(ClientBillboard& billboard) {
    if (billboard.GetManager() != this) {
        return;
    }
    mBillboards.erase(std::remove(mBillboards.begin(), mBillboards.end(), &billboard),
                      mBillboards.end());
    const auto group = mByElement.find(billboard.GetElementName());
    if (group != mByElement.end()) {
        std::vector<ClientBillboard*>& list = group->second;
        list.erase(std::remove(list.begin(), list.end(), &billboard), list.end());
        // Empty groups are dropped, so each key in mByElement has at least one billboard.
        if (list.empty()) {
            mByElement.erase(group);
        }
    }
    billboard.SetManager(nullptr);
}

// Stopping only sets a flag that Process tests; the zone, the registrations and the creative
// states stay, so the walk resumes where it was.
void AdnetManager::Stop(bool stopped) {
    mFlags = stopped ? (mFlags | kStopped) : (mFlags & ~kStopped);
}

void AdnetManager::LogError(const char* operation, const std::string& text) {
    if (LogDevice* log = LogDeviceManager::Get()->GetLogDevice("AdnetLog")) {
        log->Log(LogLevel::Error, "AdnetManager", operation, "%s", text.c_str());
    }
    AdnetConsole::Error(text);
}

void AdnetManager::Process(const GameObject* target) {
    if (mZoneHandle != 0 && (mFlags & kStopped) == 0) {
        // A failed network update is logged but does not end the frame, since the zone's status
        // and the billboards can still be handled.
        if (mLibrary.NetUpdate() != adnet::kOk) {
            LogError("Process", "ADN_NetUpdate failed.");
        }
        int32_t status = 0;
        if (mLibrary.GetStatus(mZoneHandle, status) != adnet::kOk) {
            LogError("Process", "ADN_GetStatus failed.");
        } else if (status == adnet::kStatusComplete) {
            // A step may register or drop billboards; the frame steps the list
            // as it stood.
            const std::vector<ClientBillboard*> billboards = mBillboards;
            for (ClientBillboard* billboard : billboards) {
                if (billboard->GetManager() == this) {
                    StepCreative(*billboard);
                }
            }
        } else if (status == adnet::kStatusNoObjects && (mFlags & kNoObjectsShown) == 0) {
            // The flag limits the warning to one line, as this status can come back every frame.
            mFlags |= kNoObjectsShown;
            AdnetConsole::Warning("Object(s) not found for zone.");
        }
    }
    // Runs even when advertising is stopped or has no zone, so a targeted billboard can still be
    // inspected while the console is open.
    if (AdnetConsole::IsVisible() && target != nullptr &&
        target->GetTypeId() == static_cast<uint32_t>(ObjectClassId::Billboard)) {
        if (const auto* billboard = dynamic_cast<const ClientBillboard*>(
                static_cast<ClientGameObject*>(target->GetClientObject()))) {
            AdnetConsole::SetInspectText(InspectLine(*billboard));
        }
    }
}

std::string AdnetManager::Describe(const ClientBillboard& billboard) {
    return "\"" + billboard.GetElementName() + "\" (" + std::to_string(billboard.GetGuid()) + ")";
}

std::string AdnetManager::InspectLine(const ClientBillboard& billboard) {
    const BillboardCreative& creative = billboard.Creative();
    char angle[32];
    // The facing value is a cosine between -1 and 1, such as -0.500000, so it fits the buffer
    // easily.
    std::snprintf(angle, sizeof(angle), "%f", static_cast<double>(creative.impression.facing));
    return "Name: \"" + billboard.GetElementName() +
           "\"  GUID: " + std::to_string(billboard.GetGuid()) +
           "  IEH: " + std::to_string(creative.elementHandle) +
           "  CEH: " + std::to_string(creative.creativeHandle) + "  Angle: " + angle +
           "  Size: " + std::to_string(creative.impression.projectedSize);
}

// Gives the new creative handle to the other billboards of the same element and sets them to wait
// on it, so the whole group shows one creative without asking for its own. The caller is skipped
// because it has already set its state.
void AdnetManager::PropagateCreative(ClientBillboard& billboard) {
    const auto group = mByElement.find(billboard.GetElementName());
    if (group == mByElement.end()) {
        return;
    }
    for (ClientBillboard* other : group->second) {
        if (other != &billboard) {
            other->SetCreative(billboard.Creative().creativeHandle);
        }
    }
}

// The pointer refers to the entry inside the map. Later insertions do not move map entries and no
// method here erases one, so it stays valid as long as the manager.
const AdnetManager::Media* AdnetManager::FindMedia(uint32_t creativeId) const {
    const auto found = mCache.find(creativeId);
    return found == mCache.end() ? nullptr : &found->second;
}

bool AdnetManager::HasDdsHeader(const uint8_t* data, uint64_t size) {
    return data != nullptr && size >= 4 && std::memcmp(data, "DDS ", 4) == 0;
}

std::string AdnetManager::MediaFileName(uint32_t creativeId, int32_t type) {
    if (type == adnet::kMediaImage) {
        return "ad_tex" + std::to_string(creativeId) + ".dds";
    }
    if (type == adnet::kMediaVideo) {
        return "ad_video" + std::to_string(creativeId) + ".kmv";
    }
    return std::string();
}

// Accepts a non-empty regular file within the size limit. lstat examines a symbolic link itself,
// so a link is refused as not regular. For images the first four bytes must also be the texture
// header; videos get no content check.
bool AdnetManager::IsUsableFile(const std::string& path, int32_t type) const {
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode) || status.st_size <= 0 ||
        static_cast<uint64_t>(status.st_size) > kMaxMediaBytes) {
        return false;
    }
    if (type != adnet::kMediaImage) {
        return true;
    }
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    uint8_t head[4] = {};
    const ssize_t got = ::read(fd, head, sizeof(head));
    ::close(fd);
    // A short read or a read error fails the length comparison, so head is compared only when all
    // four bytes were read.
    return got == static_cast<ssize_t>(sizeof(head)) && HasDdsHeader(head, sizeof(head));
}

bool AdnetManager::StoreFile(ClientBillboard& billboard, const std::string& fileName, int32_t type,
                             const uint8_t* data, uint32_t size) {
    (void)billboard;
    std::error_code error;
    // An error here is not tested, because a missing folder makes the open below fail and that is
    // reported.
    std::filesystem::create_directories(mMediaFolder, error);
    const std::string path = mMediaFolder + "/" + fileName;
    // Created new, never through a link: media files are never overwritten.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
        if (errno == EEXIST && IsUsableFile(path, type)) {
            // The same creative from an earlier run: shown as it is.
            return true;
        }
        AdnetConsole::Error("Failed to create media file \"" + path + "\"!");
        return false;
    }
    uint32_t written = 0;
    while (written < size) {
        // write may take fewer bytes than asked, so the loop continues from where it stopped: 1000
        // bytes taken as 600 and then 400 need two passes.
        const ssize_t step = ::write(fd, data + written, size - written);
        if (step <= 0) {
            break;
        }
        written += static_cast<uint32_t>(step);
    }
    const bool closed = ::close(fd) == 0;
    // A partial file must be removed, or a later run could accept it: an image cut off after its
    // header would still pass IsUsableFile.
    if (written != size || !closed) {
        ::unlink(path.c_str());
        AdnetConsole::Error("Failed to write media file \"" + path + "\"!");
        return false;
    }
    return true;
}

// Makes the stored file known to the engine under its bare name and fills the cache entry. The
// returned reference is to the map's own entry, not to the local media.
const AdnetManager::Media& AdnetManager::CacheMedia(uint32_t creativeId,
                                                    const std::string& fileName, int32_t type) {
    const std::string path = mMediaFolder + "/" + fileName;
    // The file is registered before the engine is asked for a texture or video, since those calls
    // get only its name and not its folder.
    DataBaseManager::GetInstance().AddLooseFile(
        InternName(fileName.c_str()), InternName(mMediaFolder.c_str()), InternName(path.c_str()));
    Media media;
    media.fileName = fileName;
    media.type = type;
    // Without an engine or thunk the entry is still cached, but with no material and a null video
    // handle.
    if (mEngine != nullptr && mEngine->GetThunk() != nullptr) {
        engine3d::MyThunk& thunk = *mEngine->GetThunk();
        const StringRef name = InternName(fileName.c_str());
        engine3d::E3DHandle texture;
        if (type == adnet::kMediaImage) {
            (void)thunk.LoadTexture(name);
            texture = thunk.LocateTexture(name);
        } else {
            media.video = mEngine->CreateVideo(name);
            texture = thunk.GetVideoTexture(media.video);
        }
        // The material takes the file name as its own name, the same name SwapInMedia later uses
        // as the replacement on the mesh.
        const engine3d::E3DHandle material = mEngine->CreateMaterialFromTexture(name, texture);
        if (!material.IsNull()) {
            mEngine->SetSurfaceType(material, kMediaSurfaceType);
            mEngine->SetMaterialUseGlobalLight(material, false);
        }
    }
    return mCache[creativeId] = media;
}

void AdnetManager::Fail(ClientBillboard& billboard, int32_t state, const std::string& error) {
    billboard.Creative().state = state;
    if (!error.empty()) {
        AdnetConsole::Error(error);
    }
}

// Clears the creative's id and handle on top of setting the failed state. Anything that still
// needs the id, such as erasing the pending mark, has to happen before this call.
void AdnetManager::FailDownload(ClientBillboard& billboard, const std::string& error) {
    billboard.Creative().creativeHandle = 0;
    billboard.Creative().creativeId = 0;
    Fail(billboard, BillboardCreative::kMediaFailed, error);
}
