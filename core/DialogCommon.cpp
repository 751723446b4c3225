/*
 * Shows and hides a dialog by switching its panel, or its own object, active.
 */
#include "core/DialogCommon.h"

#include "platform/scene/GameObject.h"

namespace purr {

platform::GameObject& DialogCommon::Panel() const { return panel ? *panel : gameObject(); }

void DialogCommon::Open() { Panel().SetActive(true); }

void DialogCommon::Close() { Panel().SetActive(false); }

// False also while a parent of the panel is inactive.
bool DialogCommon::IsOpen() const { return Panel().ActiveInHierarchy(); }

}  // namespace purr
