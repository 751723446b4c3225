// The room's screen in a real headless game against a room service in the same process: chat and
// its join and leave lines, the player list with hearts and muting, emoji and voices of muted
// players, the motion list, the motion state and the camera rig.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "core/TransMethod.h"
#include "online/AssetContainer_Online.h"
#include "online/ActBtn_Online.h"
#include "online/BGMOnline.h"
#include "online/BtnWait.h"
#include "online/CatSetter_Online.h"
#include "online/ChatManager.h"
#include "online/CustomPropMethods.h"
#include "online/EmojiDialog.h"
#include "online/MainCamParent_Online.h"
#include "online/MotionDialog.h"
#include "online/MotionOnline.h"
#include "online/NekopterOnline.h"
#include "online/NetView.h"
#include "online/OnlineService.h"
#include "online/PlayerListDialog.h"
#include "online/RPCSender.h"
#include "online/UIinOnline.h"
#include "pet/CatAnim.h"
#include "platform/anim/HeadGaze.h"
#include "platform/audio/AudioClip.h"
#include "platform/diag/EventLog.h"
#include "platform/input/Input.h"
#include "platform/net/NetClient.h"
#include "platform/ui/Widget.h"
#include "server/RoomServer.h"
#include "storage/SaveKey.h"
#include "storage/SaveMethod.h"
#include "tests/support/GameFixture.h"

namespace purr {
namespace {

using namespace platform;

// Another player, played by a bare client: its looks, its sender and its pet.
struct Other : NetListener {
    NetClient client;
    bool joined = false;
    // One RPC as it arrived: the sending actor, the view it was addressed to, the method name and
    // the arguments in order.
    struct Call {
        int sender, view;
        std::string method;
        std::vector<NetValue> args;
    };
    // Grows for as long as the player lives; a test that wants only later calls clears it first.
    std::vector<Call> calls;
    // The client keeps a pointer to this object, so it must not move. The fixture stores each
    // player behind a unique_ptr, and its vector can grow freely.
    explicit Other(NetSettings s) : client(std::move(s)) { client.SetListener(this); }
    void OnConnectedToMaster() override { client.JoinRandomRoom(); }
    // Some tests add players before the game enters, when there is no room to join yet. The first
    // of them ends up here and opens one with seven seats, which the later players and the game
    // then find.
    void OnJoinRandomFailed(int, const std::string&) override {
        NetRoomOptions o;
        o.maxPlayers = 7;
        client.CreateRoom(o);
    }
    void OnJoinedRoom() override { joined = true; }
    void OnRpc(int sender, int view, const std::string& m, const std::vector<NetValue>& a) override {
        calls.push_back({sender, view, m, a});
    }
    // The number of this player's first object whose path begins with the prefix. 0 means none is
    // known yet, so callers wait until it is something else before they send through it.
    int View(const std::string& pathPrefix) const {
        for (auto& [v, s] : client.Spawns())
            if (s.owner == client.LocalActor() && s.path.rfind(pathPrefix, 0) == 0) return v;
        return 0;
    }
    int Actor() const { return client.LocalActor(); }
};

// SetUp only starts the service. A test calls Boot first, then AddOther and Enter in the order it
// needs, since that order decides who is already present and who is announced as joining.
// Everything moves through the afterFrame hook that Boot installs, so AddOther cannot work before
// Boot.
class RoomTest : public testing::GameFixture {
protected:
    void SetUp() override {
        server::RoomServerSettings s;
        s.port = 0;
        s.log = false;
        server = std::make_unique<server::RoomServer>(s);
        ASSERT_TRUE(server->Start());
        address = "127.0.0.1:" + std::to_string(server->Port());
        OnlineService::SetEveryRegion(address);
    }
    void TearDown() override {
        others.clear();
        OnlineService::ResetClient();
        OnlineService::SetEveryRegion(OnlineService::kLocalService);
    }

    // The game with one pet of this level-making experience and shape.
    void Boot(int exp = 1800 * 3, int shape = 1) {
        StartGame();
        Run(2);
        Host().afterFrame = [this] {
            server->Poll(0);
            for (auto& o : others) o->client.Service();
        };
        // Saved after the boot has written its defaults and before Enter loads the room. A test
        // that needs more, such as a hat, adds it in the same gap.
        Store().SetInt(SaveKey::lastCatIndex, 0);
        Store().SetInt(SaveKey::showedControls, 1);
        Store().SetInt(SaveKey::OnlineAlert, 1);
        Store().Save("C0.kv3", "Exp", exp);
        Store().Save("C0.kv3", "Shape", shape);
        Store().Save("C0.kv3", "Name", std::string("Mochi"));
    }
    void Enter() {
        Host().engine().Scenes().LoadScene("Online");
        ASSERT_TRUE(Until([&] { return Mine() != nullptr; })) << "the avatar never came";
        // The avatar's presence does not mean that the chat lines and lists are filled, so some
        // more frames pass.
        Settle(200);
    }
    // The frames after Disconnect let the service take note before the client is dropped. The
    // other players stay in the room. The scene change ends the room's objects, so after the next
    // Enter a test must fetch Room(), rows and pet copies anew.
    void Leave() {
        OnlineService::Client().Disconnect();
        Settle(200);
        OnlineService::ResetClient();
        Host().engine().Scenes().LoadScene("PlayScene");
        Settle(300);
    }

    // Steps frames until the condition holds or the wall clock limit is reached, and checks only
    // after a step. The short sleep leaves real time for the sockets.
    bool Until(const std::function<bool()>& done, int ms = 5000) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (std::chrono::steady_clock::now() < end) {
            Host().Step();
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }
    void Settle(int ms = 200) { Until([] { return false; }, ms); }

