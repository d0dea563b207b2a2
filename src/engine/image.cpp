/*
 * Checks PNG and JPEG bytes by walking their chunks or markers, without decoding a pixel, and
 * reworks decoded RGBA pictures by area averaging and a round crop. The header reader tells the
 * format and size, and the other byte checks then judge whether the rest is whole and in
 * proportion. They keep no state and answer damaged input with an empty, false or partial result.
 * The last function clears leftover partial files from a directory.
 */
#include "engine/image.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <system_error>
#include <vector>

namespace eng {
namespace {

// Both readers take the most significant byte first, as PNG and JPEG store numbers, and check no
// bounds: the caller makes sure the bytes are there.
uint32_t be32(const uint8_t* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}
int be16(const uint8_t* p) {
    return (p[0] << 8) | p[1];
}

}  // namespace

std::optional<ImageHeader> readImageHeader(const std::vector<uint8_t>& b) {
    static constexpr uint8_t kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (b.size() >= 24 && std::equal(kPng, kPng + 8, b.begin())) {
        // The first chunk must be an IHDR of exactly 13 bytes. The 24 bytes asked for above are
        // signature 8, length 4, type 4, width 4 and height 4.
        if (be32(&b[8]) != 13 || b[12] != 'I' || b[13] != 'H' || b[14] != 'D' || b[15] != 'R')
            return std::nullopt;
        const uint32_t w = be32(&b[16]), h = be32(&b[20]);
        // The upper bound is PNG's own, and it also keeps both sizes within int for the casts
        // below.
        if (w == 0 || h == 0 || w > 0x7fffffff || h > 0x7fffffff) return std::nullopt;
        return ImageHeader{ImageFormat::Png, int(w), int(h)};
    }
    if (b.size() >= 4 && b[0] == 0xff && b[1] == 0xd8) {
        // Walk the markers to the first start of frame, which holds the size.
        size_t i = 2;
        while (i + 4 <= b.size()) {
            if (b[i] != 0xff) return std::nullopt;
            const uint8_t m = b[i + 1];
            if (m == 0xff) {  // fill byte
                ++i;
                continue;
            }
            // These markers stand alone, with no length after them; reading one would take the
            // next marker's bytes for a size and lose the walk.
            if (m == 0xd8 || (m >= 0xd0 && m <= 0xd7) || m == 0x01) {
                i += 2;
                continue;
            }
            const int len = be16(&b[i + 2]);
            if (len < 2) return std::nullopt;
            // C4, C8 and CC lie in the start-of-frame range but are not frames (C4 holds Huffman
            // tables), so their bytes are no size.
            const bool sof = m >= 0xc0 && m <= 0xcf && m != 0xc4 && m != 0xc8 && m != 0xcc;
            if (sof) {
                // Marker 2, length 2, precision 1, height 2 and width 2 make the 9 bytes needed.
                // The length counts itself but not the marker, hence at least 7.
                if (i + 9 > b.size() || len < 7) return std::nullopt;
                const int h = be16(&b[i + 5]), w = be16(&b[i + 7]);
                if (w == 0 || h == 0) return std::nullopt;
                return ImageHeader{ImageFormat::Jpeg, w, h};
            }
            if (m == 0xd9 || m == 0xda) return std::nullopt;  // no frame before the data
            i += 2 + size_t(len);
        }
    }
    return std::nullopt;
}

int jpegScanCount(const std::vector<uint8_t>& b) {
    if (b.size() < 4 || b[0] != 0xff || b[1] != 0xd8) return 0;
    int scans = 0;
    size_t i = 2;
    while (i + 4 <= b.size()) {
        if (b[i] != 0xff) return scans;
        const uint8_t m = b[i + 1];
        if (m == 0xff || m == 0xd8 || (m >= 0xd0 && m <= 0xd7) || m == 0x01) {
            // A fill byte moves on by one only, since the FF after it may begin the real marker:
            // in FF FF DA the marker is FF DA.
            i += m == 0xff ? 1 : 2;
            continue;
        }
        if (m == 0xd9) return scans;
        const size_t len = size_t(be16(&b[i + 2]));
        if (len < 2) return scans;
        i += 2 + len;
        if (m != 0xda) continue;
        ++scans;
        // The scan's data runs to the next marker that is not a stuffed byte or a restart.
        while (i + 1 < b.size() &&
               !(b[i] == 0xff && b[i + 1] != 0 && !(b[i + 1] >= 0xd0 && b[i + 1] <= 0xd7)))
            ++i;
    }
    return scans;
}

// Reads the IHDR fields at fixed offsets without checking the signature, so the answer means
// something only for bytes readImageHeader took for a PNG. For 100 × 50 RGBA at 8 bits a row is
// 401 bytes, raw is 20050 and allowed is 20050 + 313 + 1024 = 21387.
bool pngDataFitsPicture(const std::vector<uint8_t>& b) {
    if (b.size() < 33) return false;
    const uint64_t w = be32(&b[16]), h = be32(&b[20]);
    const int depth = b[24], colour = b[25];
    const int channels = colour == 2 ? 3 : colour == 4 ? 2 : colour == 6 ? 4 : 1;
    // Each row: a filter byte and its samples (interlacing adds a filter byte per row of each
    // of its seven passes). Deflate's stored blocks, the worst case, add 5 bytes per 64 KB.
    const uint64_t raw = h * (1 + (w * channels * depth + 7) / 8) + (b[28] ? 7 * h : 0);
    const uint64_t allowed = raw + raw / 64 + 1024;
    uint64_t data = 0;
    for (size_t i = 8; i + 12 <= b.size();) {
        const uint32_t len = be32(&b[i]);
        // The loop condition keeps i + 12 within the size, so the subtraction cannot wrap, whereas
        // adding a huge length to i could.
        if (len > b.size() - i - 12) return false;
        if (b[i + 4] == 'I' && b[i + 5] == 'D' && b[i + 6] == 'A' && b[i + 7] == 'T') data += len;
        if (data > allowed) return false;
        i += 12 + size_t(len);
    }
    return true;
}

bool pngChunksComplete(const std::vector<uint8_t>& b) {
    // Length, type, data, CRC, after the 8-byte signature.
    for (size_t i = 8; i + 12 <= b.size();) {
        const uint32_t len = be32(&b[i]);
        if (len > 0x7fffffff || len > b.size() - i - 12) return false;
        // Bytes after IEND are not looked at, and the CRCs are stepped over unchecked.
        if (b[i + 4] == 'I' && b[i + 5] == 'E' && b[i + 6] == 'N' && b[i + 7] == 'D') return true;
        i += 12 + size_t(len);
    }
    return false;
}

Image scaleToFit(const Image& src, int maxW, int maxH) {
    if (src.empty() || (src.width <= maxW && src.height <= maxH)) return src;
    // The tighter side decides: 4000 × 3000 into 1000 × 1000 gives k = 0.25 and 1000 × 750. A very
    // thin picture still keeps one pixel across.
    const double k = std::min(double(maxW) / src.width, double(maxH) / src.height);
    Image out;
    out.width = std::max(1, int(src.width * k + 0.5));
    out.height = std::max(1, int(src.height * k + 0.5));
    out.rgba.resize(size_t(out.width) * out.height * 4);
    // Each output pixel averages the block of source pixels it covers (premultiplied by alpha,
    // so transparent pixels do not darken the edges).
    for (int y = 0; y < out.height; ++y) {
        // Each block ends where the next begins, so no source row is skipped or counted twice: 5
        // rows into 2 give rows 0-1 and 2-4. The product is taken in 64 bits because it can pass
        // the range of int.
        const int y0 = int(int64_t(y) * src.height / out.height);
        const int y1 = std::max(y0 + 1, int(int64_t(y + 1) * src.height / out.height));
        for (int x = 0; x < out.width; ++x) {
            const int x0 = int(int64_t(x) * src.width / out.width);
            const int x1 = std::max(x0 + 1, int(int64_t(x + 1) * src.width / out.width));
            uint64_t r = 0, g = 0, bl = 0, a = 0;
            for (int sy = y0; sy < y1; ++sy) {
                const uint8_t* p = &src.rgba[(size_t(sy) * src.width + x0) * 4];
                for (int sx = x0; sx < x1; ++sx, p += 4) {
                    r += uint64_t(p[0]) * p[3];
                    g += uint64_t(p[1]) * p[3];
                    bl += uint64_t(p[2]) * p[3];
                    a += p[3];
                }
            }
            const uint64_t n = uint64_t(y1 - y0) * (x1 - x0);
            uint8_t* o = &out.rgba[(size_t(y) * out.width + x) * 4];
            // Colour is divided by the summed alpha, alpha by the pixel count. An opaque red pixel
            // beside a transparent one gives red 65025 / 255 = 255 and alpha (255 + 1) / 2 = 128.
            // With no alpha at all there is nothing to divide by.
            if (a == 0) {
                o[0] = o[1] = o[2] = o[3] = 0;
            } else {
                o[0] = uint8_t(r / a);
                o[1] = uint8_t(g / a);
                o[2] = uint8_t(bl / a);
                o[3] = uint8_t((a + n / 2) / n);
            }
        }
    }
    return out;
}

Image circleCrop(const Image& src) {
    if (src.empty()) return src;
    const int side = std::min(src.width, src.height);
    const int x0 = (src.width - side) / 2, y0 = (src.height - side) / 2;
    Image out;
    out.width = out.height = side;
    out.rgba.resize(size_t(side) * side * 4);
    const double r = side / 2.0;
    for (int y = 0; y < side; ++y) {
        const uint8_t* in = &src.rgba[(size_t(y + y0) * src.width + x0) * 4];
        uint8_t* o = &out.rgba[size_t(y) * side * 4];
        for (int x = 0; x < side; ++x, in += 4, o += 4) {
            // Distance is measured from the pixel's centre, and cover falls from 1 to 0 across the
            // pixel at the rim. With side 4 the corner pixel is 2.12 from the centre, so cover is
            // 0.38 and an alpha of 255 becomes 97.
            const double dx = x + 0.5 - r, dy = y + 0.5 - r;
            const double cover = std::clamp(r - std::sqrt(dx * dx + dy * dy) + 0.5, 0.0, 1.0);
            o[0] = in[0];
            o[1] = in[1];
            o[2] = in[2];
            o[3] = uint8_t(in[3] * cover + 0.5);
        }
    }
    return out;
}

int removeUnfinishedPictures(const std::string& dir) {
    namespace fs = std::filesystem;
    // Paths are collected first, as removing files during the walk leaves it unspecified what the
    // iterator still sees. A directory that cannot be opened yields none.
    std::vector<fs::path> stale;
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        std::error_code fe;
        if (name.size() > 9 && name.compare(name.size() - 9, 9, ".png.part") == 0 &&
            it->is_regular_file(fe))
            stale.push_back(it->path());
    }
    int removed = 0;
    for (const fs::path& p : stale) removed += fs::remove(p, ec) ? 1 : 0;
    return removed;
}

}  // namespace eng
