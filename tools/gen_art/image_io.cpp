/*
 * Turns a canvas into PNG bytes in memory and puts finished bytes on disk. The encoder takes 8-bit
 * RGBA pixels, filters them row by row, deflates the filtered rows in one piece and wraps the
 * result in three chunks after the signature. Filtering has to come before compression, since its
 * point is to give deflate small, repetitive values. The file writer knows nothing of pictures: it
 * takes any byte vector.
 */
#include "image_io.h"

#include <zlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace art {

namespace {

void put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) out.push_back(uint8_t(v >> s));
}

// The checksum covers the type and the data but not the length, hence n + 4. The start is kept as
// an offset because the inserts may move the vector's storage.
void chunk(std::vector<uint8_t>& out, const char* type, const uint8_t* data, size_t n) {
    put32(out, uint32_t(n));
    size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data, data + n);
    uint32_t crc = uint32_t(crc32(0, out.data() + start, uInt(n + 4)));
    put32(out, crc);
}

// Picks whichever neighbour lies nearest to left + up - upper left. With a=10, b=20, c=15 the
// estimate is 15, so c wins. Ties must go to a, then b, because a PNG reader repeats the same
// choice to undo the filter.
uint8_t paeth(int a, int b, int c) {
    int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    if (pa <= pb && pa <= pc) return uint8_t(a);
    return uint8_t(pb <= pc ? b : c);
}

}  // namespace

std::vector<uint8_t> encodePng(const Canvas& cv, int level) {
    const int w = cv.width(), h = cv.height();
    const size_t stride = size_t(w) * 4;
    std::vector<uint8_t> px = cv.rgba8();
    // Each row carries one extra leading byte for its filter number.
    std::vector<uint8_t> raw((stride + 1) * h);
    std::vector<uint8_t> zero(stride, 0), trial[5];
    for (auto& t : trial) t.resize(stride);
    for (int y = 0; y < h; ++y) {
        const uint8_t* cur = &px[y * stride];
        const uint8_t* up = y > 0 ? &px[(y - 1) * stride] : zero.data();
        // Sub, Up and Paeth: the three that matter for drawn pictures.
        auto cost = [](const std::vector<uint8_t>& t) {
            // Residues wrap modulo 256, so 255 stands for -1 and costs 1, not 255.
            long sum = 0;
            for (uint8_t v : t) sum += v < 128 ? v : 256 - v;
            return sum;
        };
        for (size_t i = 0; i < stride; ++i)
            trial[1][i] = uint8_t(cur[i] - (i >= 4 ? cur[i - 4] : 0));
        for (size_t i = 0; i < stride; ++i) trial[2][i] = uint8_t(cur[i] - up[i]);
        // The first pixel has no left neighbour; with both left values zero, Paeth reduces to the
        // byte above.
        for (size_t i = 0; i < 4 && i < stride; ++i) trial[4][i] = uint8_t(cur[i] - up[i]);
        for (size_t i = 4; i < stride; ++i)
            trial[4][i] = uint8_t(cur[i] - paeth(cur[i - 4], up[i], up[i - 4]));
        int bestF = 1;
        long best = cost(trial[1]);
        // The strict comparison below lets the earlier filter keep a tie.
        for (int f : {2, 4}) {
            long c = cost(trial[f]);
            if (c < best) {
                best = c;
                bestF = f;
            }
        }
        raw[y * (stride + 1)] = uint8_t(bestF);
        std::copy(trial[bestF].begin(), trial[bestF].end(), raw.begin() + y * (stride + 1) + 1);
    }
    uLongf zn = compressBound(uLong(raw.size()));
    std::vector<uint8_t> z(zn);
    {
        z_stream zs{};
        if (deflateInit2(&zs, level, Z_DEFLATED, 15, 9, Z_DEFAULT_STRATEGY) != Z_OK)
            throw std::runtime_error("zlib failed");
        zs.next_in = raw.data();
        zs.avail_in = uInt(raw.size());
        zs.next_out = z.data();
        zs.avail_out = uInt(z.size());
        // A single call must consume all the input, so anything but end of stream counts as
        // failure.
        if (deflate(&zs, Z_FINISH) != Z_STREAM_END) {
            deflateEnd(&zs);
            throw std::runtime_error("zlib failed");
        }
        zn = zs.total_out;
        deflateEnd(&zs);
    }
    z.resize(zn);

    std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    uint8_t ihdr[13];
    for (int i = 0; i < 4; ++i) {
        // PNG integers are big-endian: a width of 180 becomes 0, 0, 0, 180.
        ihdr[i] = uint8_t(uint32_t(w) >> (24 - 8 * i));
        ihdr[4 + i] = uint8_t(uint32_t(h) >> (24 - 8 * i));
    }
    ihdr[8] = 8;   // bits per channel
    ihdr[9] = 6;   // RGBA
    ihdr[10] = 0;  // deflate
    ihdr[11] = 0;  // adaptive filtering
    ihdr[12] = 0;  // no interlace
    chunk(out, "IHDR", ihdr, sizeof ihdr);
    chunk(out, "IDAT", z.data(), z.size());
    chunk(out, "IEND", nullptr, 0);
    return out;
}

void writeFileAtomic(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::filesystem::path out(path);
    if (out.has_parent_path()) std::filesystem::create_directories(out.parent_path());
    // The temporary name stays in the target's folder, so the rename replaces the file without
    // copying.
    std::string tmp = path + ".tmp";
    {
        std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
        f.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        if (!f) throw std::runtime_error("cannot write " + path);
    }
    std::filesystem::rename(tmp, out);
}

}  // namespace art
