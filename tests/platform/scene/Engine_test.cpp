// The frame loop and the object model: lifecycle order, deferred destroy, weak references,
// templates, finds, and scenes loaded at once or in the background.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/scene/Engine.h"

using namespace purr::platform;

namespace {

// Drives the engine in fixed frames and compares the callbacks it makes, and the state it leaves,
// with exact expectations. Recorder components write their callbacks into a Journal owned by the
// fixture, which a test can clear midway to look at just what follows. Destroys and ordinary scene
// loads wait for the end of the frame, so tests step once before checking them, while LoadSceneNow
// switches within the call. The scene tests build on the same fixture and register small scenes
// whose root objects carry a Recorder named after the scene.
constexpr float kStep = 1.0f / 60.0f;

// Lines stay in the order of the calls, so comparing the whole vector catches a wrong order as
// well as a missing or an extra callback.
struct Journal {
    std::vector<std::string> lines;
    void Add(const std::string& s) { lines.push_back(s); }
};

// Writes every callback it gets into a journal.
class Recorder : public Component {
public:
    // The journal is held by reference and the id by value, so a Recorder may be given a temporary
    // name but needs a journal that lives longer than it does.
    Recorder(Journal& j, std::string id) : j_(j), id_(std::move(id)) {}

protected:
    void Awake() override { j_.Add(id_ + ".Awake"); }
    void OnEnable() override { j_.Add(id_ + ".OnEnable"); }
    void Start() override { j_.Add(id_ + ".Start"); }
    void Update() override { j_.Add(id_ + ".Update"); }
    void LateUpdate() override { j_.Add(id_ + ".LateUpdate"); }
    void OnDisable() override { j_.Add(id_ + ".OnDisable"); }
    void OnDestroy() override { j_.Add(id_ + ".OnDestroy"); }

private:
    Journal& j_;
    std::string id_;
};

// Members are destroyed in reverse order of declaration, so the engine goes first, while the clock
// handed to it and the journal still exist. Keep it declared last.
class EngineTest : public ::testing::Test {
protected:
    Journal journal;  // outlives the engine, whose shutdown still writes to it
    ManualClock clock;
    Engine engine{clock, 7};
};

TEST_F(EngineTest, LifecycleRunsInOrderAndStartWaitsForTheNextFrame) {
    GameObject& o = engine.CreateGameObject("a");
    o.AddComponent<Recorder>(journal, "a");
    // Awake and OnEnable have run inside AddComponent, before any frame.
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));

    // The first frame brings Start and then both updates, the second just the updates, which shows
    // that Start is called once.
    engine.Step(kStep);
    engine.Step(kStep);
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.LateUpdate",
                                                       "a.Update", "a.LateUpdate"}));

    journal.lines.clear();
    engine.Destroy(&o);
    EXPECT_TRUE(journal.lines.empty()) << "destroy waits for the end of the frame";
    // The object is marked at once even though its callbacks wait, so code running in the same
    // frame can tell that it is doomed.
    EXPECT_TRUE(o.Destroying());
    engine.Step(kStep);
    // A doomed object gets no more updates; its callbacks run when the frame ends.
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"a.OnDisable", "a.OnDestroy"}));
}

// Something that lives elsewhere in the tree (a name plate under a shared root) may be taken
// along by an OnDestroy: it leaves its own parent cleanly.
TEST_F(EngineTest, AnObjectDestroyedFromAnOnDestroyLeavesItsParentClean) {
    // The plate is no child of the pet, so it goes only because this OnDestroy asks for it while
    // the engine is already clearing up the frame.
    struct TakesAlong : Component {
        GameObject* other = nullptr;
        void OnDestroy() override { engine().Destroy(other); }
    };
    GameObject& root = engine.CreateGameObject("root");
    GameObject& plate = engine.CreateGameObject("plate", &root.transform());
    engine.CreateGameObject("label", &plate.transform());
    GameObject& pet = engine.CreateGameObject("pet");
    pet.AddComponent<TakesAlong>().other = &plate;
    WeakRef<GameObject> gone(&plate);
    engine.Destroy(&pet);
    // One step covers both objects: the plate, asked for during the clean-up, is freed in that
    // same clean-up and not a frame later.
    engine.Step(kStep);
    EXPECT_FALSE(gone);
    // The root lives on, so an entry left in its child list would point to a freed object.
    EXPECT_TRUE(root.transform().Children().empty());
    // A further frame runs over the remaining tree, and the label must have gone with the plate
    // above it.
    engine.Step(kStep);
    EXPECT_EQ(engine.Find("label"), nullptr);
}

