// The game in the online room loses its link for a moment: it stays in the room, gets its seat
// back with the same actor number, keeps its one avatar, and the others never see it leave.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "online/AssetContainer_Online.h"
#include "online/CatSetter_Online.h"
#include "online/OnlineService.h"
#include "platform/net/NetClient.h"
#include "server/RoomServer.h"
#include "storage/SaveKey.h"
#include "tests/support/GameFixture.h"

namespace purr {
namespace {

using namespace platform;

// A second player that only looks on. It enters a random room as soon as it is connected and notes
// by actor number who left, who went away and who came back, which are three separate events. It
// spawns nothing of its own.
struct Watcher : NetListener {
    NetClient client;
    bool joined = false;
    std::vector<int> left, away, back;
    explicit Watcher(NetSettings s) : client(std::move(s)) { client.SetListener(this); }
    void OnConnectedToMaster() override { client.JoinRandomRoom(); }
    void OnJoinedRoom() override { joined = true; }
    void OnPlayerLeftRoom(const NetPlayer& p) override { left.push_back(p.actor); }
    void OnPlayerAway(const NetPlayer& p) override { away.push_back(p.actor); }
    void OnPlayerBack(const NetPlayer& p) override { back.push_back(p.actor); }
};

class OnlineReconnectTest : public testing::GameFixture {
protected:
    void SetUp() override {
        server::RoomServerSettings s;
        s.port = 42496;
        s.log = false;
        s.peerTimeoutMs = 1000;
        server = std::make_unique<server::RoomServer>(s);
        ASSERT_TRUE(server->Start());
        address = "127.0.0.1:" + std::to_string(server->Port());
        OnlineService::SetEveryRegion(address);
        StartGame();
        Run(2);
        // The watcher exists only once the test has made it, hence the check on every frame.
        // Service and watcher move only while frames are stepped.
        Host().afterFrame = [this] {
            server->Poll(0);
            if (watcher) watcher->client.Service();
        };
        Store().SetInt(SaveKey::lastCatIndex, 0);
        Store().SetInt(SaveKey::showedControls, 1);
        Host().engine().Scenes().LoadScene("Online");
        ASSERT_TRUE(Until([&] { return Avatars() == 1; })) << "the avatar never came";
    }
    // The client and the region addresses of OnlineService outlive the fixture, so they are reset
    // here, after the watcher is gone.
    void TearDown() override {
        watcher.reset();
        OnlineService::ResetClient();
        OnlineService::SetEveryRegion(OnlineService::kLocalService);
    }

    bool Until(const std::function<bool()>& done, int ms = 5000) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (std::chrono::steady_clock::now() < end) {
            Host().Step();
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }

    // Counts all avatars in the scene, copies of other players' pets included. As the watcher
    // spawns none, 1 means ours and no duplicate.
    int Avatars() {
        return static_cast<int>(Host().engine().FindObjectsOfType<CatSetter_Online>().size());
    }

    std::unique_ptr<server::RoomServer> server;
    std::string address;
    std::unique_ptr<Watcher> watcher;
};

TEST_F(OnlineReconnectTest, ALostLinkInTheRoomComesBackToTheSameSeatWithoutASecondAvatar) {
    NetSettings s;
    s.regions["jp"] = address;
    watcher = std::make_unique<Watcher>(s);
    watcher->client.SetUserId(std::string(31, '0') + "7", "secret-of-the-watcher");
    watcher->client.SetNickName("watcher");
    watcher->client.Connect();
    // Two players, the watcher and the game: from here on the watcher would notice the game going.
    ASSERT_TRUE(Until([&] { return watcher->joined && watcher->client.Players().size() == 2; }));

    NetClient& game = OnlineService::Client();
    const int actor = game.LocalActor();
    auto* container = Host().engine().FindObjectOfType<AssetContainer_Online>();
    ASSERT_NE(container, nullptr);
    // The address is kept to prove later that the same object lived through the break, not an
    // equal new one.
    const auto* avatar = container->player;
    ASSERT_NE(avatar, nullptr);

    game.DropLinkForTest();
    // Right after the drop the game may not have noticed the loss yet, so its own state alone
    // proves nothing. Only the watcher's note of one return shows that the link was really lost
    // and restored.
    ASSERT_TRUE(Until([&] { return !game.Reconnecting() && game.InRoom() && watcher->back.size() == 1; }, 8000));
    EXPECT_EQ(game.LocalActor(), actor);
    EXPECT_EQ(Host().engine().Scenes().ActiveScene().Name(), "Online");
    EXPECT_EQ(container->player, avatar);
    EXPECT_EQ(Avatars(), 1);  // nothing was spawned twice
    // The short absence counted as being away, never as leaving the room.
    EXPECT_TRUE(watcher->left.empty());
    EXPECT_EQ(watcher->client.Players().size(), 2u);
}

}  // namespace
}  // namespace purr
