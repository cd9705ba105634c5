/*
 * Plays video files from memory: Open copies the file's bytes, sets up demuxer and decoder, and
 * turns the sound track into one sample for the audio device. Each AvVideo record is owned by the
 * service, and its address is the stream handle that Find looks up. Playback goes IsFrameDue,
 * DecodeFrame, CopyFrame, NextFrame: the decode fills the record's BGRA pixels, the copy reads
 * them, and only NextFrame or GotoFrame moves the current index. Timing rests on startMs, which
 * GotoFrame and Resume shift so that due times still fit the game clock.
 */
#include "knclient/engine/AvVideoServices.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/GameClock.h"
#include "core/diagnostics/Log.h"
#include "core/files/AssetFile.h"
#include "core/text/StringRef.h"
#include "platform/sound/AudioDevice.h"
#include "platform/sound/PcmSound.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

namespace {

constexpr int kIoBufferSize = 4096;
// Larger videos are refused: the engine's video textures are small.
constexpr int kMaxSide = 4096;
// Both the resampler's output rate and the rate written into the PcmSound, so the two cannot
// differ.
constexpr int kSoundRate = 44100;
// The device's handles start at 1.
constexpr platform::sound::SampleHandle kNoSound = 0;

}  // namespace

// The demuxer and decoder wrappers the video record holds.
namespace avvideo {

// One demuxer over the bytes of a file held in memory.
struct AvInput {
    const std::vector<uint8_t>* bytes = nullptr;
    int64_t position = 0;
    AVIOContext* io = nullptr;
    AVFormatContext* format = nullptr;

    // Closes the format first, while its I/O context still exists. The buffer is freed through
    // io->buffer because the library may have replaced the one that Open allocated, and
    // avio_context_free does not free it.
    ~AvInput() {
        avformat_close_input(&format);
        if (io != nullptr) {
            av_freep(&io->buffer);
            avio_context_free(&io);
        }
    }

    // Copies at most `size` bytes from the current position. The end must be reported as
    // AVERROR_EOF, since a custom reader should not return 0 there.
    static int Read(void* opaque, uint8_t* buffer, int size) {
        auto* input = static_cast<AvInput*>(opaque);
        const int64_t left = int64_t(input->bytes->size()) - input->position;
        if (left <= 0) {
            return AVERROR_EOF;
        }
        const int count = int(std::min<int64_t>(left, size));
        std::memcpy(buffer, input->bytes->data() + input->position, size_t(count));
        input->position += count;
        return count;
    }
    // AVSEEK_SIZE only asks for the length and leaves the position alone. A target equal to the
    // size is allowed, and the next Read then reports the end; anything outside 0..size fails
    // without moving.
    static int64_t Seek(void* opaque, int64_t offset, int whence) {
        auto* input = static_cast<AvInput*>(opaque);
        const int64_t size = int64_t(input->bytes->size());
        switch (whence & ~AVSEEK_FORCE) {
            case AVSEEK_SIZE:
                return size;
            case SEEK_SET:
                break;
            case SEEK_CUR:
                offset += input->position;
                break;
            case SEEK_END:
                offset += size;
                break;
            default:
                return -1;
        }
        if (offset < 0 || offset > size) {
            return -1;
        }
        input->position = offset;
        return offset;
    }

    // Probes the bytes by their content (no name or extension is trusted).
    bool Open(const std::vector<uint8_t>& data) {
        bytes = &data;
        auto* buffer = static_cast<uint8_t*>(av_malloc(kIoBufferSize));
        if (buffer == nullptr) {
            return false;
        }
        io = avio_alloc_context(buffer, kIoBufferSize, 0, this, &AvInput::Read, nullptr,
                                &AvInput::Seek);
        // Until the I/O context exists nothing else owns the buffer, so it is freed by hand here.
        // On the later failures the destructor cleans up.
        if (io == nullptr) {
            av_free(buffer);
            return false;
        }
        format = avformat_alloc_context();
        if (format == nullptr) {
            return false;
        }
        format->pb = io;
        // Marks the I/O context as the caller's, so closing the format leaves it for the
        // destructor to free.
        format->flags |= AVFMT_FLAG_CUSTOM_IO;
        // On failure the library frees the context and clears the pointer.
        if (avformat_open_input(&format, nullptr, nullptr, nullptr) < 0) {
            return false;
        }
        // Reads ahead in the data to fill in stream parameters that the container's header may not
        // give, such as the frame rate and the codec's details.
        return avformat_find_stream_info(format, nullptr) >= 0;
    }
};

// Owns one decoder. The stream's parameters are copied in before avcodec_open2, because decoders
// read their setup data while opening; a half-opened context is left to the destructor.
struct CodecContext {
    AVCodecContext* context = nullptr;
    ~CodecContext() { avcodec_free_context(&context); }
    bool Open(const AVStream* stream) {
        const AVCodec* decoder = avcodec_find_decoder(stream->codecpar->codec_id);
        if (decoder == nullptr) {
            return false;
        }
        context = avcodec_alloc_context3(decoder);
        return context != nullptr &&
               avcodec_parameters_to_context(context, stream->codecpar) >= 0 &&
               avcodec_open2(context, decoder, nullptr) >= 0;
    }
};

}  // namespace avvideo