TEST_F(EngineTest, ComponentMadeDuringUpdateStartsOnTheFollowingFrame) {
    struct Spawner : Component {
        Journal* j;
        bool done = false;
        void Update() override {
            // Without this flag the second frame would spawn another object, and its Awake and
            // OnEnable would spoil the exact comparison below.
            if (done) return;
            done = true;
            engine().CreateGameObject("late").AddComponent<Recorder>(*j, "late");
        }
    };
    auto& s = engine.CreateGameObject("spawner").AddComponent<Spawner>();
    s.j = &journal;
    engine.Step(kStep);
    // The new component wakes at once, in the middle of the spawner's update, but gets neither
    // Start nor Update in the frame that made it.
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"late.Awake", "late.OnEnable"}));
    engine.Step(kStep);
    EXPECT_EQ(journal.lines,
              (std::vector<std::string>{"late.Awake", "late.OnEnable", "late.Start", "late.Update", "late.LateUpdate"}));
}

TEST_F(EngineTest, TemplateWakesOnceWholeTreeIsBuiltAndIsNamedClone) {
    // Looks for the child in Awake, although the template adds this component before it makes the
    // child. That can succeed only if Awake is held back until the whole builder has run.
    struct NeedsSibling : Component {
        bool sawSibling = false;
        void Awake() override { sawSibling = gameObject().transform().Find("child") != nullptr; }
    };
    Prefab prefab{"DogHouse", [](GameObject& root) {
                      root.AddComponent<NeedsSibling>();
                      root.engine().CreateGameObject("child", &root.transform());
                  }};
    GameObject& parent = engine.CreateGameObject("holder");
    parent.transform().SetPosition({1, 0, 0});
    // The position is given in world space: under a holder at x = 1, a world x of 2 leaves a local
    // x of 1. The quaternion takes w first, so 1, 0, 0, 0 means no rotation.
    GameObject& copy = engine.Instantiate(prefab, {2, 0, 3}, glm::quat(1, 0, 0, 0), &parent.transform());
    EXPECT_EQ(copy.Name(), "DogHouse(Clone)");
    EXPECT_TRUE(copy.GetComponent<NeedsSibling>()->sawSibling);
    EXPECT_EQ(copy.transform().Parent(), &parent.transform());
    EXPECT_NEAR(copy.transform().Position().x, 2.0f, 1e-5f);
    EXPECT_NEAR(copy.transform().LocalPosition().x, 1.0f, 1e-5f);
}

