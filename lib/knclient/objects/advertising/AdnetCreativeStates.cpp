// The creative states a billboard walks: element, creative, media, showing.
#include <string>

#include "knclient/game/links/AdnetConsole.h"
#include "knclient/game/links/BillboardVideoManager.h"
#include "knclient/objects/advertising/AdnetManager.h"
#include "knclient/objects/advertising/ClientBillboard.h"

namespace {

std::string Handle(uint32_t handle) {
    return std::to_string(handle);
}

}  // namespace

// Each call runs the handler of the current state once, and a state set by that handler is acted
// on only at the next call. The full path is kGetElement, kWaitElement, kGetCreative,
// kWaitCreative, kCreativeReady, kWaitMedia, kStoreMedia, kShowing, so a fresh download needs at
// least seven calls before it shows. Cached or stored media skips the two media states. A
// billboard without a manager is left untouched.
void AdnetManager::StepCreative(ClientBillboard& billboard) {
    if (billboard.GetManager() == nullptr) {
        return;
    }
    switch (billboard.Creative().state) {
        case BillboardCreative::kGetElement:
            GetElement(billboard);
            break;
        case BillboardCreative::kWaitElement:
            WaitElement(billboard);
            break;
        case BillboardCreative::kGetCreative:
            GetCreative(billboard);
            break;
        case BillboardCreative::kWaitCreative:
            WaitCreative(billboard);
            break;
        case BillboardCreative::kCreativeReady:
            CreativeReady(billboard);
            break;
        case BillboardCreative::kWaitMedia:
            WaitMedia(billboard);
            break;
        case BillboardCreative::kWaitOtherDownload:
            WaitOtherDownload(billboard);
            break;
        case BillboardCreative::kStoreMedia:
            StoreMedia(billboard);
            break;
        case BillboardCreative::kApplyLater:
            ApplyLater(billboard);
            break;
        // Both failed states share the handler of a shown creative because it polls the element
        // for rotation, which is how a billboard leaves a failure and asks for its next creative.
        case BillboardCreative::kCreativeFailed:
        case BillboardCreative::kMediaFailed:
        case BillboardCreative::kShowing:
            ReportAndRotate(billboard);
            break;
        default:
            // 2: the element is unusable; above 12: nothing.
            break;
    }
}

// Asks the library for the element by name and keeps the handle, which later serves the status
// polls, the creative requests and the impression reports. A failure ends in kElementFailed, a
// state StepCreative has no handler for, so the billboard then rests until something else sets its
// state.
void AdnetManager::GetElement(ClientBillboard& billboard) {
    BillboardCreative& creative = billboard.Creative();
    uint32_t handle = 0;
    if (mLibrary.GetInventoryElementHandle(billboard.GetElementName(), handle) == adnet::kOk) {
        creative.elementHandle = handle;
        creative.state = BillboardCreative::kWaitElement;
        AdnetConsole::Info("ADN_GetInventoryElementHandle returned handle " + Handle(handle) +
                           " for element " + Describe(billboard) + ".");
        return;
    }
    creative.elementHandle = 0;
    Fail(billboard, BillboardCreative::kElementFailed,
         "ADN_GetInventoryElementHandle failed for " + Describe(billboard) + " element!");
}

// Polls the element request. A pending status matches no branch, so the state stays and the next
// call polls again; any status other than complete or pending drops the handle and fails the
// element.
void AdnetManager::WaitElement(ClientBillboard& billboard) {
    BillboardCreative& creative = billboard.Creative();
    int32_t status = 0;
    if (mLibrary.GetStatus(creative.elementHandle, status) != adnet::kOk) {
        creative.elementHandle = 0;
        Fail(billboard, BillboardCreative::kElementFailed,
             "ADN_GetStatus failed for inventory element info request!");
    } else if (status == adnet::kStatusComplete) {
        creative.state = BillboardCreative::kGetCreative;
        AdnetConsole::Info("Inventory element info for " + Describe(billboard) + " received.");
    } else if (status != adnet::kStatusPending) {
        creative.elementHandle = 0;
        Fail(billboard, BillboardCreative::kElementFailed,
             "Inventory element info request for " + Describe(billboard) + " failed!");
    }
}

