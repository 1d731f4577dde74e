#include "engine/core/Engine.h"

#include <algorithm>
#include <unordered_set>

#include "engine/core/Log.h"

namespace engine {

Engine::Engine(uint64_t seed) : random_(seed), metaRandom_(seed ^ 0x9e3779b97f4a7c15ull) {}

Engine::~Engine() {
    // Tear the scene down while the scheduler and tweens are still alive.
    std::vector<Object*> roots = roots_;
    for (Object* r : roots)
        DestroyNow(r);
    scheduler_.StopAll();
}

Object* Engine::CreateObject(std::string name, Object* parent) {
    uint64_t id = nextObjectId_++;
    Object* raw = &objects_.try_emplace(id, Object::Key{}, this, id, std::move(name)).first->second;
    if (!parent) {
        roots_.push_back(raw);
        return raw;
    }
    // Straight under its parent: a map's thousands of tiles never pass through the roots.
    raw->parent_ = parent;
    parent->children_.push_back(raw);
    parent->ChildrenChanged();
    raw->RefreshActive(parent->activeInHierarchy_);
    return raw;
}

Object* Engine::Instantiate(const Template& t, Object* parent) {
    // Build's work without wrapping it in a function object: a map instantiates thousands of tiles.
    ++buildDepth_;
    Object* o = CreateObject(t.name, parent);
    if (t.build) t.build(*o);
    EndBuild();
    return o;
}

void Engine::Build(const std::function<void()>& f) {
    ++buildDepth_;
    f();
    EndBuild();
}

void Engine::EndBuild() {
    --buildDepth_;
    if (buildDepth_ > 0) return;
    // Awake may itself add components; those wake in this same pass.
    for (size_t i = 0; i < pendingAwake_.size(); ++i) {
        Component* c = pendingAwake_[i];
        if (c && !c->destroyed_ && c->gameObject->activeInHierarchy()) Wake(c);
    }
    pendingAwake_.clear();
}

void Engine::OnComponentAdded(Component* c, bool updates, bool fixed) {
    c->order_ = nextComponentOrder_++;
    allComponents_.push_back({c->order_, c});
    if (updates) updateList_.push_back({c->order_, c});
    if (fixed) fixedList_.push_back({c->order_, c});
    if (buildDepth_ > 0)
        pendingAwake_.push_back(c);
    else if (c->gameObject->activeInHierarchy())
        Wake(c);
}

void Engine::Wake(Component* c) {
    if (c->awoken_ || c->destroyed_) return;
    c->awoken_ = true;
    c->pendingStart_ = true;
    c->startIndex_ = pendingStart_.size();
    pendingStart_.push_back(c);
    startsSorted_ = false;
    startsToCheck_ = true;
    c->Awake();
}

void Engine::WakeObject(Object* o) {
    // Index loop: Awake may add components to its own object.
    for (size_t i = 0; i < o->components_.size(); ++i) {
        Component* c = o->components_[i].get();
        if (!c->awoken_) Wake(c);
    }
}

void Engine::OnBecameActive(Object* o) {
    // A component that waited for its object may start now.
    startsToCheck_ = true;
    // Objects made inside a build wake when the build ends.
    if (buildDepth_ > 0) return;
    WakeObject(o);
}

void Engine::Destroy(Object* o) {
    if (!o || o->destroyed_ || o->destroyPending_) return;
    o->destroyPending_ = true;
    pendingDestroy_.push_back(o->id_);
}

void Engine::DestroyImmediate(Object* o) {
    if (!o || o->destroyed_) return;
    DestroyNow(o);
}

void Engine::DestroyChildrenImmediate(Object* parent) {
    if (!parent || parent->destroyed_) return;
    std::vector<Object*> kids = parent->children_;
    for (Object* k : kids)
        if (!k->destroyed_) DestroyNow(k, /*detach=*/false);
    // An OnDestroy may have parented something new here; keep only what is still alive.
    if (parent->children_ == kids) {
        parent->children_.clear();
    } else {
        std::unordered_set<Object*> gone(kids.begin(), kids.end());
        std::erase_if(parent->children_, [&](Object* c) { return gone.count(c) > 0; });
    }
    parent->ChildrenChanged();
}

void Engine::DestroyNow(Object* o, bool detach) {
    o->destroyed_ = true;
    for (auto& c : o->components_) {
        Component* comp = c.get();
        comp->destroyed_ = true;
        scheduler_.StopAllOf(comp);
        if (comp->awoken_) comp->OnDestroy();
    }
    std::vector<Object*> kids = o->children_;
    for (Object* k : kids)
        if (!k->destroyed_) DestroyNow(k, /*detach=*/false);
    o->children_.clear();
    tweens_.Kill(o);
    for (auto& c : o->components_) {
        Component* comp = c.get();
        for (std::vector<Slot>* list : {&allComponents_, &updateList_, &fixedList_}) {
            auto slot = std::lower_bound(list->begin(), list->end(), comp->order_,
                                         [](const Slot& s, uint64_t order) { return s.order < order; });
            if (slot != list->end() && slot->c == comp) {
                slot->c = nullptr;
                ++nullSlots_;
            }
        }
        // O(1): big maps destroy thousands of components that never started.
        if (comp->pendingStart_ && comp->startIndex_ < pendingStart_.size() &&
            pendingStart_[comp->startIndex_] == comp)
            pendingStart_[comp->startIndex_] = nullptr;
        std::replace(pendingAwake_.begin(), pendingAwake_.end(), comp, static_cast<Component*>(nullptr));
    }
    if (detach) {
        auto& list = o->parent_ ? o->parent_->children_ : roots_;
        list.erase(std::remove(list.begin(), list.end(), o), list.end());
        if (o->parent_) o->parent_->ChildrenChanged();
    }
    objects_.erase(o->id_);
}

void Engine::ProcessDestroys() {
    if (!pendingDestroy_.empty()) {
        std::vector<uint64_t> ids;
        ids.swap(pendingDestroy_);
        for (uint64_t id : ids) {
            auto it = objects_.find(id);
            if (it != objects_.end() && !it->second.destroyed_) DestroyNow(&it->second);
        }
    }
    if (nullSlots_ > 0) {
        for (std::vector<Slot>* list : {&allComponents_, &updateList_, &fixedList_})
            std::erase_if(*list, [](const Slot& s) { return s.c == nullptr; });
        nullSlots_ = 0;
    }
}

Object* Engine::Find(std::string_view name, bool includeInactive) const {
    for (Object* r : roots_) {
        if (!includeInactive && !r->activeInHierarchy()) continue;
        if (r->name == name) return r;
        std::vector<Object*> stack(r->children_.rbegin(), r->children_.rend());
        while (!stack.empty()) {
            Object* o = stack.back();
            stack.pop_back();
            if (!includeInactive && !o->activeInHierarchy()) continue;
            if (o->name == name) return o;
            stack.insert(stack.end(), o->children_.rbegin(), o->children_.rend());
        }
    }
    return nullptr;
}

void Engine::RegisterScene(const std::string& name, SceneBuilder builder) {
    scenes_[name] = std::move(builder);
}

bool Engine::LoadScene(const std::string& name) {
    if (!HasScene(name)) {
        Log::Error("Unknown scene: " + name);
        return false;
    }
    pendingScene_ = name;
    return true;
}

bool Engine::LoadSceneNow(const std::string& name) {
    if (!HasScene(name)) {
        Log::Error("Unknown scene: " + name);
        return false;
    }
    ProcessDestroys();
    DoLoadScene(name);
    return true;
}

void Engine::DoLoadScene(const std::string& name) {
    std::vector<Object*> roots = roots_;
    for (Object* r : roots)
        if (!r->dontDestroyOnLoad && !r->destroyed_) DestroyNow(r);
    ProcessDestroys();
    sceneName_ = name;
    SceneBuilder builder = scenes_.at(name);
    Build([&] { builder(*this); });
}

bool Engine::GetKeyDown(Key k) const {
    return std::find(keysDown_.begin(), keysDown_.end(), k) != keysDown_.end();
}

void Engine::RunFixed() {
    fixedAccumulator_ += time.deltaTime;
    while (fixedAccumulator_ + 1e-9 >= Time::kFixedDeltaTime) {
        fixedAccumulator_ -= Time::kFixedDeltaTime;
        size_t n = fixedList_.size();
        for (size_t i = 0; i < n; ++i) {
            Component* c = fixedList_[i].c;
            if (c && c->started_ && c->enabled && !c->destroyed_ && c->activeInHierarchy_) c->FixedUpdate();
        }
    }
}

void Engine::RunStarts() {
    // What still waits is inactive (or disabled, which is looked at every frame): nothing can start
    // until something wakes or becomes active, and a loaded map leaves hundreds waiting.
    if (pendingStart_.empty() || !startsToCheck_) return;
    startsToCheck_ = false;
    if (!startsSorted_) {
        // Creation order, whatever order they woke in. Slots stay valid while Starts run, so a Start
        // that destroys another pending component nulls its slot instead of leaving a dangling pointer.
        std::erase(pendingStart_, nullptr);
        // They mostly woke in creation order already (a loaded map wakes thousands at once).
        auto created = [](Component* a, Component* b) { return a->order_ < b->order_; };
        if (!std::is_sorted(pendingStart_.begin(), pendingStart_.end(), created))
            std::sort(pendingStart_.begin(), pendingStart_.end(), created);
        ReindexStarts();
        startsSorted_ = true;
    }
    // Components woken during these Starts land after n and wait for the next frame.
    const size_t n = pendingStart_.size();
    bool started = false;
    for (size_t i = 0; i < n; ++i) {
        Component* c = pendingStart_[i];
        if (!c || c->destroyed_) continue;
        if (!c->gameObject->activeInHierarchy()) continue;  // waits, keeps its slot
        if (!c->enabled) {
            startsToCheck_ = true;  // enabled is a plain field: nobody tells us when it changes
            continue;
        }
        pendingStart_[i] = nullptr;
        c->pendingStart_ = false;
        c->started_ = true;
        started = true;
        c->Start();
    }
    if (!started) return;
    std::erase(pendingStart_, nullptr);
    ReindexStarts();
}

void Engine::ReindexStarts() {
    for (size_t i = 0; i < pendingStart_.size(); ++i)
        pendingStart_[i]->startIndex_ = i;
}

void Engine::RunUpdates(float dt) {
    size_t n = updateList_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = updateList_[i].c;
        if (c && c->started_ && c->enabled && !c->destroyed_ && c->activeInHierarchy_) c->Update(dt);
    }
}

