// platform/storage — the stores the running game uses. The host (game window, sim, test fixture)
// opens them and installs them here; game code reaches them only through its accessor classes.
#pragma once

#include "platform/storage/Storage.h"

namespace purr::platform {

struct Stores {
    static Storage& Current();
    static bool HasCurrent();
    static void SetCurrent(Storage* storage);

    // The reader of the save store of earlier versions; finds nothing unless one is installed.
    static const LegacyStore& Legacy();
    static void SetLegacy(const LegacyStore* legacy);
};

}  // namespace purr::platform