    // Valid only while the online scene is loaded, as the search result is followed without a
    // check; Mine() is the form that can be asked earlier.
    AssetContainer_Online& Room() { return *Host().engine().FindObjectOfType<AssetContainer_Online>(); }
    CatSetter_Online* Mine() {
        auto* c = Host().engine().FindObjectOfType<AssetContainer_Online>();
        return c && c->player ? c->player->GetComponent<CatSetter_Online>() : nullptr;
    }
    const std::string& Log() { return Room().chatManager->Log(); }
    // Our copy of another player's pet.
    CatSetter_Online* CopyOf(int actor) {
        // Pets are told apart by the owner of their NetView. Null as long as that player's pet has
        // not arrived here.
        for (CatSetter_Online* s : Host().engine().FindObjectsOfType<CatSetter_Online>())
            if (auto* v = s->GetComponent<NetView>(); v && v->owner == actor) return s;
        return nullptr;
    }

    // Another player joins (and, with `pet`, shows its pet once its looks are out).
    Other& AddOther(const std::string& name, const std::string& color, const std::string& userId, bool pet = true,
                    int shape = 1) {
        NetSettings s;
        // Every region listed leads to the one local service, so the player meets the game
        // whichever region is picked.
        for (const char* r : {"us", "sa", "eu", "tr", "ru", "asia", "jp"}) s.regions[r] = address;
        others.push_back(std::make_unique<Other>(s));
        Other& o = *others.back();
        o.client.SetUserId(userId, "secret-" + userId);
        o.client.SetNickName(name);
        o.client.Connect();
        EXPECT_TRUE(Until([&] { return o.joined; }));
        // The looks go out before anything is spawned. The last number in "P" is the shape, "N"
        // the colour of the name, and "H" the heart count of 4 that the heart tests start from.
        o.client.SetLocalPlayerProperties({{"P", NetIntArray{7, 1, 0, 0, -1, -1, -1, -1, shape}},
                                           {"N", color},
                                           {"H", std::int32_t{4}}});
        o.client.Spawn(RPCSender::kTemplate, glm::vec3(0), glm::quat(1, 0, 0, 0));
        // Chat and hearts are sent through this view, so the player is of no use to a test before
        // its number is known.
        EXPECT_TRUE(Until([&] { return o.View(RPCSender::kTemplate) != 0; }));
        // Without a pet the player still has a name and a sender, which is enough for the lines
        // shown on entry.
        if (pet) {
            o.client.Spawn(CatSetter_Online::GetBodyPath(shape), glm::vec3(0.5f, 0.005f, 0.5f), glm::quat(1, 0, 0, 0));
            EXPECT_TRUE(Until([&] { return o.View(CatSetter_Online::kBodyPrefix) != 0; }));
        }
        return o;
    }
    // Waits until our room knows the other's pet (its row in the list, its plate).
    void SeePet(Other& o) {
        // The copy appears before its parts are wired, so motionOnline is awaited as well. A null
        // copy ends the condition early and is never followed.
        ASSERT_TRUE(Until([&] { return CopyOf(o.Actor()) != nullptr && CopyOf(o.Actor())->motionOnline; }));
        Settle(50);
    }
    void Say(Other& o, const std::string& text) {
        // Sent through the player's own sender object, as the chat expects, and to all, the
        // speaker included.
        o.client.Rpc(o.View(RPCSender::kTemplate), "BroadcastChat", NetRpcTarget::All, {text});
    }
    // Finds the text anywhere in the log; tests that care about the newest line compare the
    // beginning instead.
    bool LogHas(const std::string& s) { return Log().find(s) != std::string::npos; }

