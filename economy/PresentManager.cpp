#include "economy/PresentManager.h"

#include "platform/diag/EventLog.h"

namespace purr {

void PresentManager::OpenPresentDialog() {
    // Until the present dialog exists, the log shows that the box was touched.
    platform::EventLog::Record("dialog", "PresentDialog");
}

}  // namespace purr
