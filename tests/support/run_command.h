#pragma once
// Runs a program of the build as a subprocess, the way a script or CI would.
#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace testsupport {

struct CommandResult {
    int status = -1;
    std::string out;  // stdout, with stderr after it
};

// `cmd` is a whole shell command line; stderr is folded into the output.
inline CommandResult runCommand(const std::string& cmd) {
    CommandResult r;
    FILE* p = popen((cmd + " 2>&1").c_str(), "r");
    if (!p) return r;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
    const int st = pclose(p);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return r;
}

inline CommandResult runTool(const std::string& args) {
    return runCommand(std::string(RUMMY_BINARY_DIR "/tools/rummy-tool ") + args);
}

}  // namespace testsupport
