/*
 * Plays a JSON script against the game and reports its state as JSON. RunScript feeds steps to
 * RunStep, which wraps RunOneStep with the picture check, and RunOneStep turns one verb into calls
 * on the GameHost. The clock, the options and the accepted ad changes live outside the host, so
 * quit followed by start acts like closing and reopening the game. Storage verbs and dumps also
 * work while it is closed. Most helpers return an empty string for success and otherwise a reason,
 * which goes to the error stream and ends the script.
 */
#include "content/Sim.h"
#include "content/SimPlace.h"

#include "content/MissionSim.h"

#include <cmath>
#include <unordered_map>

#include <glm/glm.hpp>

#include <chrono>
#include <thread>

#include "core/DialogCommon.h"
#include "pet/ActionController.h"
#include "pet/CatAI_Stroll.h"
#include "pet/CatAnim.h"
#include "pet/CatCtrl_AI.h"
#include "pet/CatGenerator.h"
#include "pet/CatParameter.h"
#include "platform/ads/LocalAdNetwork.h"
#include "content/sounds/Wav.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/diag/EventLog.h"
#include "platform/device/Device.h"
#include "platform/input/Input.h"
#include "platform/input/InputScript.h"
#include "platform/storage/LegacyStoreFile.h"
#include "platform/storage/Storage.h"
#include "platform/ui/GameView.h"
#include "platform/ui/InputField.h"
#include "platform/ui/SliderScript.h"
#include "platform/ui/ScrollList.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/Widget.h"
#include "content/OnlineRoomSim.h"
#include "content/online/StageDump.h"
#include "online/OnlineService.h"
#include "content/OnlineSim.h"
#include "play/AssetContainer_Play.h"
#include "storage/SaveKey.h"

namespace purr {

using nlohmann::json;
using namespace platform;

// clock_ reads options_ and not the parameter, which has been moved from by then. This relies on
// options_ being declared before clock_ in the class.
Sim::Sim(SimOptions options) : options_(std::move(options)), clock_(options_.now, options_.utcOffsetSeconds) {
    Start();
}

// The host goes first, before the members are destroyed: it was built from clock_, and its
// afterFrame callback holds this.
Sim::~Sim() { Quit(); }

// Does nothing while a game is running. Otherwise the event log is emptied, so the next dump tells
// only of the new run, and events of the last run that no dump has drained are lost.
void Sim::Start() {
    if (host_) return;
    EventLog::Clear();
    host_ = std::make_unique<GameHost>(clock_, GameOptions{options_.dataFolder, options_.language, options_.seed});
    // The frame callback is attached before Boot, so frames that run during boot are checked too.
    // The ad changes follow after Boot and so come on top of whatever boot configured.
    SetDrawing(options_.drawEveryFrame);
    host_->Boot();
    // The test networks behave as the script last set them, also after a restart.
    for (const json& change : adChanges_) ConfigureLocalAds(host_->engine(), change, nullptr);
}

// The wish is kept in options_ even with no game running, and the next Start applies it. Switching
// off puts an empty function in afterFrame.
void Sim::SetDrawing(bool on) {
    options_.drawEveryFrame = on;
    if (host_) host_->afterFrame = on ? std::function<void()>([this] { DrawAndCheck(); }) : nullptr;
}

// Runs after a frame, or directly from a step, and cannot fail the step itself. It leaves a text
// in drawFault_, which RunStep turns into a failure. The first fault of a step is kept and later
// ones are dropped, so the message names the frame where the trouble began.
void Sim::DrawAndCheck() {
    std::string problems, why;
    if (!DrawFrameChecked(host_->engine(), options_.drawScale, problems, &why)) {
        if (drawFault_.empty()) drawFault_ = "cannot draw: " + why;
        return;
    }
    // A frame with problems counts as drawn; one that could not be drawn at all does not, as the
    // branch above returns first.
    ++drawnFrames_;
    if (!problems.empty() && drawFault_.empty())
        drawFault_ = "frame " + std::to_string(host_->engine().Time().frameCount) + " of " + host_->ActiveSceneName() +
                     " at " + std::to_string(host_->engine().Time().time) + " s: " + problems;
}

void Sim::Quit() { host_.reset(); }

// Gives fn the storage of the running game, so that script and game see the same values, or opens
// the database itself when the game is closed. The flush at the end belongs to the second route;
// with a running game it is left to fn or to the game.
template <class Fn>
void Sim::WithStorage(Fn&& fn) {
    if (host_) {
        fn(host_->storage());
        return;
    }
    if (!options_.dataFolder.empty()) Device::SetDataFolderOverride(options_.dataFolder);
    // Declared before the storage, so it is released after the storage has been closed: locals are
    // destroyed in reverse order.
    const auto lock = LockDataFolder(Device::DataFolder());
    Storage storage(Device::DataFolder() / GameHost::kDatabaseName);
    fn(storage);
    storage.Flush();
}

// Gives the plain form meant for reading, which is not always the form StoredValueFromJson takes.
// A colour comes out as [0.5, 0.5, 0.5, 1.0], but fed back that array is refused, because colours
// must be wrapped as {"color": [...]}.
json ToJson(const StoredValue& value) {
    return std::visit(
        [](const auto& v) -> json {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, Color>)
                return json::array({v.r, v.g, v.b, v.a});
            else if constexpr (std::is_same_v<T, DateTime>)
                return v.ToIso8601();
            else
                return json(v);
        },
        value);
}

