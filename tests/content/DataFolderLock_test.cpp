// One game per data folder: a second one is refused with a clear message and takes nothing; the
// folder is free again when the first closes, and also when it was killed.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "content/GameHost.h"
#include "platform/storage/FolderLock.h"
#include "platform/storage/Stores.h"
#include "tests/support/GameFixture.h"

namespace purr {
namespace {

class DataFolderLockTest : public testing::GameFixture {};

TEST_F(DataFolderLockTest, ASecondGameOnTheSameFolderIsRefused) {
    StartGame();
    ASSERT_TRUE(RunUntilScene("Making"));
    platform::Storage* first = &Store();
    platform::ManualClock otherClock{platform::DateTime::FromCivil(2026, 12, 22, 9, 0, 0), 0};
    try {
        GameHost second(otherClock, GameOptions{data.Path(), std::string("en"), 1});
        FAIL() << "a second game was let in";
    } catch (const DataFolderInUse& busy) {
        const std::string what = busy.what();
        EXPECT_NE(what.find("already running"), std::string::npos) << what;
        EXPECT_NE(what.find(data.Path().string()), std::string::npos) << what;
        EXPECT_NE(what.find(std::to_string(::getpid())), std::string::npos) << what;
    }
    // The refused one changed nothing: the first game still runs on its own store.
    ASSERT_TRUE(platform::Stores::HasCurrent());
    EXPECT_EQ(&platform::Stores::Current(), first);
    Run(0.5);
    QuitGame();
    EXPECT_NO_THROW(StartGame());
}

TEST_F(DataFolderLockTest, TheLockGoesWithAKilledGame) {
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        platform::FolderLock lock(data.Path());
        const char ok = lock.Held() ? 'y' : 'n';
        (void)!::write(ready[1], &ok, 1);
        ::pause();
        ::_exit(0);
    }
    char ok = 0;
    ASSERT_EQ(::read(ready[0], &ok, 1), 1);
    ASSERT_EQ(ok, 'y');
    {
        platform::FolderLock mine(data.Path());
        EXPECT_FALSE(mine.Held());
        EXPECT_EQ(mine.OtherPid(), child);
    }
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    ::close(ready[0]);
    ::close(ready[1]);
    platform::FolderLock after(data.Path());
    EXPECT_TRUE(after.Held());
}

}  // namespace
}  // namespace purr
