#pragma once
// Pictures read from and written to files outside the game's own assets (a player's photo):
// PNG and JPEG, checked against size limits before any pixel is decoded, so a huge or damaged
// file costs a read of its header and a refusal, never a long decode or a crash.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace eng {

// RGBA, 4 bytes a pixel, rows top to bottom.
struct Image {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    bool empty() const { return width <= 0 || height <= 0; }
};

// The budget one picture is decoded under; past any of it the picture is refused. Decoding runs
// off the main thread, so the time is the worker's: a picture built to keep a decoder busy
// (a scan said again and again, a zlib stream going on past the rows) gives up the worker
// within it instead of holding back the pictures behind it.
struct ImageLimits {
    std::uintmax_t maxFileBytes = 40u << 20;  // a phone's photo is a few MB
    std::int64_t maxPixels = 48'000'000;      // 48 megapixels; 192 MB decoded
    int maxScans = 64;                        // a progressive JPEG has about ten
    double maxSeconds = 5;                    // a 48-megapixel photo decodes in about one
};

enum class ImageFormat { Unknown, Png, Jpeg };

struct ImageHeader {
    ImageFormat format = ImageFormat::Unknown;
    int width = 0, height = 0;
};

// The format and size from the first bytes of a file (PNG's IHDR, JPEG's first frame marker);
// nothing when the bytes are neither or the header is cut short.
std::optional<ImageHeader> readImageHeader(const std::vector<uint8_t>& bytes);

// Whether every chunk of a PNG lies inside `bytes`, up to and including its closing IEND. The
// decoder, asked to read past the end of a damaged one, can spin for ever (an 81-byte file
// did), so nothing else is decoded.
bool pngChunksComplete(const std::vector<uint8_t>& bytes);

// The number of scans of a JPEG (its start-of-scan markers); 0 for anything else.
int jpegScanCount(const std::vector<uint8_t>& bytes);
// Whether a PNG's compressed image data is no more than its rows could need (a zlib stream
// that goes on after the picture inflates data the decoder must still work through).
bool pngDataFitsPicture(const std::vector<uint8_t>& bytes);

// Decodes PNG or JPEG bytes into RGBA under `limits`; `error` says why not.
std::optional<Image> decodeImage(const std::vector<uint8_t>& bytes, std::string* error,
                                 const ImageLimits& limits = {});

// Decodes a PNG or JPEG file into RGBA. Refuses (with `error` set, nothing decoded) a missing
// or unreadable file, one over the limits (bytes, pixels, scans, time), and anything that is
// not a whole PNG or JPEG.
std::optional<Image> loadImageFile(const std::string& path, std::string* error,
                                   const ImageLimits& limits = {});

// The picture scaled down, proportions kept, to fit inside maxW × maxH (area-averaged); a
// picture that fits already comes back as it is.
Image scaleToFit(const Image& src, int maxW, int maxH);

// The largest centred square of the picture with everything outside its inscribed circle made
// transparent (a soft edge one pixel wide): a photo shown where the avatars are round.
Image circleCrop(const Image& src);

// A thread of our own that decoded pictures calls this before it ends: the decoder's error
// texts live in that thread's storage, which is not freed with it otherwise.
void endImageThread();

// Writes a PNG; false with `error` set on failure (the file is written whole or not at all).
bool savePng(const Image& image, const std::string& path, std::string* error);
// Removes the unfinished files savePng leaves when the process is killed while it writes
// ("NAME.png.part") directly in `dir`; the number removed.
int removeUnfinishedPictures(const std::string& dir);

}  // namespace eng
