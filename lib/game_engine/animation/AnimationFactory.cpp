/*
 * Finds animations by name, caches them, and unloads idle ones to keep memory in step with demand.
 * LocateAnimation tries the cache, then the index of opened packs, then a loose file, and stores a
 * null entry when all fail. Pack animations are read in full at that point, while loose ones stay
 * empty until Load. Update sweeps the cache a piece at a time, queues animations with no users,
 * and unloads the oldest once the queue exceeds a share of the indexed names. That share is
 * adjusted from the reads and unloads counted over a window of frames.
 */
#include "game_engine/animation/AnimationFactory.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "core/files/AssetFile.h"
#include "game_engine/E3D_FileServices.h"
#include "game_engine/Engine3dLog.h"
#include "game_engine/render/RenderSeams.h"
#include "platform/os/File.h"

namespace engine3d {

namespace {

// Holds the most recently constructed factory; it does not own it.
AnimationFactory* gInstance = nullptr;

// A pack name from a script: "./" in front is dropped and every folder
// component must be a plain content name, so the pack stays under the root.
bool PackRelativePath(const char* name, std::string& out) {
    std::string text = name;
    while (text.rfind("./", 0) == 0 || text.rfind(".\\", 0) == 0) {
        text.erase(0, 2);
    }
    out.clear();
    size_t start = 0;
    for (;;) {
        const size_t end = text.find_first_of("/\\", start);
        // Without a further separator, end is npos and the oversized length makes substr take the
        // rest of the text. Both separators come out as '/', so "a\b" becomes "a/b" if its parts
        // pass the check.
        const std::string part = text.substr(start, end - start);
        if (!platform::os::IsSafeContentName(part)) {
            return false;
        }
        out += part;
        if (end == std::string::npos) {
            return true;
        }
        out += '/';
        start = end + 1;
    }
}

// Times a scope: the counter stops on every way out of it, and a null monitor makes both calls
// vanish.
class OptionalCounter {
public:
    OptionalCounter(PerformanceMonitorLink* monitor, int id) : monitor_(monitor), id_(id) {
        if (monitor_ != nullptr) {
            monitor_->StartCounter(id_);
        }
    }
    ~OptionalCounter() {
        if (monitor_ != nullptr) {
            monitor_->StopCounter(id_);
        }
    }
    OptionalCounter(const OptionalCounter&) = delete;
    OptionalCounter& operator=(const OptionalCounter&) = delete;

private:
    PerformanceMonitorLink* monitor_;
    int id_;
};

}  // namespace

AnimationFactory::AnimationFactory(const AnimationFactoryLinks& links) : links_(links) {
    scan_ = loaded_.end();
    gInstance = this;
}

// A newer factory may have published itself since, and its pointer must survive this one's
// destruction.
AnimationFactory::~AnimationFactory() {
    if (gInstance == this) {
        gInstance = nullptr;
    }
}

AnimationFactory* AnimationFactory::Instance() {
    return gInstance;
}

UberAnim* AnimationFactory::GetPack(int slot) const {
    return slot >= 0 && slot < kPackSlots ? slots_[size_t(slot)].pack.get() : nullptr;
}

// Expects a slot already checked for range. Animations read from the pack own their keys and stay
// cached after it closes.
void AnimationFactory::ReleaseSlot(int slot) {
    Slot& s = slots_[size_t(slot)];
    if (s.pack == nullptr) {
        return;
    }
    // Names this pack provided go back to the latest other pack that holds
    // them, or leave the index.
    const UberAnim* old = s.pack.get();
    for (const UberAnim::Entry& e : old->GetEntries()) {
        auto it = packIndex_.find(e.name);
        // Another pack has since taken this name, so its index entry must stay as it is.
        if (it == packIndex_.end() || it->second.pack != old) {
            continue;
        }
        PackEntry best;
        // Real orders start at 1, so 0 lets the first holder in. If packs of order 3 and 7 both
        // hold the name, 7 wins whatever their slot numbers.
        uint64_t bestOrder = 0;
        for (const Slot& other : slots_) {
            if (other.pack == nullptr || other.pack.get() == old || other.order < bestOrder) {
                continue;
            }
            for (const UberAnim::Entry& candidate : other.pack->GetEntries()) {
                if (candidate.name == e.name) {
                    best = {other.pack.get(), &candidate};
                    bestOrder = other.order;
                    break;
                }
            }
        }
        if (best.pack != nullptr) {
            it->second = best;
        } else {
            packIndex_.erase(it);
        }
    }
    // Comes last because the loop walks this pack's entries and compares index pointers with it.
    s.pack.reset();  // closes both handles
}

// A refused or unfound name still puts a pack object in the slot and returns true. In slot 0 that
// alone turns off the loose-file lookup in LocateAnimation.
bool AnimationFactory::OpenPack(StringRef name, int slot) {
    if (slot < 0 || slot >= kPackSlots) {
        Engine3dLog("AnimationFactory::OpenPack: slot %d of %s is not 0..10\n", slot, name.c_str());
        return false;
    }
    ReleaseSlot(slot);
    std::string relative, path;
    if (!PackRelativePath(name.c_str(), relative)) {
        Engine3dLog("AnimationFactory::OpenPack: refused the pack name %s\n", name.c_str());
    } else if (auto found = platform::os::FindContentPath(links_.contentRoot, relative + ".ubr")) {
        path = *found;
    }
    Slot& s = slots_[size_t(slot)];
    s.pack = std::make_unique<UberAnim>(name, path);
    s.order = nextOrder_++;
    IndexPack(slot);
    return true;
}

// Overwrites names from earlier packs, so the latest opened wins. The index keeps the addresses of
// the entries, so they must not move until ReleaseSlot has removed them.
void AnimationFactory::IndexPack(int slot) {
    UberAnim* pack = slots_[size_t(slot)].pack.get();
    for (const UberAnim::Entry& e : pack->GetEntries()) {
        packIndex_[e.name] = {pack, &e};
    }
}

// Takes ownership; a null animation records a miss. emplace never replaces an entry, so a name
// already present keeps its animation and that one is returned.
Animation* AnimationFactory::Enter(StringRef name, std::unique_ptr<Animation> animation) {
    auto [it, inserted] = loaded_.emplace(name, std::move(animation));
    return it->second.get();
}

Animation* AnimationFactory::LocateAnimation(StringRef name) {
    // A remembered miss is also found here and returns null without touching the disk or raising
    // the miss count again.
    if (auto it = loaded_.find(name); it != loaded_.end()) {
        return it->second.get();
    }
    if (auto it = packIndex_.find(name); it != packIndex_.end()) {
        std::unique_ptr<Animation> animation;
        {
            // The inner scope stops the timer as soon as the read ends, leaving the cache
            // insertion out of the measurement.
            OptionalCounter timer(links_.monitor, kReadTimer);
            animation = it->second.pack->Read(*it->second.entry);
        }
        if (animation != nullptr) {
            ++frameReads_;
            return Enter(name, std::move(animation));
        }
        Engine3dLog("AnimationFactory::LocateAnimation: %s can't be read from its pack %s\n",
                    name.c_str(), it->second.pack->GetName().c_str());
    } else if (slots_[0].pack == nullptr && links_.files != nullptr) {
        if (!platform::os::IsSafeContentName(name.c_str())) {
            Engine3dLog("AnimationFactory::LocateAnimation: refused the animation name %s\n",
                        name.c_str());
        } else if (links_.files->FileExists(
                       InternName((std::string(name.c_str()) + ".anm").c_str()))) {
            // Only the existence of the file has been checked; Load reads its contents later. This
            // path does not count as a read in the unload traffic.
            return Enter(name, std::make_unique<Animation>(name));
        }
    }
    ++misses_;
    return Enter(name, nullptr);
}

void AnimationFactory::Load(Animation& animation) {
    if (animation.IsLoaded() || links_.files == nullptr) {
        return;
    }
    // Set before reading, so the mark stands even if the file proves bad.
    animation.flags |= Animation::kLoaded;
    const std::string fileName = std::string(animation.name.c_str()) + ".anm";
    const StringRef file = InternName(fileName.c_str());
    AssetFile chunks(file, links_.files->LoadFile(file), true);
    uint8_t major = 0, minor = 0;
    char text[512];
    if (!chunks.FindChunk("animation", major, minor)) {
        std::snprintf(text, sizeof text, "Bad Animation File: %s missing chunk data\n",
                      fileName.c_str());
        links_.files->RaiseError(text, kErrorSource, kMissingChunkLine);
    }
    if (major != 1 || minor != 0) {
        std::snprintf(text, sizeof text, "Bad Animation File: %s bad version number\n",
                      fileName.c_str());
        links_.files->RaiseError(text, kErrorSource, kBadVersionLine);
    }
    ByteReader& payload = chunks.Reader();
    // Tracks read before the data ran out are kept, and the message reports how many there are.
    if (!animation.ReadLoose(payload) && payload.IsExhausted()) {
        Engine3dLog("AnimationFactory::Load: %s ends early; %zu of its tracks were read\n",
                    fileName.c_str(), animation.tracks.size());
    }
}

float AnimationFactory::GetDuration(StringRef name) {
    Animation* animation = LocateAnimation(name);
    if (animation == nullptr) {
        return 0.0f;
    }
    // Needed for a loose animation, which LocateAnimation enters without reading its duration.
    Load(*animation);
    return animation->duration;
}

// The stored list position makes removal constant time, but it is valid only while kQueued is set,
// so flag and position must change together.
void AnimationFactory::Dequeue(Animation& animation) {
    if ((animation.flags & Animation::kQueued) != 0) {
        queue_.erase(animation.queuePosition);
        animation.flags &= ~Animation::kQueued;
    }
}

// The animation must already be out of the queue, or the queue would keep a dangling pointer.
void AnimationFactory::Unload(std::map<StringRef, std::unique_ptr<Animation>>::iterator it) {
    OptionalCounter timer(links_.monitor, kUnloadTimer);
    // Erasing invalidates the iterator, so the sweep steps past the entry first.
    if (scan_ == it) {
        ++scan_;
    }
    loaded_.erase(it);
    ++frameUnloads_;
}

void AnimationFactory::Update() {
    if (scan_ == loaded_.end()) {
        scan_ = loaded_.begin();
    }
    // Misses use up the budget too. A cache of 250 entries takes three frames to sweep: 100, 100
    // and 50.
    for (int n = 0; n < kScanPerFrame && scan_ != loaded_.end(); ++n, ++scan_) {
        Animation* a = scan_->second.get();
        if (a == nullptr) {
            continue;
        }
        const bool queued = (a->flags & Animation::kQueued) != 0;
        if (a->useCount == 0 && !queued) {
            a->flags |= Animation::kQueued;
            // Joining at the back keeps the queue in the order in which animations were found
            // idle, so the longest idle leave first.
            a->queuePosition = queue_.insert(queue_.end(), a);
        } else if (a->useCount != 0 && queued) {
            Dequeue(*a);
        }
    }
    // With 2000 indexed names and a fraction of 0.1, 200 idle animations are kept. With no names
    // indexed the limit is 0 and the queue is emptied each frame.
    const size_t keep = size_t(std::lrint(double(packIndex_.size()) * double(fraction_)));
    while (queue_.size() > keep) {
        Animation* a = queue_.front();
        Dequeue(*a);
        // An animation may have gained a user since the sweep queued it; then it only leaves the
        // queue.
        if (a->useCount == 0) {
            Unload(loaded_.find(a->name));
        }
    }
    windowReads_ += frameReads_;
    windowUnloads_ += frameUnloads_;
    frameReads_ = frameUnloads_ = 0;
    if (++windowFrames_ >= kWindowFrames) {
        const int32_t traffic = windowReads_ + windowUnloads_;
        // Quiet windows with few unloads shrink the share; busy ones with unloads grow it. 30
        // reads and 20 unloads make 50, above 40, so 0.10 becomes 0.11; 10 reads and 3 unloads
        // bring it back down. Other mixes leave it alone.
        if (traffic <= kQuietTraffic) {
            if (windowUnloads_ < kFewUnloads) {
                fraction_ = std::max(fraction_ - kFractionStep, minimum_);
            }
        } else if (fraction_ < maximum_ && windowUnloads_ > 0) {
            fraction_ = std::min(fraction_ + kFractionStep, maximum_);
        }
        windowReads_ = windowUnloads_ = windowFrames_ = 0;
    }
}

void AnimationFactory::SetUnloadLimits(float minimum, float maximum) {
    minimum_ = minimum;
    maximum_ = maximum;
    // The minimum is applied last, so it wins if the two limits cross. The new share takes effect
    // at the next Update.
    fraction_ = std::max(std::min(fraction_, maximum_), minimum_);
}

bool AnimationFactory::WriteAnimationCache() const {
    const std::string path = links_.writableFolder + "/animation_cache.txt";
    std::FILE* out = std::fopen(path.c_str(), "w");
    if (out == nullptr) {
        return false;
    }
    for (const auto& [name, animation] : loaded_) {
        // Remembered misses are null entries and are left out of the listing.
        if (animation != nullptr) {
            std::fprintf(out, "%s\n", name.c_str());
        }
    }
    std::fclose(out);
    return true;
}

size_t AnimationFactory::GetCachedCount() const {
    size_t n = 0;
    for (const auto& entry : loaded_) {
        n += entry.second != nullptr ? 1 : 0;
    }
    return n;
}

// Unlike LocateAnimation, this neither reads nor records a miss. A loose animation counts as
// cached even before Load has run.
bool AnimationFactory::IsCached(StringRef name) const {
    auto it = loaded_.find(name);
    return it != loaded_.end() && it->second != nullptr;
}

}  // namespace engine3d
