/*
 * Keeps the region's shared state in Redis over one blocking connection, which is opened on demand
 * and closed as soon as a reply fails to arrive. Eval puts the shared Lua prelude before each
 * script and the key prefix and clock shift before its arguments; only room names come from a
 * plain counter instead. Because Redis runs a script as one step, a room's record, its place in
 * the 'open' set and its reserved seats change together. JoinRandom and PickNode write a ticket,
 * and Redeem or Release spends it. Beat has to run regularly, since the matching scripts judge a
 * node by the stamp it leaves.
 */
#include "server/Lobby.h"

#include <hiredis/hiredis.h>
#include <sys/random.h>

#include <cstdio>
#include <cstdlib>

namespace purr::server {

namespace {

// Shared by every script: Redis's clock in milliseconds, and whether a node beat recently. A
// beat that lies ahead by more than a second means the clock went back; it counts as stale
// until the node's next beat puts it right.
constexpr char kPrelude[] = R"(
local P = ARGV[1]
local DRILL = tonumber(ARGV[2])
table.remove(ARGV, 2)
local function now()
  local t = redis.call('TIME')
  return tonumber(t[1]) * 1000 + math.floor(tonumber(t[2]) / 1000) + DRILL
end
local N = now()
local function fresh(stamp, ttl)
  if not stamp then return false end
  local d = N - tonumber(stamp)
  return d <= ttl and d >= -1000
end
local function alive(inst, ttl) return fresh(redis.call('HGET', P .. 'beat', inst), ttl) end
-- Rooms with a free seat are also kept in 'open', by age, so that matching never walks full ones.
local function index(name, order, max, members, open)
  if open == '1' and tonumber(members) < tonumber(max) then
    redis.call('ZADD', P .. 'open', order, name)
  else
    redis.call('ZREM', P .. 'open', name)
  end
end
)";

// ARGV: prefix, instance, address, load, node ttl. Returns {was listed (0/1), silent nodes...}.
constexpr char kBeat[] = R"(
local inst, ttl = ARGV[2], tonumber(ARGV[5])
local had = redis.call('HEXISTS', P .. 'beat', inst)
redis.call('HSET', P .. 'nodes', inst, ARGV[3])
redis.call('HSET', P .. 'beat', inst, N)
redis.call('HSET', P .. 'load', inst, ARGV[4])
local out = {had}
for _, other in ipairs(redis.call('HKEYS', P .. 'nodes')) do
  if other ~= inst and not alive(other, ttl) then table.insert(out, other) end
end
return out
)";

// ARGV: prefix, silent instance, node ttl. Drops the node and its rooms if it is still silent.
constexpr char kForget[] = R"(
local inst = ARGV[2]
if alive(inst, tonumber(ARGV[3])) then return 0 end
local gone = 0
for _, name in ipairs(redis.call('ZRANGE', P .. 'rooms', 0, -1)) do
  if redis.call('HGET', P .. 'room:' .. name, 'node') == inst then
    redis.call('DEL', P .. 'room:' .. name, P .. 'res:' .. name)
    redis.call('ZREM', P .. 'rooms', name)
    redis.call('ZREM', P .. 'open', name)
    gone = gone + 1
  end
end
redis.call('HDEL', P .. 'nodes', inst)
redis.call('HDEL', P .. 'beat', inst)
redis.call('HDEL', P .. 'load', inst)
return gone
)";

// ARGV: prefix, name, instance, max, members, open, node ttl, order (0: a new one).
// Returns the room's order, or false when a living node holds the name.
constexpr char kClaim[] = R"(
local key = P .. 'room:' .. ARGV[2]
local holder = redis.call('HGET', key, 'node')
if holder and holder ~= ARGV[3] and alive(holder, tonumber(ARGV[7])) then return false end
local order = tonumber(ARGV[8])
if order == 0 then order = redis.call('INCR', P .. 'seq') end
redis.call('HSET', key, 'node', ARGV[3], 'max', ARGV[4], 'members', ARGV[5], 'open', ARGV[6], 'order', order)
redis.call('ZADD', P .. 'rooms', order, ARGV[2])
index(ARGV[2], order, ARGV[4], ARGV[5], ARGV[6])
return order
)";

