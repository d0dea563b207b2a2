// Outside pictures: the header read before decoding, the limits that refuse a file before any
// pixel is decoded, PNG and JPEG through the decoder, scaling down and the round crop.
#include "engine/image.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "../support/temp_dir.h"
#include "../support/test_pictures.h"

using namespace eng;
using testsupport::pngHeader;

// Reads sizes from the leading bytes alone, so a picture can be judged before it is decoded. Input
// that is cut short, has a zero side or is of another kind must give no header at all, rather than
// one with odd values.
TEST(ImageHeader, SizesOfPngAndJpegAndRefusalsOfAnythingElse) {
    testsupport::TempDir dir;
    ASSERT_TRUE(testsupport::writeJpeg(dir.file("a.jpg"), 37, 21));
    std::ifstream in(dir.file("a.jpg"), std::ios::binary);
    const std::vector<uint8_t> jpeg((std::istreambuf_iterator<char>(in)), {});
    // Source of the cut case below. Its first 20 bytes are the 8 of the signature, 8 for the
    // chunk's length and type and 4 for the width, so the height is missing.
    const std::vector<uint8_t> png = pngHeader(64, 64);

    const struct {
        const char* what;
        std::vector<uint8_t> bytes;
        ImageFormat format;
        int w, h;
    } cases[] = {
        {"png", pngHeader(640, 480), ImageFormat::Png, 640, 480},
        {"png claiming 100000 square", pngHeader(100000, 100000), ImageFormat::Png, 100000, 100000},
        {"jpeg", jpeg, ImageFormat::Jpeg, 37, 21},
        {"png cut in its header", std::vector<uint8_t>(png.begin(), png.begin() + 20),
         ImageFormat::Unknown, 0, 0},
        {"png of zero width", pngHeader(0, 64), ImageFormat::Unknown, 0, 0},
        {"jpeg cut before its frame", std::vector<uint8_t>(jpeg.begin(), jpeg.begin() + 6),
         ImageFormat::Unknown, 0, 0},
        {"text",
         {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'},
         ImageFormat::Unknown,
         0,
         0},
        {"nothing", {}, ImageFormat::Unknown, 0, 0},
    };
    // The 100000 square header is reported as it stands: the reader applies no size limit.
    // Refusing such a picture is left to loadImageFile, as a later test shows.
    for (const auto& c : cases) {
        const auto h = readImageHeader(c.bytes);
        if (c.format == ImageFormat::Unknown) {
            EXPECT_FALSE(h) << c.what;
            continue;
        }
        ASSERT_TRUE(h) << c.what;
        EXPECT_EQ(h->format, c.format) << c.what;
        EXPECT_EQ(h->width, c.w) << c.what;
        EXPECT_EQ(h->height, c.h) << c.what;
    }
}

TEST(ImageFile, PngAndJpegDecodeAtTheirOwnSize) {
    testsupport::TempDir dir;
    ASSERT_TRUE(testsupport::writePng(dir.file("a.png"), 30, 20));
    ASSERT_TRUE(testsupport::writeJpeg(dir.file("b.jpeg"), 25, 40));
    std::string why;
    auto png = loadImageFile(dir.file("a.png"), &why);
    ASSERT_TRUE(png) << why;
    EXPECT_EQ(png->width, 30);
    EXPECT_EQ(png->height, 20);
    EXPECT_EQ(png->rgba.size(), 30u * 20 * 4);
    // The last pixel, row 19 and column 29, is number 599, so its red byte is at 2396 and its blue
    // byte at 2398. Both gradients reach 255 there, which shows the rows are neither flipped nor
    // shifted.
    EXPECT_EQ(png->rgba[(19 * 30 + 29) * 4 + 0], 255);  // red across, blue down
    EXPECT_EQ(png->rgba[(19 * 30 + 29) * 4 + 2], 255);
    // Only the size is compared here, as JPEG does not keep pixel values exactly.
    auto jpg = loadImageFile(dir.file("b.jpeg"), &why);
    ASSERT_TRUE(jpg) << why;
    EXPECT_EQ(jpg->width, 25);
    EXPECT_EQ(jpg->height, 40);
}

TEST(ImageFile, MissingHugeAndDamagedFilesAreRefusedWithAReason) {
    testsupport::TempDir dir;
    testsupport::writeBytes(dir.file("huge.png"), pngHeader(100000, 100000, 64));
    // The header is well formed, so this file passes the size check and fails only in the decoder.
    // That gives it a different reason from the text file, which is refused by its first bytes.
    testsupport::writeBytes(dir.file("damaged.png"), pngHeader(64, 64, 500));
    testsupport::writeBytes(dir.file("text.png"), {'n', 'o', 't', ' ', 'a', ' ', 'p', 'n', 'g'});
    testsupport::writeBytes(dir.file("empty.png"), {});
    ASSERT_TRUE(testsupport::writePng(dir.file("big.png"), 300, 200));
    // big.png is a sound picture of 300x200, so it is the limit of 100 bytes on the file that
    // refuses it.
    ImageLimits small;
    small.maxFileBytes = 100;

    const struct {
        std::string file;
        ImageLimits limits;
        const char* reason;
    } cases[] = {
        {"none.png", {}, "no such file"},     {"huge.png", {}, "too large (100000x100000)"},
        {"damaged.png", {}, "cannot decode"}, {"text.png", {}, "not a PNG or JPEG"},
        {"empty.png", {}, "cannot read"},     {"big.png", small, "too large ("},
    };
    for (const auto& c : cases) {
        std::string why;
        EXPECT_FALSE(loadImageFile(dir.file(c.file), &why, c.limits)) << c.file;
        // The reason is searched for as a part of the message, so the wording around it may change
        // freely.
        EXPECT_NE(why.find(c.reason), std::string::npos) << c.file << ": " << why;
    }
    // A folder is not a picture.
    std::string why;
    EXPECT_FALSE(loadImageFile(dir.path(), &why));
}

// The tighter side sets one factor for both. 300x900 in a box of 512 shrinks by 512/900, and 300
// becomes 170.67, rounded to 171. For 5000x1 the height would come to 0.1 and is held at 1. 100x40
// already fits and is not enlarged.
TEST(ImageScale, FitsInsideTheBoxKeepingProportionsAndLeavesSmallPicturesAlone) {
    const struct {
        int w, h, box, outW, outH;
    } cases[] = {
        {1024, 768, 512, 512, 384}, {300, 900, 512, 171, 512}, {512, 512, 512, 512, 512},
        {100, 40, 512, 100, 40},    {5000, 1, 512, 512, 1},
    };
    for (const auto& c : cases) {
        const Image out = scaleToFit(testsupport::gradient(c.w, c.h), c.box, c.box);
        EXPECT_EQ(out.width, c.outW) << c.w << "x" << c.h;
        EXPECT_EQ(out.height, c.outH) << c.w << "x" << c.h;
        EXPECT_EQ(out.rgba.size(), size_t(c.outW) * c.outH * 4);
    }
    // Averaged, not sampled: a two-colour stripe pattern halves to its mean.
    Image stripes = testsupport::gradient(4, 2);
    // Sets the green byte of the columns to 0, 200, 0, 200. Halving merges each 2x2 block into one
    // pixel, whose mean is 100; picking a single source pixel would give 0 or 200.
    for (int x = 0; x < 4; ++x)
        for (int y = 0; y < 2; ++y) stripes.rgba[(y * 4 + x) * 4 + 1] = x % 2 ? 200 : 0;
    EXPECT_EQ(scaleToFit(stripes, 2, 1).rgba[1], 100);
}

TEST(ImageCrop, TheCentredSquareWithTransparentCorners) {
    const Image out = circleCrop(testsupport::gradient(300, 200));
    // The side is the shorter one, 200, so 50 columns go from the left and 50 from the right.
    // Column 100 of the result is therefore column 150 of the source.
    ASSERT_EQ(out.width, 200);
    ASSERT_EQ(out.height, 200);
    auto alpha = [&](int x, int y) { return out.rgba[(size_t(y) * 200 + x) * 4 + 3]; };
    // The circle has a radius of 100 about the middle. A corner is about 141 away and is cut,
    // while the point (100, 1) is about 99 away and stays opaque.
    EXPECT_EQ(alpha(0, 0), 0);
    EXPECT_EQ(alpha(199, 199), 0);
    EXPECT_EQ(alpha(100, 100), 255);
    EXPECT_EQ(alpha(100, 1), 255);  // the circle touches the edges' middles
    // The middle column of the square is the middle column of the picture.
    EXPECT_EQ(out.rgba[(100 * 200 + 100) * 4],
              testsupport::gradient(300, 200).rgba[(100 * 300 + 150) * 4]);
}

TEST(ImageFile, APngWrittenReadsBackTheSame) {
    testsupport::TempDir dir;
    const Image img = testsupport::gradient(17, 9);
    std::string why;
    ASSERT_TRUE(savePng(img, dir.file("x.png"), &why)) << why;
    // Once a save has succeeded, nothing may be left beside the picture under the .part name.
    EXPECT_FALSE(std::filesystem::exists(dir.file("x.png.part")));
    auto back = loadImageFile(dir.file("x.png"), &why);
    ASSERT_TRUE(back) << why;
    // PNG is lossless, so every byte must match, alpha included.
    EXPECT_EQ(back->rgba, img.rgba);
    // A missing folder is not created by saving: the call fails. An image without pixels is
    // refused as well.
    EXPECT_FALSE(savePng(img, dir.file("no/such/folder/x.png"), &why));
    EXPECT_FALSE(savePng(Image{}, dir.file("y.png"), &why));
}

// What a killed run was still writing is removed at the next start; finished pictures and
// other files stay.
TEST(ImageFile, UnfinishedPicturesAreRemoved) {
    testsupport::TempDir dir;
    for (const char* n : {"avatar_custom_3.png.part", "appLudo.png.part", "avatar_custom_2.png",
                          "notes.part", "prefs.sqlite"})
        testsupport::writeFile(dir.file(n), "x");
    std::filesystem::create_directory(dir.file("folder.png.part"));
    EXPECT_EQ(eng::removeUnfinishedPictures(dir.path()), 2);
    for (const char* n : {"avatar_custom_2.png", "notes.part", "prefs.sqlite", "folder.png.part"})
        EXPECT_TRUE(std::filesystem::exists(dir.file(n))) << n;
    for (const char* n : {"avatar_custom_3.png.part", "appLudo.png.part"})
        EXPECT_FALSE(std::filesystem::exists(dir.file(n))) << n;
}

namespace {
std::vector<uint8_t> fixture(const char* name) {
    const std::string text =
        testsupport::readFile(std::string(RUMMY_TEST_DIR) + "/fixtures/pictures/" + name);
    return {text.begin(), text.end()};
}
}  // namespace

// Pictures made to keep a decoder busy are refused by their budget: too many scans or more
// compressed data than the rows hold before decoding, too long while decoding.
TEST(ImageBudget, HostilePicturesAreRefusedByTheirBudget) {
    const std::vector<uint8_t> progressive = fixture("progressive_1024.jpg");
    EXPECT_EQ(eng::jpegScanCount(progressive), 10);
    std::string error;
    ASSERT_TRUE(eng::decodeImage(progressive, &error)) << error;

    // Its second scan said 100 times more.
    const auto sos = [&](size_t from) {
        for (size_t i = from; i + 1 < progressive.size(); ++i)
            if (progressive[i] == 0xff && progressive[i + 1] == 0xda) return i;
        return progressive.size();
    };
    const size_t second = sos(sos(0) + 2), third = sos(second + 2);
    std::vector<uint8_t> repeated(progressive.begin(), progressive.begin() + long(third));
    for (int k = 0; k < 100; ++k)
        repeated.insert(repeated.end(), progressive.begin() + long(second),
                        progressive.begin() + long(third));
    repeated.insert(repeated.end(), progressive.begin() + long(third), progressive.end());
    EXPECT_EQ(eng::jpegScanCount(repeated), 110);
    EXPECT_FALSE(eng::decodeImage(repeated, &error));
    EXPECT_EQ(error, "cannot decode the picture: 110 scans (at most 64)");

    const std::vector<uint8_t> extra = fixture("extra_zlib.png");
    EXPECT_FALSE(eng::pngDataFitsPicture(extra));
    EXPECT_FALSE(eng::decodeImage(extra, &error));
    EXPECT_EQ(error, "cannot decode the picture: more compressed data than the picture holds");

    // Past its time the decoder's input ends: nothing half-decoded comes back.
    eng::ImageLimits late;
    late.maxSeconds = -1;
    EXPECT_FALSE(eng::decodeImage(progressive, &error, late));
    EXPECT_NE(error.find("took longer than"), std::string::npos) << error;
}