TEST_F(EngineTest, DestroyDuringUpdateSkipsTheVictimAndFreesAtFrameEnd) {
    // The killer runs first and destroys objects on both sides of itself in the update order.
    struct Killer : Component {
        std::vector<GameObject*> victims;
        void Update() override {
            for (auto* v : victims) engine().Destroy(v);
            // The objects are freed when the frame ends, so the pointers must not be used again in
            // a later update.
            victims.clear();
        }
    };
    GameObject& killer = engine.CreateGameObject("killer");
    GameObject& victim = engine.CreateGameObject("victim");
    GameObject& child = engine.CreateGameObject("victimChild", &victim.transform());
    victim.AddComponent<Recorder>(journal, "victim");
    child.AddComponent<Recorder>(journal, "child");
    // Lets the victim and its child go through Start and a first update. With the journal cleared
    // afterwards, a victim.Update found later can come only from the frame of the kill.
    engine.Step(kStep);
    journal.lines.clear();

    WeakRef<GameObject> victimRef(&victim), childRef(&child);
    // Only the victim is named; the child has to follow through the hierarchy.
    killer.AddComponent<Killer>().victims = {&victim};
    engine.Step(kStep);  // killer starts this frame, then kills in its first update
    EXPECT_FALSE(victimRef) << "destroyed objects are gone after the frame";
    EXPECT_FALSE(childRef) << "children go with their parent";
    // The victim was updated before the killer? No: creation order puts it after, so it was skipped.
    for (auto& line : journal.lines) EXPECT_NE(line, "victim.Update");
    // The child gets its own OnDestroy callback and is not just freed along with its parent.
    EXPECT_NE(std::find(journal.lines.begin(), journal.lines.end(), "child.OnDestroy"), journal.lines.end());
    EXPECT_EQ(engine.Find("victim"), nullptr);
    // Just the killer is left, so neither the victim nor its child lingers in the engine's list.
    EXPECT_EQ(engine.Objects().size(), 1u);
}

TEST_F(EngineTest, DestroyAfterDelayUsesGameTime) {
    GameObject& o = engine.CreateGameObject("toast");
    WeakRef<GameObject> ref(&o);
    engine.Destroy(&o, 4.0);
    // Four seconds are 240 frames of a sixtieth: after 239 about 3.98 s have passed, and the next
    // step reaches the limit. The test does not move the clock itself, so the delay runs on the
    // time given to Step.
    for (int i = 0; i < 239; ++i) engine.Step(kStep);
    EXPECT_TRUE(ref) << "still there just before 4 s";
    engine.Step(kStep);
    EXPECT_FALSE(ref);
}

TEST_F(EngineTest, WeakRefsToObjectsAndComponentsEmptyAfterDestroy) {
    GameObject& o = engine.CreateGameObject("pet");
    auto& r = o.AddComponent<Recorder>(journal, "r");
    WeakRef<GameObject> obj(&o);
    WeakRef<Recorder> comp(&r);
    // A reference to the base type made from the derived one follows the same component, so both
    // must empty together.
    WeakRef<Component> base(comp);
    // Destroying a component takes it off its object but leaves the object alive, which the checks
    // after the step tell apart.
    engine.Destroy(&r);
    engine.Step(kStep);
    EXPECT_TRUE(obj);
    EXPECT_FALSE(comp);
    EXPECT_FALSE(base);
    EXPECT_EQ(o.GetComponent<Recorder>(), nullptr);
    engine.Destroy(&o);
    engine.Step(kStep);
    EXPECT_FALSE(obj);
    EXPECT_TRUE(obj == nullptr);
}

TEST_F(EngineTest, ActivationDrivesEnableDisableAndDefersAwake) {
    GameObject& parent = engine.CreateGameObject("parent");
    GameObject& child = engine.CreateGameObject("child", &parent.transform());
    // Only the parent is switched off, yet the child counts as inactive too, so a component added
    // to it does not wake.
    parent.SetActive(false);
    child.AddComponent<Recorder>(journal, "c");
    EXPECT_TRUE(journal.lines.empty()) << "an inactive object's components sleep until it is activated";
    engine.Step(kStep);
    // Waking happens within this call; no step is needed before the journal is read.
    parent.SetActive(true);
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"c.Awake", "c.OnEnable"}));
    parent.SetActive(false);
    EXPECT_EQ(journal.lines.back(), "c.OnDisable");
    // The component was switched off again before any frame ran, so even its Start has not
    // happened and must not come now.
    engine.Step(kStep);
    EXPECT_EQ(journal.lines.back(), "c.OnDisable") << "no Start or Update while inactive";
}