    std::unique_ptr<server::RoomServer> server;
    std::string address;
    std::vector<std::unique_ptr<Other>> others;
};

// Both ids are in the plain form without hyphens that can be hearted and muted. A later test uses
// a hyphenated id to show the opposite.
const std::string kB = "b0000000000000000000000000000001";
const std::string kC = "c0000000000000000000000000000002";

// --- chat, in each language ---

struct LanguageCase {
    const char* language;
    // The words that follow the name, with a leading space where the language wants one: "en"
    // gives "Sora in" between the dashes, "ja" joins its word straight to the name.
    const char* in;
    const char* out;
    const char* isHere;
};

// Joins the room helpers with gtest's parameter, so that one test body runs once for each
// language.
class ChatLanguageTest : public RoomTest, public ::testing::WithParamInterface<LanguageCase> {};

TEST_P(ChatLanguageTest, OneOtherHereThenAJoinAChatLineAndALeaveInTheLanguage) {
    const LanguageCase& c = GetParam();
    // Chosen before Boot, because that is where the game starts.
    language = c.language;
    Boot();
    // Kuro enters first and so opens the room. The game finds him there and writes the "is here"
    // line, not a join line.
    Other& b = AddOther("Kuro", "#1E88E5", kB);
    Enter();
    EXPECT_TRUE(LogHas("<color=#1E88E5>Kuro</color>" + std::string(c.isHere))) << Log();
    // One who comes after us is announced with the sound; one who was here is not.
    EventLog::Drain();
    Other& d = AddOther("Sora", "#E53935", kC);
    SeePet(d);
    EXPECT_TRUE(LogHas("---<color=#E53935>Sora</color>" + std::string(c.in) + "---")) << Log();
    auto events = EventLog::Drain();
    EXPECT_TRUE(std::any_of(events.begin(), events.end(), [](auto& e) { return e.name == "Join"; }));
    // Kuro, Sora and ourselves; after Sora's leaving the same label must read 2.
    EXPECT_EQ(Room().chatManager->playerCountTxt->text, "3");

    // The tags are stripped and their content stays, so the line ends in "hello there". The only
    // colour left is the one the chat puts round the name.
    Say(b, "hello <color=red>there</color>");
    ASSERT_TRUE(Until([&] { return LogHas("hello"); }));
    // The newest line is on top, and what a player typed never colours itself.
    EXPECT_EQ(Log().rfind("<color=#1E88E5>Kuro</color> hello there\n", 0), 0u) << Log();

    d.client.Disconnect();
    ASSERT_TRUE(Until([&] { return LogHas(std::string(c.out) + "---"); })) << Log();
    // A match at position 0 means that the leave line stands on top, above the older chat line.
    EXPECT_EQ(Log().rfind("---<color=#E53935>Sora</color>" + std::string(c.out) + "---\n", 0), 0u) << Log();
    EXPECT_EQ(Room().chatManager->playerCountTxt->text, "2");
}

// The language code becomes the last part of each test's name, so a failure tells at once which
// language it was.
INSTANTIATE_TEST_SUITE_P(Languages, ChatLanguageTest,
                         ::testing::Values(LanguageCase{"en", " in", " out", " is here."},
                                           LanguageCase{"ja", "がきた", "がかえった", "がいます"},
                                           LanguageCase{"es", " vino", " se fue", " está aquí."},
                                           // No Russian words of their own: the English ones.
                                           LanguageCase{"ru", " in", " out", " здесь."}),
                         [](const auto& info) { return std::string(info.param.language); });

// Pets are left out, since the entry line needs only names and colours. The whole log is compared,
// which also rules out a join line for anyone who was there before.
TEST_F(RoomTest, TwoAndThreePresentOnEntryAreNamedInTheServicesOrder) {
    Boot();
    AddOther("Kuro", "#1E88E5", kB, false);
    AddOther("Sora", "#E53935", kC, false);
    Enter();
    EXPECT_EQ(Log(), "<color=#1E88E5>Kuro</color> and <color=#E53935>Sora</color> are here.\n");
    // Kuro and Sora keep the room open while the game is away. Hana joins in the meantime, so the
    // game returns to three players and the list form with commas and a final "and".
    Leave();
    AddOther("Hana", "#43A047", "d0000000000000000000000000000003", false);
    Enter();
    EXPECT_EQ(Log(),
              "<color=#1E88E5>Kuro</color>, <color=#E53935>Sora</color> and <color=#43A047>Hana</color> are here.\n");
}

TEST_F(RoomTest, ANameColourThatIsNotAColourCannotOpenATagInTheChat) {
    Boot();
    Enter();
    // Both fields try to carry markup. The tag is cut from the name, leaving "Evil", and the
    // colour text, not being a colour, is replaced by white, so the log holds exactly one
    // well-formed tag pair.
    Other& b = AddOther("<color=#ff0000>Evil", "#fff></color><color=#00ff00", kB);
    SeePet(b);
    EXPECT_TRUE(LogHas("---<color=#ffffff>Evil</color> in---")) << Log();
}

// --- muting ---

TEST_F(RoomTest, AMutedPlayerStaysMutedAfterARejoinAndItsChatEmojiAndVoicesNeverReachUs) {
    Boot();
    Other& b = AddOther("Kuro", "#1E88E5", kB);
    Enter();
    SeePet(b);
    PlayerListDialog& list = *Room().playerListDialog;
    list.Open();
    Run(0.1);
    ItemBtn_PlayerList* row = list.Row(b.Actor());
    ASSERT_NE(row, nullptr);
    EXPECT_FALSE(row->muteSign->ActiveSelf());
    row->MuteBtn_OnClick();
    EXPECT_TRUE(row->muteSign->ActiveSelf());
    // The user id is stored and not the actor number, which belongs to one visit only; that is how
    // the mute can last beyond a rejoin.
    EXPECT_EQ(SaveMethod::GetMutedPlayers(), std::vector<std::string>{kB});
    list.Close();

    // Gone and back: the list is stored, the sign shows, and nothing of that player comes through.
    Leave();
    Enter();
    // Kuro never left: it was the game that went and came back. This is the same client as b, but
    // its row and its pet copy on our side are new objects.
    Other& b2 = *others.front();
    SeePet(b2);
    Room().playerListDialog->Open();
    Run(0.1);
    ASSERT_NE(Room().playerListDialog->Row(b2.Actor()), nullptr);
    EXPECT_TRUE(Room().playerListDialog->Row(b2.Actor())->muteSign->ActiveSelf());
    // Sounds from the entry must not be taken for a voice of the muted player.
    EventLog::Drain();
    // Chat goes through the sender, emoji and voices through the pet, so each path has to respect
    // the mute by itself.
    Say(b2, "you cannot read this");
    b2.client.Rpc(b2.View(CatSetter_Online::kBodyPrefix), "ShowEmoji_Others", NetRpcTarget::Others, {std::int32_t{6}});
    b2.client.Rpc(b2.View(CatSetter_Online::kBodyPrefix), "PreMeow", NetRpcTarget::All, {false});
    b2.client.Rpc(b2.View(CatSetter_Online::kBodyPrefix), "PrePurr", NetRpcTarget::All, {});
    // There is no event to wait for when nothing should arrive, so a fixed time passes before the
    // checks.
    Settle(400);
    EXPECT_FALSE(LogHas("you cannot read this")) << Log();
    EXPECT_FALSE(CopyOf(b2.Actor())->uiInCat->emojiIcon->Shown());
    // No voice at all may be in the log, from whatever pet, which is stricter than asking for
    // Kuro's alone.
    for (auto& e : EventLog::Drain()) EXPECT_NE(e.kind, "voice") << e.name;

    // Unmuted, all of it arrives again.
    Room().playerListDialog->Row(b2.Actor())->MuteBtn_OnClick();
    EXPECT_TRUE(SaveMethod::GetMutedPlayers().empty());
    Say(b2, "now you can");
    b2.client.Rpc(b2.View(CatSetter_Online::kBodyPrefix), "ShowEmoji_Others", NetRpcTarget::Others, {std::int32_t{6}});
    b2.client.Rpc(b2.View(CatSetter_Online::kBodyPrefix), "PreMeow", NetRpcTarget::All, {false});
    // The chat line shows that messages get through again; the short wait after it is for the
    // emoji and the voice sent behind it.
    ASSERT_TRUE(Until([&] { return LogHas("now you can"); }));
    Settle(200);
    EXPECT_TRUE(CopyOf(b2.Actor())->uiInCat->emojiIcon->Shown());
    auto events = EventLog::Drain();
    EXPECT_TRUE(std::any_of(events.begin(), events.end(), [](auto& e) { return e.kind == "voice"; }));
}

TEST_F(RoomTest, AnIdTheGameDidNotSetTakesNoHeartAndNoMuteAndTheOwnRowHasNoMuteButton) {
    Boot();
    // The hyphens make this an id of another form than the game's own.
    Other& b = AddOther("Kuro", "#1E88E5", "b0000000-0000-0000-0000-000000000001");
    Enter();
    SeePet(b);
    PlayerListDialog& list = *Room().playerListDialog;
    list.Open();
    Run(0.1);
    ItemBtn_PlayerList* row = list.Row(b.Actor());
    ASSERT_NE(row, nullptr);
    // The row counts as hearted from the start although no heart was given, which is what keeps
    // its button off.
    EXPECT_TRUE(row->Hearted());
    EXPECT_FALSE(row->heartBtn->interactable);
    // The handler is called directly, so this shows that it refuses by itself: no sign appears and
    // nothing is stored.
    row->MuteBtn_OnClick();
    EXPECT_FALSE(row->muteSign->ActiveSelf());
    EXPECT_TRUE(SaveMethod::GetMutedPlayers().empty());
    // Our own row shares the hearted state, and its mute button is switched off altogether.
    ItemBtn_PlayerList* own = list.Row(OnlineService::Client().LocalActor());
    ASSERT_NE(own, nullptr);
    EXPECT_FALSE(own->muteBtn->gameObject().ActiveSelf());
    EXPECT_TRUE(own->Hearted());
}

// --- hearts ---

TEST_F(RoomTest, AHeartIsGivenOnceEverItsRowCountsOneMoreAndOnlyItsReceiverIsTold) {
    Boot();
    Other& b = AddOther("Kuro", "#1E88E5", kB);
    Other& c = AddOther("Sora", "#E53935", kC);
    Enter();
    SeePet(b);
    SeePet(c);
    PlayerListDialog& list = *Room().playerListDialog;
    list.Open();
    Run(0.1);
    ItemBtn_PlayerList* row = list.Row(b.Actor());
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->heartCountTxt->text, "4");
    EXPECT_TRUE(row->heartBtn->interactable);
    row->HeartBtn_OnClick();
    // From 4 to 5 at once. The other player is a bare client that never answers with a new count,
    // so the row must have added the one by itself.
    EXPECT_EQ(row->heartCountTxt->text, "5");
    EXPECT_FALSE(row->heartBtn->interactable);
    // Kept by user id, like the mutes, so the row is still hearted on a later visit, whatever the
    // actor number is then.
    EXPECT_EQ(SaveMethod::GetHeartedPlayers(), std::vector<std::string>{kB});
    // "AddHeart" goes to the others with the receiver's number; only that one counts it.
    ASSERT_TRUE(Until([&] {
        return std::any_of(b.calls.begin(), b.calls.end(), [](auto& k) { return k.method == "AddHeart"; });
    }));
    for (auto& k : b.calls) {
        // Other calls may be in the list as well; only the hearts carry the receiver's number as
        // first argument.
        if (k.method == "AddHeart") {
            EXPECT_EQ(std::get<std::int32_t>(k.args[0]), b.Actor());
        }
    }
    // Not twice, not even on another visit.
    row->HeartBtn_OnClick();
    // A new visit builds a new row, so its hearted state can come only from what was stored.
    Leave();
    Enter();
    SeePet(*others[0]);
    Room().playerListDialog->Open();
    Run(0.1);
    ItemBtn_PlayerList* again = Room().playerListDialog->Row(others[0]->Actor());
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->Hearted());
    EXPECT_EQ(SaveMethod::GetHeartedPlayers().size(), 1u);
}