void Engine::Step(float unscaled) {
    if (!(unscaled > 0)) unscaled = 0;  // also catches NaN
    unscaled = std::min(unscaled, Time::kMaxDeltaTime);
    time.unscaledDeltaTime = unscaled;
    time.deltaTime = unscaled * time.timeScale;
    time.unscaledTime += unscaled;
    time.time += time.deltaTime;
    time.frameCount++;

    // 1. input
    keysDown_.clear();
    std::vector<InputEvent> input;
    input.swap(pendingInput_);
    for (const InputEvent& e : input) {
        if (e.type == InputEvent::Type::KeyDown) keysDown_.push_back(e.key);
        if (inputHandler_) inputHandler_->HandleInput(e);
    }
    services.http.Poll();
    // 2-4.
    RunFixed();
    RunStarts();
    RunUpdates(time.deltaTime);
    // 5. routines
    scheduler_.Resume(time.time);
    // 6. tweens
    tweens_.Update(time.deltaTime, time.unscaledDeltaTime);
    // 7. destroys, scene load
    ProcessDestroys();
    if (!pendingScene_.empty()) {
        std::string name;
        name.swap(pendingScene_);
        DoLoadScene(name);
    }
    // 8. draw
    if (drawHook_) drawHook_(*this);
}

void Engine::Advance(double seconds, float dt) {
    double left = seconds;
    while (left > 1e-9) {
        float step = static_cast<float>(std::min<double>(dt, left));
        Step(step);
        left -= step;
    }
}

}  // namespace engine
