// Frame order, lifecycle, activation, destruction and scenes of the object model.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

using namespace engine;

namespace {

// The components below append a line for each callback to the vector this points to, and the tests
// compare the whole list after calling Engine::Step. It is global because the components have no
// link to the fixture. SetUp points it at the trace of the running test and TearDown clears it.
std::vector<std::string>* gTrace = nullptr;
void Trace(const std::string& s) {
    // TearDown runs before the fixture's members are destroyed, so a callback made while the
    // engine goes away finds null and records nothing.
    if (gTrace) gTrace->push_back(s);
}

// Records its callbacks as tag.Callback, so one trace can mix several probes, and counts updates
// and fixed steps for tests that need only numbers.
struct Probe : Component {
    std::string tag;
    int value = 0;
    // Starts at -1 so that a Start that never ran differs from one that saw the default value 0.
    int valueSeenInStart = -1;
    int updates = 0, fixed = 0;
    explicit Probe(std::string t = "p") : tag(std::move(t)) {}
    void Awake() override { Trace(tag + ".Awake"); }
    void Start() override {
        valueSeenInStart = value;
        Trace(tag + ".Start");
    }
    void Update(float) override {
        ++updates;
        Trace(tag + ".Update");
    }
    void FixedUpdate() override {
        ++fixed;
        Trace(tag + ".Fixed");
    }
    void OnDestroy() override { Trace(tag + ".OnDestroy"); }
};

// Stands for a component that is reached through a static pointer, set on waking and cleared on
// destruction.
struct Manager : Component {
    static Manager* current;
    void Awake() override { current = this; }
    void OnDestroy() override {
        // Clears the pointer only if it is still its own. If a newer Manager woke before this one
        // was destroyed, the newer registration stays.
        if (current == this) current = nullptr;
    }
};
Manager* Manager::current = nullptr;

class EngineLoopTest : public ::testing::Test {
  protected:
    // Declared before engine, so it is destroyed after it.
    std::vector<std::string> trace;
    Engine engine{1};
    void SetUp() override {
        gTrace = &trace;
        Log::SetEcho(false);
    }
    void TearDown() override { gTrace = nullptr; }
};

// The tag is taken by value because a coroutine copies its parameters into its frame. A reference
// to the caller's temporary string would dangle once the routine is suspended.
Routine TraceAfter(std::string tag, double seconds) {
    co_await Wait{seconds};
    Trace(tag);
}

struct RoutineOwner : Component {
    // Even a wait of 0 seconds suspends the routine until the routine phase of the same frame, so
    // its line comes after every Update instead of inside Start.
    void Start() override { StartRoutine(TraceAfter("routine", 0)); }
    void Update(float) override { Trace("owner.Update"); }
};

}  // namespace

TEST_F(EngineLoopTest, PhasesRunInTheDocumentedOrder) {
    Object* o = engine.CreateObject("o");
    o->AddComponent<Probe>("p");
    o->AddComponent<RoutineOwner>();
    Object* doomed = engine.CreateObject("doomed");
    doomed->AddComponent<Probe>("d");
    // Drops the Awake lines, which AddComponent has already written.
    trace.clear();
    engine.SetDrawHook([&](Engine&) { Trace("draw"); });
    // First frame: nothing has started, so no fixed step reaches anyone yet.
    engine.Step(0.02f);
    EXPECT_EQ(trace, (std::vector<std::string>{"p.Start", "d.Start", "p.Update", "owner.Update", "d.Update",
                                               "routine", "draw"}));
    trace.clear();
    engine.Destroy(doomed);  // deferred: it still runs this frame and goes after routines and tweens
    engine.Step(0.02f);
    // The routine finished in the first frame, so its line does not return. The doomed probe still
    // gets its fixed step and its Update before OnDestroy, and the draw hook runs after that.
    EXPECT_EQ(trace, (std::vector<std::string>{"p.Fixed", "d.Fixed", "p.Update", "owner.Update", "d.Update",
                                               "d.OnDestroy", "draw"}));
    EXPECT_EQ(engine.Find("doomed"), nullptr);
}

