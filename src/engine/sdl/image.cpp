// Decoding and encoding of outside pictures through SDL2_image.
#include "engine/image.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <system_error>

namespace eng {
namespace {

// Returns false so that savePng can end with "return fail(...)"; the functions returning an
// optional drop that result and return nullopt themselves. A null error means the caller does not
// want the reason.
bool fail(std::string* error, std::string why) {
    if (error) *error = std::move(why);
    return false;
}

}  // namespace

// Takes the size before the contents, so an oversized file is refused without allocating memory
// for it. decodeImage checks the same limit again for callers who bring bytes of their own.
std::optional<Image> loadImageFile(const std::string& path, std::string* error,
                                   const ImageLimits& limits) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) {
        fail(error, "no such file");
        return std::nullopt;
    }
    const std::uintmax_t size = fs::file_size(path, ec);
    if (ec || size == 0) {
        fail(error, "cannot read the file");
        return std::nullopt;
    }
    if (size > limits.maxFileBytes) {
        fail(error, "the file is too large (" + std::to_string(size) + " bytes)");
        return std::nullopt;
    }
    std::vector<uint8_t> bytes(size);
    {
        std::ifstream in(path, std::ios::binary);
        // A short read fails the stream, so a file that shrank since its size was taken ends as an
        // error, not as a picture padded with zeros.
        if (!in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(size))) {
            fail(error, "cannot read the file");
            return std::nullopt;
        }
    }
    return decodeImage(bytes, error, limits);
}

namespace {

// The bytes as SDL's input, read by the decoder in small pieces: past the deadline a read gives
// nothing, which every decoder takes as the end of its data, so it stops soon after.
struct TimedSource {
    const std::vector<uint8_t>* bytes;
    size_t at = 0;
    std::chrono::steady_clock::time_point deadline;
    // Set when a read was refused for time, which is how decodeImage tells a timeout from damaged
    // data.
    bool late = false;
};

TimedSource& sourceOf(SDL_RWops* rw) {
    return *static_cast<TimedSource*>(rw->hidden.unknown.data1);
}

// The callbacks are plain function pointers without captures, so their state travels in
// hidden.unknown.data1. The caller frees the stream with SDL_RWclose, which leaves src alone; src
// must outlive it.
SDL_RWops* timedReader(TimedSource& src) {
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) return nullptr;
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->hidden.unknown.data1 = &src;
    rw->size = [](SDL_RWops* r) -> Sint64 { return Sint64(sourceOf(r).bytes->size()); };
    rw->seek = [](SDL_RWops* r, Sint64 offset, int whence) -> Sint64 {
        TimedSource& t = sourceOf(r);
        const Sint64 base = whence == RW_SEEK_SET   ? 0
                            : whence == RW_SEEK_CUR ? Sint64(t.at)
                                                    : Sint64(t.bytes->size());
        const Sint64 to = base + offset;
        // SDL_SetError returns -1, a seek's failure value. Refusing here keeps at between 0 and
        // the size, so the subtraction in read cannot wrap round.
        if (to < 0 || to > Sint64(t.bytes->size())) return SDL_SetError("seek out of range");
        t.at = size_t(to);
        return to;
    };
    rw->read = [](SDL_RWops* r, void* out, size_t size, size_t count) -> size_t {
        TimedSource& t = sourceOf(r);
        if (size == 0 || count == 0) return 0;
        if (std::chrono::steady_clock::now() > t.deadline) {
            t.late = true;
            return 0;
        }
        // Whole items only, as fread counts them: with 10 bytes left, size 4 and count 5, n is 2,
        // 8 bytes are copied and at stops 2 short of the end.
        const size_t n = std::min(count, (t.bytes->size() - t.at) / size);
        std::memcpy(out, t.bytes->data() + t.at, n * size);
        t.at += n * size;
        return n;
    };
    rw->write = [](SDL_RWops*, const void*, size_t, size_t) -> size_t { return 0; };
    rw->close = [](SDL_RWops* r) -> int {
        SDL_FreeRW(r);
        return 0;
    };
    return rw;
}

}  // namespace

