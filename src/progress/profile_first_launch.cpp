/*
 * Hands the default name to the preference store and passes back whether anything was written.
 */
#include "progress/profile_first_launch.h"

#include "store/user_prefs.h"

namespace rummy {

bool ProfileFirstLaunch::Apply() {
    return UserPrefs::WriteFirstLaunchValues(_userName);
}

}  // namespace rummy
