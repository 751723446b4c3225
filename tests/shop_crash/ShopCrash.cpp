// purrloft-shop-crash-test: the phone's OS may kill the game in the middle of a purchase. Whatever
// moment it dies at, the coins and what the player owns must agree at the next start: every owned
// item paid for, nothing paid for that is not owned.
//
// Each round runs purrloft-sim on a data folder with a script that opens the shop and buys, one
// after another, every item not owned yet, and kills it with SIGKILL after a random delay. Then
// the store is opened as the game would open it and checked: it opens without being moved aside,
// and "COIN" plus the prices of everything owned is the amount the folder started with. A folder
// is used until everything is bought, then a new one starts.
//
// With --feed-loop it instead feeds the pet and buys, one thing after another, in a loop, is killed
// at a random moment, and checks that what the last printed dump showed as stored is still there.
//
// Usage: purrloft-shop-crash-test --sim PATH [--rounds N] [--seed S] [--max-delay-ms M] [--keep] [--feed-loop]
// The rounds default to $PURR_SHOP_CRASH_ROUNDS, else 30.

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <optional>
#include <set>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/items/Items.h"
#include "core/BuyItemData.h"
#include "core/TransData.h"
#include "platform/storage/Storage.h"

namespace {

namespace fs = std::filesystem;
using purr::BuyItemData;
using purr::TransData;
using purr::platform::Storage;

constexpr int kStartCoins = 2'000'000;

struct Item {
    std::string file;      // ownership file
    int id;
    int price;
    std::string category;  // the shop button that opens its list
};

// Everything the shop sells, list by list in the order the script visits them.
std::vector<Item> Catalogue() {
    std::vector<Item> items;
    for (int i = 0; i < TransData::COUNT_ITEM_HAT; ++i)
        items.push_back({"HaveHat.kv3", i, BuyItemData::hat_prices[static_cast<size_t>(i)], "EnterCategory_Head"});
    for (int i = 0; i < TransData::COUNT_ITEM_GLASS; ++i)
        items.push_back({"HaveGlass.kv3", i, BuyItemData::glass_prices[static_cast<size_t>(i)], "EnterCategory_Glass"});
    for (int i = 0; i < TransData::COUNT_ITEM_COLLAR; ++i)
        items.push_back({"HaveCollar.kv3", i, BuyItemData::collar_prices[static_cast<size_t>(i)], "EnterCategory_Neck"});
    for (int i = 0; i < TransData::COUNT_ITEM_BACK; ++i)
        items.push_back({"HaveBack.kv3", i, BuyItemData::back_prices[static_cast<size_t>(i)], "EnterCategory_Back"});
    for (int i = 2; i < TransData::COUNT_ITEM_VOICE; ++i)
        if (i != 19)
            items.push_back({"HaveVoice.kv3", i, BuyItemData::voice_prices[static_cast<size_t>(i)], "EnterCategory_Voice"});
    for (const purr::PlaceItemEntry& e : purr::PlaceItemEntries()) {
        if (e.id < (e.fixed ? 4 : 1)) continue;  // the free pieces
        const std::string category = e.location == purr::ItemData_Place::Location::Indoor ? "EnterCategory_Indoor"
                                                                                         : "EnterCategory_Outdoor";
        items.push_back({e.fixed ? "HaveFixed.kv3" : "HaveUnfixed.kv3", e.id,
                         e.fixed ? BuyItemData::prices_fixedItems[static_cast<size_t>(e.id)]
                                 : BuyItemData::prices_unfixedItems[static_cast<size_t>(e.id)],
                         category});
    }
    return items;
}

bool Owned(const Storage& s, const Item& item) { return s.LoadBool(item.file, std::to_string(item.id), false); }

// Runs the sim on `data` with `script`; kills it after `delay` unless it ends first. True when it
// was killed.
// Its standard output goes to `out` when given (the dumps it printed before it died), else nowhere.
bool RunSim(const std::string& sim, const fs::path& data, const fs::path& script,
            std::chrono::microseconds delay, int* exitCode, const fs::path& out = {},
            const std::string& now = {}) {
    const pid_t child = fork();
    if (child == 0) {
        const int devnull = open("/dev/null", O_WRONLY);
        const int sink = out.empty() ? devnull : open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (devnull >= 0) dup2(devnull, STDERR_FILENO);
        if (sink >= 0) dup2(sink, STDOUT_FILENO);
        if (now.empty())
            execl(sim.c_str(), sim.c_str(), "--data", data.c_str(), script.c_str(), static_cast<char*>(nullptr));
        else
            execl(sim.c_str(), sim.c_str(), "--data", data.c_str(), "--now", now.c_str(), script.c_str(),
                  static_cast<char*>(nullptr));
        _exit(127);
    }
    const auto until = std::chrono::steady_clock::now() + delay;
    int status = 0;
    while (std::chrono::steady_clock::now() < until) {
        if (waitpid(child, &status, WNOHANG) == child) {
            *exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            return false;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(300));
    }
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
    *exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return WIFSIGNALED(status);
}

// The clicks that buy `item` from the shop's top screen, and back to it.
std::string BuySteps(const Item& item) {
    const bool place = item.category == "EnterCategory_Outdoor" || item.category == "EnterCategory_Indoor";
    std::string steps = std::string(R"(, {"click": ")") + (place ? "GroupBtn_ForPlace" : "GroupBtn_ForBody") +
                        R"("}, {"click": ")" + item.category + R"("}, {"run": 0.02})";
    const std::string btn = "ItemBtn_Buy_" + std::to_string(item.id);
    steps += R"(, {"scroll": ")" + btn + R"("}, {"click": ")" + btn + R"("}, {"click": "ConfirmOKBtn"}, {"run": 0.02})";
    return steps + R"(, {"click": "BackBtn"})";
}

