#pragma once
// Behaviour attached to an Object. The engine calls, in the frame order written in Engine.h:
//   Awake    once, when the object is created (or first becomes active, if created inactive);
//   Start    once, before the component's first Update (so fields set right after creation are in place);
//   Update   every frame while the object is active in its hierarchy and the component is enabled;
//   FixedUpdate  every fixed step of scaled time (0.02 s) under the same conditions;
//   OnDestroy    when the object is destroyed (only for components that were awoken).
#include <cstdint>
#include <vector>

#include "engine/core/Routine.h"

namespace engine {

class Engine;
class Object;
struct Transform;

class Component {
  public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    virtual void Awake() {}
    virtual void Start() {}
    virtual void Update(float /*dt*/) {}
    virtual void FixedUpdate() {}
    virtual void OnDestroy() {}

    Object* gameObject = nullptr;
    bool enabled = true;

    Engine& engine() const;
    Transform& transform() const;

    RoutineId StartRoutine(Routine routine);
    void StopRoutine(RoutineId id);
    void StopAllRoutines();

    bool awoken() const { return awoken_; }
    bool started() const { return started_; }
    // Set by engine/ui's Widget: the renderer walks every component of the tree for each frame it
    // looks at and tells widgets apart by this flag rather than by a cast.
    bool isWidget() const { return isWidget_; }

  protected:
    bool isWidget_ = false;

  private:
    friend class Engine;
    friend class Object;
    friend class Scheduler;
    uint64_t order_ = 0;  // creation order across the whole engine
    bool awoken_ = false;
    bool started_ = false;
    bool pendingStart_ = false;
    size_t startIndex_ = 0;  // slot in the engine's pending-start list while pendingStart_
    bool destroyed_ = false;
    bool activeInHierarchy_ = true;  // mirror of the object's, so the frame loop stays in this allocation
    // The routines it started; ended ones are dropped when the list outgrows routineIdsLimit_.
    static constexpr size_t kRoutineIdsLimit = 16;
    std::vector<uint64_t> routineIds_;
    size_t routineIdsLimit_ = kRoutineIdsLimit;
};

}  // namespace engine