TEST_F(EngineLoopTest, ValuesWrittenAfterInstantiateAreSeenByStart) {
    Template t{"tile", [](Object& o) { o.AddComponent<Probe>("tile"); }};
    Object* o = engine.Instantiate(t);
    auto* p = o->GetComponent<Probe>();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(trace, (std::vector<std::string>{"tile.Awake"}));  // Awake at once
    p->value = 42;                                               // written before Start
    engine.Step(1 / 60.f);
    EXPECT_EQ(p->valueSeenInStart, 42);
    // Start and the first Update fall in the same step.
    EXPECT_EQ(p->updates, 1);
}

TEST_F(EngineLoopTest, AwakeOfATemplateRunsAfterItsWholeBuild) {
    // Components added during the build wake together, in creation order, once the build is done.
    Template t{"pair", [](Object& o) {
                   o.AddComponent<Probe>("a");
                   Trace("between");
                   o.AddComponent<Probe>("b");
               }};
    engine.Instantiate(t);
    // Outside a build AddComponent wakes a component at once; here "between" comes first, which
    // shows that a was held back.
    EXPECT_EQ(trace, (std::vector<std::string>{"between", "a.Awake", "b.Awake"}));
}

TEST_F(EngineLoopTest, UpdateFollowsCreationOrderNotHierarchy) {
    Object* parent = engine.CreateObject("parent");
    Object* child = engine.CreateObject("child", parent);
    child->AddComponent<Probe>("child");
    // The child's probe is added first although its object was created second, so the expected
    // order follows the creation of components, not of objects.
    parent->AddComponent<Probe>("parent");
    // This step takes the Start lines out of the way. Two steps of 0.005 stay below the fixed step
    // of 0.02, so no Fixed lines appear either.
    engine.Step(0.005f);
    trace.clear();
    engine.Step(0.005f);
    EXPECT_EQ(trace, (std::vector<std::string>{"child.Update", "parent.Update"}));
}

TEST_F(EngineLoopTest, InactiveObjectsGetNoUpdateAndWakeOnActivation) {
    Object* panel = nullptr;
    engine.Build([&] {
        panel = engine.CreateObject("panel");
        panel->SetActive(false);
        panel->AddComponent<Probe>("panel");
    });
    EXPECT_TRUE(trace.empty());  // an object made inactive is not woken
    engine.Step(0.1f);
    auto* p = panel->GetComponent<Probe>();
    EXPECT_EQ(p->updates, 0);
    // Awake runs inside SetActive, before any frame; Start and Update wait for the next Step.
    panel->SetActive(true);
    EXPECT_EQ(trace, (std::vector<std::string>{"panel.Awake"}));
    engine.Step(0.1f);
    EXPECT_EQ(p->updates, 1);
    EXPECT_TRUE(p->started());

    // A child under an inactive parent is inactive in the hierarchy even when active itself.
    Object* child = engine.CreateObject("child", panel);
    child->AddComponent<Probe>("child");
    panel->SetActive(false);
    // activeSelf is the object's own flag and does not change with the parent; activeInHierarchy
    // needs every ancestor active too.
    EXPECT_TRUE(child->activeSelf());
    EXPECT_FALSE(child->activeInHierarchy());
    engine.Step(0.1f);
    EXPECT_EQ(child->GetComponent<Probe>()->updates, 0);
}

TEST_F(EngineLoopTest, DisabledComponentIsSkipped) {
    Object* o = engine.CreateObject("o");
    auto* p = o->AddComponent<Probe>();
    // Disabled before its first frame, the component misses Start as well as Update. Once enabled
    // it gets both in one step.
    p->enabled = false;
    engine.Step(0.1f);
    EXPECT_FALSE(p->started());
    p->enabled = true;
    engine.Step(0.1f);
    EXPECT_TRUE(p->started());
    EXPECT_EQ(p->updates, 1);
}

TEST_F(EngineLoopTest, FixedStepsFollowScaledTime) {
    Object* o = engine.CreateObject("o");
    auto* p = o->AddComponent<Probe>();
    engine.Step(0.001f);  // starts it
    int before = p->fixed;
    engine.Step(0.1f);
    // The starting step and this one give 0.101 s in all, which holds five fixed steps of 0.02.
    // The extra 0.001 keeps the sum off the exact boundary, where rounding could cost a step.
    EXPECT_EQ(p->fixed - before, 5);
    engine.time.timeScale = 0;
    engine.Step(0.1f);
    EXPECT_EQ(p->fixed - before, 5);
    EXPECT_EQ(p->updates, 3);  // Update still runs, with dt 0
}

