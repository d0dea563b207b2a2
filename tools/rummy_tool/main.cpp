// rummy-tool: inspects the card rules from the command line, one JSON object per call.
#include <cstdio>
#include <iostream>
#include <string>

#include "bot_commands.h"
#include "engine/log.h"
#include "engine/one_line.h"
#include "tool.h"

namespace {

// New commands: add a file with its run function and one line here.
const tool::Command kCommands[] = {
    {"meld", tool::runMeld, "meld [--wild RANK] CARD..."},
    {"best", tool::runBest,
     "best [--wild RANK] CARD x13|x14 (the best groups; with 14, the discard)"},
    {"hand", tool::runHand,
     "hand [--wild RANK] [--turn before|after] \"GROUP CARDS\"... [--loose CARD...]"},
    {"deal", tool::runDeal, "deal [--seed N] [--players 2..4]"},
    {"bot-deal", tool::runBotDeal, "bot-deal [--wild RANK] CARD x13"},
    {"bot-turn", tool::runBotTurn,
     "bot-turn [--wild RANK] [--stake N] [--seed N] --hand CARD x13 --turns W:S[,W:S...]"},
    {"simulate", tool::runSimulate,
     "simulate [--games N] [--players 2..4] [--stake S] [--seed X] [--level 0|1|2]\n"
     "           [--player-level 0|2] [--log-dir DIR] [--each FILE] [--scene] [--compare]\n"
     "           [--jobs N] (N threads, the table model's games only)\n"
     "           [--variant pool101|pool201|deals2|deals3|points-drop] (whole matches; without\n"
     "           --players at 2, 3 and 4 seats)"},
    {"replay", tool::runReplay, "replay FILE (a game log; exits 1 when the replay ends otherwise)"},
    {"stake", tool::runStake, "stake --players 2..4 --current S --purse C --steps N..."},
    {"state", tool::runState, "state [--seed N] [--players 2..4] [--stake S] [--turns T]"},
    {"match", tool::runMatch,
     "match --variant points-drop|pool101|pool201|deals2|deals3 --seats N --scores S...\n"
     "           [--out SEAT...] [--rejoined SEAT...] [--deal K] --hand WINNER POINTS...\n"
     "           [--dropped SEAT:first|middle ...] (one finished hand applied to the standing)"},
    {"settle", tool::runSettle, "settle --stake S --purse C --winner K POINTS... (the human last)"},
    {"wheel", tool::runWheel, "wheel --draw 0..11 [--start A]"},
    {"chest", tool::runChest, "chest --stage 0..5"},
    {"coins", tool::runCoins, "coins N..."},
    {"records", tool::runRecords, "records add|get ID|update [--data-dir DIR]"},
    {"calendar", tool::runCalendar,
     "calendar --prizes N --last-claim TIME|none [--last-day D] --now TIME [--debug-hours H]"},
};

// The result as one line of JSON. Text that came from outside (a server's answer, a file name)
// need not be UTF-8, which JSON text must be: such a string is printed escaped (\xHH).
std::string printed(tool::Json j) {
    const auto clean = [](auto& self, tool::Json& v) -> void {
        if (v.is_string()) {
            std::string& s = v.get_ref<std::string&>();
            if (!eng::isUtf8(s)) s = eng::utf8OrEscaped(s);
        } else if (v.is_structured()) {
            for (auto& e : v) self(self, e);
        }
    };
    clean(clean, j);
    return j.dump();
}

// The commands and the card notation; to standard output when asked for, else with an error.
int usage(std::FILE* out = stderr) {
    std::fprintf(out, "usage:\n");
    // The usage texts are string_views, which carry no promise of a closing zero, so the length is
    // passed along with the data.
    for (const auto& c : kCommands)
        std::fprintf(out, "  rummy-tool %.*s\n", static_cast<int>(c.usage.size()), c.usage.data());
    std::fprintf(out, "  rummy-tool COMMAND --help\n%s", rummy::notationHelp());
    // Help that was asked for is a success; the same text printed because of an error gives status
    // 2.
    return out == stdout ? 0 : 2;
}

bool asksForHelp(int argc, char** argv) {
    // Starts after the program and command names. The flag counts at any position, even where an
    // option's value would stand.
    for (int i = 2; i < argc; ++i)
        if (std::string_view(argv[i]) == "--help" || std::string_view(argv[i]) == "-h") return true;
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    // Rule diagnostics would mix into the error stream; the tool reports through its JSON.
    eng::Log::setEnabled(false);
    if (argc < 2) {
        std::fprintf(stderr, "rummy-tool: missing command\n");
        return usage();
    }
    const std::string_view name = argv[1];
    if (name == "--help" || name == "-h") return usage(stdout);
    for (const auto& c : kCommands) {
        if (c.name != name) continue;
        if (asksForHelp(argc, argv)) {
            std::printf("usage: rummy-tool %.*s\n%s", static_cast<int>(c.usage.size()),
                        c.usage.data(), rummy::notationHelp());
            return 0;
        }
        try {
            tool::Args args(std::vector<std::string_view>(argv + 2, argv + argc));
            std::cout << printed(c.run(args)) << '\n';
            return 0;
        } catch (const tool::CheckFailed& e) {
            std::cout << printed(e.result) << '\n';
            std::fprintf(stderr, "rummy-tool %s: %s\n", argv[1], eng::oneLine(e.what()).c_str());
            return 1;
        } catch (const tool::UsageError& e) {
            std::fprintf(stderr, "rummy-tool %s: %s\n", argv[1], eng::oneLine(e.what()).c_str());
            return 2;
        }
    }
    std::fprintf(stderr, "rummy-tool: unknown command '%s'\n", eng::oneLine(argv[1]).c_str());
    return 2;
}
