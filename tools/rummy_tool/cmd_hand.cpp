// rummy-tool hand [--wild RANK] [--turn before|after] GROUP... [--loose CARD...]
// Each GROUP is one argument holding the group's cards ("4H 5H 6H").
#include "rules/hand_rules.h"
#include "tool.h"

namespace tool {

Json runHand(Args& args) {
    int wild = 0;
    bool loose = false;
    rummy::HandTurn turn;
    std::vector<std::string_view> groupArgs, looseArgs;
    while (!args.done()) {
        const std::string_view w = args.next();
        if (w == "--wild") {
            wild = parseWildRank(args.value(w));
        } else if (w == "--turn") {
            const std::string_view t = args.value(w);
            if (t != "before" && t != "after")
                throw UsageError("unknown turn '" + std::string(t) + "'");
            // "before" sets only myTurn and "after" sets both flags; without --turn both keep
            // HandTurn's defaults.
            turn.myTurn = true;
            turn.canDiscardCard = t == "after";
        } else if (w == "--loose") {
            // A switch without a value: later card words go to the loose cards, while options
            // after it are still recognised.
            loose = true;
        } else if (isOption(w)) {
            throw UsageError("unknown option '" + std::string(w) + "'");
        } else {
            (loose ? looseArgs : groupArgs).push_back(w);
        }
    }

    // Cards are parsed only now, with the options all read, so --wild also applies to cards that
    // stand before it on the command line.
    rummy::CardPool pool;
    std::vector<std::vector<rummy::CardValue*>> groups;
    for (std::string_view g : groupArgs) {
        // One word makes one group: "4H 5H 6H" in quotes is a group of three, but the same cards
        // unquoted are three groups of one.
        groups.push_back(parseCards(pool, g, wild));
        if (groups.back().empty()) throw UsageError("missing value: empty group");
    }
    std::vector<rummy::CardValue*> looseCards;
    for (std::string_view w : looseArgs)
        for (rummy::CardValue* c : parseCards(pool, w, wild)) looseCards.push_back(c);
    if (groups.empty() && looseCards.empty()) throw UsageError("missing value: no cards given");
    // Groups and loose cards share one limit: groups of 3 and 4 with 6 loose cards count as 13.
    std::size_t count = looseCards.size();
    for (const auto& g : groups) count += g.size();
    checkCardCount(count, "a hand");

    Json groupsJson = Json::array();
    std::vector<rummy::HandGroup> hand;
    for (auto& g : groups) {
        // This must run before groupJson, because r.display holds positions in the order that
        // updateGroup leaves in g.
        const rummy::MeldResult r = rummy::updateGroup(g);
        groupsJson.push_back(groupJson(g, r));
        hand.push_back({g, r.meld, r.points});
    }
    const rummy::HandPoints h = rummy::CalculatePoints(hand, looseCards, turn);

    Json out;
    out["groups"] = std::move(groupsJson);
    out["pure"] = h.melding.pure;
    out["second"] = h.melding.second;
    out["required"] = h.melding.required;
    out["points"] = h.points;
    out["canDeclare"] = h.canDeclare;
    return out;
}

}  // namespace tool