// The JSON type picks the stored type: true becomes a bool, 3 an int, 3.0 a float and "3" a
// string. Null, mixed lists and unknown objects give nullopt, which the callers report as a value
// that cannot be stored.
std::optional<StoredValue> StoredValueFromJson(const json& j) {
    if (j.is_boolean()) return StoredValue(j.get<bool>());
    if (j.is_number_integer()) return StoredValue(j.get<std::int32_t>());
    if (j.is_number_float()) return StoredValue(j.get<float>());
    if (j.is_string()) return StoredValue(j.get<std::string>());
    if (j.is_array()) {
        // An empty array has no element to tell its type and is stored as an int list. The empty
        // test must come first, since front() on an empty array is undefined.
        if (j.empty() || j.front().is_number_integer()) {
            std::vector<std::int32_t> list;
            for (auto& x : j) {
                // The first element chose the list type and the rest must agree, so [1, "a"] is
                // refused as a whole instead of being stored in part.
                if (!x.is_number_integer()) return std::nullopt;
                list.push_back(x.get<std::int32_t>());
            }
            return StoredValue(list);
        }
        std::vector<std::string> list;
        for (auto& x : j) {
            if (!x.is_string()) return std::nullopt;
            list.push_back(x.get<std::string>());
        }
        return StoredValue(list);
    }
    // JSON has no type for colours or dates, so these come wrapped in an object with one key. A
    // colour needs exactly four numbers, and a date that does not parse falls through to nullopt.
    if (j.is_object() && j.size() == 1) {
        if (j.contains("color") && j["color"].is_array() && j["color"].size() == 4) {
            auto& c = j["color"];
            for (auto& x : c)
                if (!x.is_number()) return std::nullopt;
            return StoredValue(Color{c[0].get<float>(), c[1].get<float>(), c[2].get<float>(), c[3].get<float>()});
        }
        if (j.contains("datetime") && j["datetime"].is_string())
            if (auto dt = DateTime::ParseIso8601(j["datetime"].get<std::string>())) return StoredValue(*dt);
    }
    return std::nullopt;
}

static json Vec3(const glm::vec3& v) { return json::array({v.x, v.y, v.z}); }

// The connection to the room service and the room as this client sees it.
static json OnlineDump() {
    // The client is reached without a host, so this part of a dump is filled in even when the game
    // is closed.
    const NetClient& c = OnlineService::Client();
    // Indexed by the numeric value of the client's state, so the order must match that enum. A
    // state added there needs its name here, or the lookup reads the wrong entry or runs past the
    // end.
    static const char* const kStates[] = {"Disconnected", "Connecting", "Authenticating", "Ready",
                                          "Joining",      "InRoom",     "Disconnecting"};
    json players = json::array();
    for (const auto& [actor, p] : c.Players()) {
        json props = json::object();
        // A property that is missing or of another type is left out, so a reader of the dump must
        // allow for absent keys.
        if (auto v = NetGet<NetIntArray>(p.props, "P")) props["P"] = *v;
        if (auto v = NetGet<std::string>(p.props, "N")) props["N"] = *v;
        if (auto v = NetGet<std::int32_t>(p.props, "H")) props["H"] = *v;
        players.push_back({{"actor", actor}, {"userId", p.userId}, {"name", p.nickname}, {"props", props}});
    }
    return {{"state", kStates[static_cast<int>(c.GetState())]},
            {"region", c.Region()},
            {"room", c.RoomName()},
            {"actor", c.LocalActor()},
            {"master", c.MasterActor()},
            {"players", players}};
}

