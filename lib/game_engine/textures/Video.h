#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "core/text/StringRef.h"
#include "game_engine/EngineHandle.h"
#include "game_engine/textures/VideoServices.h"

namespace engine3d {

class E3D_FileServices;
class MaterialFactory;
class Texture;
struct CustomMaterial;

// What a video needs around it: the decoder, the file-name services, where
// content lies and the material factory, which makes and releases its texture.
struct VideoContext {
    VideoServices* services = nullptr;
    E3D_FileServices* files = nullptr;
    std::string contentRoot = ".";
    MaterialFactory* materials = nullptr;
};

// One video by name: its stream and a created 32-bit texture of the next
// power-of-two size with the frame centred in it.
class Video {
public:
    Video(const VideoContext& context, StringRef name);
    ~Video();
    Video(const Video&) = delete;
    Video& operator=(const Video&) = delete;

    bool Open();
    void Update(bool loop);
    void SetFrame(int32_t index);
    Texture* GetTexture(const CustomMaterial* instance);
    void Process(bool loop);
    bool Release();
    void Close();
    bool IsDone();
    void Pause();
    bool Resume();
    void SetVolume(float volume);
    void SetPan(float pan);
    E3DHandle GetTextureHandle() const;

    StringRef GetName() const { return name_; }
    bool HasStream() const { return stream_ != nullptr; }
    int32_t GetFrameCount() const { return frameCount_; }
    int32_t GetCurrentFrame() const { return currentFrame_; }
    int32_t GetWidth() const { return width_; }
    int32_t GetHeight() const { return height_; }
    int32_t GetXOffset() const { return xOffset_; }
    int32_t GetYOffset() const { return yOffset_; }
    Texture* GetTextureObject() const { return texture_; }
    const EngineHandle& GetHandle() const { return handle_; }

private:
    void CopyIntoTexture();

    const VideoContext& context_;
    EngineHandle handle_;
    StringRef name_;
    bool opened_ = false, paused_ = false;
    int32_t frameCount_ = 0, currentFrame_ = 0;
    int32_t width_ = 0, height_ = 0, xOffset_ = 0, yOffset_ = 0;
    VideoStream stream_ = nullptr;
    Texture* texture_ = nullptr;
};

// The videos by name.
class VideoFactory {
public:
    explicit VideoFactory(VideoContext context) : context_(std::move(context)) {}
    ~VideoFactory();
    VideoFactory(const VideoFactory&) = delete;
    VideoFactory& operator=(const VideoFactory&) = delete;

    Video* OpenVideo(StringRef name);
    bool CloseVideo(StringRef name);
    Video* FindVideo(StringRef name) const;
    VideoContext& GetContext() { return context_; }

private:
    VideoContext context_;
    std::map<StringRef, std::unique_ptr<Video>> videos_;
};

}  // namespace engine3d
