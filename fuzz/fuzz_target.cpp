// One libFuzzer target: RUMMY_FUZZ_CHECK names the check of parser_checks.h it runs. A broken
// property is printed and aborts, so libFuzzer keeps the input as a crash.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string_view>

#include "engine/paths.h"
#include "parser_checks.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The icon file names are made under the data folder; nothing is written there.
    const auto dir = std::filesystem::temp_directory_path() / "rummy-fuzz-data";
    eng::Paths::setDataDir(dir.string());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::string fault = rummy::fuzzcheck::RUMMY_FUZZ_CHECK(input);
    if (!fault.empty()) {
        std::fprintf(stderr, "broken property: %s\ninput: %s\n", fault.c_str(),
                     rummy::fuzzcheck::printable(input).c_str());
        std::abort();
    }
    return 0;
}
