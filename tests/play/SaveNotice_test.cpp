// The player's side of a save the world keeps from us: the pets are still there (on a copy), the
// file stays where it is, and the play screen says that progress is not being saved.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <iterator>

#include "pet/CatGenerator.h"
#include "platform/scene/Engine.h"
#include "platform/ui/Toast.h"
#include "platform/ui/Widget.h"
#include "play/SaveNotice.h"
#include "storage/SaveMethodCat.h"
#include "tests/support/FaultVfs.h"
#include "tests/support/GameFixture.h"

namespace purr {
namespace {

namespace fs = std::filesystem;
using test::FaultRule;
using test::FaultVfs;

std::string ReadBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class SaveNoticeTest : public testing::GameFixture {
  protected:
    fs::path Db() const { return data.Path() / GameHost::kDatabaseName; }

    // Two pets, as a player leaves them.
    void MakeSave() {
        StartGame();
        Run(0.5);
        Store().SetInt("CAT_INDEX_LAST", 1);
        Store().SetInt("CAT_INDEX_LOCKED", 0);
        SaveMethodCat::SaveName(0, "Tama");
        SaveMethodCat::SaveName(1, "Pochi");
        SaveMethodCat::SaveShape(1, 7);
        Store().SetInt("COIN", 4321);
        QuitGame();
    }

    std::vector<std::string> PetNames() {
        std::vector<std::string> names;
        if (auto* gen = Host().engine().FindObjectOfType<CatGenerator>())
            for (auto* holder : gen->cats) names.push_back(holder ? holder->Name() : "");
        return names;
    }

    std::string NoticeText() {
        auto* banner = platform::FindShownWidget<platform::Toast>(Host().engine(), "saveNotice");
        return banner ? banner->text : std::string();
    }

    test::ScopedFaultVfs vfs;
};

struct Case {
    const char* name;
    FaultRule rule;
    std::string (*notice)();
    bool needsAWrite;  // the fault shows only once the game writes
};

FaultRule R(int open, int read, int write, int lock, bool readOnly) {
    FaultRule r;
    r.openError = open;
    r.readError = read;
    r.writeError = write;
    r.lockError = lock;
    r.openReadOnly = readOnly;
    return r;
}

TEST_F(SaveNoticeTest, ASaveThatCannotBeUsedKeepsItsPetsAndTellsThePlayer) {
    const Case cases[] = {
        {"cannot open", R(SQLITE_CANTOPEN, 0, 0, 0, false), SaveNotice::CopyText, false},
        {"I/O error", R(0, SQLITE_IOERR_READ, 0, 0, false), SaveNotice::CopyText, false},
        {"busy", R(0, 0, 0, SQLITE_BUSY, false), SaveNotice::CopyText, false},
        {"read-only", R(0, 0, 0, 0, true), SaveNotice::CopyText, false},
        {"disk full", R(0, 0, SQLITE_FULL, 0, false), SaveNotice::NotSavingText, true},
    };
    MakeSave();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string before = ReadBytes(Db());
        FaultVfs::Arm(c.rule);
        StartGame();
        ASSERT_TRUE(RunUntilScene("PlayScene"));
        Run(1.0);
        EXPECT_EQ(SaveMethodCat::GetName(0), "Tama");
        EXPECT_EQ(Store().GetInt("COIN", 0), 4321);
        EXPECT_EQ(PetNames().size(), 2u);
        if (c.needsAWrite) {
            Store().SetInt("COIN", 4400);  // coins earned
            Run(0.5);
            EXPECT_EQ(Store().GetInt("COIN", 0), 4400);
        }
        EXPECT_EQ(NoticeText(), c.notice());
        if (c.needsAWrite) {
            // Room again on the disk: the game, still trying, gets the coins in within a second or so.
            FaultVfs::Disarm();
            Run(1.5);
            EXPECT_FALSE(Store().HasUnsavedChanges());
        }
        // Told once per run: a later scene of the same run does not tell it again.
        Run(11.0);
        EXPECT_EQ(NoticeText(), "");
        QuitGame();
        FaultVfs::Disarm();
        if (!c.needsAWrite) {
            EXPECT_EQ(ReadBytes(Db()), before);
        }
        for (const auto& e : fs::directory_iterator(data.Path()))
            EXPECT_EQ(e.path().filename().string().find(".broken-"), std::string::npos) << e.path();
    }
    // With the world mended the save is played as ever, without a word.
    StartGame();
    ASSERT_TRUE(RunUntilScene("PlayScene"));
    Run(1.0);
    EXPECT_EQ(NoticeText(), "");
    EXPECT_EQ(PetNames().size(), 2u);
    EXPECT_EQ(Store().GetInt("COIN", 0), 4400) << "the coins a full disk refused landed once there was room";
}

TEST_F(SaveNoticeTest, TheNoticeIsInThePlayersLanguage) {
    const std::pair<const char*, const char*> languages[] = {
        {"en", "read-only copy"}, {"ja", "読み取り専用"}, {"es", "solo lectura"}, {"ru", "только для чтения"}};
    MakeSave();
    for (auto [code, words] : languages) {
        SCOPED_TRACE(code);
        language = code;
        FaultVfs::Arm(R(SQLITE_CANTOPEN, 0, 0, 0, false));
        StartGame();
        ASSERT_TRUE(RunUntilScene("PlayScene"));
        Run(0.5);
        EXPECT_NE(NoticeText().find(words), std::string::npos) << NoticeText();
        QuitGame();
        FaultVfs::Disarm();
    }
}

}  // namespace
}  // namespace purr