// ARGV: prefix, name, instance, members, open. Only the holder updates its room.
constexpr char kUpdate[] = R"(
local key = P .. 'room:' .. ARGV[2]
if redis.call('HGET', key, 'node') ~= ARGV[3] then return 0 end
redis.call('HSET', key, 'members', ARGV[4], 'open', ARGV[5])
local r = redis.call('HMGET', key, 'order', 'max')
index(ARGV[2], r[1], r[2], ARGV[4], ARGV[5])
return 1
)";

// ARGV: prefix, name, instance.
constexpr char kRemove[] = R"(
local key = P .. 'room:' .. ARGV[2]
if redis.call('HGET', key, 'node') ~= ARGV[3] then return 0 end
redis.call('DEL', key, P .. 'res:' .. ARGV[2])
redis.call('ZREM', P .. 'rooms', ARGV[2])
redis.call('ZREM', P .. 'open', ARGV[2])
return 1
)";

// ARGV: prefix, user, ticket, ticket ms, node ttl, only this instance ('' for any).
// The oldest open room with space on a living node; its seat is reserved under the ticket.
constexpr char kJoinRandom[] = R"(
local user, ticket, tms, ttl, only = ARGV[2], ARGV[3], tonumber(ARGV[4]), tonumber(ARGV[5]), ARGV[6]
local live = {}
for _, name in ipairs(redis.call('ZRANGE', P .. 'open', 0, -1)) do
  local r = redis.call('HMGET', P .. 'room:' .. name, 'node', 'max', 'members', 'open')
  local node = r[1]
  if node and r[4] == '1' and (only == '' or node == only) and tonumber(r[3]) < tonumber(r[2]) then
    if live[node] == nil then live[node] = alive(node, ttl) end
    if live[node] then
      local res = P .. 'res:' .. name
      redis.call('ZREMRANGEBYSCORE', res, '-inf', '(' .. (N - tms))
      redis.call('ZREMRANGEBYSCORE', res, '(' .. (N + 1000), '+inf')
      if tonumber(r[3]) + redis.call('ZCARD', res) < tonumber(r[2]) then
        redis.call('ZADD', res, N, ticket)
        local tk = P .. 'ticket:' .. ticket
        redis.call('HSET', tk, 'kind', 'join', 'room', name, 'user', user, 'node', node, 'issued', N)
        redis.call('PEXPIRE', tk, tms * 6)
        return {node, redis.call('HGET', P .. 'nodes', node) or '', name}
      end
    end
  end
end
return false
)";

// ARGV: prefix, user, ticket, ticket ms, node ttl, then option names and values.
constexpr char kPickNode[] = R"(
local user, ticket, tms, ttl = ARGV[2], ARGV[3], tonumber(ARGV[4]), tonumber(ARGV[5])
local nodes = redis.call('HGETALL', P .. 'nodes')
local best, bestLoad, bestAddr
for i = 1, #nodes, 2 do
  local id = nodes[i]
  if alive(id, ttl) then
    local l = tonumber(redis.call('HGET', P .. 'load', id) or '0')
    if best == nil or l < bestLoad or (l == bestLoad and id < best) then
      best, bestLoad, bestAddr = id, l, nodes[i + 1]
    end
  end
end
if not best then return false end
-- Counted at once, so that a burst of creates spreads before the nodes' next beats.
redis.call('HINCRBY', P .. 'load', best, 1)
local tk = P .. 'ticket:' .. ticket
redis.call('HSET', tk, 'kind', 'create', 'user', user, 'node', best, 'issued', N)
for i = 6, #ARGV, 2 do redis.call('HSET', tk, 'o.' .. ARGV[i], ARGV[i + 1]) end
redis.call('PEXPIRE', tk, tms * 6)
return {best, bestAddr}
)";