// Requests the element's current creative the first time and the following one on each later
// visit, which comes after a rotation. The two library calls differ only in name, so the name is
// kept for the console lines.
void AdnetManager::GetCreative(ClientBillboard& billboard) {
    BillboardCreative& creative = billboard.Creative();
    const bool first = creative.Has(BillboardCreative::kFirstCreative);
    // Cleared before the request is made, so even a failed first request is followed by a request
    // for the next creative, not the current one again.
    creative.Set(BillboardCreative::kFirstCreative, false);
    const char* function =
        first ? "ADN_GetCurrentCrexForInventoryElement" : "ADN_GetNextCrexForInventoryElement";
    uint32_t handle = 0;
    const int32_t result =
        first ? mLibrary.GetCurrentCrexForInventoryElement(creative.elementHandle, handle)
              : mLibrary.GetNextCrexForInventoryElement(creative.elementHandle, handle);
    if (result == adnet::kOk) {
        creative.creativeHandle = handle;
        creative.state = BillboardCreative::kWaitCreative;
        AdnetConsole::Info(std::string(function) + " returned handle " + Handle(handle) +
                           " for element " + Describe(billboard) + ".");
        // The handle must be stored before this, since it is read back from this billboard and
        // given to the others that show the same element.
        PropagateCreative(billboard);
        return;
    }
    std::string why = "Failed!";
    if (result == adnet::kInvalidParameter) {
        why = "Invalid parameter!";
    } else if (result == adnet::kNoCreativeExecution) {
        why = "No creative execution found for element " + Describe(billboard) + ".";
    }
    Fail(billboard, BillboardCreative::kCreativeFailed, std::string(function) + ": " + why);
}

// Polls the creative's information request; the media itself is requested later, in CreativeReady.
// Billboards that got their handle through PropagateCreative enter the walk here as well.
void AdnetManager::WaitCreative(ClientBillboard& billboard) {
    BillboardCreative& creative = billboard.Creative();
    int32_t status = 0;
    if (mLibrary.GetStatus(creative.creativeHandle, status) != adnet::kOk) {
        creative.elementHandle = 0;
        creative.creativeHandle = 0;
        Fail(billboard, BillboardCreative::kCreativeFailed,
             "ADN_GetStatus failed for creative execution info request!");
    } else if (status == adnet::kStatusComplete) {
        creative.state = BillboardCreative::kCreativeReady;
    } else if (status != adnet::kStatusPending) {
        // The element handle is kept here, so ReportAndRotate can still see the element rotate and
        // move on to another creative.
        creative.creativeHandle = 0;
        Fail(billboard, BillboardCreative::kCreativeFailed,
             "Creative execution info request for " + Describe(billboard) + " failed!");
    }
}

// Picks the cheapest source for the media: the cache, another billboard's running download, a file
// on disk, and last a new download. The creative id has to be read first because the cache and the
// pending set are both keyed by it.
void AdnetManager::CreativeReady(ClientBillboard& billboard) {
    BillboardCreative& creative = billboard.Creative();
    creative.creativeId = mLibrary.GetID(creative.creativeHandle);
    if (const Media* media = FindMedia(creative.creativeId)) {
        ApplyCached(billboard, *media, true);
        return;
    }
    // If billboard A is already downloading creative 42, billboard B waits here for A's result, so
    // the creative is not requested twice.
    if (IsPending(creative.creativeId)) {
        creative.state = BillboardCreative::kWaitOtherDownload;
        return;
    }
    // A file of this creative kept from an earlier run is shown without a
    // download.
    const int32_t type = mLibrary.GetType(creative.creativeHandle);
    // The name depends only on id and type, which is what lets a later run find the file: creative
    // 42 as an image is ad_tex42.dds. An unknown type gives an empty name and goes on to the
    // download, where StoreMedia rejects it.
    const std::string fileName = MediaFileName(creative.creativeId, type);
    if (!fileName.empty() && IsUsableFile(mMediaFolder + "/" + fileName, type)) {
        ApplyCached(billboard, CacheMedia(creative.creativeId, fileName, type), true);
        return;
    }
    const int32_t result = mLibrary.GetCrex(creative.creativeHandle);
    if (result == adnet::kOk) {
        // Marks the creative as in progress for all billboards of this manager. The mark has to be
        // erased on each way out of the download, or the others would stay in kWaitOtherDownload.
        mPending.insert(creative.creativeId);
        creative.state = BillboardCreative::kWaitMedia;
        AdnetConsole::Info("Downloading media for " + Describe(billboard) + "...");
        return;
    }
    creative.creativeHandle = 0;
    std::string error = "ADN_GetCrex failed!";
    if (result == adnet::kInvalidParameter) {
        error = "Invalid parameter passed to ADN_GetCrex!";
    } else if (result == adnet::kNetworkError) {
        error = "A network error occured!";
    }
    Fail(billboard, BillboardCreative::kMediaFailed, error);
}

