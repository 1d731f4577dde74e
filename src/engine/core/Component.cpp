/*
 * Routes a component's lookups and routine calls through gameObject to the engine and its
 * scheduler, so gameObject must be set before they are used.
 */
#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/Object.h"

namespace engine {

Engine& Component::engine() const {
    return gameObject->engine();
}
Transform& Component::transform() const {
    return gameObject->transform;
}

RoutineId Component::StartRoutine(Routine routine) {
    // Once destroyed, the routine is dropped unstarted and the caller gets a default RoutineId.
    if (destroyed_) return {};
    return engine().scheduler().Start(std::move(routine), this);
}

void Component::StopRoutine(RoutineId id) {
    // Only this component's own routines.
    for (uint64_t own : routineIds_)
        if (own == id.value) {
            engine().scheduler().Stop(id);
            return;
        }
}

void Component::StopAllRoutines() {
    engine().scheduler().StopAllOf(this);
}

}  // namespace engine
