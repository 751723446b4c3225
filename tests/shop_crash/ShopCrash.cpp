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
// Usage: purrloft-shop-crash-test --sim PATH [--rounds N] [--seed S] [--max-delay-ms M] [--keep]
// The rounds default to $PURR_SHOP_CRASH_ROUNDS, else 30.

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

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
bool RunSim(const std::string& sim, const fs::path& data, const fs::path& script,
            std::chrono::microseconds delay, int* exitCode) {
    const pid_t child = fork();
    if (child == 0) {
        const int devnull = open("/dev/null", O_WRONLY);
        if (devnull >= 0) {
            dup2(devnull, STDOUT_FILENO);
            dup2(devnull, STDERR_FILENO);
        }
        execl(sim.c_str(), sim.c_str(), "--data", data.c_str(), script.c_str(), static_cast<char*>(nullptr));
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

}  // namespace

int main(int argc, char** argv) {
    std::string sim;
    int rounds = std::getenv("PURR_SHOP_CRASH_ROUNDS") ? std::atoi(std::getenv("PURR_SHOP_CRASH_ROUNDS")) : 30;
    unsigned seed = std::random_device{}();
    int maxDelayMs = 900;  // a whole buying run takes about this long
    bool keep = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--sim" && i + 1 < argc) sim = argv[++i];
        else if (a == "--rounds" && i + 1 < argc) rounds = std::atoi(argv[++i]);
        else if (a == "--seed" && i + 1 < argc) seed = static_cast<unsigned>(std::strtoul(argv[++i], nullptr, 10));
        else if (a == "--max-delay-ms" && i + 1 < argc) maxDelayMs = std::atoi(argv[++i]);
        else if (a == "--keep") keep = true;
        else {
            std::fprintf(stderr, "usage: %s --sim PATH [--rounds N] [--seed S] [--max-delay-ms M] [--keep]\n", argv[0]);
            return 2;
        }
    }
    if (sim.empty()) return std::fprintf(stderr, "--sim is required\n"), 2;
    std::printf("shop crash test: %d rounds, seed %u\n", rounds, seed);
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> delayUs(0, maxDelayMs * 1000);
    const std::vector<Item> items = Catalogue();
    const fs::path root = fs::temp_directory_path() / ("purr-shop-crash-" + std::to_string(getpid()));
    fs::create_directories(root);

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
