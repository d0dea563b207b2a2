/*
 * Checks the card and interface art in two stages. The index tests work on names, sizes and paths
 * alone and need no pictures. The GeneratedArt tests load the built pictures through SDL into
 * plain RGBA bytes and look at their sizes, clear and solid spots, colours and differences, then
 * compare the two manifests with the same name functions. Those functions tie the stages together:
 * an index means the same file in the code, on disk and in the manifest.
 */
#include "art/card_art.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>

#include "../support/scoped_env.h"
#include "art/ui_art.h"

namespace rummy {
namespace {

// Sets or clears the assets folder variable for one test; the older spelling stays unset.
struct AssetDirEnv {
    explicit AssetDirEnv(const char* value) : env("RUMMY_ASSETS_DIR", value) {}
    testsupport::ScopedEnv env;
    // Cleared as well, so that a value left in the shell that runs the tests cannot change the
    // expected paths.
    testsupport::ScopedEnv older{"RUMMY_ASSET_DIR", nullptr};
};

// Thirteen faces to a suit, ranks 2 to 14 with the ace high: the index is (suit - 1) * 13 + rank -
// 2. The queen of hearts, suit 3 and rank 12, gives 26 + 10 = 36. Suit 0 is the joker at 52, after
// the four suits.
TEST(CardArtIndex, FaceIndexFollowsTheSuitBlocks) {
    struct Case {
        int suit, rank, index;
        const char* code;
    };
    const Case cases[] = {
        {1, 2, 0, "2C"},   {1, 10, 8, "10C"}, {1, 14, 12, "AC"}, {2, 2, 13, "2D"},
        {2, 14, 25, "AD"}, {3, 2, 26, "2H"},  {3, 12, 36, "QH"}, {3, 14, 38, "AH"},
        {4, 2, 39, "2S"},  {4, 11, 48, "JS"}, {4, 14, 51, "AS"}, {0, 0, 52, "JK"},
        {0, 9, 52, "JK"},  // a printed joker shows the joker face whatever its rank
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(cardArtIndex(c.suit, c.rank), c.index);
        EXPECT_EQ(cardFaceCode(c.index), c.code);
    }
    // Rank 1 is no ace here, and rank 0 is accepted only with the joker's suit, so {4, 0} is
    // refused.
    for (auto [suit, rank] : {std::pair{5, 2}, {-1, 2}, {1, 1}, {1, 15}, {4, 0}})
        EXPECT_EQ(cardArtIndex(suit, rank), -1) << suit << "/" << rank;
    // The valid indexes are 0 to 52; these are the nearest ones outside.
    EXPECT_EQ(cardFaceCode(-1), "");
    EXPECT_EQ(cardFaceCode(53), "");
}

TEST(CardArtIndex, FileNamesAreDistinctAndRangeChecked) {
    // The name holds the set, the index padded to two digits and the face code.
    EXPECT_EQ(cardFaceFile(3, 36), "face_3/36_QH.png");
    EXPECT_EQ(cardFaceFile(0, 52), "face_0/52_JK.png");
    EXPECT_EQ(cardFaceFile(6, 0), "face_6/00_2C.png");
    EXPECT_EQ(cardBackFile(2), "back_2.png");
    EXPECT_EQ(cardTableFile(0), "table_0.png");
    EXPECT_EQ(cardBackgroundFile(1), "background_1.png");
    // An index just past either end gives an empty name, not a name of a file that does not exist.
    for (const std::string& bad :
         {cardFaceFile(kCardFaceSets, 0), cardFaceFile(-1, 0), cardFaceFile(0, 53),
          cardFaceFile(0, -1), cardBackFile(kCardBacks), cardBackFile(-1),
          cardTableFile(kCardTables), cardBackgroundFile(kCardBackgrounds)})
        EXPECT_EQ(bad, "");
    // A set drops repeats, so its size reaches sets times faces only if no two names are alike.
    std::set<std::string> names;
    for (int s = 0; s < kCardFaceSets; ++s)
        for (int i = 0; i < kCardFacesPerSet; ++i) names.insert(cardFaceFile(s, i));
    EXPECT_EQ(names.size(), size_t(kCardFaceSets * kCardFacesPerSet));
}

TEST(CardArtIndex, FolderComesFromTheEnvironmentWhenSet) {
    {
        AssetDirEnv env(nullptr);
        // The macro is a string literal, joined to "/cards" by the compiler.
        EXPECT_EQ(cardArtDir(), RUMMY_BUILD_ASSETS "/cards");
        EXPECT_EQ(cardFacePath(3, 36), RUMMY_BUILD_ASSETS "/cards/face_3/36_QH.png");
    }
    {
        // Set but empty counts as not set; taken as it stands it would give "/cards" at the root
        // of the disk.
        AssetDirEnv env("");
        EXPECT_EQ(cardArtDir(), RUMMY_BUILD_ASSETS "/cards");
    }
    {
        // Trailing slashes are dropped, however many there are here, so a single one comes before
        // "cards".
        AssetDirEnv env("/opt/rummy/assets//");
        EXPECT_EQ(cardArtDir(), "/opt/rummy/assets/cards");
        EXPECT_EQ(jokerBadgePath(), "/opt/rummy/assets/cards/joker_badge.png");
        // A bad index has to give an empty path; the folder with nothing after it would look like
        // a usable one.
        EXPECT_EQ(cardBackPath(kCardBacks), "");
    }
}

TEST(UiArtIndex, NamesAreDistinctRangeCheckedAndUnderTheCardFolder) {
    EXPECT_EQ(avatarCount(), kAvatarCount);
    EXPECT_EQ(avatarFile(0), "avatars/avatar_00.png");
    // Numbers start at 0, so the sixteenth and last avatar is 15.
    EXPECT_EQ(avatarFile(kAvatarCount - 1), "avatars/avatar_15.png");
    EXPECT_EQ(uiPieceFile(UiPiece::ButtonGreen), "ui/button_green.png");
    for (const std::string& bad :
         {avatarFile(-1), avatarFile(kAvatarCount), avatarPath(kAvatarCount),
          uiPieceFile(UiPiece::Count), uiPieceFile(UiPiece(-1)), uiPiecePath(UiPiece::Count),
          uiPieceId(UiPiece::Count)})
        EXPECT_EQ(bad, "");
    // A piece out of range has no size either, so a caller can tell it by the zero width.
    EXPECT_EQ(uiPieceSize(UiPiece::Count).width, 0);

    // Begins with the placeholder, which is the 1 in the total below. Avatars and pieces share the
    // set, so a clash between the two kinds would show as well.
    std::set<std::string> files = {avatarPlaceholderFile()};
    for (int i = 0; i < kAvatarCount; ++i) files.insert(avatarFile(i));
    for (int k = 0; k < kUiPieceCount; ++k) {
        UiPiece p = UiPiece(k);
        SCOPED_TRACE(uiPieceId(p));
        files.insert(uiPieceFile(p));
        // Drawn at twice the logical size: both sides must halve to whole units.
        UiSize s = uiPieceSize(p);
        EXPECT_GT(s.width, 0);
        EXPECT_GT(s.height, 0);
        EXPECT_EQ(s.width % kUiArtScale, 0);
        EXPECT_EQ(s.height % kUiArtScale, 0);
    }
    EXPECT_EQ(files.size(), size_t(1 + kAvatarCount + kUiPieceCount));

    // Set only now because the file names above do not depend on the folder; the paths below do.
    AssetDirEnv env("/opt/rummy/assets");
    EXPECT_EQ(avatarPath(3), "/opt/rummy/assets/cards/avatars/avatar_03.png");
    EXPECT_EQ(avatarPlaceholderPath(), "/opt/rummy/assets/cards/avatars/avatar_none.png");
    EXPECT_EQ(uiPiecePath(UiPiece::TurnMarker), "/opt/rummy/assets/cards/ui/turn_marker.png");
}

// The pictures written by gen_art at build time.
class GeneratedArt : public ::testing::Test {
  protected:
    // Lives as long as each test, so the pictures come from the build's own folder whatever the
    // shell has set.
    AssetDirEnv env_{nullptr};

