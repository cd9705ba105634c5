/*
 * Decodes a PNG into a Frame and answers questions about its pixels. ReadPng walks the chunks,
 * joins and inflates the image data, undoes the row filters and packs each pixel into one word.
 * ColourAt and BoundingBox then compare pixels through Near with a tolerance, while SameRect wants
 * exact equality. None of the comparisons looks at alpha. The functions share no state beyond the
 * Frame passed to them.
 */
#pragma once
#include <zlib.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// A frame read back from the screen fixture (ui_probe's pictures, or pixels
// read off a device) as ARGB words, top row first, with the three checks the
// screen tests make: the colour at a point, the bounding box of a colour and
// whether a rectangle is the same in two frames.
namespace framecheck {

struct Frame {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> argb;

    // The row offset is computed in size_t so that a large frame cannot overflow int. In a frame 4
    // wide, At(1, 2) reads word 2 * 4 + 1 = 9. Bounds are the caller's duty.
    uint32_t At(int x, int y) const { return argb[static_cast<size_t>(y) * width + x]; }
};

struct Box {
    // Because both edges are inclusive, a single pixel has left equal to right, and the width is
    // right - left + 1.
    int left = 0, top = 0, right = -1, bottom = -1;  // inclusive; empty when right < left
    bool Empty() const { return right < left; }
};

// Compares blue, green and red in turn and ignores the top byte. 0x102030 and 0x122030 differ by 2
// in red, so they match at tolerance 2 but not at 1.
inline bool Near(uint32_t a, uint32_t b, int tolerance) {
    for (int shift : {0, 8, 16}) {
        // Each channel becomes an int before the subtraction; unsigned values would wrap instead
        // of going negative.
        const int d = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
        if (std::abs(d) > tolerance) {
            return false;
        }
    }
    return true;
}

// True when the pixel's red, green and blue are each within the tolerance.
inline bool ColourAt(const Frame& frame, int x, int y, uint32_t rgb, int tolerance) {
    // The range tests come first so that At is reached only for a point inside the frame; a point
    // outside answers false.
    return x >= 0 && y >= 0 && x < frame.width && y < frame.height &&
           Near(frame.At(x, y), rgb, tolerance);
}

inline Box BoundingBox(const Frame& frame, uint32_t rgb, int tolerance) {
    // Starts inside out, so the first match sets all four edges. Matches at (3, 5) and (7, 2) end
    // as left 3, top 2, right 7, bottom 5.
    Box box{frame.width, frame.height, -1, -1};
    for (int y = 0; y < frame.height; ++y) {
        for (int x = 0; x < frame.width; ++x) {
            if (Near(frame.At(x, y), rgb, tolerance)) {
                box.left = std::min(box.left, x);
                box.top = std::min(box.top, y);
                box.right = std::max(box.right, x);
                box.bottom = std::max(box.bottom, y);
            }
        }
    }
    // Without a match the edges still hold the frame's size, so the default empty box is returned
    // instead.
    return box.right < 0 ? Box{} : box;
}

// Corners are inclusive and only the right and bottom are clipped to the frame, so left and top
// must not be negative. An empty rectangle compares no pixels and counts as the same.
inline bool SameRect(const Frame& a, const Frame& b, int left, int top, int right, int bottom) {
    if (a.width != b.width || a.height != b.height) {
        return false;
    }
    for (int y = top; y <= bottom && y < a.height; ++y) {
        for (int x = left; x <= right && x < a.width; ++x) {
            if ((a.At(x, y) & 0xFFFFFF) != (b.At(x, y) & 0xFFFFFF)) {
                return false;
            }
        }
    }
    return true;
}

// Reads an 8-bit RGB or RGBA, non-interlaced PNG (the kind the probes
// write); false for anything else.
inline bool ReadPng(const std::string& path, Frame& frame) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                     std::istreambuf_iterator<char>());
    // The smallest useful size: the 8-byte signature plus the header chunk, which is 12 bytes of
    // framing around 13 of data.
    if (bytes.size() < 8 + 25) {
        return false;
    }
    // PNG stores integers with the high byte first, so 00 00 01 40 reads as 320. Widening before
    // the shift keeps a high byte of 0x80 or more out of a signed int's sign bit.
    auto be32 = [&bytes](size_t at) {
        return (uint32_t{bytes[at]} << 24) | (uint32_t{bytes[at + 1]} << 16) |
               (uint32_t{bytes[at + 2]} << 8) | bytes[at + 3];
    };
    size_t at = 8;
    int channels = 0;
    std::vector<uint8_t> packed;
    // A chunk is a 4-byte length, a 4-byte type, the data and a 4-byte checksum, hence 12 bytes
    // besides the data. Types other than the two handled here are stepped over.
    while (at + 12 <= bytes.size()) {
        const uint32_t length = be32(at);
        const std::string type(bytes.begin() + static_cast<long>(at + 4),
                               bytes.begin() + static_cast<long>(at + 8));
        if (at + 12 + length > bytes.size()) {
            return false;
        }
        const size_t data = at + 8;
        if (type == "IHDR") {
            frame.width = static_cast<int>(be32(data));
            frame.height = static_cast<int>(be32(data + 4));
            const uint8_t depth = bytes[data + 8];
            const uint8_t colour = bytes[data + 9];
            // Colour type 2 is RGB and 6 is RGBA; the last header byte is the interlace method,
            // where 0 means none.
            if (depth != 8 || (colour != 2 && colour != 6) || bytes[data + 12] != 0) {
                return false;
            }
            channels = colour == 6 ? 4 : 3;
        } else if (type == "IDAT") {
            // An encoder may split the image over several chunks. Together they form one zlib
            // stream, so they must be joined in file order before inflating.
            packed.insert(packed.end(), bytes.begin() + static_cast<long>(data),
                          bytes.begin() + static_cast<long>(data + length));
        }
        at += 12 + length;
    }
    // channels is still 0 if no header chunk was met, and a dimension with its top bit set has
    // become negative by the cast.
    if (channels == 0 || frame.width <= 0 || frame.height <= 0) {
        return false;
    }
    const size_t stride = static_cast<size_t>(frame.width) * channels;
    // Each row carries one filter byte ahead of its pixels: a 10 by 2 RGB image has a stride of 30
    // and inflates to 62 bytes.
    std::vector<uint8_t> raw((stride + 1) * frame.height);
    uLongf rawSize = raw.size();
    // rawSize goes in as the buffer's capacity and comes back as the length produced, so a stream
    // that ends early is refused too.
    if (uncompress(raw.data(), &rawSize, packed.data(), packed.size()) != Z_OK ||
        rawSize != raw.size()) {
        return false;
    }
    // The first row has none above it, and the filters treat the missing one as zeros.
    std::vector<uint8_t> previous(stride, 0);
    std::vector<uint8_t> row(stride);
    frame.argb.assign(static_cast<size_t>(frame.width) * frame.height, 0);
    for (int y = 0; y < frame.height; ++y) {
        const uint8_t filter = raw[y * (stride + 1)];
        const uint8_t* line = &raw[y * (stride + 1) + 1];
        for (size_t i = 0; i < stride; ++i) {
            // a is the byte one pixel to the left, b the one above and c the one above left. They
            // come from rebuilt rows, not from the filtered line, and count as 0 before the left
            // edge.
            const int a = i >= static_cast<size_t>(channels) ? row[i - channels] : 0;
            const int b = previous[i];
            const int c = i >= static_cast<size_t>(channels) ? previous[i - channels] : 0;
            int value = line[i];
            switch (filter) {
                case 1:
                    value += a;
                    break;
                case 2:
                    value += b;
                    break;
                case 3:
                    value += (a + b) / 2;
                    break;
                case 4: {
                    // Picks the neighbour closest to a + b - c, with ties going to a, then b. For
                    // a = 10, b = 20, c = 12 the estimate is 18 and the distances are 8, 2 and 6,
                    // so b is added.
                    const int p = a + b - c;
                    const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
                    value += (pa <= pb && pa <= pc) ? a : (pb <= pc ? b : c);
                    break;
                }
                default:
                    break;
            }
            // Filter sums are modulo 256: 250 + 10 is stored as 4.
            row[i] = static_cast<uint8_t>(value);
        }
        for (int x = 0; x < frame.width; ++x) {
            const uint8_t* p = &row[static_cast<size_t>(x) * channels];
            const uint32_t alpha = channels == 4 ? p[3] : 0xFF;
            frame.argb[static_cast<size_t>(y) * frame.width + x] =
                (alpha << 24) | (uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | p[2];
        }
        // Replaced only after the whole row is rebuilt, since b and c are read from it up to the
        // last byte.
        previous = row;
    }
    return true;
}

}  // namespace framecheck
