/*
 * Turns the command line into options and picks one of three ends: a bad line goes to stderr with
 * exit code 2, help goes to stdout with 0, and otherwise runApp's result becomes the exit code.
 */
#include <cstdio>
#include <string>
#include <vector>

#include "app/app.h"
#include "app/options.h"
#include "app/scenes.h"
#include "engine/engine.h"
#include "engine/one_line.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto options = rummy::parseOptions(args, error);
    if (!options) {
        std::fprintf(stderr, "rummy: %s\n%s", eng::oneLine(error).c_str(), rummy::usageText());
        return 2;
    }
    if (options->help) {
        eng::Engine engine;  // only to ask which scenes there are
        rummy::registerScenes(engine);
        std::fputs(rummy::helpText(engine.sceneNames(), rummy::firstScene()).c_str(), stdout);
        return 0;
    }
    return rummy::runApp(*options);
}