TEST_F(EngineTest, FindsByNameTagAndTypeSeeOnlyActiveObjects) {
    GameObject& a = engine.CreateGameObject("ball");
    a.SetTag("Ball");
    GameObject& b = engine.CreateGameObject("ball2");
    b.SetTag("Ball");
    b.AddComponent<Recorder>(journal, "b");
    // Both objects carry the tag, and the one created first is returned.
    EXPECT_EQ(engine.FindWithTag("Ball"), &a);
    EXPECT_EQ(engine.FindGameObjectsWithTag("Ball").size(), 2u);
    EXPECT_EQ(engine.FindObjectOfType<Recorder>(), b.GetComponent<Recorder>());
    b.SetActive(false);
    EXPECT_EQ(engine.FindGameObjectsWithTag("Ball").size(), 1u);
    EXPECT_EQ(engine.FindObjectOfType<Recorder>(), nullptr);
    // The argument true widens the search to inactive objects, which the plain call just above
    // leaves out.
    EXPECT_NE(engine.FindObjectOfType<Recorder>(true), nullptr);
    EXPECT_EQ(engine.Find("nothing"), nullptr);
}

TEST_F(EngineTest, TransformKeepsWorldPlaceWhenReparented) {
    GameObject& parent = engine.CreateGameObject("p");
    parent.transform().SetPosition({1, 2, 3});
    parent.transform().SetEulerAngles({0, 90, 0});
    parent.transform().SetLocalScale({2, 2, 2});
    GameObject& child = engine.CreateGameObject("c");
    child.transform().SetPosition({1, 2, 5});
    // By default the child keeps its world place, so its local values have to be worked out again
    // from the parent's turn and scale.
    child.transform().SetParent(&parent.transform());
    const glm::vec3 p = child.transform().Position();
    EXPECT_NEAR(p.x, 1, 1e-4f);
    EXPECT_NEAR(p.y, 2, 1e-4f);
    EXPECT_NEAR(p.z, 5, 1e-4f);
    // The parent's scale of 2 must be cancelled by a local scale of 0.5 for the child to keep its
    // size.
    EXPECT_NEAR(child.transform().LossyScale().x, 1, 1e-4f);
    // +z of the parent, turned 90° about y, points along world +x.
    EXPECT_NEAR(parent.transform().Forward().x, 1, 1e-4f);
    // The child lies 2 units from the parent along world +z, which is the parent's own -x after
    // the turn. Divided by the scale of 2, that gives -1.
    EXPECT_NEAR(child.transform().LocalPosition().x, -1, 1e-4f);
}

