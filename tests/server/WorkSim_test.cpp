// A job from end to end: a purrloft-sim that goes online against a room service on loopback,
// walks its pet into a job spot, presses the work button and is paid, drawing every frame.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "server/RoomServer.h"

namespace purr::server {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

TEST(WorkSimTest, APetWalksIntoASpotWorksAndIsPaid) {
    RoomServerSettings s;
    // Port 0 lets the system pick a free port. server.Port() then gives the one the sim must be
    // told.
    s.port = 0;
    s.log = false;
    RoomServer server(s);
    ASSERT_TRUE(server.Start());
    std::atomic<bool> stop{false};
    // std::system blocks this thread until the sim exits, so the server has to be polled from
    // another one for the sim to get its answers.
    std::thread poll([&] {
        while (!stop) server.Poll(5);
    });
    const fs::path dir = fs::temp_directory_path() / ("purr-work-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    // In these initialisers a list of pairs that each start with a string becomes an object, and
    // any other list an array: {{"pref", {"RATE_COUNT", -1}}} is written as {"pref":
    // ["RATE_COUNT", -1]}.
    const json script = json::array({
        {{"pref", {"CAT_INDEX_LAST", 0}}},
        {{"pref", {"SHOWED_CONTROLS", 1}}},
        {{"pref", {"ACCEPT_ONLINE_ALERT", 1}}},
        {{"pref", {"RATE_COUNT", -1}}},
        {{"save", {"C0.kv3", "Name", "Mochi"}}},
        {{"run", 3}},
        {{"click", "MoveBtn"}},
        {{"run", 1}},
        {{"click", "OnlineBtn"}},
        {{"realtime", 4}},
        {{"dump", "in"}},
        {{"walkto", {"WorkHolder", 30}}},
        {{"click", "workBtn"}},
        {{"run", 1}},
        {{"dump", "working"}},
        {{"run", 5}},
        {{"dump", "paid"}},
    });
    // The unnamed stream closes at the end of this statement, so the script is complete on disk
    // before the sim opens it.
    std::ofstream(dir / "work.json") << script.dump();
    const std::string cmd = std::string(PURR_SIM_PATH) + " --draw --data " + (dir / "data").string() + " --server 127.0.0.1:" +
                            std::to_string(server.Port()) + " " + (dir / "work.json").string() + " > " +
                            (dir / "out").string() + " 2> " + (dir / "err").string();
    const int rc = std::system(cmd.c_str());
    // The thread is joined before the next ASSERT: a failed ASSERT returns from the test, and
    // destroying a thread that is still joinable ends the whole process.
    stop = true;
    poll.join();
    std::ifstream err(dir / "err");
    const std::string errors((std::istreambuf_iterator<char>(err)), std::istreambuf_iterator<char>());
    ASSERT_EQ(rc, 0) << errors;
    std::map<std::string, json> dumps;
    std::ifstream in(dir / "out");
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) {
            json d = json::parse(line);
            dumps[d["label"].get<std::string>()] = d;
        }
    fs::remove_all(dir);
    ASSERT_EQ(dumps.size(), 3u);

    const json& before = dumps["in"];
    EXPECT_EQ(before["work"]["workCount"], 3);
    EXPECT_EQ(before["work"]["spots"].size(), 3u);
    const int coins = before["prefs"]["COIN"].get<int>();

    const json& working = dumps["working"]["work"];
    ASSERT_TRUE(working["job"]["working"].get<bool>());
    const int reward = working["job"]["reward"].get<int>();
    EXPECT_GE(reward, 100);
    EXPECT_GT(dumps["working"]["drawnFrames"].get<int>(), 0);

    const json& paid = dumps["paid"];
    EXPECT_FALSE(paid["work"]["job"]["working"].get<bool>());
    // The balance is compared with the one dumped before the job, so the pay must be exactly the
    // reward that the "working" dump announced. One job also takes WORK_COUNT and the spots from 3
    // to 2.
    EXPECT_EQ(paid["prefs"]["COIN"].get<int>(), coins + reward);
    EXPECT_EQ(paid["prefs"]["WORK_COUNT"], 2);
    EXPECT_EQ(paid["work"]["spots"].size(), 2u);
    bool rose = false, got = false;
    // The text shows a tenth of the stored reward in whole numbers: a reward of 100 must read "+
    // 10".
    for (const json& w : paid["ui"])
        if (w["name"] == "workCoinTxt") rose = w["text"] == "+ " + std::to_string(reward / 10);
    for (const json& e : paid["log"])
        if (e["name"] == "Get") got = true;
    EXPECT_TRUE(rose) << "the pay rises over the screen";
    EXPECT_TRUE(got);
}

}  // namespace
}  // namespace purr::server
