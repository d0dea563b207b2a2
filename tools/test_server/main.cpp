// rummy-test-server: the tests' HTTP server on its own, for scripts and for trying the game's
// web calls by hand.
//
//   rummy-test-server [--port N] [--mode NAME]... [--reply PATH STATUS BODY]...
//                     [--stall PATH]... [--redirect PATH LOCATION]...
//
// Prints "listening on http://127.0.0.1:PORT" once it accepts connections, and runs until it is
// interrupted or killed, or, when its input is a pipe, until the pipe is closed. (Only a pipe:
// started with '&' its input is /dev/null, or a terminal it may not read from.)
#include <sys/stat.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

#include "modes.h"
#include "test_server.h"

using rummy::testing::Reply;
using rummy::testing::TestServer;

namespace {
int usage() {
    std::string modes;
    for (const auto& m : rummy::testing::modeNames()) modes += " " + m;
    std::fprintf(stderr,
                 "usage: rummy-test-server [--port N] [--mode NAME] [--reply PATH STATUS BODY]\n"
                 "                         [--stall PATH] [--redirect PATH LOCATION]\n"
                 "modes:%s\n",
                 modes.c_str());
    return 2;
}
}  // namespace

int main(int argc, char** argv) {
    TestServer server;
    int port = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto need = [&](int n) { return i + n < argc; };
        if (a == "--port" && need(1)) {
            port = std::atoi(argv[++i]);
            if (port < 0 || port > 65535) return usage();
        } else if (a == "--mode" && need(1)) {
            if (!rummy::testing::applyMode(server, argv[++i])) return usage();
        } else if (a == "--reply" && need(3)) {
            const std::string path = argv[i + 1];
            const int status = std::atoi(argv[i + 2]);
            server.reply(path, Reply::text(argv[i + 3], status));
            i += 3;
        } else if (a == "--stall" && need(1)) {
            server.reply(argv[++i], Reply::stalled());
        } else if (a == "--redirect" && need(2)) {
            server.reply(argv[i + 1], Reply::redirect(argv[i + 2]));
            i += 2;
        } else {
            return usage();
        }
    }
    // Blocked before the server's threads start, so they inherit it and only sigwait takes them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGHUP);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    if (server.start(port) < 0) {
        std::fprintf(stderr, "rummy-test-server: cannot listen on 127.0.0.1:%d\n", port);
        return 1;
    }
    std::printf("listening on %s\n", server.url("").c_str());
    std::fflush(stdout);
    struct stat in {};
    if (fstat(0, &in) == 0 && S_ISFIFO(in.st_mode)) {
        pthread_sigmask(SIG_UNBLOCK, &stopSignals, nullptr);
        std::string line;
        while (std::getline(std::cin, line)) {
        }
    } else {
        int signal = 0;
        sigwait(&stopSignals, &signal);
    }
    server.stop();
    return 0;
}
