// platform/ui — the system's share sheet: a text, a link and an optional picture handed to
// whatever the player shares with. On the desktop it is a panel over the game with the text, the
// link, the picture and a button that opens the picture's folder ("shareFolderBtn"; headless and
// in tests the folder is only logged), closed with "shareCloseBtn".
#pragma once

#include <filesystem>
#include <string>

namespace purr::platform {

class Engine;

struct ShareRequest {
    std::string text;
    std::string url;
    std::filesystem::path image;  // empty: no picture
};

struct ShareSheet {
    // Shows the sheet; false when it cannot (an image that cannot be read, another sheet up).
    static bool Open(Engine& engine, const ShareRequest& request);
    static bool IsOpen(Engine& engine);
    static void Close(Engine& engine);
};

}  // namespace purr::platform
