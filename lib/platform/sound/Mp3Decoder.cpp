/*
 * Turns an MPEG audio file held in memory into one block of 16-bit PCM. The whole input is fed to
 * mpg123 at once, then read back in chunks until the decoder runs dry, fails or changes format.
 * Audio decoded before such a stop still counts as success; when nothing decodes, out is left
 * empty.
 */
#include "platform/sound/Mp3Decoder.h"

#include <mpg123.h>

#include <memory>
#include <mutex>

namespace platform::sound {
namespace {

struct HandleDeleter {
    void operator()(mpg123_handle* handle) const { mpg123_delete(handle); }
};

}  // namespace

bool DecodeMp3(const uint8_t* data, size_t size, PcmSound& out, std::string& error) {
    static std::once_flag initOnce;
    // Library set-up runs once per process, even when several threads decode their first file at
    // the same time.
    std::call_once(initOnce, [] { mpg123_init(); });
    out = PcmSound{};
    if (data == nullptr || size == 0) {
        error = "empty file";
        return false;
    }
    int rc = MPG123_OK;
    std::unique_ptr<mpg123_handle, HandleDeleter> handle(mpg123_new(nullptr, &rc));
    if (!handle) {
        error = "decoder unavailable";
        return false;
    }
    mpg123_param(handle.get(), MPG123_ADD_FLAGS, MPG123_QUIET, 0.0);
    // Drops the default output formats and allows just signed 16-bit at these rates, so the fixed
    // out.bits = 16 below matches what the decoder delivers.
    mpg123_format_none(handle.get());
    for (long rate : {8000L, 11025L, 12000L, 16000L, 22050L, 24000L, 32000L, 44100L, 48000L}) {
        mpg123_format(handle.get(), rate, MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
    }
    if (mpg123_open_feed(handle.get()) != MPG123_OK ||
        mpg123_feed(handle.get(), data, size) != MPG123_OK) {
        error = "decoder refused the stream";
        return false;
    }
    unsigned char buffer[16384];
    for (;;) {
        size_t done = 0;
        rc = mpg123_read(handle.get(), buffer, sizeof(buffer), &done);
        if (rc == MPG123_NEW_FORMAT) {
            long rate = 0;
            int channels = 0;
            int encoding = 0;
            mpg123_getformat(handle.get(), &rate, &channels, &encoding);
            if (!out.data.empty() &&
                (out.rate != static_cast<uint32_t>(rate) || out.channels != channels)) {
                break;  // a format change mid-file: keep what came before it
            }
            out.rate = static_cast<uint32_t>(rate);
            out.channels = static_cast<uint16_t>(channels);
            out.bits = 16;
            continue;
        }
        // Appended before rc is checked, because the last read can hand over bytes together with
        // MPG123_NEED_MORE.
        out.data.insert(out.data.end(), buffer, buffer + done);
        if (rc != MPG123_OK) {
            break;  // MPG123_NEED_MORE at the end of the bytes, or an error
        }
    }
    if (out.data.empty() || out.rate == 0) {
        out = PcmSound{};
        error = "no MPEG audio frame";
        return false;
    }
    // Cuts a partial last frame. Stereo has 4 bytes a frame, so 4098 bytes become 4096.
    const size_t frame = static_cast<size_t>(out.channels) * 2u;
    out.data.resize(out.data.size() - out.data.size() % frame);
    return true;
}

}  // namespace platform::sound
