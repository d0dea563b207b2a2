#include "scratch.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <fstream>
#include <iterator>

namespace testsupport {
namespace {
namespace fs = std::filesystem;

struct Scratch {
    fs::path base;      // this process's folder, under the TMPDIR the suite was started with
    fs::path current;   // the running test's folder
    bool keep = false;  // a test failed: its folder stays to be looked at
    ~Scratch() {
        std::error_code ec;
        if (!keep && !base.empty()) fs::remove_all(base, ec);
    }
};

Scratch& scratch() {
    static Scratch s;
    if (s.base.empty()) {
        const char* t = std::getenv("TMPDIR");
        std::string tmpl = std::string(t && *t ? t : "/tmp") + "/rummy-tests-XXXXXX";
        if (!::mkdtemp(tmpl.data())) {
            std::perror("mkdtemp");
            std::abort();
        }
        s.base = s.current = tmpl;
    }
    return s;
}

void pointEnvironmentAt(const fs::path& dir) {
    fs::create_directories(dir / "data");
    ::setenv("TMPDIR", dir.c_str(), 1);
    ::setenv("TEST_TMPDIR", dir.c_str(), 1);
    ::setenv("XDG_DATA_HOME", (dir / "data").c_str(), 1);
    // The games a test starts show no advertising unless the test asks for it
    // (RUMMY_ADS_ENABLED=1 on its command line).
    ::setenv("RUMMY_ADS_ENABLED", "0", 1);
    // Nor does the daily-reward calendar open over the menu by itself (RUMMY_CALENDAR_OPENS=1).
    ::setenv("RUMMY_CALENDAR_OPENS", "0", 1);
    // No window, no sound card; a developer may still ask for a window to watch.
    ::setenv("SDL_VIDEODRIVER", "dummy", 0);
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    // The connectivity probe points at a closed local port: no test reaches the internet
    // unless it sets its own server.
    ::setenv("RUMMY_PROBE_HTTP_URL", "http://127.0.0.1:9/", 1);
    ::setenv("RUMMY_PROBE_HTTPS_URL", "https://127.0.0.1:9/", 1);
}

std::string safeName(std::string s) {
    for (char& c : s)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '.') c = '_';
    return s;
}

class ScratchListener : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo& t) override {
        Scratch& s = scratch();
        s.current = s.base / safeName(std::string(t.test_suite_name()) + "." + t.name());
        std::error_code ec;
        fs::remove_all(s.current, ec);
        pointEnvironmentAt(s.current);
    }
    void OnTestEnd(const ::testing::TestInfo& t) override {
        Scratch& s = scratch();
        std::error_code ec;
        // RUMMY_TEST_KEEP_SHOTS=DIR keeps the pictures of every test, to compare two builds.
        if (const char* keep = std::getenv("RUMMY_TEST_KEEP_SHOTS"); keep && *keep) {
            const fs::path to =
                fs::path(keep) / safeName(std::string(t.test_suite_name()) + "." + t.name());
            for (auto it = fs::recursive_directory_iterator(s.current, ec);
                 !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
                if (it->path().extension() != ".png") continue;
                fs::path dest = to / it->path().filename();
                for (int n = 2; fs::exists(dest, ec); ++n)
                    dest = to / (it->path().stem().string() + "-" + std::to_string(n) + ".png");
                fs::create_directories(to, ec);
                fs::copy_file(it->path(), dest, fs::copy_options::overwrite_existing, ec);
            }
            ec.clear();
        }
        if (t.result() && t.result()->Failed()) {
            std::printf("scratch folder kept: %s\n", s.current.c_str());
            s.keep = true;
        } else {
            fs::remove_all(s.current, ec);
        }
        s.current = s.base;
        pointEnvironmentAt(s.base);
    }
};

const bool kRegistered = [] {
    pointEnvironmentAt(scratch().base);
    ::testing::UnitTest::GetInstance()->listeners().Append(new ScratchListener);
    return true;
}();

}  // namespace

const std::filesystem::path& scratchDir() {
    return scratch().current;
}

std::string scriptWithShotsIn(const std::string& script, const fs::path& dir,
                              std::vector<fs::path>* shots) {
    std::ifstream in(std::string(RUMMY_TEST_DIR) + "/scripts/" + script);
    std::string text((std::istreambuf_iterator<char>(in)), {});
    const std::string marker = "/tmp/shots/";
    for (size_t at = text.find(marker); at != std::string::npos; at = text.find(marker, at)) {
        const size_t end = text.find('\n', at);
        if (shots)
            shots->push_back(dir / text.substr(at + marker.size(), end - at - marker.size()));
        text.replace(at, marker.size(), dir.string() + "/");
    }
    return text;
}

}  // namespace testsupport