// Cheap checks on the raw bytes come first, so a picture over the limits is refused before the
// decoder allocates its pixels. The result is RGBA rows without padding.
std::optional<Image> decodeImage(const std::vector<uint8_t>& bytes, std::string* error,
                                 const ImageLimits& limits) {
    if (bytes.size() > limits.maxFileBytes) {
        fail(error, "the file is too large (" + std::to_string(bytes.size()) + " bytes)");
        return std::nullopt;
    }
    const auto header = readImageHeader(bytes);
    if (!header) {
        fail(error, "not a PNG or JPEG picture");
        return std::nullopt;
    }
    // Multiplied in 64 bits: 100000 by 100000 pixels is ten thousand million, which a 32-bit int
    // cannot hold.
    if (int64_t(header->width) * header->height > limits.maxPixels) {
        fail(error, "the picture is too large (" + std::to_string(header->width) + "x" +
                        std::to_string(header->height) + ")");
        return std::nullopt;
    }
    if (header->format == ImageFormat::Png && !pngChunksComplete(bytes)) {
        fail(error, "cannot decode the picture: a PNG cut short or damaged");
        return std::nullopt;
    }
    if (header->format == ImageFormat::Png && !pngDataFitsPicture(bytes)) {
        fail(error, "cannot decode the picture: more compressed data than the picture holds");
        return std::nullopt;
    }
    if (header->format == ImageFormat::Jpeg) {
        const int scans = jpegScanCount(bytes);
        if (scans > limits.maxScans) {
            fail(error, "cannot decode the picture: " + std::to_string(scans) + " scans (at most " +
                            std::to_string(limits.maxScans) + ")");
            return std::nullopt;
        }
    }
    // Once, before any thread decodes: the decoders' own set-up is not guarded.
    static std::once_flag once;
    std::call_once(once, [] { IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG); });
    TimedSource src{&bytes};
    src.deadline = std::chrono::steady_clock::now() +
                   std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                       std::chrono::duration<double>(limits.maxSeconds));
    SDL_RWops* rw = timedReader(src);
    SDL_Surface* surf =
        rw ? (header->format == ImageFormat::Png ? IMG_LoadPNG_RW(rw) : IMG_LoadJPG_RW(rw))
           : nullptr;
    // These loaders leave the stream open, on success and on failure, so it is closed here once,
    // while src is still alive.
    if (rw) SDL_RWclose(rw);
    // Tested before surf, since a decoder whose data ran out may still hand back a half-filled
    // picture.
    if (src.late) {
        if (surf) SDL_FreeSurface(surf);
        fail(error, "cannot decode the picture: it took longer than " +
                        std::to_string(int(limits.maxSeconds * 1000)) + " ms");
        return std::nullopt;
    }
    if (!surf) {
        fail(error, std::string("cannot decode the picture: ") + IMG_GetError());
        return std::nullopt;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surf, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(surf);
    if (!rgba) {
        fail(error, std::string("cannot convert the picture: ") + SDL_GetError());
        return std::nullopt;
    }
    Image img;
    img.width = rgba->w;
    img.height = rgba->h;
    img.rgba.resize(size_t(img.width) * img.height * 4);
    SDL_LockSurface(rgba);
    // Copied by rows because SDL may pad them: pitch is the step in bytes between rows and can
    // exceed width times 4.
    for (int y = 0; y < img.height; ++y)
        std::copy_n(static_cast<const uint8_t*>(rgba->pixels) + size_t(y) * rgba->pitch,
                    size_t(img.width) * 4, img.rgba.data() + size_t(y) * img.width * 4);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return img;
}

// Frees what SDL keeps for the calling thread, such as its error text. A thread not started by SDL
// should call this last, after its decoding.
void endImageThread() {
    SDL_TLSCleanup();
}

// Writes beside the target and renames at the end, so path keeps its old contents until the new
// file is complete. When the write or the rename fails, the partial file is removed.
bool savePng(const Image& image, const std::string& path, std::string* error) {
    if (image.empty() || image.rgba.size() < size_t(image.width) * image.height * 4)
        return fail(error, "no picture to write");
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(image.rgba.data()),
                                                        image.width, image.height, 32,
                                                        image.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!s) return fail(error, SDL_GetError());
    const std::string tmp = path + ".part";
    const bool ok = IMG_SavePNG(s, tmp.c_str()) == 0;
    SDL_FreeSurface(s);
    if (!ok) {
        std::remove(tmp.c_str());
        return fail(error, IMG_GetError());
    }
    std::error_code ec;
    std::filesystem::rename(tmp, path, ec);
    if (ec) {
        std::remove(tmp.c_str());
        return fail(error, ec.message());
    }
    return true;
}

}  // namespace eng