// ARGV: prefix, ticket, instance, user, ticket ms. The ticket's fields, once, or false.
constexpr char kRedeem[] = R"(
local tk = P .. 'ticket:' .. ARGV[2]
local f = redis.call('HGETALL', tk)
if #f == 0 then return false end
local t = {}
for i = 1, #f, 2 do t[f[i]] = f[i + 1] end
if t.node ~= ARGV[3] or t.user ~= ARGV[4] then return false end
redis.call('DEL', tk)
local held = true
if t.kind == 'join' then held = redis.call('ZREM', P .. 'res:' .. t.room, ARGV[2]) == 1 end
if not held or not fresh(t.issued, tonumber(ARGV[5])) then return false end
return f
)";

// ARGV: prefix, room, ticket.
constexpr char kRelease[] = R"(
redis.call('ZREM', P .. 'res:' .. ARGV[2], ARGV[3])
redis.call('DEL', P .. 'ticket:' .. ARGV[3])
return 1
)";

// Beats in a row that a node must miss before its rooms are given up: more than a clock jump or
// a lobby restart can cost a living node.
constexpr int kMissesToForget = 5;

// Owns one hiredis reply and frees it at the end of its scope. Copying is barred because two
// owners would free the same reply twice. The pointer is null when the command got no reply at
// all, so callers test r before its type.
struct Reply {
    redisReply* r = nullptr;
    explicit Reply(void* p) : r(static_cast<redisReply*>(p)) {}
    ~Reply() {
        if (r) freeReplyObject(r);
    }
    Reply(const Reply&) = delete;
    Reply& operator=(const Reply&) = delete;
};

// Turns a reply element into text by its length, so values with zero bytes survive. Integers
// become decimal digits; null, nil, arrays and errors all give an empty string, so a caller cannot
// tell a missing value from an empty one here.
std::string Str(const redisReply* r) {
    if (!r) return {};
    if (r->type == REDIS_REPLY_STRING || r->type == REDIS_REPLY_STATUS) return std::string(r->str, r->len);
    if (r->type == REDIS_REPLY_INTEGER) return std::to_string(r->integer);
    return {};
}

}  // namespace

// The connection and everything that outlives one call. A null ctx means the lobby counts as down;
// Open is the one place that sets it and Drop the one place that clears it.
struct Lobby::Impl {
    LobbySettings settings;
    redisContext* ctx = nullptr;
    // 16 of the token's 32 hex digits, drawn anew for each Lobby object. After a restart the node
    // is therefore a different holder, and rooms listed by its earlier run are not its own.
    std::string instance = RandomToken().substr(0, 16);
    std::string prefix;
    std::string why;
    // Consecutive beats at which another node was found silent, by instance. Beat rebuilds the map
    // every time.
    std::map<std::string, int> misses;
    // Milliseconds added to Redis's clock inside each script; zero outside drills.
    std::int64_t drillMs = 0;

    explicit Impl(LobbySettings s) : settings(std::move(s)) { prefix = "purr:" + settings.region + ":"; }
    ~Impl() { Drop(""); }

    // Closes the connection so that the next command reconnects. An empty reason leaves the last
    // failure text in place, which is what the destructor passes. A caller may build the reason
    // from ctx->errstr, because the string is complete before the context is freed.
    void Drop(const std::string& reason) {
        if (ctx) redisFree(ctx);
        ctx = nullptr;
        if (!reason.empty()) why = reason;
    }