void WriteScript(const fs::path& path, const std::vector<Item>& items, const Storage& s) {
    std::ofstream out(path);
    out << R"([{"load": "Buy"}, {"run": 0.05})";
    std::string group, category;
    for (const Item& item : items) {
        if (Owned(s, item)) continue;
        const bool place = item.category == "EnterCategory_Outdoor" || item.category == "EnterCategory_Indoor";
        const std::string wantGroup = place ? "GroupBtn_ForPlace" : "GroupBtn_ForBody";
        if (wantGroup != group) {
            if (!group.empty()) out << R"(, {"click": "BackBtn"})";
            out << R"(, {"click": ")" << wantGroup << R"("})";
            group = wantGroup;
            category.clear();
        }
        if (item.category != category) {
            out << R"(, {"click": ")" << item.category << R"("}, {"run": 0.02})";
            category = item.category;
        }
        out << R"(, {"scroll": "ItemBtn_Buy_)" << item.id << R"("}, {"click": "ItemBtn_Buy_)" << item.id
            << R"("}, {"click": "ConfirmOKBtn"}, {"run": 0.02})";
    }
    out << "]\n";
}

// What a dump line says was stored: the pet's experience, the coins and what is owned.
struct Acked {
    int exp = 0;
    int coins = 0;
    int dumps = 0;  // whole dump lines printed before the kill
    std::set<size_t> owned;  // indices into the catalogue
};

// The last complete dump the killed game printed, if any.
std::optional<Acked> LastAcked(const fs::path& out, const std::vector<Item>& items) {
    std::ifstream in(out);
    std::string line, last;
    int dumps = 0;
    // A line cut by the kill has no newline after it and does not parse: only whole lines count.
    while (std::getline(in, line))
        if (!in.eof() && !line.empty() && line.front() == '{') last = line, ++dumps;
    if (last.empty()) return std::nullopt;
    const nlohmann::json d = nlohmann::json::parse(last, nullptr, false);
    if (d.is_discarded()) return std::nullopt;
    Acked a;
    a.dumps = dumps;
    const auto& files = d["files"];
    if (files.contains("C0.kv3") && files["C0.kv3"].contains("Exp")) a.exp = files["C0.kv3"]["Exp"].get<int>();
    a.coins = d["prefs"].value("COIN", 0);
    for (size_t i = 0; i < items.size(); ++i) {
        const std::string key = std::to_string(items[i].id);
        if (files.contains(items[i].file) && files[items[i].file].contains(key) &&
            files[items[i].file][key] == true)
            a.owned.insert(i);
    }
    return a;
}