TEST_F(EngineLoopTest, FrameTimeIsClampedToAThird) {
    engine.Step(5.0f);
    EXPECT_FLOAT_EQ(engine.time.unscaledDeltaTime, 1.0f / 3.0f);
    engine.time.timeScale = 2;
    engine.Step(1.0f);
    // One second is first cut to 1/3 and then doubled to 2/3. Clamping after scaling would give
    // 1/3 instead.
    EXPECT_FLOAT_EQ(engine.time.deltaTime, 2.0f / 3.0f);
    // A negative frame time counts as 0, so time never runs backwards.
    engine.Step(-1.0f);
    EXPECT_FLOAT_EQ(engine.time.deltaTime, 0);
}

TEST_F(EngineLoopTest, DestroyIsDeferredAndImmediateIsNot) {
    Object* a = engine.CreateObject("a");
    Object* kid = engine.CreateObject("kid", a);
    kid->AddComponent<Probe>("kid");
    a->AddComponent<Manager>();
    EXPECT_EQ(Manager::current, a->GetComponent<Manager>());
    // The id is taken while the object is alive. After the step the pointer dangles, but the id
    // can still be looked up and gives null.
    uint64_t aId = a->id();
    EXPECT_EQ(engine.FindById(aId), a);
    engine.Destroy(a);
    EXPECT_NE(engine.Find("a"), nullptr);  // still there until the frame ends
    engine.Step(0.01f);
    EXPECT_EQ(engine.Find("a"), nullptr);
    EXPECT_EQ(engine.Find("kid"), nullptr);
    EXPECT_EQ(Manager::current, nullptr);
    EXPECT_EQ(engine.ObjectCount(), 0u);
    EXPECT_EQ(engine.FindById(aId), nullptr);

    Object* b = engine.CreateObject("b");
    b->AddComponent<Probe>("b");
    engine.DestroyImmediate(b);
    EXPECT_EQ(engine.Find("b"), nullptr);
    EXPECT_EQ(trace.back(), "b.OnDestroy");
    engine.Step(0.01f);  // nothing left to touch the freed component
}

TEST_F(EngineLoopTest, DestroyDuringUpdateOfAnEarlierComponent) {
    // Frees another object in the middle of the Update pass, so the engine must not touch that
    // object's components later in the same pass.
    struct Killer : Component {
        Object* victim = nullptr;
        void Update(float) override {
            if (victim) engine().DestroyImmediate(victim);
            // Forgets the freed object, so that a later frame does not destroy it again.
            victim = nullptr;
        }
    };
    Object* k = engine.CreateObject("k");
    auto* killer = k->AddComponent<Killer>();
    Object* v = engine.CreateObject("v");
    v->AddComponent<Probe>("v");
    // Starts both components first, so that v has an Update due in the frame that destroys it.
    engine.Step(0.005f);
    killer->victim = v;
    trace.clear();
    engine.Step(0.005f);
    EXPECT_EQ(trace, (std::vector<std::string>{"v.OnDestroy"}));  // no Update on the freed one
}

TEST_F(EngineLoopTest, ChildrenKeepTheirOrder) {
    Object* grid = engine.CreateObject("grid");
    std::vector<Object*> cells;
    for (int i = 0; i < 4; ++i)
        cells.push_back(engine.CreateObject("c" + std::to_string(i), grid));
    EXPECT_EQ(grid->GetChild(2), cells[2]);
    // c0 c1 c2 c3 becomes c0 c3 c1 c2, which pushes c1 to index 2. SetAsLastSibling then gives c3
    // c1 c2 c0.
    cells[3]->SetSiblingIndex(1);
    EXPECT_EQ(grid->GetChild(1), cells[3]);
    EXPECT_EQ(cells[1]->GetSiblingIndex(), 2);
    cells[0]->SetAsLastSibling();
    EXPECT_EQ(grid->GetChild(3), cells[0]);
    EXPECT_EQ(grid->FindChild("c2"), cells[2]);
    // A parent cannot become its own descendant.
    grid->SetParent(cells[1]);
    // The call is refused and leaves the grid a root; accepting it would make a cycle in the tree.
    EXPECT_EQ(grid->parent(), nullptr);
}

