#pragma once
// The engine: owns the objects of the running scene, steps the frame loop, and holds the scheduler,
// the tweens, the one random generator and the services.
//
// Frame order (Step):
//   1. input        queued InputEvents go to the input handler; keys pressed this frame are readable;
//                   the HTTP client is polled
//   2. fixed steps  FixedUpdate for every 0.02 s of accumulated scaled time
//   3. starts       Start of components awoken since, whose object is active (before their first Update)
//   4. update       Update(deltaTime) of every started, enabled, active component in creation order
//   5. routines     timed routines that are due resume (by due time, then start order)
//   6. tweens       tweens advance by deltaTime
//   7. destroys     objects passed to Destroy are destroyed; a requested scene load happens here
//   8. draw         the draw hook, if any
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Input.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Routine.h"
#include "engine/core/Services.h"
#include "engine/core/Time.h"
#include "engine/core/Tween.h"

namespace engine {

// A template: the data and components an instantiated object gets. build() adds components and
// children; their Awake runs when build() returns.
struct Template {
    std::string name;
    std::function<void(Object&)> build;
};

class Engine {
  public:
    explicit Engine(uint64_t seed = 0);
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;
    ~Engine();

    Time time;
    Services services;

    Random& random() { return random_; }
    // The menu side's draws (quests, the player's id) on a stream of their own from the same seed, so
    // visits to the menu never change the maps and disasters a seed gives.
    Random& metaRandom() { return metaRandom_; }
    Scheduler& scheduler() { return scheduler_; }
    TweenManager& tweens() { return tweens_; }

    // --- objects ---
    // A new active object. Components added to it wake at once (outside a build).
    Object* CreateObject(std::string name, Object* parent = nullptr);
    // Creates the object, runs the template's build, then Awake of everything it added.
    Object* Instantiate(const Template& t, Object* parent = nullptr);
    // Runs f with Awake held back, then wakes what f created in creation order (scene builders).
    void Build(const std::function<void()>& f);
    void Destroy(Object* object);           // at the end of this frame
    void DestroyImmediate(Object* object);  // now (never on the object whose code is running)
    // Every child of parent, now, in one pass (reloading a big map).
    void DestroyChildrenImmediate(Object* parent);
    const std::vector<Object*>& roots() const { return roots_; }
    size_t ObjectCount() const { return objects_.size(); }
    // Room for this many more objects before a big build (a map), so the index is not regrown on the way.
    void ReserveObjects(size_t more) { objects_.reserve(objects_.size() + more); }
    // The live object with that id, or null once it is destroyed.
    Object* FindById(uint64_t id) const {
        auto it = objects_.find(id);
        // The engine owns its objects; a look-up hands them out as it did through their owning pointers.
        return it == objects_.end() || it->second.destroyed_ ? nullptr : const_cast<Object*>(&it->second);
    }
    // First active object of that name, depth-first from the roots.
    Object* Find(std::string_view name, bool includeInactive = false) const;
    template <class T>
    T* FindComponent(bool includeInactive = false) const {
        for (const Slot& s : allComponents_)
            if (s.c && (includeInactive || s.c->gameObject->activeInHierarchy()))
                if (auto* t = dynamic_cast<T*>(s.c)) return t;
        return nullptr;
    }

    // --- scenes ---
    using SceneBuilder = std::function<void(Engine&)>;
    void RegisterScene(const std::string& name, SceneBuilder builder);
    bool HasScene(const std::string& name) const { return scenes_.count(name) > 0; }
    // Loads at the end of the current frame: every root not marked dontDestroyOnLoad is destroyed
    // and the new scene is built. Returns false for an unknown scene.
    bool LoadScene(const std::string& name);
    bool LoadSceneNow(const std::string& name);
    const std::string& sceneName() const { return sceneName_; }

    // --- loop ---
    void PushInput(InputEvent e) { pendingInput_.push_back(std::move(e)); }
    void SetInputHandler(IInputHandler* h) { inputHandler_ = h; }
    bool GetKeyDown(Key k) const;
    void SetDrawHook(std::function<void(Engine&)> f) { drawHook_ = std::move(f); }
    // One frame of the given unscaled length (clamped to Time::kMaxDeltaTime).
    void Step(float unscaledDeltaTime);
    // Frames of dt until `seconds` of unscaled time have passed (the last frame may be shorter).
    void Advance(double seconds, float dt = 1.0f / 60.0f);

  private:
    friend class Object;
    friend class Component;

    void OnComponentAdded(Component* c, bool updates, bool fixed);
    void EndBuild();
    void WakeObject(Object* o);
    void Wake(Component* c);
    void OnBecameActive(Object* o);
    void DestroyNow(Object* o, bool detach = true);
    void ProcessDestroys();
    void DoLoadScene(const std::string& name);
    void RunStarts();
    void ReindexStarts();
    void RunUpdates(float dt);
    void RunFixed();

    Random random_;
    Random metaRandom_;
    Scheduler scheduler_;
    TweenManager tweens_;

    // The objects live in the map's nodes, which never move: one allocation per object.
    std::unordered_map<uint64_t, Object> objects_;
    std::vector<Object*> roots_;
    // Every component in creation order; c is null where one was destroyed (compacted at frame end).
    struct Slot {
        uint64_t order;
        Component* c;
    };
    std::vector<Slot> allComponents_;
    std::vector<Slot> updateList_;  // those that override Update
    std::vector<Slot> fixedList_;   // those that override FixedUpdate
    size_t nullSlots_ = 0;
    std::vector<Component*> pendingStart_;
    bool startsSorted_ = true;
    bool startsToCheck_ = false;
    std::vector<Component*> pendingAwake_;
    int buildDepth_ = 0;
    std::vector<uint64_t> pendingDestroy_;
    uint64_t nextObjectId_ = 1;
    uint64_t nextComponentOrder_ = 1;
    double fixedAccumulator_ = 0;

    std::map<std::string, SceneBuilder> scenes_;
    std::string sceneName_;
    std::string pendingScene_;

    std::vector<InputEvent> pendingInput_;
    std::vector<Key> keysDown_;
    IInputHandler* inputHandler_ = nullptr;
    std::function<void(Engine&)> drawHook_;
};

}  // namespace engine