// Collects storage, widgets, objects, pets, music and events into one object. Without a running
// game the storage is still read from disk, while parts that need the engine become null or an
// empty array, so the top-level keys stay the same. Taking a dump is not free of effects, because
// it drains the event log.
json Sim::Dump(const std::string& label) {
    json d;
    d["label"] = label;
    d["scene"] = host_ ? json(host_->ActiveSceneName()) : json(nullptr);
    d["time"] = clock_.UtcNow().ToIso8601();
    json prefs = json::object(), files = json::object();
    WithStorage([&](Storage& s) {
        // The player's secret is replaced by a marker so that it does not end up in the output;
        // the key itself still shows that a value is stored.
        for (auto& [k, v] : s.AllPrefs()) prefs[k] = k == SaveKey::playerSecret ? json("(hidden)") : ToJson(v);
        for (auto& f : s.AllFiles()) {
            json keys = json::object();
            for (auto& [k, v] : s.AllKeys(f)) keys[k] = ToJson(v);
            files[f] = keys;
        }
    });
    d["prefs"] = prefs;
    d["files"] = files;
    json ui = json::array(), objects = json::array();
    if (host_) {
        // Where each shows on the 1280 × 720 screen (x0, y0, x1, y1), for scripts that drive a window.
        std::unordered_map<const Widget*, UiRect> placed;
        // The rectangle is cut to the clip area, so it covers just the part that can be seen. A
        // row from y 600 to 760 in a list that ends at 700 is reported as 600 to 700.
        for (const WidgetPlacement& p : UiSystem::Of(host_->engine()).Layout())
            if (p.visible) placed.emplace(p.widget, p.rect.Intersect(p.clip));
        // A widget with no placement, or one clipped away entirely, is still listed but has no
        // "rect" key.
        for (Widget* w : ShownWidgets(host_->engine())) {
            json entry = {{"name", w->gameObject().Name()}, {"text", w->Text()}, {"interactable", w->interactable}};
            if (auto it = placed.find(w); it != placed.end() && !it->second.Empty())
                entry["rect"] = {std::lround(it->second.min.x), std::lround(it->second.min.y),
                                 std::lround(it->second.max.x), std::lround(it->second.max.y)};
            ui.push_back(std::move(entry));
        }
        for (auto& o : host_->engine().Objects())
            if (!o->Destroying() && o->Tag() != "Untagged" && o->ActiveInHierarchy())
                objects.push_back({{"name", o->Name()}, {"tag", o->Tag()}, {"position", Vec3(o->transform().Position())}});
    }
    d["ui"] = ui;
    d["objects"] = objects;
    d["online"] = OnlineDump();
    d["onlineRoom"] = host_ ? OnlineRoomDump(host_->engine()) : json(nullptr);
    d["stage"] = host_ ? online_stage::StageDump(host_->engine()) : json(nullptr);
    // Null stands until a play scene with a player is found below.
    d["player"] = nullptr;
    if (host_)
        if (auto* assets = host_->engine().FindObjectOfType<AssetContainer_Play>(); assets && assets->player) {
            const Transform& t = assets->player->transform();
            d["player"] = {{"position", Vec3(t.Position())}, {"yaw", t.EulerAngles().y}};
        }
    json pets = json::array();
    if (host_)
        if (auto* generator = host_->engine().FindObjectOfType<CatGenerator>())
            for (GameObject* holder : generator->cats) {
                // Empty holders and those without a CatParameter are skipped, so a pet's place in
                // the array may differ from its place in the generator. The "index" entry holds
                // its own catIndex.
                auto* cp = holder ? holder->GetComponent<CatParameter>() : nullptr;
                if (!cp) continue;
                json pet = {{"index", cp->catIndex}, {"level", cp->level}, {"exp", cp->exp},
                            {"stomach", cp->stomachLevel}, {"emotion", cp->emotionLevel},
                            {"mission", cp->missionParam}, {"size", cp->size},
                            {"position", Vec3(holder->transform().Position())}};
                auto* ctrl = holder->GetComponent<CatCtrl_AI>();
                auto* stroll = holder->GetComponent<CatAI_Stroll>();
                pet["state"] = ctrl ? json(std::string(CatCtrl_AI::StateName(ctrl->state))) : json(nullptr);
                pet["stroll"] = stroll ? json(std::string(CatAI_Stroll::TypeName(stroll->type))) : json(nullptr);
                auto* anim = holder->GetComponent<CatAnim>();
                pet["motion"] = anim && anim->anim ? json(anim->anim->CurrentStateName()) : json(nullptr);
                auto* action = holder->GetComponent<ActionController>();
                // A missing controller gives -1 here, where the state, stroll and motion entries
                // give null.
                pet["action"] = action ? action->currentId : -1;
                pets.push_back(pet);
            }
    d["pets"] = pets;
    // The music sources that live now: what they play and how loud.
    json music = json::array();
    if (host_)
        for (AudioSource* src : host_->engine().FindObjectsOfType<AudioSource>())
            if (src->logKind == "music")
                music.push_back({{"object", src->gameObject().Name()}, {"clip", src->clip ? src->clip->Name() : ""},
                                 {"volume", src->volume}, {"playing", src->IsPlaying()}, {"time", src->Time()}});
    d["music"] = music;
    d["mission"] = host_ ? MissionDump(host_->engine()) : json(nullptr);
    d["work"] = host_ ? WorkDump(host_->engine()) : json(nullptr);
    json log = json::array();
    // Drain hands over the events and empties the log, so an event appears in one dump and the
    // next begins after it. A negative volume marks an event without one.
    for (auto& e : EventLog::Drain()) {
        json entry = {{"t", e.t}, {"kind", e.kind}, {"name", e.name}};
        if (e.volume >= 0) entry["volume"] = e.volume;  // sounds: how loud they started
        log.push_back(entry);
    }
    d["log"] = log;
    // Start does not reset this counter, so it runs on over restarts of the game.
    d["drawnFrames"] = drawnFrames_;
    return d;
}