TEST_F(EngineLoopTest, SiblingsSwapPlacesWithOrWithoutRightHints) {
    Object* grid = engine.CreateObject("grid");
    Object* other = engine.CreateObject("other");
    std::vector<Object*> cells;
    for (int i = 0; i < 5; ++i)
        cells.push_back(engine.CreateObject("c" + std::to_string(i), grid));
    auto order = [&] {
        std::string s;
        for (Object* c : grid->children())
            s += c->name + " ";
        return s;
    };
    // The hints are the expected indexes of the caller and of the other object, in that order: c4
    // is at 4 and c1 at 1.
    EXPECT_TRUE(cells[4]->SwapPlacesWith(cells[1], 4, 1));
    EXPECT_EQ(order(), "c0 c4 c2 c3 c1 ");
    // c0 is really at 0 and c3 at 3, so the hints are the wrong way round. A hint may only save a
    // search, never decide which objects move.
    EXPECT_TRUE(cells[0]->SwapPlacesWith(cells[3], 3, 0));  // both hints wrong: found anyway
    EXPECT_EQ(order(), "c3 c4 c2 c0 c1 ");
    // Refused because the two have different parents: one is in the grid, the other is a root.
    // Swapping an object with itself is refused too, and neither call changes the order.
    EXPECT_FALSE(cells[2]->SwapPlacesWith(other));
    EXPECT_FALSE(cells[2]->SwapPlacesWith(cells[2]));
    EXPECT_EQ(order(), "c3 c4 c2 c0 c1 ");
    EXPECT_TRUE(grid->SwapPlacesWith(other));  // roots too
    EXPECT_EQ(engine.roots().front(), other);
}

TEST_F(EngineLoopTest, WorldMatrixComposesParents) {
    Object* parent = engine.CreateObject("parent");
    parent->transform.localPosition = {100, 50, 0};
    parent->transform.localScale = {2, 2, 1};
    Object* child = engine.CreateObject("child", parent);
    child->transform.localPosition = {10, 0, 0};
    // The child's offset turns (1, 1) into (11, 1), the parent's scale makes it (22, 2), and the
    // parent's position gives (122, 52).
    Vec2 p = child->WorldMatrix().Apply({1, 1});
    EXPECT_FLOAT_EQ(p.x, 100 + 2 * 11);
    EXPECT_FLOAT_EQ(p.y, 50 + 2 * 1);
    parent->transform.rotationZ = 90;  // counter-clockwise on screen: +x goes up (to -y)
    // The child's origin is (10, 0) in the parent, scaled to (20, 0), turned to (0, -20) and moved
    // to (100, 30). The scale therefore applies before the rotation, and the parent's position
    // last.
    p = child->WorldMatrix().Apply({0, 0});
    EXPECT_NEAR(p.x, 100, 1e-4);
    EXPECT_NEAR(p.y, 50 - 20, 1e-4);
    Vec2 back = child->WorldMatrix().Inverse().Apply(p);
    EXPECT_NEAR(back.x, 0, 1e-4);
    EXPECT_NEAR(back.y, 0, 1e-4);
}