// The world values are kept between reads; every change of a transform or of one above it (its
// values, its parent, a parent's parent) must show in the next read, bit for bit as worked out
// afresh from the local values.
TEST_F(EngineTest, WorldValuesFollowEveryChangeAboveThem) {
    GameObject& a = engine.CreateGameObject("a");
    GameObject& b = engine.CreateGameObject("b", &a.transform());
    GameObject& c = engine.CreateGameObject("c", &b.transform());
    GameObject& d = engine.CreateGameObject("d", &c.transform());
    GameObject& e = engine.CreateGameObject("e");
    // A moved and turned second root makes sure that changing parents between the trees really
    // alters the world values.
    e.transform().SetLocalPosition({-3, 1, 0.5f});
    e.transform().SetLocalEulerAngles({10, 20, 30});
    // Works out the matrix from local values alone, parent first, then translation, rotation and
    // scale. The results are compared for exact equality, so the order of the multiplications has
    // to match the engine's, since another grouping could round differently.
    const std::function<glm::mat4(const Transform&)> plainMatrix = [&](const Transform& t) {
        const glm::mat4 m = glm::translate(glm::mat4(1.0f), t.LocalPosition()) * glm::mat4_cast(t.LocalRotation()) *
                            glm::scale(glm::mat4(1.0f), t.LocalScale());
        return t.Parent() ? plainMatrix(*t.Parent()) * m : m;
    };
    const std::function<glm::quat(const Transform&)> plainRotation = [&](const Transform& t) {
        return t.Parent() ? plainRotation(*t.Parent()) * t.LocalRotation() : t.LocalRotation();
    };
    Transform &ta = a.transform(), &tb = b.transform(), &tc = c.transform(), &td = d.transform(), &te = e.transform();
    struct Case {
        const char* what;
        std::function<void()> change;
    };
    // The cases run in order on one tree and build on each other: moving the other root, for
    // instance, tests something only because the case before has put b under it. Reordering or
    // removing one changes what the later ones cover.
    const Case cases[] = {
        {"the root's local position", [&] { ta.SetLocalPosition({1, 2, 3}); }},
        {"the root's local rotation", [&] { ta.SetLocalRotation(EulerDegrees({0, 90, 0})); }},
        {"a middle one's local scale", [&] { tb.SetLocalScale({2, 0.5f, 2}); }},
        {"a middle one's local euler angles", [&] { tc.SetLocalEulerAngles({45, 0, 10}); }},
        {"a middle one's world position", [&] { tb.SetPosition({4, 0, -1}); }},
        {"a middle one's world rotation", [&] { tc.SetRotation(EulerDegrees({0, -30, 5})); }},
        {"the root turned about itself", [&] { ta.Rotate({0, 15, 0}); }},
        {"a middle one turned in the world", [&] { tb.Rotate({5, 0, 0}, true); }},
        {"a middle one moved along itself", [&] { tc.Translate({0, 0, 1}); }},
        {"the leaf's own local position", [&] { td.SetLocalPosition({0.5f, 0.5f, 0}); }},
        {"a middle one put under another root, keeping its place", [&] { tb.SetParent(&te); }},
        {"that root moved", [&] { te.SetLocalPosition({0, 5, 0}); }},
        {"a middle one put under its old root with its local values", [&] { tb.SetParent(&ta, false); }},
        {"the old root under the other one", [&] { ta.SetParent(&te, false); }},
        {"a middle one let go", [&] { tc.SetParent(nullptr); }},
        {"the leaf under the other root's tree again", [&] { td.SetParent(&tb); }},
        {"pointed at a spot", [&] { tb.LookAt({10, 2, 3}); }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // Reads every transform first, so that world values are already kept when the change
        // comes. Without these reads a value that was never refreshed could go unnoticed.
        for (const Transform* t : {&ta, &tb, &tc, &td, &te}) (void)t->Position(), (void)t->Rotation();
        k.change();
        // All five are checked after each change, not just the one touched, because a change must
        // reach everything below it and leave the rest correct.
        for (const Transform* t : {&ta, &tb, &tc, &td, &te}) {
            SCOPED_TRACE(t->Owner().Name());
            const glm::mat4 m = plainMatrix(*t);
            EXPECT_EQ(t->LocalToWorld(), m);
            // The expected position is the parent's matrix applied to the local position; for a
            // root it is the local position itself.
            EXPECT_EQ(t->Position(), t->Parent() ? glm::vec3(plainMatrix(*t->Parent()) * glm::vec4(t->LocalPosition(), 1.0f))
                                                 : t->LocalPosition());
            EXPECT_EQ(t->Rotation(), plainRotation(*t));
        }
    }
}

// --- scenes ---

class SceneTest : public EngineTest {
protected:
    // Each builder captures its name by value because it runs long after the loop variable is
    // gone. The Recorder takes the scene's name as its id, so unloading Load shows up as
    // Load.OnDestroy.
    void SetUp() override {
        for (std::string name : {"Load", "Making", "PlayScene"})
            engine.Scenes().Register(name, [name, this](Engine& e) {
                e.CreateGameObject(name + "Root").AddComponent<Recorder>(journal, name);
            });
    }
};

TEST_F(SceneTest, LoadSceneReplacesTheSceneAtFrameEndAndKeepsPersistentObjects) {
    engine.Scenes().LoadSceneNow("Load");
    EXPECT_EQ(engine.Scenes().ActiveScene().Name(), "Load");
    GameObject& music = engine.CreateGameObject("Music");
    // Music is made while Load is active and would be unloaded with it; this call is what lets it
    // survive the switch.
    engine.Scenes().DontDestroyOnLoad(music);

    engine.Scenes().LoadScene("Making");
    // LoadScene has only noted the request, so the old scene stays active until the step ends.
    EXPECT_EQ(engine.Scenes().ActiveScene().Name(), "Load");
    engine.Step(kStep);
    EXPECT_EQ(engine.Scenes().ActiveScene().Name(), "Making");
    EXPECT_EQ(engine.Find("LoadRoot"), nullptr);
    EXPECT_NE(engine.Find("MakingRoot"), nullptr);
    EXPECT_NE(engine.Find("Music"), nullptr);
    EXPECT_NE(std::find(journal.lines.begin(), journal.lines.end(), "Load.OnDestroy"), journal.lines.end());
}

TEST_F(SceneTest, BackgroundLoadHoldsAtNinetyPercentUntilActivationIsAllowed) {
    engine.Scenes().LoadSceneNow("Making");
    engine.Scenes().SetLoadFrames(3);
    auto op = engine.Scenes().LoadSceneAsync("PlayScene");
    // Holds the switch back however long the loading has been finished.
    op->SetAllowSceneActivation(false);

    std::vector<float> progress;
    for (int i = 0; i < 10; ++i) {
        engine.Step(kStep);
        progress.push_back(op->Progress());
    }
    // Loading fills the first 0.9 of the progress: with three load frames the first reaches 0.9 /
    // 3 = 0.3 and the third 0.9. The last tenth belongs to the activation.
    EXPECT_FLOAT_EQ(progress[0], 0.3f);
    EXPECT_FLOAT_EQ(progress[2], 0.9f);
    EXPECT_FLOAT_EQ(progress[9], 0.9f);
    EXPECT_FALSE(op->IsDone());
    EXPECT_EQ(engine.Scenes().ActiveScene().Name(), "Making");
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));

    op->SetAllowSceneActivation(true);
    // The loading is long done, so a single frame is enough to switch once it is allowed.
    engine.Step(kStep);
    EXPECT_TRUE(op->IsDone());
    EXPECT_FLOAT_EQ(op->Progress(), 1.0f);
    EXPECT_EQ(engine.Scenes().ActiveScene().Name(), "PlayScene");
    EXPECT_EQ(engine.Find("MakingRoot"), nullptr);
}

