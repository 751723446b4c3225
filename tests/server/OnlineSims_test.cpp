// Whole games meeting online: purrloft-sim processes against a room service on loopback.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <spawn.h>
#include <sys/wait.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <thread>

#include "platform/net/NetClient.h"
#include "server/RoomServer.h"

extern char** environ;

namespace purr::server {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// A room service polled on its own thread for as long as the test needs it.
class ServiceThread {
public:
    explicit ServiceThread(RoomServerSettings s) : server_(s) {
        EXPECT_TRUE(server_.Start());
        thread_ = std::thread([this] {
            while (!stop_) server_.Poll(5);
        });
    }
    ~ServiceThread() {
        stop_ = true;
        thread_.join();
    }
    std::string Address() const { return "127.0.0.1:" + std::to_string(server_.Port()); }

private:
    RoomServer server_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

struct SimRun {
    pid_t pid = -1;
    fs::path out;
};

class OnlineSimsTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("purr-online-" + std::to_string(getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // A game with one pet of the given name that goes online at once, then runs `steps`.
    SimRun Launch(const std::string& tag, const std::string& server, const std::string& petName, json steps) {
        json script = json::array({{{"pref", {"CAT_INDEX_LAST", 0}}},
                                   {{"pref", {"SHOWED_CONTROLS", 1}}},
                                   {{"save", {"C0.kv3", "Name", petName}}},
                                   {{"run", 4}},
                                   {{"click", "MoveBtn"}},
                                   {{"run", 1}},
                                   {{"click", "OnlineBtn"}}});
        for (auto& s : steps) script.push_back(s);
        const fs::path file = dir_ / (tag + ".json");
        std::ofstream(file) << script.dump();
        SimRun run;
        run.out = dir_ / (tag + ".out");
        const std::string data = (dir_ / ("data-" + tag)).string();
        const std::string cmd = std::string(PURR_SIM_PATH) + " --data " + data + " --server " + server + " " +
                                file.string() + " > " + run.out.string() + " 2>/dev/null";
        const char* argv[] = {"/bin/sh", "-c", cmd.c_str(), nullptr};
        EXPECT_EQ(posix_spawn(&run.pid, "/bin/sh", nullptr, nullptr, const_cast<char**>(argv), environ), 0);
        return run;
    }

    static std::map<std::string, json> Wait(const SimRun& run) {
        int status = 0;
        waitpid(run.pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << run.out;
        std::map<std::string, json> dumps;
        std::ifstream in(run.out);
        std::string line;
        while (std::getline(in, line))
            if (!line.empty()) {
                json d = json::parse(line);
                dumps[d["label"].get<std::string>()] = d;
            }
        return dumps;
    }

    static std::vector<std::string> Toasts(const json& dump) {
        std::vector<std::string> out;
        for (const json& e : dump["log"])
            if (e["kind"] == "toast") out.push_back(e["name"].get<std::string>());
        return out;
    }

    fs::path dir_;
};

TEST_F(OnlineSimsTest, SevenShareARoomTheEighthMakesItsOwnAndTheMasterPassesOnWhenItGoesHome) {
    RoomServerSettings s;
    s.port = 0;
    s.log = false;
    ServiceThread service(s);
    // Wide margins of wall time, so that a loaded machine (every test at once) keeps the order:
    // all are in by the first look, the first one leaves well after it and well before the second.
    const json first = json::array({{{"realtime", 20}}, {{"dump", "room"}}, {{"click", "HomeBtn"}},
                                    {{"realtime", 4}}, {{"dump", "home"}}});
    // Nobody leaves before everyone has looked, so that only the first one's going is seen.
    const json other = json::array(
        {{{"realtime", 10}}, {{"dump", "room"}}, {{"realtime", 16}}, {{"dump", "after"}}, {{"realtime", 4}}});
    std::vector<SimRun> runs;
    runs.push_back(Launch("p0", service.Address(), "Mochi", first));
    std::this_thread::sleep_for(std::chrono::milliseconds(3000));  // so that it is the first one in
    for (int i = 1; i < 8; ++i)
        runs.push_back(Launch("p" + std::to_string(i), service.Address(),
                              i == 1 ? "ABCDEFGHIJKLMNOPQRSTUVWXYZabcd" : "Pet" + std::to_string(i), other));
    std::vector<std::map<std::string, json>> dumps;
    for (const SimRun& r : runs) dumps.push_back(Wait(r));

    const json& mochi = dumps[0]["room"]["online"];
    ASSERT_EQ(mochi["state"], "InRoom");
    EXPECT_EQ(mochi["actor"], 1);
    EXPECT_EQ(mochi["master"], 1);
    std::map<std::string, int> members;
    for (const auto& d : dumps) members[d.at("room")["online"]["room"].get<std::string>()]++;
    ASSERT_EQ(members.size(), 2u);
    EXPECT_EQ(members[mochi["room"].get<std::string>()], 7);

    // Everyone in the first room sees everyone's looks, name colour and hearts; a long name is cut.
    const json& full = dumps[0]["room"]["online"]["players"];
    ASSERT_EQ(full.size(), 7u);
    for (const json& p : full) {
        EXPECT_EQ(p["props"]["P"].size(), 9u);
        EXPECT_EQ(p["props"]["N"].get<std::string>().size(), 7u);
        EXPECT_TRUE(p["props"].contains("H"));
    }
    // The long name is cut to 25; its owner may be the eighth, alone in a room of its own, so look
    // in the room it is in.
    bool sawCut = false;
    for (const json& p : dumps[1]["room"]["online"]["players"])
        if (p["name"] == "ABCDEFGHIJKLMNOPQRSTUVWXY") sawCut = true;
    EXPECT_TRUE(sawCut);

    // The first one goes home: no failure toast, and the next actor leads the room.
    EXPECT_EQ(dumps[0]["home"]["scene"], "PlayScene");
    EXPECT_TRUE(Toasts(dumps[0]["home"]).empty());
    for (int i = 1; i < 8; ++i) {
        const json& after = dumps[i]["after"]["online"];
        if (after["room"] != mochi["room"]) continue;
        EXPECT_EQ(after["master"], 2) << i;
        EXPECT_EQ(after["players"].size(), 6u) << i;
        for (const json& p : after["players"]) EXPECT_NE(p["actor"], 1);
    }
}

TEST_F(OnlineSimsTest, AFullServiceAndAnUnknownHostSayWhyOnThePlayScreen) {
    RoomServerSettings s;
    s.port = 0;
    s.log = false;
    s.maxUsers = 0;
    ServiceThread full(s);
    const json wait = json::array({{{"realtime", 8}}, {{"dump", "after"}}});
    const SimRun a = Launch("full", full.Address(), "Tama", wait);
    const SimRun b = Launch("nohost", "no-such-host.invalid:5056", "Tama", wait);
    const auto da = Wait(a), db = Wait(b);
    EXPECT_EQ(Toasts(da.at("after")), std::vector<std::string>{"It is full now."});
    EXPECT_EQ(Toasts(db.at("after")), std::vector<std::string>{"Unable to connect to the internet."});
    EXPECT_EQ(da.at("after")["scene"], "PlayScene");
}

}  // namespace
}  // namespace purr::server

namespace purr::server {
namespace {

// Every game in a room builds the stage one master drew: the same objects on the same slots and
// the same weather, one trampoline and nine different circle objects.
std::map<std::string, std::string> PlacedOf(const nlohmann::json& dump) {
    std::map<std::string, std::string> out;
    for (const auto& p : dump["stage"]["placed"]) out[p["slot"].get<std::string>()] = p["name"].get<std::string>();
    return out;
}

TEST_F(OnlineSimsTest, EveryGameInTheRoomBuildsTheMastersStage) {
    RoomServerSettings s;
    s.port = 0;
    s.log = false;
    ServiceThread service(s);
    const nlohmann::json look = nlohmann::json::array({{{"realtime", 12}}, {{"dump", "room"}}});
    std::vector<SimRun> runs;
    runs.push_back(Launch("m", service.Address(), "Master", look));
    std::this_thread::sleep_for(std::chrono::milliseconds(3000));  // the first one in draws
    for (int i = 0; i < 2; ++i)
        runs.push_back(Launch("c" + std::to_string(i), service.Address(), "Pet" + std::to_string(i),
                              nlohmann::json::array({{{"realtime", 8}}, {{"dump", "room"}}})));
    std::vector<std::map<std::string, nlohmann::json>> dumps;
    for (const SimRun& r : runs) dumps.push_back(Wait(r));
    const nlohmann::json& master = dumps[0].at("room");
    ASSERT_EQ(master["online"]["actor"], 1);
    ASSERT_TRUE(master["stage"]["built"].get<bool>());
    const auto placed = PlacedOf(master);
    int trampolines = 0;
    std::set<std::string> circles;
    for (const auto& [slot, name] : placed)
        if (slot[0] == 'C') name == "Trampoline" ? ++trampolines : (circles.insert(name), 0);
    EXPECT_EQ(trampolines, 1);
    EXPECT_EQ(circles.size(), 9u);
    EXPECT_EQ(placed.size(), 18u);
    for (std::size_t i = 1; i < dumps.size(); ++i) {
        const nlohmann::json& d = dumps[i].at("room");
        EXPECT_EQ(d["online"]["room"], master["online"]["room"]);
        EXPECT_EQ(PlacedOf(d), placed) << i;
        EXPECT_EQ(d["stage"]["weather"], master["stage"]["weather"]) << i;
        EXPECT_EQ(d["stage"]["trampolinePos"], master["stage"]["trampolinePos"]) << i;
    }
}

// A roll on the dice step shows one number in every game of the room.
TEST_F(OnlineSimsTest, ARollOnTheDiceStepShowsTheSameNumberEverywhere) {
    RoomServerSettings s;
    s.port = 0;
    s.log = false;
    ServiceThread service(s);
    // The room's first player, with its draw already made: rain, the dice step on slot 2.
    platform::NetSettings ns;
    for (const char* r : {"us", "sa", "eu", "tr", "ru", "asia", "jp"}) ns.regions[r] = service.Address();
    struct Master : platform::NetListener {
        platform::NetClient client;
        std::atomic<bool> joined{false};
        explicit Master(platform::NetSettings s) : client(std::move(s)) { client.SetListener(this); }
        void OnConnectedToMaster() override { client.JoinRandomRoom(); }
        void OnJoinRandomFailed(int, const std::string&) override { client.CreateRoom({}); }
        void OnJoinedRoom() override {
            client.SetRoomProperties({{"G", platform::NetIntArray{1}},
                                      {"C", platform::NetIntDict{{-1, 7}, {14, 2}, {0, 4}, {7, 9}}},
                                      {"B", platform::NetIntArray{0, 1, 2}},
                                      {"R", platform::NetIntArray{0, 1, 2, 3, 4}}});
            joined = true;
        }
    } master(ns);
    master.client.SetUserId("ffffffffffffffffffffffffffffffff", "a-secret-of-the-first-player");
    master.client.SetNickName("First");
    master.client.Connect();
    std::atomic<bool> stop{false};
    std::thread pump([&] {
        while (!stop) {
            master.client.Service();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    });
    for (int i = 0; i < 400 && !master.joined; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(master.joined);
    std::vector<SimRun> runs;
    runs.push_back(Launch("roller", service.Address(), "Roller",
                          nlohmann::json::array({{{"realtime", 10}}, {{"dump", "before"}}, {{"warp", "DiceStepCol"}},
                                                 {{"realtime", 6}}, {{"dump", "after"}}})));
    for (int i = 0; i < 2; ++i)
        runs.push_back(Launch("watcher" + std::to_string(i), service.Address(), "Watcher" + std::to_string(i),
                              nlohmann::json::array({{{"realtime", 6}}, {{"dump", "before"}}, {{"realtime", 11}},
                                                     {{"dump", "after"}}})));
    std::vector<std::map<std::string, nlohmann::json>> dumps;
    for (const SimRun& r : runs) dumps.push_back(Wait(r));
    stop = true;
    pump.join();
    const nlohmann::json& roll = dumps[0].at("after")["stage"]["dice"];
    ASSERT_FALSE(roll.is_null());
    EXPECT_FALSE(roll["rolling"].get<bool>());
    const int result = roll["result"].get<int>();
    EXPECT_TRUE(result >= 0 && result <= 99);
    EXPECT_EQ(roll["shown"], std::to_string(result));
    for (std::size_t i = 0; i < dumps.size(); ++i) {
        const nlohmann::json& before = dumps[i].at("before");
        EXPECT_EQ(PlacedOf(before).at("C2"), "DiceStep") << i;
        EXPECT_EQ(PlacedOf(before).at("C7"), "Trampoline") << i;
        EXPECT_EQ(before["stage"]["weather"], 1) << i;
        EXPECT_EQ(before["stage"]["dice"]["shown"], "?") << i;
        const nlohmann::json& after = dumps[i].at("after")["stage"]["dice"];
        EXPECT_EQ(after["shown"], std::to_string(result)) << i;
        EXPECT_EQ(after["result"], result) << i;
    }
}

}  // namespace
}  // namespace purr::server
