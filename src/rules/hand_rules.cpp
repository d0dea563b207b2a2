/*
 * Counts a hand's points from its classified groups and loose cards and decides whether the player
 * may declare. CalculatePoints ties the steps together: the melding test picks which groups count,
 * the capped total feeds canDeclare, and both results feed declareButtonVisible. Nothing is kept
 * between calls, so each group's meld and points must be current.
 */
#include "rules/hand_rules.h"

#include "engine/log.h"

namespace rummy {

RequiredMelding hasRequiredMelding(std::span<const HandGroup> groups) {
    RequiredMelding m;
    for (const HandGroup& g : groups) {
        if (g.meld == Meld::PrimeRun) m.pure = true;
        if (g.meld == Meld::PrimeRun || g.meld == Meld::SecondRun) ++m.runs;
    }
    // The PrimeRun is counted too: one PrimeRun and one SecondRun suffice, while two SecondRuns
    // pass here but fail on pure.
    m.second = m.runs >= 2;
    m.required = m.pure && m.second;
    return m;
}

bool canDeclare(std::span<const HandGroup> groups, CardSpan loose, const HandTurn& turn,
                int points) {
    if (!turn.myTurn) return false;
    if (!turn.canDiscardCard) return points == 0;
    // Jokers count here, unlike in findUnmeldedCard: one joker and one natural card outside make
    // 2, which refuses.
    int outside = static_cast<int>(loose.size());
    for (const HandGroup& g : groups)
        if (!g.isMeld()) outside += static_cast<int>(g.cards.size());
    return outside <= 1;
}

bool declareButtonVisible(bool canDeclareNow, bool requiredMelding, const HandTurn& turn) {
    return (canDeclareNow && requiredMelding && !turn.declared) ||
           (turn.otherDeclared && !turn.declared);
}

HandPoints CalculatePoints(std::span<const HandGroup> groups, CardSpan loose,
                           const HandTurn& turn) {
    HandPoints h;
    h.melding = hasRequiredMelding(groups);
    int total = 0;
    // Melds of 12 and 18 with dead wood of 7 give 7 under the required melding, otherwise 37.
    for (const HandGroup& g : groups)
        if (!h.melding.required || !g.isMeld()) total += g.points;
    for (const CardValue* c : loose) total += c->GetPoints();
    h.points = total >= kMaxHandPoints ? kMaxHandPoints : total;

    h.canDeclare = canDeclare(groups, loose, turn, h.points);
    const bool mayDeclare = h.canDeclare && h.melding.required && !turn.declared;
    if (mayDeclare) eng::Log::write("You Can Declare Game Now");
    h.declareButton = declareButtonVisible(h.canDeclare, h.melding.required, turn);
    return h;
}

UnmeldedCard findUnmeldedCard(std::span<const HandGroup> groups, CardSpan loose) {
    UnmeldedCard found;
    int count = 0;
    auto consider = [&](CardValue* c, int group, int index) {
        if (c->isJoker()) return;
        // Counting goes on past the first natural card, because a second one must void the answer.
        if (++count == 1) found = {c, group, index};
    };
    for (int gi = 0; gi < static_cast<int>(groups.size()); ++gi) {
        if (groups[gi].isMeld()) continue;
        for (int i = 0; i < static_cast<int>(groups[gi].cards.size()); ++i)
            consider(groups[gi].cards[i], gi, i);
    }
    for (int i = 0; i < static_cast<int>(loose.size()); ++i) consider(loose[i], -1, i);
    return count == 1 ? found : UnmeldedCard{};
}

}  // namespace rummy