// A held preload nobody can release any more must not block the loads after it.
TEST_F(SceneTest, AHeldLoadIsDroppedWhenItsSceneIsLeftOrALaterLoadMayGo) {
    struct Case {
        const char* what;
        bool leaveByPlainLoad;  // else a second background load in the same scene overtakes it
    } cases[] = {{"left by a plain load", true}, {"overtaken by a later load", false}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // Both cases share one engine, so each starts again from Making, whatever scene the case
        // before ended in.
        engine.Scenes().LoadSceneNow("Making");
        engine.Scenes().SetLoadFrames(2);
        auto held = engine.Scenes().LoadSceneAsync("PlayScene");
        held->SetAllowSceneActivation(false);
        // Four frames for a load of two: the held one is ready and waits only for permission.
        for (int i = 0; i < 4; ++i) engine.Step(kStep);
        // The first case leaves the scene that asked for the held load; the second stays in it, so
        // the later load has to get past the one still waiting.
        if (k.leaveByPlainLoad) {
            engine.Scenes().LoadScene("Load");
            engine.Step(kStep);
            ASSERT_EQ(engine.Scenes().ActiveScene().Name(), "Load");
        }
        auto later = engine.Scenes().LoadSceneAsync("PlayScene");
        for (int i = 0; i < 4 && !later->IsDone(); ++i) engine.Step(kStep);
        EXPECT_TRUE(later->IsDone());
        EXPECT_EQ(engine.Scenes().ActiveScene().Name(), "PlayScene");
        EXPECT_TRUE(held->IsDropped());
        // Dropped and done exclude each other here: the held load never brought up its scene,
        // although the later one loaded a scene of the same name.
        EXPECT_FALSE(held->IsDone());
        EXPECT_FALSE(engine.Scenes().LoadPending());
        // Releasing a dropped load afterwards does nothing.
        held->SetAllowSceneActivation(true);
        // Returns to a scene other than the one the dropped load was for, so a late switch to
        // PlayScene during the next frames would be seen.
        engine.Scenes().LoadSceneNow("Making");
        for (int i = 0; i < 4; ++i) engine.Step(kStep);
        EXPECT_EQ(engine.Scenes().ActiveScene().Name(), "Making");
    }
}