TEST_F(RoomTest, AReceivedHeartShowsItsSendersNameInItsColourAndTheNewCountReachesTheOpenLists) {
    Boot();
    Other& b = AddOther("Kuro", "#1E88E5", kB);
    Enter();
    SeePet(b);
    Room().playerListDialog->Open();
    Run(0.1);
    const int me = OnlineService::Client().LocalActor();
    ASSERT_EQ(Room().playerListDialog->Row(me)->heartCountTxt->text, "0");
    // The argument is our own actor number, which makes us the one who counts this heart; the call
    // itself goes to everyone but its sender.
    b.client.Rpc(b.View(RPCSender::kTemplate), "AddHeart", NetRpcTarget::Others, {std::int32_t(me)});
    GetToast* toast = nullptr;
    // The toast is caught inside the condition, since it lives for a short time only and might be
    // gone after a longer wait.
    ASSERT_TRUE(Until([&] { return (toast = Host().engine().FindObjectOfType<GetToast>()) != nullptr; }));
    EXPECT_EQ(toast->toastTxt->text, "Kuro");
    EXPECT_EQ(toast->toastTxt->color, TransMethod::FromCodeToColor("#1E88E5"));
    EXPECT_EQ(Store().GetInt(SaveKey::heart, 0), 1);
    // Our new "H" comes back from the service and the open list shows it.
    ASSERT_TRUE(Until([&] {
        auto* row = Room().playerListDialog->Row(me);
        return row && row->heartCountTxt->text == "1";
    }));
    // Asked at the other client, so the new count has really gone out and is not just shown on our
    // own screen.
    ASSERT_TRUE(Until([&] {
        const NetPlayer* p = b.client.Player(me);
        return p && CustomPropMethods::GetPlayerHeart(p->props) == 1;
    }));
    // The toast rises and is gone after two seconds.
    const float y0 = toast->rt->rect.offset.y;
    Run(1.0);
    // Rising means a smaller y offset here: after one second it must have dropped by more than 10.
    EXPECT_LT(Host().engine().FindObjectOfType<GetToast>()->rt->rect.offset.y, y0 - 10.0f);
    // Together with the second above this makes 2.2 seconds, just past the toast's two.
    Run(1.2);
    EXPECT_EQ(Host().engine().FindObjectOfType<GetToast>(), nullptr);
}