TEST_F(EngineLoopTest, SceneLoadKeepsSurvivorsAndBuildsTheNewScene) {
    int menuBuilds = 0;
    engine.RegisterScene("MenuScene", [&](Engine& e) {
        ++menuBuilds;
        e.CreateObject("menuRoot")->AddComponent<Manager>();
    });
    engine.RegisterScene("GameScene",
                         [&](Engine& e) { e.CreateObject("gameRoot")->AddComponent<Probe>("g"); });
    ASSERT_TRUE(engine.LoadSceneNow("MenuScene"));
    Object* sound = engine.CreateObject("sound");
    // Only the parent carries the flag; soundChild has to survive because it hangs under it.
    sound->dontDestroyOnLoad = true;
    Object* soundChild = engine.CreateObject("soundChild", sound);
    EXPECT_EQ(engine.sceneName(), "MenuScene");
    // LoadScene checks the name at once but leaves the switch to the next Step, whereas
    // LoadSceneNow switches before it returns.
    ASSERT_TRUE(engine.LoadScene("GameScene"));
    EXPECT_NE(engine.Find("menuRoot"), nullptr);  // deferred to the end of the frame
    engine.Step(0.01f);
    EXPECT_EQ(engine.Find("menuRoot"), nullptr);
    EXPECT_EQ(Manager::current, nullptr);
    EXPECT_NE(engine.Find("gameRoot"), nullptr);
    EXPECT_EQ(engine.Find("sound"), sound);
    EXPECT_EQ(engine.Find("soundChild"), soundChild);
    EXPECT_EQ(engine.sceneName(), "GameScene");
    EXPECT_FALSE(engine.LoadScene("Nowhere"));
    // SetUp turned the echo off, yet the log still keeps its messages for Contains to search.
    EXPECT_TRUE(Log::Contains("Unknown scene: Nowhere"));
    engine.LoadSceneNow("MenuScene");
    // Each load runs the scene's builder again; nothing is reused from the first visit.
    EXPECT_EQ(menuBuilds, 2);
}

TEST_F(EngineLoopTest, ComponentAddedInUpdateStartsNextFrame) {
    struct Spawner : Component {
        Probe* spawned = nullptr;
        void Update(float) override {
            // The pointer doubles as a flag, so only one object is spawned. The new component
            // wakes inside AddComponent, but joins neither the Start nor the Update pass of the
            // running frame.
            if (!spawned) spawned = engine().CreateObject("late")->AddComponent<Probe>("late");
        }
    };
    auto* s = engine.CreateObject("s")->AddComponent<Spawner>();
    engine.Step(0.01f);
    ASSERT_NE(s->spawned, nullptr);
    EXPECT_TRUE(s->spawned->awoken());
    EXPECT_FALSE(s->spawned->started());
    EXPECT_EQ(s->spawned->updates, 0);
    engine.Step(0.01f);
    EXPECT_EQ(s->spawned->updates, 1);
}

TEST_F(EngineLoopTest, KeysPressedAreVisibleForOneFrame) {
    struct BackReader : Component {
        int seen = 0;
        void Update(float) override {
            if (engine().GetKeyDown(Key::Back)) ++seen;
        }
    };
    auto* r = engine.CreateObject("r")->AddComponent<BackReader>();
    // Gets the reader started before the key arrives. The press is then seen in the second step
    // and must be gone by the third.
    engine.Step(0.01f);
    engine.PushInput(InputEvent::KeyPress(Key::Back));
    engine.Step(0.01f);
    engine.Step(0.01f);
    EXPECT_EQ(r->seen, 1);
}

TEST_F(EngineLoopTest, DestroyChildrenImmediateEmptiesTheParent) {
    Object* container = engine.CreateObject("container");
    for (int i = 0; i < 5; ++i) {
        Object* c = engine.CreateObject("c" + std::to_string(i), container);
        // The probes sit one level deeper than the objects being removed, so the destruction has
        // to reach whole subtrees.
        engine.CreateObject("grandchild", c)->AddComponent<Probe>("g" + std::to_string(i));
    }
    engine.DestroyChildrenImmediate(container);
    EXPECT_EQ(container->childCount(), 0);
    EXPECT_EQ(engine.ObjectCount(), 1u);
    // Exactly one line: a subtree reached twice would report its OnDestroy twice.
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "g3.OnDestroy"), 1);
    engine.Step(0.005f);  // nothing pending points at the freed components
}

TEST_F(EngineLoopTest, StartThatDestroysAnotherPendingComponent) {
    struct Destroyer : Component {
        Object* victim = nullptr;
        void Start() override { engine().DestroyImmediate(victim); }
    };
    Object* a = engine.CreateObject("a");
    // Added before the probe of b, so its Start runs first, while b is still waiting in the same
    // pass.
    auto* d = a->AddComponent<Destroyer>();
    Object* b = engine.CreateObject("b");
    b->AddComponent<Probe>("b");
    // Must be set before the step, because Start passes the pointer on unchecked.
    d->victim = b;
    trace.clear();
    engine.Step(0.005f);
    EXPECT_EQ(trace, (std::vector<std::string>{"b.OnDestroy"}));  // b never starts
}
