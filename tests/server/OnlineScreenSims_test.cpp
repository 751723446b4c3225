// Three whole games in three languages meeting in one room: who is here, join lines, chat,
// emoji and a motion seen by the others, a heart, and a mute that outlives going home and back.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <spawn.h>
#include <sys/wait.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "server/RoomServer.h"

extern char** environ;

namespace purr::server {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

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

class OnlineScreenSimsTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("purr-room-screen-" + std::to_string(getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    static json GoOnline() {
        return json::array({{{"run", 4}},
                            {{"click", "MoveBtn"}},
                            {{"run", 1}},
                            {{"click", "OnlineBtn"}}});
    }

    pid_t Launch(const std::string& tag, const std::string& server, const std::string& lang, const std::string& name,
                 const json& steps) {
        // No full-screen advert on the way home and back.
        json script = json::array({{{"ads", {{"interstitial", {{"fails", true}}}}}},
                                   {{"pref", {"CAT_INDEX_LAST", 0}}},
                                   {{"pref", {"SHOWED_CONTROLS", 1}}},
                                   {{"pref", {"ACCEPT_ONLINE_ALERT", 1}}},
                                   {{"pref", {"RATE_COUNT", -1}}},  // no request to rate the game
                                   {{"save", {"C0.kv3", "Name", name}}},
                                   {{"save", {"C0.kv3", "Exp", 5400}}}});
        for (auto& s : GoOnline()) script.push_back(s);
        for (auto& s : steps) script.push_back(s);
        const fs::path file = dir_ / (tag + ".json");
        std::ofstream(file) << script.dump();
        const std::string cmd = std::string(PURR_SIM_PATH) + " --draw --lang " + lang + " --data " +
                                (dir_ / ("data-" + tag)).string() + " --server " + server + " " + file.string() +
                                " > " + (dir_ / (tag + ".out")).string() + " 2> " + (dir_ / (tag + ".err")).string();
        const char* argv[] = {"/bin/sh", "-c", cmd.c_str(), nullptr};
        pid_t pid = -1;
        EXPECT_EQ(posix_spawn(&pid, "/bin/sh", nullptr, nullptr, const_cast<char**>(argv), environ), 0);
        return pid;
    }

    std::map<std::string, json> Wait(pid_t pid, const std::string& tag) {
        int status = 0;
        waitpid(pid, &status, 0);
        std::ifstream err(dir_ / (tag + ".err"));
        const std::string errors((std::istreambuf_iterator<char>(err)), std::istreambuf_iterator<char>());
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << tag << ": " << errors;
        EXPECT_EQ(errors.find("draw:"), std::string::npos) << errors;
        std::map<std::string, json> dumps;
        std::ifstream in(dir_ / (tag + ".out"));
        std::string line;
        while (std::getline(in, line))
            if (!line.empty()) {
                json d = json::parse(line);
                dumps[d["label"].get<std::string>()] = d;
            }
        return dumps;
    }

    static std::string Chat(const json& dump) { return dump["onlineRoom"]["chat"].get<std::string>(); }
    static const json* Widget(const json& dump, const std::string& name) {
        for (const json& w : dump["ui"])
            if (w["name"] == name) return &w;
        return nullptr;
    }
    static const json* PetOf(const json& dump, const std::string& name) {
        for (const json& p : dump["onlineRoom"]["pets"])
            if (p["name"] == name) return &p;
        return nullptr;
    }
    static int HeartsOf(const json& dump, const std::string& name) {
        for (const json& p : dump["online"]["players"])
            if (p["name"] == name) return p["props"].value("H", -1);
        return -1;
    }

    fs::path dir_;
};

TEST_F(OnlineScreenSimsTest, ThreeLanguagesChatHeartAndAMuteThatOutlivesARejoin) {
    RoomServerSettings s;
    s.port = 0;
    s.log = false;
    ServiceThread service(s);
    // Wide margins of wall time, so that a loaded machine keeps the order of what happens.
    // Mochi (Russian) is first: it sits, shows an emoji, and later looks at everything.
    const json mochi = json::array({{{"realtime", 16}},
                                    {{"dump", "joined"}},
                                    {{"click", "motionBtn"}},
                                    {{"run", 1}},  // each list is open and still before a finger picks from it
                                    {{"click", "ItemBtn_Motion_2"}},
                                    {{"run", 1}},
                                    {{"click", "emojiBtn"}},
                                    {{"run", 1}},
                                    {{"click", "ItemBtn_Emoji_8"}},
                                    {{"realtime", 70}},
                                    {{"dump", "end"}}});
    // Kuro (Spanish) comes second; after Sora's first line it mutes Sora and gives Mochi a heart,
    // then goes home and comes back.
    const json kuro = json::array({{{"realtime", 16}},
                                   {{"dump", "joined"}},
                                   {{"realtime", 2}},
                                   {{"dump", "sees"}},
                                   {{"click", "PlayerListBtn"}},
                                   {{"click", "MuteBtn_3"}},
                                   {{"click", "HeartBtn_1"}},
                                   {{"click", "CloseBtn"}},
                                   {{"realtime", 6}},
                                   {{"click", "HomeBtn"}},
                                   {{"run", 3}},
                                   {{"click", "MoveBtn"}},
                                   {{"run", 1}},
                                   {{"click", "OnlineBtn"}},
                                   {{"realtime", 8}},
                                   {{"click", "PlayerListBtn"}},
                                   {{"dump", "back"}},
                                   {{"click", "CloseBtn"}},
                                   {{"realtime", 30}},
                                   {{"dump", "end"}}});
    // Sora (English) comes last: it finds the two, and speaks three times.
    const json sora = json::array({{{"realtime", 8}},
                                   {{"dump", "entry"}},
                                   {{"text", {"inputField", "first line"}}},
                                   {{"click", "submitBtn"}},
                                   {{"realtime", 12}},
                                   {{"run", 3.5}},  // the send button's wait is game time, whatever the load
                                   {{"text", {"inputField", "second line"}}},
                                   {{"click", "submitBtn"}},
                                   {{"realtime", 14}},
                                   {{"run", 3.5}},
                                   {{"text", {"inputField", "third line"}}},
                                   {{"click", "submitBtn"}},
                                   {{"realtime", 8}},
                                   {{"dump", "end"}}});
    const pid_t a = Launch("mochi", service.Address(), "ru", "Mochi", mochi);
    std::this_thread::sleep_for(std::chrono::milliseconds(3000));
    const pid_t b = Launch("kuro", service.Address(), "es", "Kuro", kuro);
    std::this_thread::sleep_for(std::chrono::milliseconds(3000));
    const pid_t c = Launch("sora", service.Address(), "en", "Sora", sora);
    const auto da = Wait(a, "mochi"), db = Wait(b, "kuro"), dc = Wait(c, "sora");
    ASSERT_TRUE(da.count("end") && db.count("end") && dc.count("end"));

    // Who is here on entry, in the newcomer's language; the join lines in each one's.
    EXPECT_NE(Chat(dc.at("entry")).find(">Mochi</color> and <color=#"), std::string::npos) << Chat(dc.at("entry"));
    EXPECT_NE(Chat(dc.at("entry")).find(">Kuro</color> are here."), std::string::npos) << Chat(dc.at("entry"));
    EXPECT_NE(Chat(db.at("joined")).find(">Mochi</color> está aquí."), std::string::npos) << Chat(db.at("joined"));
    EXPECT_NE(Chat(db.at("joined")).find(">Sora</color> vino---"), std::string::npos) << Chat(db.at("joined"));
    EXPECT_NE(Chat(da.at("joined")).find(">Kuro</color> in---"), std::string::npos) << Chat(da.at("joined"));
    EXPECT_NE(Chat(da.at("joined")).find(">Sora</color> in---"), std::string::npos) << Chat(da.at("joined"));

    // Mochi's sitting and its heart emoji reach the others' screens. The balloon shows for a few
    // seconds only, so it is read from what Kuro's screen logged rather than from one moment's picture.
    const json* mochiOnKuro = PetOf(db.at("sees"), "Mochi");
    ASSERT_NE(mochiOnKuro, nullptr);
    EXPECT_EQ((*mochiOnKuro)["motion"], "Sit");
    std::vector<std::string> emojisOnKuro;
    for (const auto& [label, d] : db)
        for (const json& e : d["log"])
            if (e["kind"] == "emoji") emojisOnKuro.push_back(e["name"].get<std::string>());
    EXPECT_EQ(emojisOnKuro, std::vector<std::string>{"Mochi:8"});

    // Everyone but the one who muted reads all three lines.
    const std::string mochiChat = Chat(da.at("end")), kuroChat = Chat(db.at("end"));
    for (const char* line : {"first line", "second line", "third line"})
        EXPECT_NE(mochiChat.find(line), std::string::npos) << line << "\n" << mochiChat;
    EXPECT_NE(Chat(db.at("sees")).find("first line"), std::string::npos);
    EXPECT_EQ(kuroChat.find("second line"), std::string::npos) << kuroChat;
    EXPECT_EQ(kuroChat.find("third line"), std::string::npos) << kuroChat;

    // Back in the room, the mute is still on and the heart already given.
    const json& back = db.at("back");
    EXPECT_NE(Widget(back, "muteSign"), nullptr) << "the row of a muted player shows its sign";
    const json* heart = Widget(back, "HeartBtn_1");
    ASSERT_NE(heart, nullptr);
    EXPECT_FALSE((*heart)["interactable"].get<bool>());
    EXPECT_EQ(back["files"]["General.kv3"]["MutedPlayers"].size(), 1u);

    // The heart: the receiver is told who sent it, and everyone sees its count grow.
    bool toast = false;
    for (const auto& [label, d] : da)
        for (const json& e : d["log"])
            if (e["kind"] == "toast" && e["name"] == "Kuro") toast = true;
    EXPECT_TRUE(toast);
    EXPECT_EQ(da.at("end")["prefs"]["HEART"], 1);
    EXPECT_EQ(HeartsOf(dc.at("end"), "Mochi"), 1);
    EXPECT_EQ(HeartsOf(db.at("back"), "Mochi"), 1);  // also seen by a newcomer to the room
}

}  // namespace
}  // namespace purr::server