// Scrolls the list that holds the shown row `name` so that the row is in its window; "" when done.
static std::string ScrollIntoView(Engine& engine, const std::string& name) {
    // The search covers shown widgets, so a row in a hidden panel is not found and the step fails
    // with that reason.
    Widget* row = FindShownWidget(engine, name);
    if (!row) return "no shown row named \"" + name + "\"";
    ScrollList* list = nullptr;
    Transform* rowNode = &row->transform();
    for (Transform* t = row->transform().Parent(); t && !list; rowNode = t, t = t->Parent())
        list = t->Owner().GetComponent<ScrollList>();
    if (!list) return "\"" + name + "\" is not in a list";
    Transform& content = list->content ? *list->content : list->transform();
    int index = 0;
    for (Transform* child : content.Children()) {
        if (child == rowNode || child == &row->transform()) break;
        // Rows that are switched off or being destroyed are not counted, so index is the row's
        // place among the live ones, starting at 0.
        if (child->Owner().ActiveSelf() && !child->Owner().Destroying()) ++index;
    }
    UiSystem::Of(engine).Layout();  // the list learns how far its rows reach
    // A list without a cell size of its own is measured by the row sought, which assumes that its
    // rows are all of one size.
    const glm::vec2 cell = list->cellSize.x > 0 && list->cellSize.y > 0 ? list->cellSize : row->rect.size;
    int line = index;
    if (list->layout == ListLayout::Grid)
        line = index / std::max(1, static_cast<int>((list->rect.size.x - 2 * list->padding + list->spacing) /
                                                    (cell.x + list->spacing)));
    list->SetScroll(static_cast<float>(line) * ((list->Horizontal() ? cell.x : cell.y) + list->spacing));
    return {};
}

// Tells whether a finger could touch the widget now: an empty string if so, else a phrase that the
// callers put after the widget's name. It presses nothing, and the point found is not used. It may
// run up to kPopInFrames frames while waiting, so game time can pass.
std::string Sim::ReachWithFinger(Widget& target) {
    UiSystem& ui = UiSystem::Of(host_->engine());
    glm::vec2 point;
    std::string why;
    Widget* cover = nullptr;
    // A card that pops in takes a moment to reach its size; a finger waits for it.
    for (int frame = 0; frame <= kPopInFrames; ++frame) {
        if (ui.FingerPoint(target, point, why, &cover)) return {};
        // Waiting helps only against a size of zero, so other reasons end the loop at once. The
        // test looks for the words "no size" in the text from FingerPoint; if that wording
        // changes, the wait for cards that pop in is lost.
        if (why.find("no size") == std::string::npos || frame == kPopInFrames) break;
        host_->Step();
        if (!target.IsActiveAndEnabled()) return "was hidden while its card popped in";
    }
    // Say which dialog the cover belongs to, so the script's author knows what to close first.
    for (Transform* t = cover ? &cover->transform() : nullptr; t; t = t->Parent())
        if (t->Owner().GetComponent<DialogCommon>() && t->Owner().ActiveInHierarchy()) {
            // When the cover carries the dialog's own name, adding it again would tell nothing
            // new. The search stops at the nearest open dialog going up from the cover.
            if (t->Owner().Name() != cover->gameObject().Name()) why += " of the open dialog \"" + t->Owner().Name() + "\"";
            break;
        }
    return why;
}

