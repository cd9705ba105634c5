/*
 * Plays a named video into a texture the renderer can use, and keeps such videos by name. Opening
 * finds the .kmv file, opens a decoder stream and makes a texture that holds the picture centred.
 * From then on Process or GetTexture polls the decoder, and a due frame is decoded, copied into
 * the texture and stepped past. Stream and texture end separately: Close drops the stream and
 * leaves the last picture, Release drops both. The factory's videos refer to its one context, so
 * the decoder and material factory named there must outlive them.
 */
#include "game_engine/textures/Video.h"

#include <cstdio>

#include "game_engine/E3D_FileServices.h"
#include "game_engine/Engine3dLog.h"
#include "game_engine/materials/CustomMaterial.h"
#include "game_engine/materials/MaterialFactory.h"
#include "game_engine/textures/Texture.h"
#include "platform/os/File.h"

namespace engine3d {

namespace {

// Doubles from 1 until v is reached, so 640 gives 1024, 512 stays 512, and 0 or less gives 1. The
// bound at 1 << 30 keeps the shift from overflowing.
int32_t NextPowerOfTwo(int32_t v) {
    int32_t p = 1;
    while (p < v && p < (1 << 30)) {
        p <<= 1;
    }
    return p;
}

}  // namespace

Video::Video(const VideoContext& context, StringRef name) : context_(context), name_(name) {
    handle_.Install(this, HandleTag::Video);
}

Video::~Video() {
    Close();
    (void)Release();
}

bool Video::Open() {
    if (texture_ != nullptr) {  // reopened: a fresh texture for the stream
        (void)Release();
    }
    // The name carries no extension. An empty answer from the file services keeps this plain name
    // for the content search.
    std::string file = std::string(name_.c_str()) + ".kmv";
    if (context_.files != nullptr) {
        const std::string resolved = context_.files->ResolveFileName(InternName(file.c_str()));
        if (!resolved.empty()) {
            file = resolved;
        }
    }
    if (context_.services == nullptr) {
        return false;
    }
    const auto path = platform::os::FindContentFile(context_.contentRoot, file);
    if (!path) {
        Engine3dLog("Video::Open: %s is not a video in the content folder\n", file.c_str());
        return false;
    }
    VideoServices& services = *context_.services;
    stream_ = services.Open(path->c_str());
    if (stream_ == nullptr) {
        return false;
    }
    services.SetFrameNumber(stream_, 0);
    frameCount_ = services.GetFrameCount(stream_);
    width_ = services.GetWidth(stream_);
    height_ = services.GetHeight(stream_);
    const int32_t textureWidth = NextPowerOfTwo(width_);
    const int32_t textureHeight = NextPowerOfTwo(height_);
    // Half the unused texels go on each side: a 640 x 480 video in a 1024 x 512 texture starts at
    // (192, 16).
    xOffset_ = (textureWidth - width_) / 2;
    yOffset_ = (textureHeight - height_) / 2;
    texture_ = context_.materials != nullptr
                   ? context_.materials->CreateTexture(name_.c_str(), textureWidth, textureHeight)
                   : nullptr;
    // Without a texture the stream is of no use, so it is closed here and HasStream stays false
    // after the failure.
    if (texture_ == nullptr) {
        services.Close(stream_);
        stream_ = nullptr;
        return false;
    }
    opened_ = true;
    return true;
}

// Lock may give no memory; the texture then keeps its earlier picture and must not be unlocked.
void Video::CopyIntoTexture() {
    if (texture_ == nullptr) {
        return;
    }
    int32_t pitch = 0;
    if (uint8_t* texels = texture_->Lock(pitch); texels != nullptr) {
        context_.services->CopyFrame(stream_, texels, pitch, texture_->height, xOffset_, yOffset_);
        texture_->Unlock();
    }
}

// Shows the current frame first and moves the stream on afterwards, so currentFrame_ names the
// picture in the texture and not the one to come. When looping, the finished stream goes back to
// frame 1; otherwise NextFrame leaves it on the last.
void Video::Update(bool loop) {
    if (stream_ == nullptr || context_.services == nullptr) {
        return;
    }
    VideoServices& services = *context_.services;
    services.DecodeFrame(stream_);
    currentFrame_ = services.GetFrameNumber(stream_);
    CopyIntoTexture();
    if (loop && services.IsFinished(stream_)) {
        services.GotoFrame(stream_, 1);
        return;
    }
    services.NextFrame(stream_);
}

// Takes a 0-based index while the decoder counts from 1, so index 0 asks for frame 1. A stream
// already at that number is neither decoded nor copied again.
void Video::SetFrame(int32_t index) {
    currentFrame_ = index + 1;
    if (stream_ == nullptr || context_.services == nullptr ||
        context_.services->GetFrameNumber(stream_) == index + 1) {
        return;
    }
    context_.services->GotoFrame(stream_, index + 1);
    context_.services->DecodeFrame(stream_);
    CopyIntoTexture();
}

// A material with kPinFrame shows its own frameIndex and ignores the clock; any other use advances
// the video when a frame is due, always looping. After Close the texture is still returned with
// its last picture.
Texture* Video::GetTexture(const CustomMaterial* instance) {
    if (texture_ == nullptr) {
        return nullptr;
    }
    if (instance != nullptr && (instance->flags & CustomMaterial::kPinFrame) != 0) {
        SetFrame(static_cast<int32_t>(instance->frameIndex));
    } else if (stream_ != nullptr && context_.services->IsFrameDue(stream_)) {
        Update(true);
    }
    return texture_;
}

void Video::Process(bool loop) {
    if (stream_ != nullptr && context_.services->IsFrameDue(stream_)) {
        Update(loop);
    }
}

void Video::Close() {
    if (stream_ != nullptr && context_.services != nullptr) {
        context_.services->Close(stream_);
    }
    stream_ = nullptr;
}

bool Video::Release() {
    Close();
    if (texture_ == nullptr) {
        return false;
    }
    // The texture is released by name, so the name must be read before the pointer is dropped. The
    // pointer goes whatever the answer, which makes a second Release return false and do nothing.
    const bool released =
        context_.materials != nullptr && context_.materials->ReleaseTexture(texture_->name);
    texture_ = nullptr;
    return released;
}

bool Video::IsDone() {
    return stream_ != nullptr && context_.services->IsFinished(stream_);
}

void Video::Pause() {
    if (!paused_ && stream_ != nullptr) {
        context_.services->Pause(stream_);
        paused_ = true;
    }
}

bool Video::Resume() {
    if (paused_ && stream_ != nullptr) {
        paused_ = false;
        return context_.services->Resume(stream_);
    }
    return false;
}

void Video::SetVolume(float volume) {
    if (stream_ != nullptr) {
        context_.services->SetVolume(stream_, volume);
    }
}

void Video::SetPan(float pan) {
    if (stream_ != nullptr) {
        context_.services->SetPan(stream_, pan);
    }
}

E3DHandle Video::GetTextureHandle() const {
    return texture_ != nullptr ? E3DHandle::Of(texture_->handle) : E3DHandle{};
}

VideoFactory::~VideoFactory() {
    videos_.clear();
}

Video* VideoFactory::FindVideo(StringRef name) const {
    auto it = videos_.find(name);
    return it != videos_.end() ? it->second.get() : nullptr;
}

// A video that still has its stream is returned as it is, without rewinding. One that was closed
// is opened again under the same object, which replaces its texture, so texture pointers taken
// earlier must be fetched anew.
Video* VideoFactory::OpenVideo(StringRef name) {
    if (Video* video = FindVideo(name); video != nullptr) {
        if (!video->HasStream() && !video->Open()) {
            return nullptr;
        }
        return video;
    }
    auto video = std::make_unique<Video>(context_, name);
    if (!video->Open()) {
        return nullptr;  // its stream closes and its texture goes with it
    }
    // Stored only once it has opened, so a name that fails the first time leaves no entry behind.
    return (videos_[name] = std::move(video)).get();
}

bool VideoFactory::CloseVideo(StringRef name) {
    auto it = videos_.find(name);
    if (it == videos_.end()) {
        return false;
    }
    // Erasing destroys the Video along with its stream and texture; pointers from FindVideo or
    // OpenVideo are dead afterwards.
    videos_.erase(it);
    return true;
}

}  // namespace engine3d