    // Gives true at once while a context is held, without probing it; a dead server shows up only
    // when the next command fails. Otherwise it connects, authenticates if there is a password,
    // and pings, and every failure on the way leaves ctx null with the reason in why.
    bool Open() {
        if (ctx) return true;
        // Splits milliseconds into seconds and microseconds: 500 gives 0 s and 500000 us, 1500
        // gives 1 s and 500000 us. The same limit serves for connecting and for each later
        // command, as these calls block the caller.
        const timeval tv{settings.commandTimeoutMs / 1000, (settings.commandTimeoutMs % 1000) * 1000};
        ctx = redisConnectWithTimeout(settings.host.c_str(), settings.port, tv);
        if (!ctx || ctx->err) {
            Drop(ctx ? std::string("cannot reach the lobby: ") + ctx->errstr : "cannot reach the lobby");
            return false;
        }
        redisSetTimeout(ctx, tv);
        if (!settings.password.empty()) {
            // %b takes a pointer and a length, so spaces or zero bytes in the password do not
            // split the command.
            Reply r(redisCommand(ctx, "AUTH %b", settings.password.data(), settings.password.size()));
            if (!r.r || r.r->type == REDIS_REPLY_ERROR) {
                // The password is never repeated in the reason.
                Drop("the lobby refused our password");
                return false;
            }
        }
        // Connecting succeeds even when the server demands a password we do not have; the first
        // ordinary command is then answered with an error. The ping brings that out here and not
        // in the middle of a script.
        Reply ping(redisCommand(ctx, "PING"));
        if (!ping.r || ping.r->type != REDIS_REPLY_STATUS || Str(ping.r) != "PONG") {
            Drop(ping.r ? "the lobby wants a password ($PURR_REDIS_PASSWORD)" : "the lobby does not answer");
            return false;
        }
        return true;
    }

    // Runs a script with ARGV = prefix followed by `args`; nothing when the lobby is down.
    std::unique_ptr<Reply> Eval(const char* body, const std::vector<std::string>& args) {
        if (!Open()) return nullptr;
        const std::string script = std::string(kPrelude) + body;
        // The "0" says that no KEYS follow, so everything after it is ARGV. The prelude reads the
        // shift from the second place and removes it, which is why the scripts find args[0] at
        // ARGV[2].
        std::vector<std::string> argv = {"EVAL", script, "0", prefix, std::to_string(drillMs)};
        argv.insert(argv.end(), args.begin(), args.end());
        // Filled only once argv is complete: growing argv could move its strings and leave these
        // pointers dangling. The lengths travel separately, so arguments may hold any bytes.
        std::vector<const char*> ptrs;
        std::vector<std::size_t> lens;
        for (const auto& a : argv) {
            ptrs.push_back(a.data());
            lens.push_back(a.size());
        }
        auto reply = std::make_unique<Reply>(
            redisCommandArgv(ctx, static_cast<int>(ptrs.size()), ptrs.data(), lens.data()));
        // No reply means a timeout or a broken connection. hiredis cannot reuse a context after
        // such an error, so it is dropped and the next call starts a fresh one.
        if (!reply->r) {
            Drop(std::string("the lobby stopped answering: ") + (ctx && ctx->err ? ctx->errstr : "no reply"));
            return nullptr;
        }
        // The server answered, only the script failed, so the connection stays open and Up() stays
        // true. Callers see the same null as for a lobby that is down and must ask Up() to tell
        // the two apart.
        if (reply->r->type == REDIS_REPLY_ERROR) {
            why = "lobby script failed: " + std::string(reply->r->str, reply->r->len);
            return nullptr;
        }
        return reply;
    }

    std::string Ttl() const { return std::to_string(settings.nodeTtlMs); }
    std::string TicketMs() const { return std::to_string(settings.ticketMs); }
};

// The environment is read only when the settings carry no password. Nothing connects yet; that
// happens in Connect or in the first operation.
Lobby::Lobby(LobbySettings settings) : impl_(std::make_unique<Impl>(std::move(settings))) {
    if (impl_->settings.password.empty())
        if (const char* p = std::getenv("PURR_REDIS_PASSWORD")) impl_->settings.password = p;
}