// Stops at the first failing step and leaves the effects of the earlier ones in place. Steps are
// counted from 0 in the message.
bool Sim::RunScript(const json& script, std::ostream& out, std::ostream& errors) {
    if (!script.is_array()) {
        errors << "purrloft-sim: the script must be a JSON array of steps\n";
        return false;
    }
    for (size_t i = 0; i < script.size(); ++i)
        if (!RunStep(script[i], out, errors)) {
            errors << "purrloft-sim: stopped at step " << i << ": " << script[i].dump() << "\n";
            return false;
        }
    return true;
}

// Clears drawFault_ first, so a fault found afterwards belongs to this step. A drawing fault fails
// the step even when its verb did its work. The host is tested again after the verb, since the
// step may have closed the game.
bool Sim::RunStep(const json& step, std::ostream& out, std::ostream& errors) {
    drawFault_.clear();
    const bool done = RunOneStep(step, out, errors);
    // A press or a scene switch between frames shows on screen before the next frame runs, as a
    // dialog opened by a click does in the window: that picture is checked too.
    if (done && host_ && options_.drawEveryFrame && step.is_object() && step.size() == 1) {
        const std::string& verb = step.begin().key();
        if (verb == "click" || verb == "text" || verb == "load") DrawAndCheck();
    }
    if (!drawFault_.empty()) {
        errors << "draw: " << drawFault_ << "\n";
        return false;
    }
    return done;
}