    // Four bytes a pixel in the order red, green, blue, alpha, the rows one after another without
    // padding.
    struct Picture {
        int w = 0, h = 0;
        std::vector<uint8_t> rgba;
        // The caller keeps x and y inside the picture, as nothing is checked here. In a picture 10
        // wide, pixel (2, 1) has its alpha at (10 + 2) * 4 + 3 = 51.
        uint8_t alpha(int x, int y) const { return rgba[(size_t(y) * w + x) * 4 + 3]; }
    };

    // Reads a picture in whatever format it was saved and returns its own copy of the pixels, so
    // both surfaces are freed here. Nothing is returned when the file cannot be loaded or
    // converted.
    static std::optional<Picture> load(const std::string& path) {
        SDL_Surface* raw = IMG_Load(path.c_str());
        if (raw == nullptr) return std::nullopt;
        // RGBA32 names the order of the bytes in memory on every platform, which is what alpha()
        // counts on.
        SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(raw);
        if (s == nullptr) return std::nullopt;
        Picture p{s->w, s->h, {}};
        p.rgba.resize(size_t(s->w) * s->h * 4);
        // Copied row by row because a surface's pitch may be wider than its pixels; one copy of
        // the whole block could shift the rows.
        for (int y = 0; y < s->h; ++y)
            std::memcpy(&p.rgba[size_t(y) * s->w * 4],
                        static_cast<const uint8_t*>(s->pixels) + y * s->pitch, size_t(s->w) * 4);
        SDL_FreeSurface(s);
        return p;
    }
};

TEST_F(GeneratedArt, EveryPictureLoadsWithItsSize) {
    // One kind of picture: how many there are, the size they share and how to get the path of
    // each.
    struct Group {
        const char* what;
        int count, w, h;
        std::function<std::string(int)> path;
    };
    std::vector<Group> groups = {
        {"back", kCardBacks, kCardWidth, kCardHeight, cardBackPath},
        {"table", kCardTables, kSceneArtWidth, kSceneArtHeight, cardTablePath},
        {"background", kCardBackgrounds, kSceneArtWidth, kSceneArtHeight, cardBackgroundPath},
        {"badge", 1, kJokerBadgeSize, kJokerBadgeSize, [](int) { return jokerBadgePath(); }},
    };
    // The lambda takes s by value, since it is called only after this loop has ended.
    for (int s = 0; s < kCardFaceSets; ++s)
        groups.push_back({"face", kCardFacesPerSet, kCardWidth, kCardHeight,
                          [s](int i) { return cardFacePath(s, i); }});
    for (const Group& g : groups)
        for (int k = 0; k < g.count; ++k) {
            std::string path = g.path(k);
            auto pic = load(path);
            // Stops the test here, because the lines below read the picture.
            ASSERT_TRUE(pic) << path << ": " << IMG_GetError();
            EXPECT_EQ(pic->w, g.w) << path;
            EXPECT_EQ(pic->h, g.h) << path;
        }
}

TEST_F(GeneratedArt, CardsHaveClearCornersAndSolidMiddles) {
    auto check = [](const Picture& p, const std::string& path) {
        // Rounded corners leave the four outermost pixels fully clear.
        for (auto [x, y] : {std::pair{0, 0}, {p.w - 1, 0}, {0, p.h - 1}, {p.w - 1, p.h - 1}})
            EXPECT_EQ(p.alpha(x, y), 0) << path << " corner " << x << "," << y;
        // One pixel down from the top at mid width: the card has to reach its edge, with no clear
        // margin round it.
        EXPECT_EQ(p.alpha(p.w / 2, 1), 255) << path << " top edge";
        EXPECT_EQ(p.alpha(p.w / 2, p.h / 2), 255) << path << " middle";
    };
    // Three faces stand for each set: 0 is 2C, 36 is QH and 52 is the joker.
    for (int s = 0; s < kCardFaceSets; ++s)
        for (int i : {0, 36, 52}) {
            auto pic = load(cardFacePath(s, i));
            ASSERT_TRUE(pic);
            check(*pic, cardFacePath(s, i));
        }
    for (int k = 0; k < kCardBacks; ++k) {
        auto pic = load(cardBackPath(k));
        ASSERT_TRUE(pic);
        check(*pic, cardBackPath(k));
    }
    // A table sits over the background: clear round it, felt in the middle.
    for (int k = 0; k < kCardTables; ++k) {
        auto pic = load(cardTablePath(k));
        ASSERT_TRUE(pic);
        EXPECT_EQ(pic->alpha(0, 0), 0) << cardTablePath(k);
        EXPECT_EQ(pic->alpha(pic->w / 2, pic->h / 2), 255) << cardTablePath(k);
    }
}

TEST_F(GeneratedArt, EachFaceSetHasItsOwnLook) {
    std::set<std::vector<uint8_t>> kings;
    for (int s = 0; s < kCardFaceSets; ++s) {
        // The king of spades: 39 + 11 = 50. Two sets with the same pixels would fall together in
        // the set and leave the count short.
        auto pic = load(cardFacePath(s, cardArtIndex(4, 13)));
        ASSERT_TRUE(pic);
        kings.insert(pic->rgba);
    }
    EXPECT_EQ(kings.size(), size_t(kCardFaceSets));
}

TEST_F(GeneratedArt, ManifestListsTheFilesInOrder) {
    std::ifstream f(cardArtDir() + "/" + cardManifestFile());
    ASSERT_TRUE(f) << "no manifest";
    nlohmann::json m = nlohmann::json::parse(f);
    // A missing key reads as null, which has size 0, so it fails here before the entries are
    // looked up.
    ASSERT_EQ(m["faceSets"].size(), size_t(kCardFaceSets));
    for (int s = 0; s < kCardFaceSets; ++s) {
        const auto& files = m["faceSets"][s]["files"];
        ASSERT_EQ(files.size(), size_t(kCardFacesPerSet));
        // Compared place by place: entry i has to be the file of index i, so the right files in
        // another order fail.
        for (int i = 0; i < kCardFacesPerSet; ++i) EXPECT_EQ(files[i], cardFaceFile(s, i));
    }
    ASSERT_EQ(m["backs"].size(), size_t(kCardBacks));
    ASSERT_EQ(m["tables"].size(), size_t(kCardTables));
    ASSERT_EQ(m["backgrounds"].size(), size_t(kCardBackgrounds));
    for (int k = 0; k < kCardBacks; ++k) EXPECT_EQ(m["backs"][k]["file"], cardBackFile(k));
    for (int k = 0; k < kCardTables; ++k) EXPECT_EQ(m["tables"][k]["file"], cardTableFile(k));
    for (int k = 0; k < kCardBackgrounds; ++k)
        EXPECT_EQ(m["backgrounds"][k]["file"], cardBackgroundFile(k));
    EXPECT_EQ(m["jokerBadge"]["file"], jokerBadgeFile());
}

TEST_F(GeneratedArt, AvatarsAndPiecesLoadWithTheirSizes) {
    // -1 stands for the placeholder, which has to meet the same rules as the avatars.
    for (int i = -1; i < kAvatarCount; ++i) {
        std::string path = i < 0 ? avatarPlaceholderPath() : avatarPath(i);
        auto pic = load(path);
        ASSERT_TRUE(pic) << path << ": " << IMG_GetError();
        EXPECT_EQ(pic->w, kAvatarSize) << path;
        EXPECT_EQ(pic->h, kAvatarSize) << path;
        // A round badge: clear corners, solid middle.
        EXPECT_EQ(pic->alpha(0, 0), 0) << path;
        EXPECT_EQ(pic->alpha(kAvatarSize - 1, kAvatarSize - 1), 0) << path;
        EXPECT_EQ(pic->alpha(kAvatarSize / 2, kAvatarSize / 2), 255) << path;
        // Two pixels from the top at mid width, so the badge has to fill its square nearly to the
        // edge.
        EXPECT_EQ(pic->alpha(kAvatarSize / 2, 2), 255) << path << " rim";
    }
    for (int k = 0; k < kUiPieceCount; ++k) {
        std::string path = uiPiecePath(UiPiece(k));
        auto pic = load(path);
        ASSERT_TRUE(pic) << path << ": " << IMG_GetError();
        EXPECT_EQ(pic->w, uiPieceSize(UiPiece(k)).width) << path;
        EXPECT_EQ(pic->h, uiPieceSize(UiPiece(k)).height) << path;
    }
}

// Distinct, not merely different in a few pixels: every pair differs on average by a clear
// amount over the whole picture.
TEST_F(GeneratedArt, AvatarsAreClearlyDistinct) {
    std::vector<Picture> pics;
    for (int i = 0; i < kAvatarCount; ++i) {
        auto pic = load(avatarPath(i));
        ASSERT_TRUE(pic) << avatarPath(i);
        // The pixels are moved, not copied; all the avatars stay in memory for the comparison of
        // pairs.
        pics.push_back(std::move(*pic));
    }
    // j starts after i, so each pair is compared once and none with itself: 16 avatars make 120
    // pairs.
    for (int i = 0; i < kAvatarCount; ++i)
        for (int j = i + 1; j < kAvatarCount; ++j) {
            double sum = 0;
            // Walks both pictures by the size of the first, which relies on all avatars being the
            // same size.
            for (size_t b = 0; b < pics[i].rgba.size(); ++b)
                sum += std::abs(int(pics[i].rgba[b]) - int(pics[j].rgba[b]));
            // The mean difference per byte on a scale of 0 to 255. Alpha and the clear corners
            // count too, and as they are alike in both pictures they pull the mean down.
            EXPECT_GT(sum / double(pics[i].rgba.size()), 10.0) << "avatars " << i << " and " << j;
        }
}

TEST_F(GeneratedArt, PiecesKeepTheirPromises) {
    // Pieces meant to be tinted carry no colour of their own.
    for (UiPiece p : {UiPiece::GroupStripe, UiPiece::SequenceGlyph}) {
        auto pic = load(uiPiecePath(p));
        ASSERT_TRUE(pic);
        int inked = 0;
        for (size_t i = 0; i < pic->rgba.size(); i += 4) {
            // Almost clear pixels are passed over, as their colour hardly shows.
            if (pic->rgba[i + 3] < 32) continue;
            ++inked;
            int r = pic->rgba[i], g = pic->rgba[i + 1], b = pic->rgba[i + 2];
            // Grey means equal red, green and blue; a spread of 2 allows for rounding. A tint
            // multiplied onto such a pixel keeps its own hue.
            ASSERT_LE(std::max({r, g, b}) - std::min({r, g, b}), 2)
                << uiPieceId(p) << " at " << i / 4;
        }
        // Without this a blank picture would pass, since no pixel of it would have been checked.
        EXPECT_GT(inked, 100) << uiPieceId(p);
    }
    // Buttons stretch across: every column between the two ends is the same.
    for (UiPiece p : {UiPiece::ButtonGreen, UiPiece::ButtonGold, UiPiece::ButtonBlue,
                      UiPiece::ButtonRed, UiPiece::ButtonGrey}) {
        auto pic = load(uiPiecePath(p));
        ASSERT_TRUE(pic);
        // Column kButtonCapWidth is the pattern, so the comparison starts at the next one and
        // stops before the right end. A difference of 1 is let through for rounding; a larger one
        // would smear when the middle is stretched.
        for (int x = kButtonCapWidth + 1; x < kButtonWidth - kButtonCapWidth; ++x)
            for (int y = 0; y < kButtonHeight; ++y)
                for (int c = 0; c < 4; ++c)
                    ASSERT_NEAR(pic->rgba[(size_t(y) * pic->w + x) * 4 + c],
                                pic->rgba[(size_t(y) * pic->w + kButtonCapWidth) * 4 + c], 1)
                        << uiPieceId(p) << " column " << x << " row " << y;
    }
    // Rings leave the avatar they go round in view.
    for (UiPiece p : {UiPiece::TurnMarker, UiPiece::WinnerRing}) {
        auto pic = load(uiPiecePath(p));
        ASSERT_TRUE(pic);
        EXPECT_EQ(pic->alpha(pic->w / 2, pic->h / 2), 0) << uiPieceId(p);
        // The second point is at mid height, 24 pixels in from where the left edge of a centred
        // avatar lies, so the ring may cover no more than the avatar's rim.
        EXPECT_EQ(pic->alpha(pic->w / 2 - kAvatarSize / 2 + 24, pic->h / 2), 0) << uiPieceId(p);
    }
}

TEST_F(GeneratedArt, UiManifestListsTheFilesInOrder) {
    std::ifstream f(cardArtDir() + "/" + uiManifestFile());
    ASSERT_TRUE(f) << "no ui manifest";
    nlohmann::json m = nlohmann::json::parse(f);
    ASSERT_EQ(m["avatars"].size(), size_t(kAvatarCount));
    for (int i = 0; i < kAvatarCount; ++i) EXPECT_EQ(m["avatars"][i]["file"], avatarFile(i));
    EXPECT_EQ(m["avatarPlaceholder"]["file"], avatarPlaceholderFile());
    ASSERT_EQ(m["pieces"].size(), size_t(kUiPieceCount));
    for (int k = 0; k < kUiPieceCount; ++k) {
        UiSize s = uiPieceSize(UiPiece(k));
        EXPECT_EQ(m["pieces"][k]["file"], uiPieceFile(UiPiece(k)));
        // The manifest gives sizes in logical units, the pictures are larger by kUiArtScale. The
        // division leaves no remainder, as the index test above requires.
        EXPECT_EQ(m["pieces"][k]["logicalSize"][0], s.width / kUiArtScale);
        EXPECT_EQ(m["pieces"][k]["logicalSize"][1], s.height / kUiArtScale);
    }
    // The sheet only has to load; its size and contents are not checked.
    EXPECT_TRUE(load(cardArtDir() + "/" + uiSheetFile())) << "no ui sheet";
}

}  // namespace
}  // namespace rummy
