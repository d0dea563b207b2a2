/*
 * Checks the store's unsaved state on each call and lets a static flag limit the warning to one
 * toast.
 */
#include "services/save_warning.h"

#include "engine/engine.h"
#include "engine/prefs.h"
#include "services/localization_manager.h"
#include "services/toast.h"

namespace rummy {

void SaveWarning::Check() {
    // Without a current engine the flag stays unset, so a later call can still warn.
    if (shown_ || !eng::Prefs::global().unsaved() || !eng::Engine::hasCurrent()) return;
    shown_ = true;
    Toast::ShowToast(LocalizationManager::Text("toast.progress_not_saved"), Toast::POSITION::BOTTOM,
                     Toast::LENGTH::MEDIUM);
}

}  // namespace rummy
