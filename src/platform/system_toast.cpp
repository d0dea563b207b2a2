/*
 * Keeps one borrowed pointer to the installed toast and never deletes it.
 */
#include "platform/system_toast.h"

namespace rummy::platform {
namespace {
SystemToast* g_toast = nullptr;
}

SystemToast* systemToast() {
    return g_toast;
}
void setSystemToast(SystemToast* toast) {
    g_toast = toast;
}

}  // namespace rummy::platform