// Runs one verb. The branches check the argument's shape first, then that a game is running where
// one is needed, and then act. The form "return errors << text, false" uses the comma operator: it
// writes the message and returns false. Branches that succeed fall through to the quit test at the
// end.
bool Sim::RunOneStep(const json& step, std::ostream& out, std::ostream& errors) {
    if (!step.is_object() || step.size() != 1) {
        errors << "a step is an object with one key, such as {\"run\": 1}\n";
        return false;
    }
    const std::string verb = step.begin().key();
    const json& arg = step.begin().value();
    // Not called by verbs that make sense with the game closed, such as sleep, pref, save, legacy
    // and dump, which let a script prepare the state before start.
    auto needHost = [&]() {
        if (host_) return true;
        errors << "\"" << verb << "\" needs a running game; add {\"start\": true} first\n";
        return false;
    };

    if (verb == "run") {
        if (!arg.is_number() || arg.get<double>() < 0) return errors << "run takes seconds >= 0\n", false;
        if (!needHost()) return false;
        host_->Run(arg.get<double>());
    } else if (verb == "realtime") {
        // Frames paced by the wall clock, so that a room service on the other side has time to answer.
        if (!arg.is_number() || arg.get<double>() < 0) return errors << "realtime takes seconds >= 0\n", false;
        if (!needHost()) return false;
        // A steady clock keeps the wait right when the system time is changed. The 5 ms pause
        // after a frame holds the loop to at most 200 frames a second, so the number of frames
        // varies between runs, unlike with tap or stroke.
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(arg.get<double>());
        while (std::chrono::steady_clock::now() < end) {
            host_->Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    } else if (verb == "warp") {
        // The own avatar in the online room is put onto a thing of the stage, as a teleport would.
        if (!arg.is_string()) return errors << "warp takes an object name\n", false;
        if (!needHost()) return false;
        if (std::string why = online_stage::WarpAvatarTo(host_->engine(), arg.get<std::string>()); !why.empty())
            return errors << "warp: " << why << "\n", false;
        // One frame runs so that the game takes in the new position before the next step looks at
        // it.
        host_->Step();
    } else if (verb == "offline") {
        if (!arg.is_boolean()) return errors << "offline takes true or false\n", false;
        // False removes the override and gives the device's real state back; it does not pretend
        // that there is a connection. The setting lies outside the host and so survives quit and
        // start.
        Device::SetReachabilityOverride(arg.get<bool>() ? std::optional<bool>(false) : std::nullopt);
    } else if (verb == "sleep") {
        if (!arg.is_number() || arg.get<double>() < 0) return errors << "sleep takes seconds >= 0\n", false;
        // Moves the clock without running a frame, also while the game is closed. The steps quit,
        // sleep 3600, start show the game an hour's absence.
        clock_.Advance(arg.get<double>());
    } else if (verb == "draw") {
        if (!arg.is_boolean()) return errors << "draw takes true or false\n", false;
        SetDrawing(arg.get<bool>());
        // The frame already on screen counts too: a dialog opened by the last step shows in it.
        if (host_ && arg.get<bool>()) DrawAndCheck();
    } else if (verb == "quit") {
        Quit();
    } else if (verb == "start") {
        Start();
    } else if (verb == "click") {
        if (!arg.is_string()) return errors << "click takes a widget name\n", false;
        if (!needHost()) return false;
        const std::string name = arg.get<std::string>();
        auto* button = FindShownWidget<Button>(host_->engine(), name);
        if (!button) return errors << "no shown button named \"" << name << "\"\n", false;
        // Click() is called on the button directly and not through a touch, so this test stands in
        // for what a real press would meet: a button under an open dialog fails here.
        if (std::string why = ReachWithFinger(*button); !why.empty())
            return errors << "button \"" << name << "\" " << why << "\n", false;
        if (!button->Click()) return errors << "button \"" << name << "\" is not interactable\n", false;
    } else if (verb == "scroll") {
        // A finger drags the list until the row is in view.
        if (!arg.is_string()) return errors << "scroll takes the name of a row of a list\n", false;
        if (!needHost()) return false;
        if (std::string why = ScrollIntoView(host_->engine(), arg.get<std::string>()); !why.empty())
            return errors << "scroll: " << why << "\n", false;
        host_->Step();
    } else if (verb == "load") {
        if (!arg.is_string()) return errors << "load takes a scene name\n", false;
        if (!needHost()) return false;
        // Checked before loading, so that a misspelt name fails the step with a clear message.
        if (!host_->engine().Scenes().Has(arg.get<std::string>()))
            return errors << "no scene named \"" << arg.get<std::string>() << "\"\n", false;
        host_->engine().Scenes().LoadScene(arg.get<std::string>());
        host_->Step();  // the switch happens at the end of a frame
    } else if (verb == "pref") {
        if (!arg.is_array() || arg.size() != 2 || !arg[0].is_string())
            return errors << "pref takes [\"KEY\", value]\n", false;
        const std::string key = arg[0].get<std::string>();
        const json& v = arg[1];
        if (!v.is_number() && !v.is_string()) return errors << "a preference is an int, a float or a string\n", false;
        WithStorage([&](Storage& s) {
            // The integer test comes first because is_number also holds for integers: 5 is stored
            // as an int and 5.0 as a float. Booleans were refused above.
            if (v.is_number_integer())
                s.SetInt(key, v.get<std::int32_t>());
            else if (v.is_number())
                s.SetFloat(key, v.get<float>());
            else
                s.SetString(key, v.get<std::string>());
            // Written out at once, also when the game is running and WithStorage leaves the flush
            // to this function.
            s.Flush();
        });
    } else if (verb == "save") {
        if (!arg.is_array() || arg.size() != 3 || !arg[0].is_string() || !arg[1].is_string())
            return errors << "save takes [\"File.kv3\", \"Key\", value]\n", false;
        // Takes more types than pref does: lists, booleans and the wrapped forms, for example
        // {"color": [1, 0, 0, 1]}.
        auto value = StoredValueFromJson(arg[2]);
        if (!value) return errors << "save: cannot store " << arg[2].dump() << "\n", false;
        WithStorage([&](Storage& s) { s.Save(arg[0].get<std::string>(), arg[1].get<std::string>(), *value); });
    } else if (verb == "legacy") {
        // An old version's save, laid down for the conversion at the next boot.
        if (!arg.is_array() || arg.size() != 2 || !arg[0].is_string())
            return errors << "legacy takes [\"File?tag=Key\", value]\n", false;
        auto value = StoredValueFromJson(arg[1]);
        if (!value) return errors << "legacy: cannot store " << arg[1].dump() << "\n", false;
        // This writes a file beside the database and does not go through WithStorage, so the data
        // folder has to be set here in case no game has run yet.
        if (!options_.dataFolder.empty()) Device::SetDataFolderOverride(options_.dataFolder);
        std::string why;
        if (!LegacyStoreWriter(Device::DataFolder()).Write(arg[0].get<std::string>(), *value, &why))
            return errors << "legacy: " << why << "\n", false;
    } else if (verb == "ads") {
        // The local test networks' behaviour (platform/ads/LocalAdNetwork.h).
        if (!needHost()) return false;
        std::string why;
        if (!ConfigureLocalAds(host_->engine(), arg, &why)) return errors << "ads: " << why << "\n", false;
        // Remembered only once accepted, so the replay in Start meets no change that was refused
        // before. The order is kept, so a later change to the same setting wins again after a
        // restart.
        adChanges_.push_back(arg);
    } else if (verb == "dump") {
        // A stored string need not be valid UTF-8 (an old save, a damaged disk): shown with U+FFFD.
        out << Dump(arg.is_string() ? arg.get<std::string>() : std::string())
                   .dump(-1, ' ', false, json::error_handler_t::replace)
            << "\n"
            << std::flush;
    } else if (verb == "shot") {
        if (!arg.is_string()) return errors << "shot takes a PNG path\n", false;
        if (!needHost()) return false;
        // Without a display there is no picture, but the run goes on.
        std::string why;
        if (!CaptureScreenshot(host_->engine(), arg.get<std::string>(), &why))
            errors << "shot: " << why << "; going on without the picture\n";
    } else if (verb == "tap" || verb == "stroke" || verb == "stick") {
        // Through the same input path as the window's events; frames run while the finger acts.
        if (!needHost()) return false;
        // Seconds become the nearest number of fixed steps. Adding 0.5 before the cast rounds
        // instead of cutting off, so a quotient of 14.9999 gives 15 frames and not 14.
        auto frames = [](double s) { return static_cast<int>(s / GameHost::kFixedStep + 0.5); };
        // Inside this branch the name step means the callback that runs one frame and hides the
        // JSON step of the same name.
        auto step = [this] { host_->Step(); };
        std::string why;
        // An argument of the wrong shape matches none of the three cases and ends in the usage
        // text, so bad arguments and failed gestures are reported by the same line below.
        if (verb == "tap" && arg.is_string())
            why = InputScript::Tap(host_->engine(), arg.get<std::string>(), step);
        else if (verb == "stroke" && arg.is_array() && arg.size() == 2 && arg[0].is_string() && arg[1].is_number())
            why = InputScript::Stroke(host_->engine(), arg[0].get<std::string>(), frames(arg[1].get<double>()), step);
        else if (verb == "stick" && arg.is_array() && arg.size() == 4 && arg[0].is_string() && arg[1].is_number() &&
                 arg[2].is_number() && arg[3].is_number())
            why = InputScript::HoldStick(host_->engine(), arg[0].get<std::string>(),
                                         glm::vec2(arg[1].get<float>(), arg[2].get<float>()),
                                         frames(arg[3].get<double>()), step);
        else
            why = "takes \"name\" (tap), [\"name\", seconds] (stroke) or [\"move\"|\"rotate\"|\"zoom\", x, y, seconds] (stick)";
        if (!why.empty()) return errors << verb << ": " << why << "\n", false;
    } else if (verb == "key") {
        // A key pressed and let go, as on the desktop's keyboard: "Escape", "Space", "W", "Up", ...
        static const std::pair<const char*, Key> kKeys[] = {
            {"W", Key::W},         {"A", Key::A},         {"S", Key::S},         {"D", Key::D},
            {"Up", Key::Up},       {"Down", Key::Down},   {"Left", Key::Left},   {"Right", Key::Right},
            {"Space", Key::Space}, {"Escape", Key::Escape}};
        if (!arg.is_string()) return errors << "key takes a key name such as \"Escape\"\n", false;
        if (!needHost()) return false;
        const Key* key = nullptr;
        // The name must match exactly, capitals included: "escape" is not found.
        for (auto& [name, k] : kKeys)
            if (arg.get<std::string>() == name) key = &k;
        if (!key) return errors << "key: no key named \"" << arg.get<std::string>() << "\"\n", false;
        // The key is down for one frame and let go before the next, so the game can see the press
        // and the release in separate frames.
        Input::Of(host_->engine()).FeedKey(*key, true);
        host_->Step();
        if (host_) Input::Of(host_->engine()).FeedKey(*key, false);
        if (host_) host_->Step();
    } else if (verb == "record") {
        // What a player would hear over `seconds` of play, music, effects and voices mixed.
        if (!arg.is_array() || arg.size() != 2 || !arg[0].is_string() || !arg[1].is_number() || arg[1].get<double>() < 0)
            return errors << "record takes [\"file.wav\", seconds]\n", false;
        if (!needHost()) return false;
        auto& mixer = host_->engine().Service<AudioMixer>();
        // Capture starts before the frames run, so the file covers the whole stretch from its
        // first frame.
        mixer.StartCapture();
        host_->Run(arg[1].get<double>());
        // The mixer is a reference into the engine, so it may be used again only while the host
        // still exists.
        if (!host_) return errors << "record: the game closed while recording\n", false;
        if (!sounds::WriteWavStereo(arg[0].get<std::string>(), mixer.StopCapture(), mixer.OutputRate()))
            return errors << "record: cannot write " << arg[0].get<std::string>() << "\n", false;
    } else if (verb == "slide") {
        if (!arg.is_array() || arg.size() != 2 || !arg[0].is_string() || !arg[1].is_number())
            return errors << "slide takes [\"sliderName\", value]\n", false;
        if (!needHost()) return false;
        // The helper gets a callback for running frames, so the game goes on while the slider
        // moves. The value's range is not checked here.
        const std::string why =
            SlideTo(host_->engine(), arg[0].get<std::string>(), arg[1].get<float>(), [this] { host_->Step(); });
        if (!why.empty()) return errors << "slide: " << why << "\n", false;
    } else if (verb == "autopilot") {
        if (!arg.is_number() || arg.get<double>() < 0) return errors << "autopilot takes seconds >= 0\n", false;
        if (!needHost()) return false;
        // Seconds are rounded to whole frames as for tap. The frames go through host_->Step(), so
        // the picture check applies to them as well.
        const std::string why = MissionAutopilot(host_->engine(), static_cast<int>(arg.get<double>() / GameHost::kFixedStep + 0.5),
                                                 [this] { host_->Step(); });
        if (!why.empty()) return errors << "autopilot: " << why << "\n", false;
    } else if (verb == "walkto") {
        if (!arg.is_array() || arg.size() != 2 || !arg[0].is_string() || !arg[1].is_number() || arg[1].get<double>() < 0)
            return errors << "walkto takes [\"objectNameOrTag\", seconds]\n", false;
        if (!needHost()) return false;
        const std::string why = OnlineWalkTo(host_->engine(), arg[0].get<std::string>(),
                                             static_cast<int>(arg[1].get<double>() / GameHost::kFixedStep + 0.5),
                                             [this] { host_->Step(); });
        if (!why.empty()) return errors << "walkto: " << why << "\n", false;
    } else if (verb == "place") {
        if (!needHost()) return false;
        // The argument is passed on unchecked; PlaceOnStage answers with a reason when it cannot
        // use it.
        if (std::string why = PlaceOnStage(host_->engine(), arg); !why.empty()) return errors << "place: " << why << "\n", false;
        host_->Step();
    } else if (verb == "text") {
        if (!arg.is_array() || arg.size() != 2 || !arg[0].is_string() || !arg[1].is_string())
            return errors << "text takes [\"fieldName\", \"value\"]\n", false;
        if (!needHost()) return false;
        auto* field = FindShownWidget<InputField>(host_->engine(), arg[0].get<std::string>());
        if (!field) return errors << "no shown text field named \"" << arg[0].get<std::string>() << "\"\n", false;
        // Typing goes straight into the field further down, so a covered field and one that is not
        // interactable both have to be refused first.
        if (std::string why = ReachWithFinger(*field); !why.empty())
            return errors << "text field \"" << arg[0].get<std::string>() << "\" " << why << "\n", false;
        if (!field->interactable)
            return errors << "text field \"" << arg[0].get<std::string>() << "\" is not interactable\n", false;
        // No frame runs here, nor after a click, which is why RunStep draws the picture itself for
        // these verbs.
        field->SetTextAsTyped(arg[1].get<std::string>());
    } else {
        // A misspelt verb fails the script instead of being passed over.
        errors << "unknown step \"" << verb << "\"\n";
        return false;
    }
    // The player confirmed quitting: the game closes as the window would close it.
    if (host_ && host_->engine().QuitRequested()) Quit();
    // A step that closed the game still counts as done. Later verbs that need a game then fail
    // until the script gives start.
    return true;
}

}  // namespace purr