Lobby::~Lobby() = default;

bool Lobby::Connect(std::string* why) {
    const bool ok = impl_->Open();
    if (!ok && why) *why = impl_->why;
    return ok;
}

bool Lobby::Up() const { return impl_->ctx != nullptr; }
const std::string& Lobby::Instance() const { return impl_->instance; }
const std::string& Lobby::Why() const { return impl_->why; }

// Registers this node and reads back who is silent. The script's answer is an array whose first
// element tells whether we already had a beat on record, followed by the instances of silent
// nodes. When there is no usable answer the miss counts stay as they were.
void Lobby::Beat(int load, const std::vector<LobbyRoom>& rooms) {
    Impl& i = *impl_;
    const auto r = i.Eval(kBeat, {i.instance, i.settings.address, std::to_string(load), i.Ttl()});
    if (!r || r->r->type != REDIS_REPLY_ARRAY || r->r->elements < 1) return;
    const bool wasListed = r->r->element[0]->integer == 1;
    // Built afresh so that a node missing from this answer loses its count: four silent beats, one
    // good one and another silent one give 1, not 5. At the fifth in a row the node goes to
    // kForget, which checks its beat again before deleting, as it may have returned meanwhile.
    std::map<std::string, int> misses;
    for (std::size_t k = 1; k < r->r->elements; ++k) {
        const std::string other = Str(r->r->element[k]);
        const int n = i.misses[other] + 1;
        if (n >= kMissesToForget)
            i.Eval(kForget, {other, i.Ttl()});
        else
            misses[other] = n;
    }
    i.misses = std::move(misses);
    // The rooms are claimed with the order they already have, so they keep their age in
    // oldest-first matching. Each is a copy because ClaimRoom writes the order back into its
    // argument.
    if (!wasListed) {
        // The lobby has forgotten us: say again what we hold.
        for (LobbyRoom room : rooms) ClaimRoom(room);
    }
}

// Counts up one key per region, so the numbers keep rising and are not handed out twice while that
// key lives. This is a plain command outside Eval, so it has to open the connection and drop it on
// a missing reply by itself.
std::string Lobby::NewRoomName() {
    Impl& i = *impl_;
    if (!i.Open()) return {};
    const std::string key = i.prefix + "names";
    Reply r(redisCommand(i.ctx, "INCR %b", key.data(), key.size()));
    if (!r.r || r.r->type != REDIS_REPLY_INTEGER) {
        if (!r.r) i.Drop("the lobby stopped answering");
        return {};
    }
    return "room-" + std::to_string(r.r->integer);
}

// An order of 0 asks the script for the next number; any other value is kept. The script answers
// false, which arrives as nil and not as an integer, when another living node holds the name.
// False also covers a lobby that is down, and room is then left unchanged.
bool Lobby::ClaimRoom(LobbyRoom& room) {
    Impl& i = *impl_;
    const auto r = i.Eval(kClaim, {room.name, i.instance, std::to_string(room.maxPlayers),
                                   std::to_string(room.members), room.open ? "1" : "0", i.Ttl(),
                                   std::to_string(room.order)});
    if (!r || r->r->type != REDIS_REPLY_INTEGER) return false;
    room.order = r->r->integer;
    return true;
}

// Sends only the seat count and the open flag; the order and the size stay as they were claimed.
// The script ignores the call if the room is listed under another node.
void Lobby::UpdateRoom(const LobbyRoom& room) {
    Impl& i = *impl_;
    i.Eval(kUpdate, {room.name, i.instance, std::to_string(room.members), room.open ? "1" : "0"});
}

void Lobby::RemoveRoom(const std::string& name) {
    Impl& i = *impl_;
    i.Eval(kRemove, {name, i.instance});
}