using avvideo::AvInput;
using avvideo::CodecContext;

// All state of one open video. Members are destroyed in reverse order, so the decoder goes first,
// then the demuxer, and last the bytes the demuxer reads from.
struct AvVideo {
    std::vector<uint8_t> bytes;
    AvInput input;
    CodecContext codec;
    SwsContext* scale = nullptr;
    // Either allocation can give null; AvVideoServices::Open checks both before anything uses
    // them.
    AVFrame* frame = av_frame_alloc();
    AVPacket* packet = av_packet_alloc();
    int stream = -1;
    int32_t width = 0, height = 0, frameCount = 0;
    double framesPerSecond = 25.0;
    // The frame the next decode shows (0-based), the engine's frame number
    // and the index of the frame in `pixels` (-1: none yet).
    int32_t current = 0;
    int32_t frameNumber = 0;
    int32_t decodedIndex = -1;
    // Set once the demuxer has run out and the decoder was told to hand over its delayed frames;
    // SeekTo clears it.
    bool draining = false;
    // Rows of width * 4 bytes in BGRA without padding, sized once in AvVideoServices::Open.
    std::vector<uint8_t> pixels;
    // Game-clock milliseconds at which frame 0 was due; pause time.
    uint32_t startMs = 0;
    bool paused = false;
    uint32_t pausedAt = 0;
    platform::sound::SampleHandle sound = kNoSound;
    // True after PlaySample succeeded. Pause clears it, so the next DecodeFrame after Resume
    // starts the sound again.
    bool soundStarted = false;
    // 32768 is full volume, and for the pan below it is the centre.
    int32_t volume = 32768;
    int32_t pan = 32768;

    ~AvVideo() {
        sws_freeContext(scale);
        av_frame_free(&frame);
        av_packet_free(&packet);
    }

    // Valid only after the input is open and `stream` holds an index that is not negative.
    AVStream* Stream() const { return input.format->streams[stream]; }

    // Turns a timestamp into a 0-based frame index. With a time base of 1/12800 and 25 frames per
    // second, a stamp 1024 past the start is 0.08 s, so index 2. Rounding absorbs time bases that
    // cannot express the frame duration exactly. A frame without a timestamp counts as the one
    // after the last decoded.
    int32_t IndexOf(const AVFrame& decoded) const {
        const int64_t pts = decoded.best_effort_timestamp;
        if (pts == AV_NOPTS_VALUE) {
            return decodedIndex + 1;
        }
        const int64_t start = Stream()->start_time == AV_NOPTS_VALUE ? 0 : Stream()->start_time;
        return int32_t(std::llround(double(pts - start) * av_q2d(Stream()->time_base) *
                                    framesPerSecond));
    }

    // The next frame out of the decoder; false at the end of the stream.
    bool ReceiveNext() {
        while (true) {
            const int received = avcodec_receive_frame(codec.context, frame);
            if (received == 0) {
                decodedIndex = IndexOf(*frame);
                return true;
            }
            // EAGAIN means the decoder wants another packet. Any other error ends the decode, and
            // so does any failure while draining, when no more packets can follow.
            if (received != AVERROR(EAGAIN) || draining) {
                return false;
            }
            if (av_read_frame(input.format, packet) < 0) {
                // A null packet switches the decoder to draining: frames held back for reordering
                // still come out on the next rounds, before it reports the end.
                draining = true;
                (void)avcodec_send_packet(codec.context, nullptr);
                continue;
            }
            if (packet->stream_index == stream) {
                (void)avcodec_send_packet(codec.context, packet);
            }
            // Packets of other streams are dropped here too; each successful read holds a
            // reference that must be released before the next one.
            av_packet_unref(packet);
        }
    }