// --- emoji ---

TEST_F(RoomTest, EmojiWordsAndPicturesGoToTheirBalloonsForFourSeconds) {
    language = "es";
    Boot();
    Other& b = AddOther("Kuro", "#1E88E5", kB);
    Enter();
    SeePet(b);
    EXPECT_EQ(EmojiContainer::GetEmojiWord(1), "Cool!");  // no Spanish word: the English one
    EXPECT_EQ(EmojiContainer::GetEmojiWord(5), "¡Adiós!");
    // A number outside the table falls back to the first greeting instead of failing.
    EXPECT_EQ(EmojiContainer::GetEmojiWord(99), "Hi!");
    UIinCatOnline& plate = *CopyOf(b.Actor())->uiInCat;
    // 4 is one of the words and goes to the word balloon, so the picture balloon has to stay
    // hidden.
    b.client.Rpc(b.View(CatSetter_Online::kBodyPrefix), "ShowEmoji_Others", NetRpcTarget::Others, {std::int32_t{4}});
    ASSERT_TRUE(Until([&] { return plate.emojiWord->Shown(); }));
    EXPECT_EQ(plate.emojiWord->word->text, "Sígueme");
    EXPECT_FALSE(plate.emojiIcon->Shown());
    b.client.Rpc(b.View(CatSetter_Online::kBodyPrefix), "ShowEmoji_Others", NetRpcTarget::Others, {std::int32_t{6}});
    ASSERT_TRUE(Until([&] { return plate.emojiIcon->Shown(); }));
    // Words and pictures share one numbering. The picture with number 6 is entry 0 of the emoji
    // sprites, so the index is not the number itself.
    EXPECT_EQ(plate.emojiIcon->emojiImg->sprite, Room().emojiContainer->emojis[0]);
    // Just past the four seconds. Both balloons are checked, so neither the word nor the picture
    // may linger.
    Run(4.1);
    EXPECT_FALSE(plate.emojiIcon->Shown());
    EXPECT_FALSE(plate.emojiWord->Shown());

    // Our own pick shows over our pet here and reaches the other's copy of our pet.
    auto* dialog = Host().engine().FindObjectOfType<EmojiDialog>(true);  // closed, so not active
    ASSERT_NE(dialog, nullptr);
    dialog->Open();
    Run(0.1);
    EXPECT_EQ(static_cast<int>(dialog->Items().size()), Room().emojiContainer->Count());
    // Clears what arrived earlier, so the call awaited below can only come from this pick.
    b.calls.clear();
    // One pick does four things: it closes the dialog, shows the picture over our own pet, starts
    // the button's waiting time and sends the emoji to the others.
    dialog->OnItemClicked(7);
    EXPECT_FALSE(dialog->IsOpen());
    EXPECT_TRUE(dialog->playerEmoji_icon->Shown());
    EXPECT_TRUE(dialog->btnWait->Waiting());
    ASSERT_TRUE(Until([&] {
        return std::any_of(b.calls.begin(), b.calls.end(), [](auto& k) { return k.method == "ShowEmoji_Others"; });
    }));
}

// --- motions ---

TEST_F(RoomTest, TheMotionListShowsPurrForACatAndNotForADog) {
    Boot(1800 * 3, 1);
    Enter();
    MotionDialog& dialog = *Room().motionDialog;
    dialog.Open();
    Run(0.1);
    // Looks for an entry by its id among the items the open dialog has built, wherever it stands
    // in the list.
    auto has = [&](int entry) {
        for (ListItem* i : dialog.Items())
            if (i->id == entry) return true;
        return false;
    };
    EXPECT_TRUE(has(MotionDialog::PURR));
    EXPECT_TRUE(has(MotionDialog::KNEAD));
    EXPECT_FALSE(has(MotionDialog::BIG));  // not learned
    Leave();
    // Shape 7 is a dog, while shape 1 above was a cat. The change is saved between two visits, so
    // the next Enter builds the new pet.
    Store().Save("C0.kv3", "Shape", 7);
    // With trick 33 a dog gets ERECT, as the rule table below also shows, and BIG, missing for the
    // untrained cat above, is now listed too.
    Store().Save("C0.kv3", "GotActions", std::vector<std::int32_t>{33, 15});
    Enter();
    MotionDialog& dogs = *Room().motionDialog;
    dogs.Open();
    Run(0.1);
    std::vector<int> ids;
    for (ListItem* i : dogs.Items()) ids.push_back(i->id);
    // The full list is compared, so the order counts and neither PURR nor KNEAD may slip in for
    // the dog.
    EXPECT_EQ(ids, (std::vector<int>{MotionDialog::MEOW, MotionDialog::SIT, MotionDialog::ERECT, MotionDialog::SLEEP,
                                     MotionDialog::EAT, MotionDialog::BIG}));
}

