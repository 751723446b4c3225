// online — the connection to the room service, which outlives the scenes: one client for the
// process, pumped once a frame by the host, whose callbacks go to every listener that the open
// scenes have registered (the play scene's Connect, the online scene's OnlineGenerator, ...).
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/net/NetClient.h"

namespace purr {

struct OnlineService {
    static platform::NetClient& Client();
    // Drops the connection at once, without a callback, and starts from a fresh client.
    static void ResetClient();
    // Sends and delivers what is waiting; the host calls it once a frame.
    static void Pump();

    static void AddListener(platform::NetListener* listener);
    static void RemoveListener(platform::NetListener* listener);

    // Where each region's service is: the settings file "regions.conf" of the data folder when it
    // has any region, else every region on this machine.
    static std::map<std::string, std::string> Regions();
    // Sends every region to one address (the sim's --server).
    static void SetEveryRegion(const std::string& hostPort);

    static constexpr const char* kLocalService = "127.0.0.1:5056";
};

}  // namespace purr