// The ticket is drawn before the script runs, because the script stores the reserved seat under
// it. Nothing comes back both when no room fits and when the lobby failed, so the caller checks
// Up() to know whether matching elsewhere makes sense.
std::optional<LobbyTicket> Lobby::JoinRandom(const std::string& user, bool onlyHere) {
    Impl& i = *impl_;
    LobbyTicket t;
    t.ticket = RandomToken();
    // An empty last argument lets the script consider rooms of any node.
    const auto r = i.Eval(kJoinRandom, {user, t.ticket, i.TicketMs(), i.Ttl(), onlyHere ? i.instance : ""});
    if (!r || r->r->type != REDIS_REPLY_ARRAY || r->r->elements != 3) return std::nullopt;
    t.node = Str(r->r->element[0]);
    t.address = Str(r->r->element[1]);
    t.room = Str(r->r->element[2]);
    return t;
}

std::optional<LobbyTicket> Lobby::PickNode(const std::string& user, const std::map<std::string, std::string>& options) {
    Impl& i = *impl_;
    LobbyTicket t;
    t.ticket = RandomToken();
    // The options follow the four fixed arguments as name, value, name, value; the script reads
    // them in steps of two and stores each under an "o." prefix.
    std::vector<std::string> args = {user, t.ticket, i.TicketMs(), i.Ttl()};
    for (const auto& [k, v] : options) {
        args.push_back(k);
        args.push_back(v);
    }
    const auto r = i.Eval(kPickNode, args);
    if (!r || r->r->type != REDIS_REPLY_ARRAY || r->r->elements != 2) return std::nullopt;
    t.node = Str(r->r->element[0]);
    t.address = Str(r->r->element[1]);
    return t;
}

// The script deletes the ticket before it checks the age and the reserved seat, so a second try
// with the same ticket finds nothing. A ticket shown by the wrong user or to the wrong node is
// refused without being spent.
std::optional<LobbyClaim> Lobby::Redeem(const std::string& ticket, const std::string& user) {
    Impl& i = *impl_;
    const auto r = i.Eval(kRedeem, {ticket, i.instance, user, i.TicketMs()});
    if (!r || r->r->type != REDIS_REPLY_ARRAY) return std::nullopt;
    LobbyClaim c;
    // The reply is a flat list of names and values. The k + 1 bound leaves out a trailing name
    // without a value.
    for (std::size_t k = 0; k + 1 < r->r->elements; k += 2) {
        const std::string key = Str(r->r->element[k]), value = Str(r->r->element[k + 1]);
        if (key == "kind") c.kind = value == "create" ? LobbyClaim::Kind::Create : LobbyClaim::Kind::Join;
        if (key == "room") c.room = value;
        if (key == "user") c.user = value;
        // "o.max" becomes the option "max". The prefix keeps a room option called "user" or "node"
        // from colliding with the ticket's own fields.
        if (key.rfind("o.", 0) == 0) c.options[key.substr(2)] = value;
    }
    return c;
}

void Lobby::MoveClockForDrill(std::int64_t ms) { impl_->drillMs = ms; }

// Removes the reservation and the ticket together; repeating it, or calling it after Redeem, finds
// nothing left and does no harm.
void Lobby::Release(const std::string& room, const std::string& ticket) {
    impl_->Eval(kRelease, {room, ticket});
}

// 16 random bytes written as 32 lowercase hex digits. The loop goes on after a short read from
// getrandom, and the process ends if no bytes can be had.
std::string Lobby::RandomToken() {
    unsigned char bytes[16];
    std::size_t got = 0;
    while (got < sizeof bytes) {
        const ssize_t n = getrandom(bytes + got, sizeof bytes - got, 0);
        if (n <= 0) std::abort();  // no randomness: no tokens worth the name
        got += static_cast<std::size_t>(n);
    }
    std::string out;
    char hex[3];
    for (unsigned char b : bytes) {
        std::snprintf(hex, sizeof hex, "%02x", b);
        out += hex;
    }
    return out;
}

}  // namespace purr::server