    // To the key frame at or before `index`; the decode then runs forward.
    void SeekTo(int32_t index) {
        const int64_t start = Stream()->start_time == AV_NOPTS_VALUE ? 0 : Stream()->start_time;
        // The reverse of IndexOf: index 50 at 25 frames per second is 2 s, which at a time base of
        // 1/12800 is 25600 past the start.
        const int64_t stamp =
            start + int64_t(double(index) / framesPerSecond / av_q2d(Stream()->time_base));
        if (av_seek_frame(input.format, stream, stamp, AVSEEK_FLAG_BACKWARD) < 0) {
            (void)av_seek_frame(input.format, stream, start, AVSEEK_FLAG_BACKWARD);
        }
        // Drops frames from before the seek and ends a drain, after which the decoder would
        // otherwise accept no packets. With decodedIndex at -1 the next DecodeAt must decode at
        // least one frame.
        avcodec_flush_buffers(codec.context);
        decodedIndex = -1;
        draining = false;
    }

    // Brings the frame at `index` into `pixels`. Going forward it decodes every frame between,
    // since later frames may depend on earlier ones; going back it seeks first. If timestamps skip
    // `index`, the first frame past it is taken. False when the stream ends before that or no
    // scaler can be made, and `pixels` then keeps its old picture.
    bool DecodeAt(int32_t index) {
        if (index == decodedIndex) {
            return true;
        }
        if (index < decodedIndex) {
            SeekTo(index);
        }
        while (decodedIndex < index) {
            if (!ReceiveNext()) {
                return false;
            }
        }
        uint8_t* planes[4] = {pixels.data(), nullptr, nullptr, nullptr};
        const int strides[4] = {width * 4, 0, 0, 0};
        // The scaler is reused while size and format stay the same and rebuilt when they change.
        // The output is always width x height, so a frame whose size changes mid-stream still fits
        // `pixels`.
        scale = sws_getCachedContext(scale, frame->width, frame->height,
                                     AVPixelFormat(frame->format), width, height, AV_PIX_FMT_BGRA,
                                     SWS_POINT, nullptr, nullptr, nullptr);
        if (scale == nullptr) {
            return false;
        }
        sws_scale(scale, frame->data, frame->linesize, 0, frame->height, planes, strides);
        return true;
    }

    // Counts the video stream's packets when the container names no count.
    int32_t CountFrames() {
        int32_t count = 0;
        while (av_read_frame(input.format, packet) >= 0) {
            count += packet->stream_index == stream ? 1 : 0;
            av_packet_unref(packet);
        }
        // Counting has read the demuxer to its end, so it goes back to the start for the first
        // decode.
        SeekTo(0);
        return count;
    }
};