// A plain test without a game: MotionDialog::Shown decides from its arguments alone, so the rules
// can be tried row by row.
TEST(MotionListRules, WhoSeesWhat) {
    struct Case {
        int entry;
        bool dog;
        // The numbers of the tricks the pet has learned; an empty list is an untrained pet.
        std::vector<int> tricks;
        bool propeller, back, shown;
    };
    // Several rows differ in one input only, which shows what that input decides. ERECT for a dog
    // is hidden with no tricks and shown with 33; SCRATCH with trick 1 is hidden for a dog and
    // shown for a cat.
    const Case cases[] = {
        {MotionDialog::PURR, false, {}, false, false, true},
        {MotionDialog::PURR, true, {}, false, false, false},
        {MotionDialog::ERECT, true, {}, false, false, false},
        {MotionDialog::ERECT, true, {33}, false, false, true},
        {MotionDialog::HUSE, true, {32}, false, false, true},
        {MotionDialog::SCRATCH, true, {1}, false, false, false},
        {MotionDialog::SCRATCH, false, {1}, false, false, true},
        {MotionDialog::SWING, false, {}, false, false, false},
        {MotionDialog::NEKOPTER, false, {}, true, false, true},  // the hat alone is enough
        {MotionDialog::NEKOPTER, true, {22}, false, false, false},
        {MotionDialog::WING_FLY, true, {}, false, true, true},
        {MotionDialog::KNEAD_FAST, true, {6}, false, false, true},
        {MotionDialog::JELLY, false, {34}, false, false, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MotionDialog::Shown(c.entry, c.dog, c.tricks, c.propeller, c.back), c.shown)
            << "entry " << c.entry << (c.dog ? " dog" : " cat");
}

TEST_F(RoomTest, ASittingCatGroomsOnlyAfterSixSecondsAndTheStickEndsTheMotion) {
    // A fixed seed, set before Boot, makes the game's random choices repeat, so the moment of the
    // first grooming is the same on each run.
    seed = 7;
    Boot();
    Enter();
    MotionOnline& motion = *Mine()->motionOnline;
    CatAnim& anim = *Mine()->catAnim;
    motion.ExeManual(CatAnim::SIT);
    // -1 stands for not groomed yet. It ends the loop at the first grooming and makes the check
    // after the loop fail if none came.
    double firstGroom = -1;
    for (int frame = 0; frame < 60 * 40 && firstGroom < 0; ++frame) {
        Run(1.0 / 60);
        // Frames are counted at 60 a second, so frame 390 would be 6.5 seconds. Either grooming
        // animation counts.
        if (anim.CurrentAnimIs(CatAnim::WASH) || anim.CurrentAnimIs(CatAnim::PICK)) firstGroom = frame / 60.0;
    }
    ASSERT_GE(firstGroom, 0.0) << "no grooming in 40 s";
    EXPECT_GT(firstGroom, MotionOnline::AUTO_MOTION_WAIT_Time);
    // Grooming plays within the motion the player chose; it does not end it.
    EXPECT_EQ(motion.state, MotionOnline::State::Manual);

    // Held stick: back to normal and standing.
    Input::Of(Host().engine()).SetScriptedStick(Stick::Move, {0.0f, 1.0f});
    Run(0.1);
    Input::Of(Host().engine()).SetScriptedStick(Stick::Move, {0.0f, 0.0f});
    EXPECT_EQ(motion.state, MotionOnline::State::Normal);
    EXPECT_FALSE(motion.sitting);
}

TEST_F(RoomTest, ADogLeftSittingNeverGrooms) {
    Boot(1800 * 3, 7);
    Enter();
    CatAnim& anim = *Mine()->catAnim;
    Mine()->motionOnline->ExeManual(CatAnim::SIT);
    // 30 seconds, looked at on every one of the 1800 frames, since a grooming that came and went
    // would be missed by a single look at the end.
    for (int frame = 0; frame < 60 * 30; ++frame) {
        Run(1.0 / 60);
        ASSERT_FALSE(anim.CurrentAnimIs(CatAnim::WASH) || anim.CurrentAnimIs(CatAnim::PICK)) << frame / 60.0;
    }
}

TEST_F(RoomTest, AMotionTappedWhileTheStickIsHeldDoesNothingAndStartsNoCooldown) {
    Boot();
    Enter();
    MotionDialog& dialog = *Room().motionDialog;
    dialog.Open();
    Run(0.1);
    // Held for a moment before the tap, so the pet is already being steered when the motion is
    // picked.
    Input::Of(Host().engine()).SetScriptedStick(Stick::Move, {1.0f, 0.0f});
    Run(0.1);
    dialog.OnItemClicked(MotionDialog::SLEEP);
    // The dialog closes even though the motion is refused, so closing is no sign of success; state
    // and button tell.
    EXPECT_FALSE(dialog.IsOpen());
    EXPECT_EQ(Mine()->motionOnline->state, MotionOnline::State::Normal);
    EXPECT_FALSE(dialog.btnWait->Waiting());
    Input::Of(Host().engine()).SetScriptedStick(Stick::Move, {0.0f, 0.0f});
    Run(0.3);
    // The stick is free again, and the same pick now starts the motion and with it the cooldown.
    dialog.OnItemClicked(MotionDialog::SLEEP);
    EXPECT_EQ(Mine()->motionOnline->state, MotionOnline::State::Manual);
    EXPECT_TRUE(dialog.btnWait->Waiting());
    EXPECT_FALSE(dialog.btnWait->btn->interactable);
    // The length is read from the button itself, so the test holds when waitTime is changed.
    Run(dialog.btnWait->waitTime + 0.1);
    EXPECT_TRUE(dialog.btnWait->btn->interactable);
}

// --- the camera rig ---

struct CamCase {
    int level;
    // The index into the rig's camPoss that this level should pick.
    int placement;
    float minDis;  // NAN: the scene's own
};

class CamPlacementTest : public RoomTest, public ::testing::WithParamInterface<CamCase> {};

TEST_P(CamPlacementTest, ThePetsLevelPicksThePlacementAndTheNearestZoom) {
    const CamCase& c = GetParam();
    // The experience at which each level begins.
    int exp = 0;
    while (TransMethod::GetLevel(exp) < c.level) exp += 10;
    // The loop climbs in steps of ten, so exp is the first multiple of ten that already has the
    // wanted level. That tests each level right at its lower edge.
    Boot(exp);
    Enter();
    // Cast to a reference, so a rig of another type throws here instead of giving a null pointer.
    auto& rig = dynamic_cast<MainCamParent_Online&>(*Room().mcp);
    EXPECT_EQ(rig.currentCamPosIndex, c.placement);
    // NAN equals nothing, itself included, so it cannot be compared and has to be asked for with
    // isnan.
    if (!std::isnan(c.minDis)) {
        EXPECT_FLOAT_EQ(rig.minDis, c.minDis);
    }
    EXPECT_EQ(rig.camOffset, rig.camPoss[static_cast<std::size_t>(c.placement)].localPosition);
    // Zooming in stops once nearer than the limit; out, once past the farthest.
    Input::Of(Host().engine()).SetScriptedStick(Stick::Zoom, {0.0f, 1.0f});
    Run(8);
    // Depth is negative in front of the pet, and nearer means closer to 0. With a limit of -0.13
    // the camera may overshoot, but not past -0.18, and it must stay short of 0.
    EXPECT_GT(rig.Depth(), rig.minDis - 0.05f);
    EXPECT_LT(rig.Depth(), 0.0f);
    Input::Of(Host().engine()).SetScriptedStick(Stick::Zoom, {0.0f, -1.0f});
    Run(8);
    // The far end works the same way: the camera comes to rest just beyond maxDis, by less than
    // 0.05.
    EXPECT_LT(rig.Depth(), rig.maxDis);
    EXPECT_GT(rig.Depth(), rig.maxDis - 0.05f);
    Input::Of(Host().engine()).SetScriptedStick(Stick::Zoom, {0.0f, 0.0f});
}

// The levels sit on both sides of each change: 5 and 6 around the first, 10 and 11 around the
// second.
INSTANTIATE_TEST_SUITE_P(Levels, CamPlacementTest,
                         ::testing::Values(CamCase{5, 0, -0.13f}, CamCase{6, 1, -0.17f}, CamCase{10, 1, -0.17f},
                                           CamCase{11, 2, std::nanf("")}),
                         [](const auto& info) { return "Level" + std::to_string(info.param.level); });

TEST_F(RoomTest, ThePetStartsOnTheSpawnCircleFacingTheMiddle) {
    Boot();
    Enter();
    auto& rig = dynamic_cast<MainCamParent_Online&>(*Room().mcp);
    // The range object is scaled by its diameter, so half the scale is the radius: a scale of 4
    // would mean a circle of 2.
    const float r = rig.initPosRange->transform().LocalScale().x * 0.5f;
    const glm::vec3 at = Mine()->transform().Position();
    EXPECT_NEAR(std::hypot(at.x, at.z), r, 0.05f);
    const glm::vec3 ahead = Mine()->transform().Rotation() * glm::vec3(0, 0, 1);
    // Compares the pet's forward direction on the ground with the direction to the origin. A
    // product above 0.99 allows about 8 degrees of error.
    EXPECT_GT(glm::dot(glm::normalize(glm::vec2(ahead.x, ahead.z)), -glm::normalize(glm::vec2(at.x, at.z))), 0.99f);
}

// --- flight, doors, the controls while working, the gaze, the music ---

TEST_F(RoomTest, AFlightSwapsTheButtonsHasNoGravityAndLandingPutsItBack) {
    Boot();
    // Saved after Boot and before Enter, so the avatar is built with the hat on. No trick is
    // stored, so the hat must be what lists the flight.
    Store().Save("C0.kv3", "Hat", 41);
    Enter();
    MotionDialog& dialog = *Room().motionDialog;
    NekopterOnline& fly = *dialog.nekopterOnline;
    dialog.Open();
    Run(0.1);
    bool listed = false;
    for (ListItem* i : dialog.Items()) listed = listed || i->id == MotionDialog::NEKOPTER;
    EXPECT_TRUE(listed) << "the propeller hat alone lists the flight";
    dialog.OnItemClicked(MotionDialog::NEKOPTER);
    auto& ctrl = *Mine()->GetComponent<CatCtrl_Online>();
    EXPECT_TRUE(fly.Flying());
    EXPECT_TRUE(Mine()->flying);
    EXPECT_FLOAT_EQ(ctrl.gravity, 0.0f);
    EXPECT_FALSE(fly.motionBtn->ActiveSelf());
    EXPECT_FALSE(fly.jumpBtn->ActiveSelf());
    for (GameObject* o : fly.nekopterUIs) EXPECT_TRUE(o->ActiveSelf());
    // Taken after the flight has begun but before the first tap, as the height for both the climb
    // and the landing.
    const float y0 = Mine()->transform().Position().y;
    fly.TapUp();
    Run(0.5);
    EXPECT_GT(Mine()->transform().Position().y, y0 + 0.1f);
    fly.FinishBtn();
    EXPECT_FALSE(fly.Flying());
    EXPECT_FLOAT_EQ(ctrl.gravity, NekopterOnline::GRAVITY);
    EXPECT_TRUE(fly.motionBtn->ActiveSelf());
    for (GameObject* o : fly.nekopterUIs) EXPECT_FALSE(o->ActiveSelf());
    // With gravity back the pet needs some time to fall; it must end within 0.05 of where it
    // began.
    Run(2);
    EXPECT_NEAR(Mine()->transform().Position().y, y0, 0.05f);
}

TEST_F(RoomTest, AStairZoneShowsItsButtonAndTheButtonTakesThePetAcross) {
    Boot();
    Enter();
    // The zone is made by hand and its contact reported through Touch and Leave, so the test needs
    // no walking and no collider.
    GameObject& zone = Host().engine().CreateGameObject("StairZone");
    zone.SetTag("ActAura");
    auto& aura = zone.AddComponent<ActAura_Online>();
    aura.type = ActAura_Online::Type::Stair;
    GameObject& landing = Host().engine().CreateGameObject("Landing");
    landing.transform().SetPosition({2.0f, 0.5f, -1.0f});
    // The button moves the pet to the position of this transform, so it has to be set before the
    // tap.
    aura.destination = &landing.transform();
    ActBtn_Online& button = *Room().actBtn;
    EXPECT_FALSE(button.gameObject().ActiveSelf());
    auto* touch = Mine()->GetComponent<CatCollisionOnline>();
    touch->Touch(zone);
    EXPECT_TRUE(button.gameObject().ActiveSelf());
    EXPECT_EQ(button.icon->sprite, button.sp_stair);
    button.OnClick();
    EXPECT_EQ(Mine()->transform().Position(), glm::vec3(2.0f, 0.5f, -1.0f));
    // The pet already stands elsewhere, yet the button goes only when the contact is reported as
    // over.
    touch->Leave(zone);
    EXPECT_FALSE(button.gameObject().ActiveSelf());
}

TEST_F(RoomTest, WhileThePetWorksTheStickTakesNoTouchTheOtherControlsGoAndNoMotionEnds) {
    Boot();
    Enter();
    UIinOnline& ui = *Room().uiInOnline;
    // With fewer than two entries the loop over the other controls would check nothing and still
    // pass.
    ASSERT_GE(ui.operateObjs.size(), 2u);
    Mine()->motionOnline->ExeManual(CatAnim::SIT);
    ui.DispOperateObjs(false);
    // The first entry is the stick. It stays visible and only stops taking touches, while the rest
    // are switched off.
    EXPECT_TRUE(ui.operateObjs[0]->ActiveSelf());
    EXPECT_FALSE(ui.operateObjs[0]->GetComponent<Widget>()->interactable);
    for (std::size_t i = 1; i < ui.operateObjs.size(); ++i) EXPECT_FALSE(ui.operateObjs[i]->ActiveSelf());
    // 20 seconds are well past the six after which a sitting cat would groom, and the clock must
    // not have moved at all.
    Run(20);
    EXPECT_EQ(Mine()->motionOnline->elapsedTime, 0.0f) << "no grooming clock while at work";
    ui.DispOperateObjs(true);
    EXPECT_TRUE(ui.operateObjs[0]->GetComponent<Widget>()->interactable);
    for (GameObject* o : ui.operateObjs) EXPECT_TRUE(o->ActiveSelf());
}

TEST_F(RoomTest, TheHeadTurnsToANearbyHeadButNotWhileMoonwalkingOrJustAfterSleeping) {
    Boot();
    Other& b = AddOther("Kuro", "#1E88E5", kB);
    Enter();
    SeePet(b);
    // Our pet right in front of the other's, both in view of each other's sight.
    CatSetter_Online& other = *CopyOf(b.Actor());
    // Turning the forward vector by our own rotation puts the other pet 0.35 ahead of our face,
    // wherever on the circle we started.
    other.transform().SetPosition(Mine()->transform().Position() + Mine()->transform().Rotation() * glm::vec3(0, 0, 0.35f));
    // The weight moves over time and does not jump, so a second passes before each reading.
    Run(1.0);
    auto* gaze = Mine()->gameObject().GetComponentInChildren<HeadGaze>(true);
    ASSERT_NE(gaze, nullptr);
    EXPECT_GT(gaze->Weight(), 0.3f);
    Mine()->PreMoonwalk();
    Run(1.0);
    EXPECT_LT(gaze->Weight(), 0.1f);
    // The same call ends the moonwalk, and the gaze has to return by itself.
    Mine()->PreMoonwalk();
    Run(1.0);
    EXPECT_GT(gaze->Weight(), 0.3f);
    Mine()->motionOnline->StartTempDisableIK();
    EXPECT_TRUE(Mine()->motionOnline->temporalNotUseIK);
    // The pause after sleeping ends without another call, within 1.1 seconds.
    Run(1.1);
    EXPECT_FALSE(Mine()->motionOnline->temporalNotUseIK);
}

TEST_F(RoomTest, TheRoomsMusicGoesOnToAnotherTrackWhenOneEnds) {
    Boot();
    Enter();
    auto* bgm = Host().engine().FindObjectOfType<BGMOnline>();
    ASSERT_NE(bgm, nullptr);
    ASSERT_TRUE(bgm->aud && bgm->aud->clip);
    EXPECT_EQ(bgm->aud->logKind, "music");
    // A looping source would never end, and the change to the next track would not come.
    EXPECT_FALSE(bgm->aud->loop);
    // Drops the start of the first track from the log, so a music event found later belongs to the
    // next one.
    EventLog::Drain();
    Run(bgm->aud->clip->Length() + 0.5);
    auto events = EventLog::Drain();
    EXPECT_TRUE(std::any_of(events.begin(), events.end(), [](auto& e) { return e.kind == "music"; }))
        << "the next track starts";
    EXPECT_TRUE(bgm->aud->IsPlaying());
}

}  // namespace
}  // namespace purr
