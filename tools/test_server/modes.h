#pragma once
// Named behaviours of the test server, so scripts and scenario tests can ask for one by name
// (`rummy-test-server --mode NAME`). A new mode is one entry in modes.cpp.
#include <string>
#include <vector>

#include "test_server.h"

namespace rummy::testing {

// Sets the server up for the mode; false for an unknown name.
bool applyMode(TestServer& server, const std::string& name);
std::vector<std::string> modeNames();

}  // namespace rummy::testing
