// gen_art: draws every card picture of the game into a folder at build time.
//   gen_art --out DIR [--stamp FILE]
// Writes the seven face sets, the backs, tables, backgrounds, the wild-joker badge,
// manifest.json and contact_sheet.png. The output depends on nothing but this code and the
// fonts, so two runs give the same files.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "art/card_art.h"
#include "faces.h"
#include "image_io.h"
#include "jobs.h"
#include "scenery.h"

namespace {

using namespace art;
using Json = nlohmann::ordered_json;


void label(Canvas& cv, Fonts& fonts, const std::string& text, float x, float y, float cap = 15) {
    cv.fill(textMask(*fonts.sans, text, cap, x, y, cv.width(), cv.height()), rgb(0xF2F2F2));
}

// One row per face set, then the backs, the badge on a wild card, the cards at hand size,
// and the tables over the backgrounds.
Canvas contactSheet(Fonts& fonts, const std::vector<FaceStyle>& styles,
                    const std::vector<std::vector<Canvas>>& faces, const std::vector<Canvas>& backs,
                    const std::vector<Canvas>& tables, const std::vector<Canvas>& backgrounds,
                    const Canvas& badge) {
    // A row is the card height plus 34: 24 from the label down to the cards and 10 of gap below
    // them.
    const int pad = 16, cw = kCardW, ch = kCardH, rowH = ch + 34;
    // An index is suit * 13 + rank - 2, with the ace as 14: the 7 of hearts is 2 * 13 + 5 = 31.
    const int picks[] = {0, 31, 21, 9, 36, 50, 51, 52};  // 2C 7H 10D JC QH KS AS joker
    const int nPicks = int(std::size(picks));
    const int thumbW = 304, thumbH = 171;
    const int width = pad + nPicks * (cw + pad);
    // These terms follow the order in which y advances below, so a new or taller row has to change
    // both. Seven sets give 16 + 2002 + 286 + 314 + 410 + 16 = 3044 pixels.
    const int height =
        pad + int(styles.size()) * rowH + rowH + 2 * (126 + 14) + 34 + 2 * (thumbH + 34) + pad;
    Canvas sheet(width, height);
    sheet.fillAll([](float, float) { return rgb(0x3B4A44); });

    int y = pad;
    for (size_t s = 0; s < styles.size(); ++s) {
        label(sheet, fonts, std::to_string(s) + "  " + styles[s].name, pad, y);
        for (int i = 0; i < nPicks; ++i)
            sheet.draw(faces[s][picks[i]], pad + i * (cw + pad), y + 24, cw, ch);
        y += rowH;
    }
    label(sheet, fonts, "Backs", pad, y);
    for (size_t k = 0; k < backs.size(); ++k)
        sheet.draw(backs[k], pad + k * (cw + pad), y + 24, cw, ch);
    // A wild joker: the badge over the top corner of a face.
    {
        // The sample takes the slot just after the last back, and the bare badge the slot after
        // that. On the card, the badge sticks out 8 pixels past the top and right edges.
        float x = pad + backs.size() * (cw + pad);
        sheet.draw(faces[0][42], x, y + 24, cw, ch);  // 5S
        sheet.draw(badge, x + cw - kBadgeSize + 8, y + 24 - 8, kBadgeSize, kBadgeSize);
        label(sheet, fonts, "Wild joker", x, y);
        sheet.draw(badge, x + cw + pad, y + 24, kBadgeSize, kBadgeSize);
    }
    y += rowH;
    // Hand size: 90 × 126, overlapped as in a hand, four sets to a line.
    label(sheet, fonts, "At hand size (90 x 126)", pad, y);
    {
        // Five cards, each 40 pixels right of the one before, span 4 * 40 + 90 = 250 pixels; 30
        // more separate the groups, so one starts every 280 pixels.
        const int hw = 90, hh = 126, step = 40, groupW = 4 * step + hw + 30;
        const int hand[] = {12, 21, 24, 36, 49};  // AC 10D KD QH JS
        for (size_t s = 0; s < styles.size(); ++s) {
            // Set 5, for example, lands in column 1 of the second line, at x = 16 + 280 = 296.
            float x = pad + (s % 4) * groupW, yy = y + 28 + (s / 4) * (hh + 14);
            for (int i = 0; i < 5; ++i) sheet.draw(faces[s][hand[i]], x + i * step, yy, hw, hh);
        }
        // Seven sets leave the fourth place of the second line free; the joker, the wild card with
        // its badge and a back go there. An eighth set would be drawn underneath them.
        float x = pad + 3 * groupW, yy = y + 28 + hh + 14;
        sheet.draw(faces[0][52], x, yy, hw, hh);
        sheet.draw(faces[0][42], x + step + 20, yy, hw, hh);
        sheet.draw(badge, x + step + 20 + hw - 26, yy - 6, 32, 32);
        sheet.draw(backs[0], x + 2 * step + 40 + hw - step, yy, hw, hh);
    }
    y += 2 * (126 + 14) + 34;
    label(sheet, fonts, "Tables (over the backgrounds)", pad, y);
    for (size_t k = 0; k < tables.size(); ++k) {
        float x = pad + k * (thumbW + pad);
        // The background goes down first so that it shows wherever the table picture is
        // transparent. The remainder reuses backgrounds from the start if there are more tables
        // than backgrounds.
        sheet.draw(backgrounds[k % backgrounds.size()], x, y + 24, thumbW, thumbH);
        sheet.draw(tables[k], x, y + 24, thumbW, thumbH);
    }
    y += thumbH + 34;
    label(sheet, fonts, "Backgrounds", pad, y);
    for (size_t k = 0; k < backgrounds.size(); ++k)
        sheet.draw(backgrounds[k], pad + k * (thumbW + pad), y + 24, thumbW, thumbH);
    return sheet;
}

// The faces the contact sheet shows; only these are kept in memory.
bool onSheet(int i) {
    // This list must hold each index contactSheet() draws: its picks, its hand, and the 5 of
    // spades (42) under the badge. A face missing here reaches the sheet as an empty canvas.
    for (int k : {0, 9, 12, 21, 24, 31, 36, 42, 49, 50, 51, 52})
        if (k == i) return true;
    return false;
}

// Manifest entries for one kind of picture. `file` has to be the same naming function the drawing
// jobs save with, or the manifest would point at files that don't exist. All pictures in a list
// share one size.
Json namedList(const std::vector<Named>& list, std::string (*file)(int), int w, int h) {
    Json arr = Json::array();
    for (size_t k = 0; k < list.size(); ++k)
        arr.push_back({{"index", k},
                       {"id", list[k].id},
                       {"name", list[k].name},
                       {"file", file(int(k))},
                       {"size", {w, h}}});
    return arr;
}

// Draws and saves the pictures in parallel, then builds the contact sheet from the canvases kept
// in memory, then writes the manifest and last the stamp. An exception at any earlier step leaves
// the stamp untouched.
int run(const Args& args) {
    auto t0 = std::chrono::steady_clock::now();
    const std::string dir = args.out;
    auto path = [&](const std::string& rel) { return dir + "/" + rel; };

    Fonts fonts;
    std::vector<FaceStyle> styles = faceStyles(fonts);
    std::vector<Named> backNames = backList(), tableNames = tableList(), bgNames = backgroundList();
    // Checked before any drawing, because the jobs, the manifest and the file names all number
    // pictures by their place in these lists.
    if (int(styles.size()) != rummy::kCardFaceSets || int(backNames.size()) != rummy::kCardBacks ||
        int(tableNames.size()) != rummy::kCardTables ||
        int(bgNames.size()) != rummy::kCardBackgrounds)
        throw std::runtime_error("art lists and art/card_art.h counts disagree");

    // Every job writes its own files and its own slots below; nothing else is shared but the
    // fonts, which lock themselves.
    std::vector<std::vector<Canvas>> faces(styles.size());
    // The outer vectors get their full size before any thread starts, so no job's write can move
    // another's slot. Each set's inner vector grows within that set's one job.
    std::vector<Canvas> backs(backNames.size(), Canvas(0, 0)),
        tables(tableNames.size(), Canvas(0, 0)), backgrounds(bgNames.size(), Canvas(0, 0));
    Canvas badge(0, 0);
    std::vector<std::function<void()>> jobs;
    for (size_t s = 0; s < styles.size(); ++s)
        jobs.push_back([&, s] {
            // The blank is drawn once per set and reused for all its faces.
            Canvas blank = blankCard(styles[s]);
            for (int i = 0; i < rummy::kCardFacesPerSet; ++i) {
                Canvas face = drawFace(styles[s], i, fonts, blank);
                // Saving comes before the next line, which may move the canvas away.
                savePng(face, path(rummy::cardFaceFile(int(s), i)));
                // Faces off the sheet leave an empty placeholder, so faces[s][i] still means card
                // i while memory holds just the few that are needed.
                faces[s].push_back(onSheet(i) ? std::move(face) : Canvas(0, 0));
            }
        });
    for (size_t k = 0; k < tables.size(); ++k)
        jobs.push_back([&, k] {
            tables[k] = drawTable(int(k));
            savePng(tables[k], path(rummy::cardTableFile(int(k))));
        });
    for (size_t k = 0; k < backgrounds.size(); ++k)
        jobs.push_back([&, k] {
            backgrounds[k] = drawBackground(int(k));
            savePng(backgrounds[k], path(rummy::cardBackgroundFile(int(k))));
        });
    for (size_t k = 0; k < backs.size(); ++k)
        jobs.push_back([&, k] {
            backs[k] = drawBack(int(k));
            savePng(backs[k], path(rummy::cardBackFile(int(k))));
        });
    jobs.push_back([&] {
        badge = drawJokerBadge(fonts);
        savePng(badge, path(rummy::jokerBadgeFile()));
    });
    runJobs(jobs);
    // The sheet reads the slots the jobs fill, so it has to wait for runJobs() to return. Level 1
    // trades file size for speed.
    savePng(contactSheet(fonts, styles, faces, backs, tables, backgrounds, badge),
            path(rummy::cardContactSheetFile()), 1);

    // This JSON type keeps keys in insertion order, so the order of the statements below is the
    // order in the file.
    Json m;
    m["faceOrder"] = "clubs 2..A, diamonds 2..A, hearts 2..A, spades 2..A, joker";
    m["faceSize"] = {kCardW, kCardH};
    // Half the drawn size, 90 x 126, which is also the hand size on the contact sheet.
    m["logicalFaceSize"] = {kCardW / 2, kCardH / 2};
    Json sets = Json::array();
    for (size_t s = 0; s < styles.size(); ++s) {
        Json files = Json::array();
        for (int i = 0; i < rummy::kCardFacesPerSet; ++i)
            files.push_back(rummy::cardFaceFile(int(s), i));
        sets.push_back(
            {{"index", s}, {"id", styles[s].id}, {"name", styles[s].name}, {"files", files}});
    }
    m["faceSets"] = sets;
    m["backs"] = namedList(backNames, rummy::cardBackFile, kCardW, kCardH);
    m["tables"] = namedList(tableNames, rummy::cardTableFile, kSceneW, kSceneH);
    m["backgrounds"] = namedList(bgNames, rummy::cardBackgroundFile, kSceneW, kSceneH);
    m["jokerBadge"] = {{"file", rummy::jokerBadgeFile()}, {"size", {kBadgeSize, kBadgeSize}}};
    m["contactSheet"] = rummy::cardContactSheetFile();
    {
        // Written under a temporary name and renamed, as the pictures are. The stream creates no
        // folders, so this relies on the saves above having made the output folder.
        std::string tmp = path(rummy::cardManifestFile()) + ".tmp";
        std::ofstream f(tmp, std::ios::binary);
        f << m.dump(2) << "\n";
        if (!f) throw std::runtime_error("cannot write the manifest");
        // Closing flushes the buffered text before the file takes its final name.
        f.close();
        std::filesystem::rename(tmp, path(rummy::cardManifestFile()));
    }

    // The time goes to the console and into no file, so it can't make two runs differ.
    double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    std::printf("gen_art: %d faces, %d backs, %d tables, %d backgrounds and the badge in %.2f s\n",
                rummy::kCardFaceSets * rummy::kCardFacesPerSet, rummy::kCardBacks,
                rummy::kCardTables, rummy::kCardBackgrounds, secs);
    if (!args.stamp.empty()) {
        std::ofstream st(args.stamp);
        st << "card art\n";
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        return run(parseArgs(argc, argv, "gen_art"));
    } catch (const std::exception& e) {
        // Errors thrown inside jobs also arrive here, since runJobs() rethrows the first one on
        // the main thread. The exit code of 1 tells the build that the step failed.
        std::fprintf(stderr, "gen_art: %s\n", e.what());
        return 1;
    }
}