// The game fed and shopping in a loop and killed at random: everything a dump had shown as stored
// must be there at the next start. Meals need a hungry pet, so every run starts an hour later.
int FeedAndBuyLoop(const std::string& sim, int rounds, int maxDelayMs, std::mt19937& rng,
                   const std::vector<Item>& items, const fs::path& root) {
    int folder = 0;
    fs::path data;
    // A new pet and folder once everything is bought, so that every round has meals and purchases.
    auto freshFolder = [&]() -> bool {
        data = root / ("loop" + std::to_string(folder++));
        fs::create_directories(data);
        const fs::path setup = root / "setup.json";
        std::ofstream(setup) << R"([{"pref": ["CAT_INDEX_LAST", 0]}, {"pref": ["CAT_INDEX_LOCKED", 0]},)"
                             << R"( {"save": ["C0.kv3", "Name", "Tama"]}, {"save": ["C0.kv3", "Shape", 1]},)"
                             << R"( {"pref": ["SHOWED_CONTROLS", 1]}, {"pref": ["RATE_COUNT", -1]},)"
                             << R"( {"pref": ["COIN", )" << kStartCoins << "]}]\n";
        int code = 0;
        RunSim(sim, data, setup, std::chrono::seconds(60), &code);
        if (code != 0) std::fprintf(stderr, "the setup run failed (%d)\n", code);
        return code == 0;
    };
    if (!freshFolder()) return 1;
    std::uniform_int_distribution<int> delayMs(std::min(300, maxDelayMs), maxDelayMs);
    int acknowledged = 0, lost = 0, bought = 0, kills = 0;
    for (int round = 0; round < rounds; ++round) {
        const fs::path script = root / "loop.json";
        {
            bool allOwned = true;
            {
                Storage s(data / "purrloft.db");
                for (const Item& item : items) allOwned = allOwned && Owned(s, item);
            }
            if (allOwned && !freshFolder()) return 1;
            Storage s(data / "purrloft.db");
            std::ofstream out(script);
            out << R"([{"ads": {"interstitial": {"available": false}}}, {"run": 1.0})";
            int left = 6;
            for (const Item& item : items) {
                if (Owned(s, item)) continue;
                if (left-- == 0) break;
                out << R"(, {"sleep": 4000}, {"run": 1.5}, {"click": "feedBtn"}, {"run": 30}, {"dump": "meal"})"
                    << R"(, {"load": "Buy"}, {"run": 0.05})" << BuySteps(item) << R"(, {"dump": "bought"})"
                    << R"(, {"load": "PlayScene"}, {"run": 0.5})";
            }
            out << "]\n";
        }
        // An hour later each round, from 2027-01-01 on.
        const std::time_t at = 1798761600 + static_cast<std::time_t>(round) * 3600;
        std::tm utc{};
        gmtime_r(&at, &utc);
        char now[32];
        std::strftime(now, sizeof now, "%Y-%m-%dT%H:%M:%SZ", &utc);
        const fs::path printed = root / "printed.txt";
        int code = 0;
        const bool killed = RunSim(sim, data, script, std::chrono::milliseconds(delayMs(rng)), &code, printed, now);
        kills += killed;
        if (!killed && code != 0)
            return std::fprintf(stderr, "round %d: the sim stopped with %d before it was killed\n", round, code), 1;
        const std::optional<Acked> ack = LastAcked(printed, items);
        if (!ack) continue;
        acknowledged += ack->dumps;
        Storage s(data / "purrloft.db");
        if (!s.MovedAsideTo().empty()) return std::fprintf(stderr, "round %d: the store was moved aside\n", round), 1;
        const int exp = s.LoadInt("C0.kv3", "Exp", 0);
        const int coins = s.GetInt("COIN", -1);
        int paidSince = 0;
        bool missing = false;
        for (size_t i = 0; i < items.size(); ++i) {
            const bool owned = Owned(s, items[i]);
            if (ack->owned.count(i) && !owned) missing = true;
            if (owned && !ack->owned.count(i)) paidSince += items[i].price;
        }
        // Meals after the dump only add coins; purchases after it are owned and paid.
        if (exp < ack->exp || missing || coins + paidSince < ack->coins) {
            std::fprintf(stderr, "round %d: lost an acknowledged write (exp %d of %d, coins %d + %d of %d%s)\n", round,
                         exp, ack->exp, coins, paidSince, ack->coins, missing ? ", an owned item is gone" : "");
            ++lost;
        }
        bought = static_cast<int>(ack->owned.size());
    }
    std::printf("feed and buy loop: %d rounds, %d killed, %d folders, %d meals and purchases acknowledged, %d items "
                "owned at the last one; %d rounds lost an acknowledged write\n",
                rounds, kills, folder, acknowledged, bought, lost);
    return lost == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    std::string sim;
    int rounds = std::getenv("PURR_SHOP_CRASH_ROUNDS") ? std::atoi(std::getenv("PURR_SHOP_CRASH_ROUNDS")) : 30;
    unsigned seed = std::random_device{}();
    int maxDelayMs = -1;  // 900 for the shop run, 1500 for the loop: about how long a whole run takes
    bool keep = false, loop = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--sim" && i + 1 < argc) sim = argv[++i];
        else if (a == "--rounds" && i + 1 < argc) rounds = std::atoi(argv[++i]);
        else if (a == "--seed" && i + 1 < argc) seed = static_cast<unsigned>(std::strtoul(argv[++i], nullptr, 10));
        else if (a == "--max-delay-ms" && i + 1 < argc) maxDelayMs = std::atoi(argv[++i]);
        else if (a == "--keep") keep = true;
        else if (a == "--feed-loop") loop = true;
        else {
            std::fprintf(stderr, "usage: %s --sim PATH [--rounds N] [--seed S] [--max-delay-ms M] [--keep] [--feed-loop]\n", argv[0]);
            return 2;
        }
    }
    if (sim.empty()) return std::fprintf(stderr, "--sim is required\n"), 2;
    if (maxDelayMs < 0) maxDelayMs = loop ? 1500 : 900;
    std::printf("%s: %d rounds, seed %u\n", loop ? "feed and buy kill test" : "shop crash test", rounds, seed);
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> delayUs(0, maxDelayMs * 1000);
    const std::vector<Item> items = Catalogue();
    const fs::path root = fs::temp_directory_path() / ("purr-shop-crash-" + std::to_string(getpid()));
    fs::create_directories(root);
    if (loop) {
        const int rc = FeedAndBuyLoop(sim, rounds, maxDelayMs, rng, items, root);
        if (!keep) fs::remove_all(root);
        return rc;
    }

    int folder = 0, killed = 0, finished = 0, bought = 0, failures = 0, purchasesAtKill = 0;
    fs::path data;
    bool needFresh = true;
    for (int round = 0; round < rounds; ++round) {
        if (needFresh) {
            data = root / ("data" + std::to_string(folder++));
            fs::create_directories(data);
            const fs::path setup = root / "setup.json";
            std::ofstream(setup) << R"([{"pref": ["CAT_INDEX_LAST", 0]}, {"pref": ["COIN", )" << kStartCoins << "]}]\n";
            int code = 0;
            RunSim(sim, data, setup, std::chrono::seconds(60), &code);
            if (code != 0) return std::fprintf(stderr, "the setup run failed (%d)\n", code), 1;
            needFresh = false;
        }
        const fs::path script = root / "buy.json";
        {
            Storage s(data / "purrloft.db");
            WriteScript(script, items, s);
        }
        int code = 0;
        const bool wasKilled = RunSim(sim, data, script, std::chrono::microseconds(delayUs(rng)), &code);
        killed += wasKilled;
        finished += !wasKilled;
        if (!wasKilled && code != 0) {
            std::fprintf(stderr, "round %d: the sim stopped with %d before it was killed\n", round, code);
            ++failures;
        }
        // The next start, as the game would open the store.
        Storage s(data / "purrloft.db");
        if (!s.MovedAsideTo().empty()) {
            std::fprintf(stderr, "round %d: the store was broken and moved aside\n", round);
            ++failures;
            needFresh = true;
            continue;
        }
        int owned = 0, paid = 0;
        for (const Item& item : items)
            if (Owned(s, item)) {
                ++owned;
                paid += item.price;
            }
        const int coins = s.GetInt("COIN", -1);
        if (coins + paid != kStartCoins) {
            std::fprintf(stderr, "round %d (%s): %d coin units + %d paid for %d items != %d\n", round,
                         wasKilled ? "killed" : "finished", coins, paid, owned, kStartCoins);
            ++failures;
        }
        if (wasKilled) purchasesAtKill += owned - bought;
        bought = owned;
        if (owned == static_cast<int>(items.size())) {
            needFresh = true;
            bought = 0;
        }
    }
    std::printf("%d rounds: %d killed mid-run, %d ran to the end, %d folders, %d purchases made before kills; %d "
                "disagreements\n",
                rounds, killed, finished, folder, purchasesAtKill, failures);
    if (!keep) fs::remove_all(root);
    return failures == 0 ? 0 : 1;
}
