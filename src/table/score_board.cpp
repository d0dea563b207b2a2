#include "table/score_board.h"

#include <algorithm>
#include <cmath>

#include "engine/log.h"
#include "engine/prefs.h"
#include "rules/match_rules.h"
#include "store/achievements.h"
#include "store/purse.h"
#include "store/user_prefs.h"
#include "table/board_manager.h"
#include "table/card.h"
#include "table/card_group.h"
#include "table/opponent.h"
#include "table/table_sound.h"
#include "table/table_state.h"
#include "table/user.h"

namespace rummy {

using eng::Node;

namespace {
// A bot's groups were kept for play, not for show: lay them out like the human's, the cards
// overlapping and a stripe under each group in its colour.
void dressBotHand(Node* holder) {
    if (auto* layout = holder->get<eng::HorizontalLayout>()) layout->setSpacing(5);
    for (auto& child : holder->children()) {
        Node* g = child.get();
        auto* layout = g->get<eng::HorizontalLayout>();
        // A child without a row layout is not a group of cards and is left as it is.
        if (!layout) continue;
        int n = 0;
        // Hidden cards and cards waiting to be destroyed are still children here, so they are left
        // out of the count that sets the width.
        for (auto& c : g->children()) n += c->activeSelf() && !c->pendingDestroy();
        if (n == 0) continue;
        // Layout spacing is the gap between neighbours, so a step shorter than a card gives a
        // negative gap, an overlap. Were a card 100 wide and the step 40, the spacing would be -60
        // and three cards would take 100 + 2 * 40 = 180.
        layout->setSpacing(CardGroup::kCardStep - Card::kWidth);
        const float width = Card::kWidth + (n - 1) * CardGroup::kCardStep;
        g->setSize({width, Card::kHeight});
        eng::Color colour = eng::Color::white();
        if (auto* pic = g->get<eng::Picture>()) {
            colour = pic->color;
            pic->setEnabled(false);
        }
        // The stripe hangs under the first card, so the group's row layout leaves it alone.
        Node* first = g->child(0);
        // A stripe from an earlier call is kept, so dressing the same hand twice does not add a
        // second one.
        if (!first || first->find("stripe")) continue;
        Node* stripe = first->addChild("stripe");
        // Shifted right by half the extra width so that its left edge meets the first card's: 180
        // under a card of 100 moves it by 40. Its top edge lies 2 below the card.
        stripe->setLocalPosition(
            {(width - Card::kWidth) / 2, -Card::kHeight / 2 - 2 - CardGroup::kStripeHeight / 2, 0});
        stripe->setSize({width, CardGroup::kStripeHeight});
        auto* sp = stripe->add<eng::Picture>();
        sp->color = colour;
        sp->raycastTarget = false;
    }
}

// The verdicts under the player's groups were made for the table's size: drawn at the board's
// scale they would be a few pixels tall and cut by the row's edge. They get a size of their own
// here, readable on the row, just under each group's stripe.
void readableVerdicts(Node* holder, float scale) {
    constexpr float kPx = 13;     // the verdict's letters on the board, in screen pixels
    constexpr float kBoxH = 16;   // its box's height on the board
    constexpr float kBelow = 13;  // from the cards' lower edge to the box's middle, on the board
    if (scale <= 0) return;
    for (auto& child : holder->children()) {
        const auto* g = child->get<CardGroup>();
        if (!g || !g->verdict) continue;
        Node& info = g->verdict->node();
        info.setLocalPosition({0, -Card::kHeight / 2 - kBelow / scale, 0});
        info.setSize({child->size().x + 8 / scale, kBoxH / scale});
        g->verdict->setFontSize(static_cast<int>(std::lround(kPx / scale)));
        g->verdict->shrinkToFit = true;
    }
}

// The width the holder's row layout gives its groups.
float rowWidth(const Node& holder) {
    // Measured before the holder's own scale, which the caller multiplies in. Two groups 100 and
    // 180 wide with spacing 5 give 285.
    float total = 0;
    int count = 0;
    for (const auto& c : holder.children()) {
        if (!c->activeSelf() || c->pendingDestroy()) continue;
        total += c->size().x * c->localScale().x;
        ++count;
    }
    const auto* layout = holder.get<eng::HorizontalLayout>();
    if (count > 1 && layout) total += layout->spacing() * (count - 1);
    return total;
}
}  // namespace

// --- ScoreItem -----------------------------------------------------------------------------

void ScoreItem::setScore(int playerId) {
    BoardManager* board = BoardManager::instance;
    if (!board) return;
    User* human = board->user();
    Node* holder = nullptr;
    int pts = 0;
    if (human && playerId == human->playerID) {
        if (userPic && human->playerImage) userPic->sprite = human->playerImage->sprite;
        if (userName) userName->setText(human->userName ? human->userName->text() : "");
        holder = human->handCard;
        pts = BoardManager::variant ? board->countedPoints(playerId) : human->points;
    } else if (Opponent* o = board->opponent(playerId)) {
        if (const eng::Picture* pic = o->avatar(); userPic && pic) userPic->sprite = pic->sprite;
        if (userName) userName->setText(o->name());
        holder = o->handNode();
        pts = BoardManager::variant ? board->countedPoints(playerId) : o->handPoints();
        if (holder) {
            if (auto* fade = holder->get<eng::CanvasGroup>()) fade->alpha = 1;
            dressBotHand(holder);
        }
    }
    if (holder && cards) {
        // A hand of many small groups is drawn smaller rather than over the name and points.
        eng::Vec3 scale = grpSize;
        if (const float w = rowWidth(*holder) * scale.x; w > kMaxHandWidth)
            scale = scale * (kMaxHandWidth / w);
        holder->setLocalScale(scale);
        holder->setParent(cards);
        // The player's hand sits a little higher, to leave its verdicts room on the row.
        holder->setLocalPosition({0, human && holder == human->handCard ? kVerdictRoom : 0.f, 0});
        if (human && holder == human->handCard)
            readableVerdicts(holder, holder->worldMatrix().m[0][0]);  // the row's own scale too
        holder->setLocalEuler({0, 0, 0});
    }
    if (points) points->setText(std::to_string(pts));
    if (outerRing) outerRing->setActive(playerId == board->winner);
}

// --- ScoreBoard ----------------------------------------------------------------------------

ScoreBoard* ScoreBoard::instance = nullptr;

void ScoreBoard::awake() {
    eng::SingleInstance<ScoreBoard>::claim(this);
}

void ScoreBoard::start() {
    if (scoreBoard) scoreBoard->setActive(false);
    if (nextRound) {
        nextRound->setActive(false);
        if (auto* b = nextRound->get<eng::Button>())
            nextSub_ = b->onClick.subscribe([] {
                // The board is looked up at the press, so no pointer to it is kept in the
                // subscription.
                if (BoardManager::instance) BoardManager::instance->OnRestartClick();
            });
    }
    if (userWinnerAnimation) userWinnerAnimation->setActive(false);
}

void ScoreBoard::onDestroy() {
    nextSub_.reset();
    eng::SingleInstance<ScoreBoard>::release(this);
}

void ScoreBoard::calculateChips() {
    BoardManager* board = BoardManager::instance;
    if (!board) return;
    User* human = board->user();
    const int n = board->seats();
    std::vector<int> points(n, 0);
    for (int seat = 1; seat <= n; ++seat) {
        if (BoardManager::variant)
            points[seat - 1] = board->countedPoints(seat);
        else if (human && seat == human->playerID)
            points[seat - 1] = human->points;
        else if (Opponent* o = board->opponent(seat))
            points[seat - 1] = o->handPoints();
    }
    // A pool or deals hand moves no coins: the match pays its prize once, at its end. The row
    // shows what the hand did to the standing (the new score, or the chips won or lost).
    if (const VariantRules* v = BoardManager::variant; v && v->kind != VariantKind::Points) {
        chips.assign(n, 0);
        settlement_ = {};
        settlement_.chips = chips;
        settlement_.purse = UserPrefs::Coins.get();
        if (BoardManager::match) {
            HandResult hand;
            hand.winner = board->winner;
            for (int seat = 1; seat <= n; ++seat) {
                const bool out = seat <= BoardManager::match->seatCount() &&
                                 BoardManager::match->seats[seat - 1].out;
                hand.points.push_back(out ? 0 : std::clamp(points[seat - 1], 0, v->handLimit));
                hand.dropped.push_back(out ? DropKind::None : board->droppedAs(seat));
                if (out || seat == board->winner) hand.points.back() = 0;
            }
            if (handResultError(*v, *BoardManager::match, hand).empty()) {
                matchAfter = applyHand(*v, *BoardManager::match, hand);
                for (int seat = 1; seat <= n && seat <= matchAfter->seatCount(); ++seat)
                    chips[seat - 1] = v->isDeals() ? matchAfter->seats[seat - 1].lastHand
                                                   : matchAfter->seats[seat - 1].score;
            }
        }
        const std::int64_t before = UserPrefs::Coins.get();
        if (matchAfter && !board->playback) storeMatch(*v, human ? human->playerID : 0);
        purseChange_ = UserPrefs::Coins.get() - before;
        purseAfter_ = UserPrefs::Coins.get();
        return;
    }
    // A game played back settles against the purse it had then and pays nothing.
    const std::int64_t before =
        board->playback ? std::max<std::int64_t>(0, board->playbackPurse) : UserPrefs::Coins.get();
    settlement_ = settleGame(points, board->winner, human ? human->playerID : 0,
                             BoardManager::betPoints, before);
    chips = settlement_.chips;
    lossCapped_ = false;
    if (!human || human->playerID < 1 || human->playerID > n) return;
    const std::int64_t share = chips[human->playerID - 1];
    lossCapped_ = share < 0 && settlement_.purseChange > share;
    if (board->playback) {
        if (board->playbackPurse >= 0) {
            purseChange_ = settlement_.purse - before;
            purseAfter_ = settlement_.purse;
        }
        return;
    }
    Purse::set(settlement_.purse);
    purseChange_ = UserPrefs::Coins - before;
    purseAfter_ = UserPrefs::Coins;
}

void ScoreBoard::storeMatch(const VariantRules& v, int me) {
    // In the transaction that settles the hand: the standing kept for the next hand, or, at
    // the match's end, the prize paid once and the match cleared. A player out with no way back
    // in has lost the match: nothing is kept.
    eng::Prefs& prefs = eng::Prefs::global();
    const MatchStanding& m = *matchAfter;
    if (m.over) {
        if (m.winner == me) {
            Purse::add(matchPrize(v, m));
            AchievementInterface::Increment(v.isPool() ? "PoolWinner" : "DealsWinner");
        }
        prefs.setString(PrefKeys::VariantMatch, "");
        return;
    }
    const std::vector<RejoinOffer> offers = rejoinOffers(v, m);
    const bool wayBack = std::any_of(offers.begin(), offers.end(),
                                     [me](const RejoinOffer& o) { return o.seat == me; });
    const bool out = me >= 1 && me <= m.seatCount() && m.seats[me - 1].out;
    prefs.setString(PrefKeys::VariantMatch, out && !wayBack ? std::string() : standingText(m));
}

void ScoreBoard::ShowScoreBoard() {
    BoardManager* board = BoardManager::instance;
    if (!board) return;
    // Must come before the rows and the win branch, which read chips and settlement_.
    calculateChips();
    User* human = board->user();
    const int n = board->seats();
    for (int seat = 1; seat <= n && rowTemplate && content; ++seat) {
        ScoreItem* row = rowTemplate(*content);
        if (!row) continue;
        row->setScore(seat);
        if (row->chips && seat - 1 < static_cast<int>(chips.size()))
            row->chips->setText(std::to_string(chips[seat - 1]));
        // The human's row goes to the top: with the human in seat 3 of 3, the rows run 3, 1, 2.
        if (human && seat == human->playerID) row->node().setAsFirstSibling();
    }
    // Rows from the top down, in list order.
    if (content) {
        // The step depends on kMaxRows, not on the rows present, so fewer rows fill from the top.
        // A height of 400 gives steps of 100 and row centres at 150, 50, -50 and -150.
        const float step = content->size().y / std::max(1, kMaxRows);
        for (size_t i = 0; i < content->childCount(); ++i) {
            Node* row = content->child(i);
            row->setLocalPosition(
                {0, content->size().y / 2 - step * (static_cast<float>(i) + 0.5f), 0});
            row->setName("Row" + std::to_string(i + 1));  // Row1 is the top row
        }
    }
    const bool humanWon = human && board->winner == human->playerID;
    if (humanWon) {
        // Runs as a routine, so the board below opens without waiting for the winner display.
        startRoutine(ShowWinnerAnimation());
        // "won250", then the stake's goal (UpdateAchievements); a game played back counts none.
        if (!board->playback) {
            UserPrefs::GamesWon.increment();
            for (const std::string& id : settlement_.goals) AchievementInterface::Increment(id);
        }
    } else {
        TableSound::Play(Sound::GameLoose);
    }
    if (scoreBoard) scoreBoard->setActive(true);
    if (nextRound) nextRound->setActive(true);
    // The whole table as it ended, for whoever reads the log of a puzzling game.
    if (eng::Log::enabled())
        eng::Log::write("Table at the score board:\n" + tableStateText(snapshotTable()));
}

eng::Routine ScoreBoard::ShowWinnerAnimation() {
    TableSound::Play(Sound::GameWin);
    co_await eng::seconds(kWinnerSeconds);
    if (userWinnerAnimation) userWinnerAnimation->setActive(true);
}

void ScoreBoard::UpdateAchievements(int points) {
    const char* id = stakeAchievementId(points);
    // Both a null and an empty id count as no achievement for this stake; null is tested first
    // because the second test reads the text.
    if (id && *id) AchievementInterface::Increment(id);
}

}  // namespace rummy