// A load asked for while the next scene is built belongs to that scene and survives the switch.
TEST_F(SceneTest, AHeldLoadOfTheNewSceneOutlivesTheSwitchThatBuiltIt) {
    std::shared_ptr<AsyncOperation> preload;
    // The request is made inside the builder, in the middle of the switch to Shop. Dropping the
    // loads of the scene being left must therefore spare this one.
    engine.Scenes().Register("Shop", [&preload](Engine& e) {
        preload = e.Scenes().LoadSceneAsync("PlayScene");
        preload->SetAllowSceneActivation(false);
    });
    engine.Scenes().LoadSceneNow("Making");
    engine.Scenes().LoadScene("Shop");
    engine.Step(kStep);
    ASSERT_EQ(engine.Scenes().ActiveScene().Name(), "Shop");
    // Gives the load time to finish under the default number of load frames, so that one step is
    // enough after the release.
    for (int i = 0; i < 5; ++i) engine.Step(kStep);
    EXPECT_FALSE(preload->IsDropped());
    preload->SetAllowSceneActivation(true);
    engine.Step(kStep);
    EXPECT_TRUE(preload->IsDone());
    EXPECT_EQ(engine.Scenes().ActiveScene().Name(), "PlayScene");
}

TEST_F(SceneTest, UnknownSceneIsRefusedAndTheCurrentOneStays) {
    engine.Scenes().LoadSceneNow("Load");
    engine.Scenes().LoadScene("Nowhere");
    // Even for an unknown scene an operation comes back that can be asked about its state; it just
    // does not become done.
    auto op = engine.Scenes().LoadSceneAsync("Nowhere");
    engine.Step(kStep);
    EXPECT_EQ(engine.Scenes().ActiveScene().Name(), "Load");
    EXPECT_FALSE(op->IsDone());
}

}  // namespace

namespace {

TEST_F(SceneTest, ObjectsLeavingTheirParentOrMadeWhileUnloadingDoNotOutliveTheirScene) {
    struct MakesOnDestroy : Component {
        // Runs while the old scene is being unloaded, so the new object appears after its scene
        // has begun to go.
        void OnDestroy() override { engine().CreateGameObject("madeWhileUnloading"); }
    };
    engine.Scenes().LoadSceneNow("Load");
    GameObject& parent = engine.CreateGameObject("parent");
    GameObject& child = engine.CreateGameObject("child", &parent.transform());
    // Without a parent the child is no longer destroyed along with it, so only its membership of
    // the scene can take it away.
    child.transform().SetParent(nullptr);
    parent.AddComponent<MakesOnDestroy>();
    engine.Scenes().LoadSceneNow("Making");
    EXPECT_EQ(engine.Find("child"), nullptr) << "a detached child stays in its old scene and goes with it";
    GameObject* made = engine.Find("madeWhileUnloading");
    ASSERT_NE(made, nullptr);
    // The object made during the unloading belongs to the new scene, Making, and not to the one
    // that was going.
    EXPECT_EQ(made->GetScene(), &engine.Scenes().ActiveScene());
    // One more switch proves that membership: the object now goes with Making like anything else
    // in it.
    engine.Scenes().LoadSceneNow("PlayScene");
    EXPECT_EQ(engine.Find("madeWhileUnloading"), nullptr);
}

}  // namespace