// Polls the download started in CreativeReady. On success the pending mark is left in place for
// StoreMedia to remove, because the media is not in the cache yet.
void AdnetManager::WaitMedia(ClientBillboard& billboard) {
    BillboardCreative& creative = billboard.Creative();
    int32_t status = 0;
    if (mLibrary.GetStatus(creative.creativeHandle, status) != adnet::kOk) {
        creative.elementHandle = 0;
        mPending.erase(creative.creativeId);
        Fail(billboard, BillboardCreative::kMediaFailed,
             "ADN_GetStatus failed for media data request!");
    } else if (status == adnet::kStatusComplete) {
        creative.state = BillboardCreative::kStoreMedia;
        AdnetConsole::Info("Media successfully downloaded for element " + Describe(billboard) +
                           "...");
    } else if (status != adnet::kStatusPending) {
        creative.creativeHandle = 0;
        // Releases billboards waiting for this creative; they find no cache entry and fail in
        // turn.
        mPending.erase(creative.creativeId);
        Fail(billboard, BillboardCreative::kMediaFailed,
             "Media data request for " + Describe(billboard) + " failed.");
    }
}

// Waits for the billboard that owns the download. The pending mark is gone before the outcome is
// read, so a cache entry means success and its absence means that the download failed.
void AdnetManager::WaitOtherDownload(ClientBillboard& billboard) {
    BillboardCreative& creative = billboard.Creative();
    if (IsPending(creative.creativeId)) {
        return;
    }
    if (const Media* media = FindMedia(creative.creativeId)) {
        ApplyCached(billboard, *media, true);
        return;
    }
    // No console line is written here, since the billboard that ran the download has already
    // reported the error.
    creative.creativeHandle = 0;
    creative.state = BillboardCreative::kMediaFailed;
}

// Checks the downloaded bytes, writes them to the media folder, then caches and applies them. The
// checks run from cheap to costly, and nothing reaches the disk until type, name, size and header
// have passed.
void AdnetManager::StoreMedia(ClientBillboard& billboard) {
    BillboardCreative& creative = billboard.Creative();
    // Erased before anything can fail, because FailDownload sets creativeId to 0 and the key would
    // be lost. Waiting billboards cannot step in between, as the cache is filled within this same
    // call.
    mPending.erase(creative.creativeId);
    const uint8_t* data = nullptr;
    uint32_t size = 0;
    if (mLibrary.GetBinaryData(creative.creativeHandle, data, size) != adnet::kOk) {
        FailDownload(billboard,
                     "ADN_GetBinaryData failed for element " + Describe(billboard) + "!");
        return;
    }
    creative.state = BillboardCreative::kShowing;
    const int32_t type = mLibrary.GetType(creative.creativeHandle);
    const std::string fileName = MediaFileName(creative.creativeId, type);
    if (fileName.empty()) {
        FailDownload(billboard,
                     "Downloaded ad media is invalid media type " + std::to_string(type));
        return;
    }
    const char* name = mLibrary.GetName(creative.creativeHandle);
    if (name == nullptr) {
        FailDownload(billboard, "ADN_GetName returned NULL");
        return;
    }
    AdnetConsole::Info(std::string(type == adnet::kMediaImage
                                       ? "Successfully downloaded image media '"
                                       : "Successfully downloaded video media '") +
                       name + "'.");
    // Downloaded bytes become a file: only a sane size and, for an image,
    // the texture's own header are taken.
    if (data == nullptr || size == 0 || size > kMaxMediaBytes ||
        (type == adnet::kMediaImage && !HasDdsHeader(data, size))) {
        // A file of exactly 64 MiB (67108864 bytes) is accepted and one byte more ends here. A
        // video is judged by its size alone, as the header test applies to images.
        FailDownload(billboard,
                     "Downloaded media for " + Describe(billboard) + " is not valid media!");
        return;
    }
    if (!StoreFile(billboard, fileName, type, data, size)) {
        // StoreFile has shown its own line.
        FailDownload(billboard, std::string());
        return;
    }
    // Caching comes before applying: if a playing video postpones the change, ApplyLater has to
    // find the media by creative id.
    ApplyCached(billboard, CacheMedia(creative.creativeId, fileName, type), false);
}

