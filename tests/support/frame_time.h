#pragma once
// One frame of a headless run: the game's fixed step, shared by the tests that step an engine
// (one definition, since the tests of a folder compile together in batches).
namespace testsupport {

inline constexpr float kDt = 1.f / 60;

}  // namespace testsupport
