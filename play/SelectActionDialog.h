// play — the trick selection dialog the trick button opens while the locked pet rests.
// For now only the dialog itself: it opens and closes and holds the scene's touches while open;
// the list of learned tricks and the speech lines behind it come later with the trick book.
#pragma once

#include "core/DialogCommon.h"

namespace purr {

class SelectActionDialog : public DialogCommon {};

}  // namespace purr
