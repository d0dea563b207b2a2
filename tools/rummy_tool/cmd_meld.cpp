// rummy-tool meld [--wild RANK] CARD...
#include "tool.h"

namespace tool {

Json runMeld(Args& args) {
    int wild = 0;
    std::vector<std::string_view> words;
    while (!args.done()) {
        const std::string_view w = args.next();
        if (w == "--wild")
            wild = parseWildRank(args.value(w));
        else if (isOption(w))
            throw UsageError("unknown option '" + std::string(w) + "'");
        else
            words.push_back(w);
    }
    rummy::CardPool pool;
    std::vector<rummy::CardValue*> group;
    for (std::string_view w : words)
        for (rummy::CardValue* c : parseCards(pool, w, wild)) group.push_back(c);
    if (group.empty()) throw UsageError("missing value: no cards given");
    const rummy::MeldResult r = rummy::updateGroup(group);
    return groupJson(group, r);
}

}  // namespace tool
