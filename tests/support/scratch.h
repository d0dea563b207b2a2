#pragma once
// Every test runs with a scratch folder of its own, so suites can run side by side (ctest -j,
// several checkouts on one machine). Before each test starts, TMPDIR and TEST_TMPDIR point into
// the folder and XDG_DATA_HOME at a "data" folder inside it, so the game's default data folder,
// std::filesystem::temp_directory_path() and the programs a test starts stay in it too. The
// folder is removed after a passing test and kept (its path printed) after a failing one.
#include <filesystem>
#include <string>
#include <vector>

namespace testsupport {

// The running test's own folder (outside a test: a folder of this process).
const std::filesystem::path& scratchDir();

// The text of a script of tests/scripts with every screenshot path under /tmp/shots/ moved into
// `dir`; the moved paths are appended to `shots` when given.
std::string scriptWithShotsIn(const std::string& script, const std::filesystem::path& dir,
                              std::vector<std::filesystem::path>* shots = nullptr);

}  // namespace testsupport
