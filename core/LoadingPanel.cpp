/*
 * Puts the given text on the cover's label, if set.
 */
#include "core/LoadingPanel.h"

namespace purr {

void LoadingPanel::SetMessage(const std::string& mes) {
    if (message) message->text = mes;
}

}  // namespace purr