namespace {

uint32_t Now() {
    return GameClock::Get()->now;
}

// Milliseconds from frame 0 to the given frame, rounded down: at 25 frames per second frame 50 is
// due at 2000, at 30 frame 1 is due at 33.
uint32_t FrameDueMs(const AvVideo& video, int32_t index) {
    return uint32_t(double(index) * 1000.0 / video.framesPerSecond);
}

// The whole sound track as 16-bit stereo; empty without one.
platform::sound::PcmSound DecodeSound(const std::vector<uint8_t>& bytes) {
    platform::sound::PcmSound pcm;
    // A second demuxer over the same bytes, so reading all the sound does not move the video's own
    // read position.
    AvInput input;
    if (!input.Open(bytes)) {
        return pcm;
    }
    const int index = av_find_best_stream(input.format, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    CodecContext codec;
    if (index < 0 || !codec.Open(input.format->streams[index])) {
        return pcm;
    }
    SwrContext* resample = nullptr;
    AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
    if (swr_alloc_set_opts2(&resample, &stereo, AV_SAMPLE_FMT_S16, kSoundRate,
                            &codec.context->ch_layout, codec.context->sample_fmt,
                            codec.context->sample_rate, 0, nullptr) < 0 ||
        swr_init(resample) < 0) {
        // The resampler may be null here if its allocation failed; swr_free accepts that.
        swr_free(&resample);
        return pcm;
    }
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    auto convert = [&](const AVFrame* in) {
        // This is an upper bound for the samples to come, including those the resampler still
        // holds. The buffer grows by that much and is cut back to what was really made. One sample
        // of both channels takes 4 bytes, so 941 of them take 3764.
        const int room = swr_get_out_samples(resample, in != nullptr ? in->nb_samples : 0);
        if (room <= 0) {
            return;
        }
        const size_t used = pcm.data.size();
        pcm.data.resize(used + size_t(room) * 4);
        uint8_t* out[1] = {pcm.data.data() + used};
        const int made = swr_convert(resample, out, room,
                                     in != nullptr ? const_cast<const uint8_t**>(in->extended_data)
                                                   : nullptr,
                                     in != nullptr ? in->nb_samples : 0);
        pcm.data.resize(used + size_t(std::max(made, 0)) * 4);
    };
    auto drain = [&] {
        // Takes every frame that is ready, so that the decoder has room for the next packet.
        while (avcodec_receive_frame(codec.context, frame) == 0) {
            convert(frame);
        }
    };
    while (av_read_frame(input.format, packet) >= 0) {
        if (packet->stream_index == index && avcodec_send_packet(codec.context, packet) >= 0) {
            drain();
        }
        av_packet_unref(packet);
    }
    (void)avcodec_send_packet(codec.context, nullptr);
    // First the decoder's delayed frames, then, with a null input, the samples left in the
    // resampler. The other way round the last frames would come after the flush.
    drain();
    convert(nullptr);
    av_frame_free(&frame);
    av_packet_free(&packet);
    swr_free(&resample);
    if (!pcm.data.empty()) {
        pcm.rate = kSoundRate;
        pcm.bits = 16;
        pcm.channels = 2;
    }
    return pcm;
}

}  // namespace

AvVideoServices::AvVideoServices(platform::sound::AudioDevice* output) : output_(output) {}

// Goes through Close so that each sample is also stopped and unloaded on the device; the audio
// device must therefore outlive this object.
AvVideoServices::~AvVideoServices() {
    while (!videos_.empty()) {
        Close(videos_.back().get());
    }
}

// Compares the handle with the open videos without reading through it, so null or a stream already
// closed gives null and the callers do nothing or return 0 or false.
AvVideo* AvVideoServices::Find(engine3d::VideoStream stream) const {
    for (const auto& video : videos_) {
        if (video.get() == stream) {
            return video.get();
        }
    }
    return nullptr;
}

engine3d::VideoStream AvVideoServices::Open(const char* fileName) {
    if (fileName == nullptr) {
        return nullptr;
    }
    AssetFile file(InternName(fileName), false);
    if (!file.IsLoaded()) {
        klog::Warning("AvVideoServices", "Open", "Video '%s' could not be read", fileName);
        return nullptr;
    }
    auto video = std::make_unique<AvVideo>();
    // The video keeps its own copy, since the demuxer reads from it long after `file` is gone.
    video->bytes.assign(file.GetData(), file.GetData() + file.GetSize());
    if (video->frame == nullptr || video->packet == nullptr || !video->input.Open(video->bytes)) {
        klog::Warning("AvVideoServices", "Open", "'%s' is no video this client decodes", fileName);
        return nullptr;
    }
    video->stream =
        av_find_best_stream(video->input.format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (video->stream < 0 || !video->codec.Open(video->Stream())) {
        klog::Warning("AvVideoServices", "Open", "'%s' holds no video stream this client decodes",
                      fileName);
        return nullptr;
    }
    video->width = video->codec.context->width;
    video->height = video->codec.context->height;
    if (video->width <= 0 || video->height <= 0 || video->width > kMaxSide ||
        video->height > kMaxSide) {
        klog::Warning("AvVideoServices", "Open", "Video '%s' has a size of %d x %d", fileName,
                      video->width, video->height);
        return nullptr;
    }
    // The average rate is preferred and the stream's base rate is the fallback; with neither,
    // framesPerSecond keeps its default of 25.
    AVRational rate = video->Stream()->avg_frame_rate;
    if (rate.num <= 0 || rate.den <= 0) {
        rate = video->Stream()->r_frame_rate;
    }
    if (rate.num > 0 && rate.den > 0) {
        video->framesPerSecond = av_q2d(rate);
    }
    // nb_frames is 0 when the container does not state it, and the packets are then counted
    // instead. From here on frameCount is at least 1, which GotoFrame's clamp relies on.
    video->frameCount = int32_t(std::min<int64_t>(video->Stream()->nb_frames, INT32_MAX));
    if (video->frameCount <= 0) {
        video->frameCount = video->CountFrames();
    }
    if (video->frameCount <= 0) {
        klog::Warning("AvVideoServices", "Open", "Video '%s' has no frames", fileName);
        return nullptr;
    }
    video->pixels.assign(size_t(video->width) * size_t(video->height) * 4, 0);
    // Frame 0 is due from this moment, so IsFrameDue is true at once.
    video->startMs = Now();
    if (output_ != nullptr) {
        platform::sound::PcmSound pcm = DecodeSound(video->bytes);
        if (!pcm.data.empty()) {
            video->sound = output_->LoadSample(std::move(pcm));
        }
    }
    // The vector holds pointers, so the handle stays valid when other videos are added or closed.
    return videos_.emplace_back(std::move(video)).get();
}

void AvVideoServices::Close(engine3d::VideoStream stream) {
    AvVideo* video = Find(stream);
    if (video == nullptr) {
        return;
    }
    // The device is told to stop before the sample is taken away; erasing the record afterwards
    // frees the decoder and the bytes.
    if (output_ != nullptr && video->sound != kNoSound) {
        output_->StopSample(video->sound);
        output_->UnloadSample(video->sound);
    }
    std::erase_if(videos_, [video](const auto& v) { return v.get() == video; });
}

bool AvVideoServices::IsFrameDue(engine3d::VideoStream stream) {
    const AvVideo* video = Find(stream);
    if (video == nullptr || video->paused) {
        return false;
    }
    // The unsigned difference stays right when the clock wraps, or when GotoFrame puts startMs
    // before zero. On the last frame `current` no longer advances, so this stays true and
    // IsFinished has to end the playback.
    return Now() - video->startMs >= FrameDueMs(*video, video->current);
}

void AvVideoServices::DecodeFrame(engine3d::VideoStream stream) {
    AvVideo* video = Find(stream);
    if (video == nullptr) {
        return;
    }
    if (!video->DecodeAt(video->current)) {
        klog::Warning("AvVideoServices", "DecodeFrame", "Frame %d of %d could not be decoded",
                      video->current + 1, video->frameCount);
    }
    // Set even when the decode failed, so a damaged last frame still lets IsFinished become true.
    video->frameNumber = video->current + 1;
    // The sound starts with the first decoded frame rather than in Open. If PlaySample fails, the
    // next DecodeFrame tries again.
    if (output_ != nullptr && video->sound != kNoSound &&
        !video->soundStarted && !video->paused) {
        video->soundStarted = output_->PlaySample(video->sound, 1);
    }
}

int32_t AvVideoServices::GetFrameNumber(engine3d::VideoStream stream) {
    const AvVideo* video = Find(stream);
    return video != nullptr ? video->frameNumber : 0;
}

int32_t AvVideoServices::GetFrameCount(engine3d::VideoStream stream) {
    const AvVideo* video = Find(stream);
    return video != nullptr ? video->frameCount : 0;
}

// Changes only the reported number, and with it IsFinished; the frame that the next decode shows
// stays the same.
void AvVideoServices::SetFrameNumber(engine3d::VideoStream stream, int32_t number) {
    if (AvVideo* video = Find(stream)) {
        video->frameNumber = number;
    }
}

void AvVideoServices::CopyFrame(engine3d::VideoStream stream, uint8_t* destination, int32_t pitch,
                                int32_t height, int32_t x, int32_t y) {
    const AvVideo* video = Find(stream);
    if (video == nullptr || destination == nullptr || x < 0 || y < 0 || pitch <= 0) {
        return;
    }
    // Clipped to the destination: whole pixels of the row's pitch, `height`
    // rows; bytes past the copied pixels stay as they were.
    const int32_t columns = std::min(video->width, pitch / 4 - x);
    const int32_t rows = std::min(video->height, height - y);
    if (columns <= 0 || rows <= 0) {
        return;
    }
    for (int32_t row = 0; row < rows; ++row) {
        uint8_t* out = destination + size_t(y + row) * size_t(pitch) + size_t(x) * 4;
        std::memcpy(out, video->pixels.data() + size_t(row) * size_t(video->width) * 4,
                    size_t(columns) * 4);
        for (int32_t col = 0; col < columns; ++col) {
            // Forces full opacity in the destination, whatever alpha the decoded picture carries.
            out[col * 4 + 3] = 0xff;
        }
    }
}

// Stops at the last index and never wraps around; a caller that loops uses GotoFrame(0).
void AvVideoServices::NextFrame(engine3d::VideoStream stream) {
    AvVideo* video = Find(stream);
    if (video != nullptr && video->current + 1 < video->frameCount) {
        ++video->current;
    }
}

void AvVideoServices::GotoFrame(engine3d::VideoStream stream, int32_t frame) {
    AvVideo* video = Find(stream);
    if (video == nullptr) {
        return;
    }
    // An index out of range goes to the nearest end. The reported frame number changes only with
    // the next DecodeFrame.
    video->current = std::clamp(frame, 0, video->frameCount - 1);
    video->SeekTo(video->current);
    // Moves the start back so that the chosen frame is due now: for frame 50 at 25 frames per
    // second, 2000 ms before the present.
    video->startMs = Now() - FrameDueMs(*video, video->current);
}

int32_t AvVideoServices::GetWidth(engine3d::VideoStream stream) {
    const AvVideo* video = Find(stream);
    return video != nullptr ? video->width : 0;
}

int32_t AvVideoServices::GetHeight(engine3d::VideoStream stream) {
    const AvVideo* video = Find(stream);
    return video != nullptr ? video->height : 0;
}

bool AvVideoServices::IsFinished(engine3d::VideoStream stream) {
    const AvVideo* video = Find(stream);
    return video != nullptr && video->frameNumber == video->frameCount;
}

void AvVideoServices::Pause(engine3d::VideoStream stream) {
    AvVideo* video = Find(stream);
    if (video == nullptr || video->paused) {
        return;
    }
    video->paused = true;
    video->pausedAt = Now();
    // `soundStarted` implies a loaded sample, so the handle needs no check of its own.
    if (output_ != nullptr && video->soundStarted) {
        output_->StopSample(video->sound);
        video->soundStarted = false;
    }
}

bool AvVideoServices::Resume(engine3d::VideoStream stream) {
    AvVideo* video = Find(stream);
    if (video == nullptr) {
        return false;
    }
    // True for any open video, paused or not. After a pause of 3000 ms the start moves 3000 ms
    // later, so playback goes on with the same frame instead of rushing to catch up.
    if (video->paused) {
        video->paused = false;
        video->startMs += Now() - video->pausedAt;
    }
    return true;
}

// 0.5 gives 16384; values outside 0..1 are clamped first.
int32_t AvVideoServices::VolumeValue(float volume) {
    return int32_t(std::clamp(volume, 0.0f, 1.0f) * 32768.0f);
}

// Left, -1, gives 0, the centre 32768 and right, 1, gives 65536.
int32_t AvVideoServices::PanValue(float pan) {
    return int32_t((std::clamp(pan, -1.0f, 1.0f) + 1.0f) * 32768.0f);
}

void AvVideoServices::SetVolume(engine3d::VideoStream stream, float volume) {
    AvVideo* video = Find(stream);
    if (video == nullptr) {
        return;
    }
    // Remembered even without a sound track, so GetTrackVolume still reports it. The device takes
    // volume and pan together, so the stored pan is turned back into -1..1 and sent along.
    video->volume = VolumeValue(volume);
    if (output_ != nullptr && video->sound != kNoSound) {
        output_->SetSampleVolumePan(video->sound, float(video->volume) / 32768.0f,
                                    float(video->pan) / 32768.0f - 1.0f);
    }
}

void AvVideoServices::SetPan(engine3d::VideoStream stream, float pan) {
    AvVideo* video = Find(stream);
    if (video == nullptr) {
        return;
    }
    // The counterpart of SetVolume: a pan of 0.5 is stored as 49152 and goes out as 49152 / 32768
    // - 1 = 0.5, with the stored volume beside it.
    video->pan = PanValue(pan);
    if (output_ != nullptr && video->sound != kNoSound) {
        output_->SetSampleVolumePan(video->sound, float(video->volume) / 32768.0f,
                                    float(video->pan) / 32768.0f - 1.0f);
    }
}

int32_t AvVideoServices::GetTrackVolume(engine3d::VideoStream stream) const {
    const AvVideo* video = Find(stream);
    return video != nullptr ? video->volume : 0;
}

int32_t AvVideoServices::GetTrackPan(engine3d::VideoStream stream) const {
    const AvVideo* video = Find(stream);
    return video != nullptr ? video->pan : 0;
}

bool AvVideoServices::HasSound(engine3d::VideoStream stream) const {
    const AvVideo* video = Find(stream);
    return video != nullptr && video->sound != kNoSound;
}
