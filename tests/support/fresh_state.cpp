// The game keeps a few values for the whole process (statics that outlive the objects that set
// them). Tests run many to a process (the sanitizer build runs them in shards), so before each
// test these go back to what a fresh process has: nothing a test sets reaches the next.
// A new process-wide value that a test can change gets its line here.
#include <gtest/gtest.h>

#include "progress/menu_behavior.h"
#include "progress/menu_behavior.h"
#include "progress/user_profile_manager.h"
#include "table/board_manager.h"

namespace testsupport {
namespace {

class FreshState : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override {
        rummy::UserProfileManager::_userName = "Guest";
        rummy::BoardManager::variant = nullptr;
        rummy::BoardManager::match.reset();
        rummy::MenuBehavior::noticeOnStart = false;
        // Set by the table's not-enough-coins popup for the next menu to open on its notice.
        rummy::MenuBehavior::noticeOnStart = false;
    }
};

const bool kFreshStateRegistered = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshState);
    return true;
}();

}  // namespace
}  // namespace testsupport
