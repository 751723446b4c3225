// A Redis of the test's own: its own port (42400-42599), its own folder, loopback only, nothing
// saved.
#pragma once

#include <hiredis/hiredis.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace purr::testing {

// Runs a redis-server child process for the life of the object and offers its data as plain text.
// The constructor does the whole start: it launches the server, follows its log until it reports
// ready, and tries again when the port is taken. Callers look at Up() first, and at Why() if it is
// false, before they use Command, which opens its connection on first use. The destructor closes
// the connection, kills the server and deletes its folder, so the object owns all three and cannot
// be copied.
class LocalRedis {
public:
    struct Options {
        int port = 0;
        std::string password;
    };

    explicit LocalRedis(Options o) : o_(std::move(o)) {
        dir_ = std::filesystem::temp_directory_path() /
               ("purr-redis-" + std::to_string(o_.port) + "-" + std::to_string(::getpid()));
        // The name holds port and process id, so test processes running side by side do not share
        // a folder; leftovers under the same name are cleared first.
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        // Our ports lie inside the system's range for outgoing connections, so now and then one is
        // held for a moment by someone's connection: then we wait and try again.
        for (int attempt = 0; attempt < 20 && !up_; ++attempt) {
            Launch();
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            bool exited = false;
            while (std::chrono::steady_clock::now() < until) {
                ReadLog();
                if (why_.find("Ready to accept connections") != std::string::npos) break;
                int status = 0;
                if (::waitpid(pid_, &status, WNOHANG) == pid_) {
                    // waitpid has already reaped the child, so its number may be given to another
                    // process; forgetting it keeps Stop from signalling that one.
                    pid_ = -1;
                    exited = true;
                    break;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            // The child may write its last lines and exit between the read above and waitpid.
            // Without this second read, a port in use could be missed and not tried again.
            ReadLog();
            if (!exited && why_.find("Ready to accept connections") != std::string::npos) {
                up_ = true;
                break;
            }
            Stop();
            if (why_.find("Address already in use") == std::string::npos) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(250));
        }
    }

    // Why it did not come up: the end of its log.
    const std::string& Why() const { return why_; }

    ~LocalRedis() {
        if (ctx_) redisFree(ctx_);
        Stop();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    LocalRedis(const LocalRedis&) = delete;
    LocalRedis& operator=(const LocalRedis&) = delete;

    bool Up() const { return up_; }
    int Port() const { return o_.port; }

    void Stop() {
        // Besides making a second call harmless, this guards kill: a pid of -1 would signal every
        // process we may signal, and 0 our own group.
        if (pid_ <= 0) return;
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
        up_ = false;
    }

    // A command for the test's own checks; the reply as text (arrays joined by spaces).
    std::string Command(const std::vector<std::string>& words) {
        if (!ctx_) {
            ctx_ = redisConnect("127.0.0.1", o_.port);
            if (!ctx_ || ctx_->err) {
                if (ctx_) redisFree(ctx_);
                ctx_ = nullptr;
                return "<no connection>";
            }
            if (!o_.password.empty()) freeReplyObject(redisCommand(ctx_, "AUTH %s", o_.password.c_str()));
        }
        redisContext* c = ctx_;
        // Words go out with their lengths, so they may hold spaces or zero bytes.
        std::vector<const char*> argv;
        std::vector<std::size_t> lens;
        for (const auto& w : words) {
            argv.push_back(w.data());
            lens.push_back(w.size());
        }
        auto* r = static_cast<redisReply*>(redisCommandArgv(c, static_cast<int>(argv.size()), argv.data(), lens.data()));
        std::string out = Text(r);
        if (r) {
            freeReplyObject(r);
        } else {
            // No reply means the connection is broken, and hiredis cannot use such a context
            // again; dropping it makes the next call connect and log in afresh.
            redisFree(ctx_);
            ctx_ = nullptr;
        }
        return out;
    }

    static bool Available() { return std::system("command -v redis-server >/dev/null 2>&1") == 0; }

private:
    void Launch() {
        // A log left from an earlier attempt would be read as this one's.
        std::filesystem::remove(dir_ / "redis.log");
        pid_ = ::fork();
        if (pid_ == 0) {
            std::vector<std::string> args = {"redis-server", "--port", std::to_string(o_.port), "--bind", "127.0.0.1",
                                             "--dir", dir_.string(), "--save", "", "--appendonly", "no",
                                             "--logfile", (dir_ / "redis.log").string(), "--protected-mode", "yes"};
            if (!o_.password.empty()) {
                args.push_back("--requirepass");
                args.push_back(o_.password);
            }
            // These pointers lead into the strings of args, so nothing may be added to args after
            // this.
            std::vector<char*> argv;
            for (auto& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            ::execvp("redis-server", argv.data());
            ::_exit(127);
        }
    }

    void ReadLog() {
        std::ifstream log(dir_ / "redis.log");
        why_.assign(std::istreambuf_iterator<char>(log), std::istreambuf_iterator<char>());
        if (why_.size() > 4000) why_ = why_.substr(why_.size() - 4000);
    }

    static std::string Text(const redisReply* r) {
        if (!r) return "<none>";
        switch (r->type) {
            case REDIS_REPLY_STRING:
            case REDIS_REPLY_STATUS:
            case REDIS_REPLY_ERROR: return std::string(r->str, r->len);
            case REDIS_REPLY_INTEGER: return std::to_string(r->integer);
            case REDIS_REPLY_NIL: return "<nil>";
            case REDIS_REPLY_ARRAY: {
                std::string out;
                // Nested arrays come out flat: [[a, b], c] gives "a b c".
                for (std::size_t i = 0; i < r->elements; ++i) out += (i ? " " : "") + Text(r->element[i]);
                return out;
            }
            default: return "?";
        }
    }

    Options o_;
    std::filesystem::path dir_;
    pid_t pid_ = -1;
    bool up_ = false;
    redisContext* ctx_ = nullptr;
    std::string why_;
};

}  // namespace purr::testing
