// rummy-tool meld [--wild RANK] CARD...
#include "tool.h"

namespace tool {

Json runMeld(Args& args) {
    int wild = 0;
    const std::vector<std::string_view> words = wildAndCardWords(args, wild);
    rummy::CardPool pool;
    std::vector<rummy::CardValue*> group;
    // Parsing waits for the last word, so --wild may also come at the end. A word can hold several
    // cards, and they all join the one group.
    for (std::string_view w : words)
        for (rummy::CardValue* c : parseCards(pool, w, wild)) group.push_back(c);
    if (group.empty()) throw UsageError("missing value: no cards given");
    checkCardCount(group.size(), "a group");
    const rummy::MeldResult r = rummy::updateGroup(group);
    return groupJson(group, r);
}

}  // namespace tool