// Holds the new media back until the bound video has stopped playing, then makes the swap that
// ApplyCached postponed. The media is looked up again by id, as no reference to it is kept between
// calls.
void AdnetManager::ApplyLater(ClientBillboard& billboard) {
    BillboardCreative& creative = billboard.Creative();
    if (creative.Has(BillboardCreative::kVideoPlaying)) {
        return;
    }
    const Media* media = FindMedia(creative.creativeId);
    if (media == nullptr) {
        creative.state = BillboardCreative::kMediaFailed;
        return;
    }
    // The old video must be unbound before ApplyMedia, which may bind a new one to the same
    // billboard.
    UnbindVideo(billboard);
    AdnetConsole::Info("Applying media \"" + media->fileName + "\" to element " +
                       Describe(billboard) + "...");
    ApplyMedia(billboard, *media);
}

// Undoes what ApplyMedia does for a video: the binding, the flag and the clock observer go
// together. Without a bound video it does nothing, so callers need not check first.
void AdnetManager::UnbindVideo(ClientBillboard& billboard) {
    BillboardCreative& creative = billboard.Creative();
    if (!creative.Has(BillboardCreative::kVideoBound)) {
        return;
    }
    BillboardVideoManager::Instance().Unbind(&billboard);
    creative.Set(BillboardCreative::kVideoBound, false);
    billboard.UnregisterClockObserver();
}

// Common end of every route to media, whether cached, found on disk or just downloaded. The
// existing flag only decides whether a console line is written.
void AdnetManager::ApplyCached(ClientBillboard& billboard, const Media& media, bool existing) {
    BillboardCreative& creative = billboard.Creative();
    // A playing video is not cut off; a bound one that is still waiting to play is replaced at
    // once.
    if (creative.Has(BillboardCreative::kVideoBound) &&
        creative.Has(BillboardCreative::kVideoPlaying)) {
        creative.state = BillboardCreative::kApplyLater;
        return;
    }
    UnbindVideo(billboard);
    if (existing) {
        AdnetConsole::Info("Applying existing media \"" + media.fileName + "\" to element " +
                           Describe(billboard) + "...");
    }
    ApplyMedia(billboard, media);
}

// Swaps the mesh's material to the media's file name, and for a video also binds the engine video
// and joins the clock. Callers unbind any earlier video first.
void AdnetManager::ApplyMedia(ClientBillboard& billboard, const Media& media) {
    BillboardCreative& creative = billboard.Creative();
    billboard.SwapInMedia(media.fileName);
    if (media.type == adnet::kMediaVideo) {
        BillboardVideoManager::Instance().Bind(&billboard, media.video);
        creative.Set(BillboardCreative::kVideoBound, true);
        billboard.RegisterClockObserver();
    }
    creative.state = BillboardCreative::kShowing;
}

// Reports the impression, then polls the element for rotation. An element that has not been seen
// and was not reported as seen costs no update call.
void AdnetManager::ReportAndRotate(ClientBillboard& billboard) {
    BillboardCreative& creative = billboard.Creative();
    adnet::Impression& impression = creative.impression;
    if (impression.inView != 0 || creative.Has(BillboardCreative::kReportedInView)) {
        const int32_t result = mLibrary.UpdateInventoryElement(creative.elementHandle,
                                                               creative.creativeHandle, impression);
        // The update can run every frame, so a line is written only when the result differs from
        // the last one: three successes and then a failure add a single line for the failure.
        if (result != creative.lastUpdateResult) {
            creative.lastUpdateResult = result;
            const std::string line =
                std::string("ADN_UpdateInventoryElement ") +
                (result == adnet::kOk ? " updating successfully... [GUID: " : " failing! [GUID: ") +
                std::to_string(billboard.GetGuid()) + " Name: \"" + billboard.GetElementName() +
                "\" Handle: " + Handle(creative.elementHandle) + "]";
            if (result == adnet::kOk) {
                AdnetConsole::Info(line);
            } else {
                AdnetConsole::Error(line);
            }
        }
        // Remembers what was just sent so that leaving view is reported once. With inView 1, then
        // 0, then 0, the first two frames send an update and the third sends none. Clearing inView
        // makes the next ray trace prove visibility afresh.
        creative.Set(BillboardCreative::kReportedInView, impression.inView != 0);
        impression.inView = 0;
    }
    int32_t status = 0;
    if (mLibrary.GetStatus(creative.elementHandle, status) == adnet::kOk &&
        status == adnet::kStatusRotate) {
        // The element handle is kept, so the walk resumes at the creative request. The old media
        // stays on the mesh until ApplyMedia swaps in the new one.
        creative.state = BillboardCreative::kGetCreative;
        creative.creativeId = 0;
        AdnetConsole::Info("Inventory element [GUID: " + std::to_string(billboard.GetGuid()) +
                           " Name: \"" + billboard.GetElementName() + "\"] rotating...");
    }
}
