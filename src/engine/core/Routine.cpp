#include "engine/core/Routine.h"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"

namespace engine {

namespace {
// Waits that land a hair past a frame boundary through float rounding still count as due.
constexpr double kDueSlack = 1e-9;

bool HeapLater(const auto& a, const auto& b) {
    if (a.due != b.due) return a.due > b.due;
    return a.order > b.order;
}
}  // namespace

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (handle_) handle_.destroy();
        handle_ = o.handle_;
        o.handle_ = nullptr;
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(Handle h) noexcept {
    auto& p = h.promise();
    if (p.continuation) return p.continuation;
    if (p.scheduler) p.scheduler->MarkFinished(p.taskId);
    return std::noop_coroutine();
}

void Routine::promise_type::unhandled_exception() {
    std::string what = "unknown exception";
    try {
        throw;
    } catch (const std::exception& e) {
        what = e.what();
    } catch (...) {
    }
    Log::Error("Routine stopped by an exception: " + what);
    // The whole chain ends: a nested routine's parent does not go on as if it had succeeded.
    if (scheduler) scheduler->MarkFinished(taskId);
    continuation = nullptr;
}

void Routine::promise_type::SchedAwaiter::await_suspend(std::coroutine_handle<> h) {
    if (kind == 0)
        scheduler->WaitTimed(taskId, h, seconds);
    else
        scheduler->WaitPolled(taskId, h, std::move(condition));
}

std::coroutine_handle<> Routine::promise_type::ChildAwaiter::await_suspend(Handle h) noexcept {
    auto& cp = child.handle().promise();
    cp.scheduler = parent->scheduler;
    cp.taskId = parent->taskId;
    cp.continuation = h;
    return child.handle();
}

Scheduler::~Scheduler() {
    StopAll();
}

RoutineId Scheduler::Start(Routine routine, Component* owner) {
    if (!routine.valid()) return {};
    uint64_t id = nextId_++;
    Task& t = tasks_[id];
    t.order = id;
    t.owner = owner;
    t.root = routine.Release();
    t.root.promise().scheduler = this;
    t.root.promise().taskId = id;
    t.resumeAt = t.root;
    if (owner) Remember(*owner, id);
    RunTask(id);
    return RoutineId{tasks_.count(id) ? id : 0};
}

void Scheduler::Remember(Component& owner, uint64_t id) {
    // In a long list an ended routine's id stays (stopping it again does nothing) until the list
    // doubles: a map's start-up owns thousands of routines, and taking each out as it ended was a
    // search through all of them.
    auto& ids = owner.routineIds_;
    if (ids.size() >= owner.routineIdsLimit_) {
        std::erase_if(ids, [this](uint64_t i) { return tasks_.count(i) == 0; });
        owner.routineIdsLimit_ = std::max<size_t>(Component::kRoutineIdsLimit, 2 * ids.size());
    }
    ids.push_back(id);
}

void Scheduler::RunTask(uint64_t id) {
    auto it = tasks_.find(id);
    if (it == tasks_.end()) return;
    Task& t = it->second;
    t.state = State::Running;
    std::coroutine_handle<> at = t.resumeAt;
    t.running++;
    at.resume();
    // The routine may have started others (rehashing the map) or been stopped from inside.
    it = tasks_.find(id);
    if (it == tasks_.end()) return;
    Task& after = it->second;
    after.running--;
    if (after.running == 0 && (after.killed || after.state == State::Finished)) Destroy(id);
}

void Scheduler::WaitTimed(uint64_t id, std::coroutine_handle<> at, double seconds) {
    Task& t = tasks_.at(id);
    t.resumeAt = at;
    t.state = State::Timed;
    t.due = now_ + (seconds > 0 ? seconds : 0);
    heap_.push_back({t.due, t.order, id});
    std::push_heap(heap_.begin(), heap_.end(), [](auto& a, auto& b) { return HeapLater(a, b); });
}

void Scheduler::WaitPolled(uint64_t id, std::coroutine_handle<> at, std::function<bool()> condition) {
    Task& t = tasks_.at(id);
    t.resumeAt = at;
    t.state = State::Polled;
    t.condition = std::move(condition);
    polled_.push_back(id);
}

void Scheduler::MarkFinished(uint64_t id) {
    auto it = tasks_.find(id);
    if (it != tasks_.end()) it->second.state = State::Finished;
}

void Scheduler::Destroy(uint64_t id) {
    auto it = tasks_.find(id);
    if (it == tasks_.end()) return;
    Task t = std::move(it->second);
    tasks_.erase(it);
    // A short list (most components own a routine or two) loses the id at once, so stopping them all
    // looks at live ones only; a long one is trimmed when it doubles (Remember).
    if (t.owner && t.owner->routineIds_.size() <= Component::kRoutineIdsLimit) {
        auto& ids = t.owner->routineIds_;
        ids.erase(std::remove(ids.begin(), ids.end(), id), ids.end());
    }
    // Destroying the root frame also destroys any nested routine it was awaiting.
    if (t.root) t.root.destroy();
}

void Scheduler::Stop(RoutineId rid) {
    auto it = tasks_.find(rid.value);
    if (it == tasks_.end()) return;
    if (it->second.running > 0) {
        it->second.killed = true;  // ends when it next suspends
        return;
    }
    Destroy(rid.value);
}

void Scheduler::StopAllOf(const Component* owner) {
    if (!owner) return;
    std::vector<uint64_t> ids = owner->routineIds_;
    for (uint64_t id : ids)
        Stop(RoutineId{id});
}

void Scheduler::StopAll() {
    std::vector<uint64_t> ids;
    ids.reserve(tasks_.size());
    for (auto& [id, t] : tasks_)
        ids.push_back(id);
    for (uint64_t id : ids)
        Stop(RoutineId{id});
    heap_.clear();
    polled_.clear();
    parked_.clear();
}

bool Scheduler::IsRunning(RoutineId rid) const {
    auto it = tasks_.find(rid.value);
    return it != tasks_.end() && !it->second.killed && it->second.state != State::Finished;
}

bool Scheduler::OwnerActive(const Component* owner) {
    return owner == nullptr || (owner->gameObject != nullptr && owner->gameObject->activeInHierarchy());
}

void Scheduler::Resume(double now) {
    now_ = now;
    batch_.clear();
    auto later = [](auto& a, auto& b) { return HeapLater(a, b); };
    while (!heap_.empty() && heap_.front().due <= now + kDueSlack) {
        HeapEntry e = heap_.front();
        std::pop_heap(heap_.begin(), heap_.end(), later);
        heap_.pop_back();
        auto it = tasks_.find(e.id);
        // Entries of stopped routines are dropped lazily here.
        if (it == tasks_.end() || it->second.state != State::Timed || it->second.due != e.due) continue;
        batch_.push_back({e.due, e.order, e.id});
    }
    if (!polled_.empty()) {
        std::vector<uint64_t> still;
        for (uint64_t id : polled_) {
            auto it = tasks_.find(id);
            if (it == tasks_.end() || it->second.state != State::Polled) continue;
            if (it->second.condition && it->second.condition())
                batch_.push_back({now, it->second.order, id});
            else
                still.push_back(id);
        }
        polled_.swap(still);
    }
    if (!parked_.empty()) {
        std::vector<uint64_t> still;
        for (uint64_t id : parked_) {
            auto it = tasks_.find(id);
            if (it == tasks_.end()) continue;
            if (OwnerActive(it->second.owner))
                batch_.push_back({now, it->second.order, id});
            else
                still.push_back(id);
        }
        parked_.swap(still);
    }
    std::stable_sort(batch_.begin(), batch_.end(), [](const Due& a, const Due& b) {
        if (a.due != b.due) return a.due < b.due;
        return a.order < b.order;
    });
    // Routines started or re-armed while this batch runs wait for the next frame.
    std::vector<Due> run;
    run.swap(batch_);
    for (const Due& d : run) {
        auto it = tasks_.find(d.id);
        if (it == tasks_.end() || it->second.killed) continue;
        Task& t = it->second;
        if (!OwnerActive(t.owner)) {
            // An inactive object's routines stand still until it is active again.
            t.state = State::Parked;
            parked_.push_back(d.id);
            continue;
        }
        RunTask(d.id);
    }
    run.clear();
    batch_.swap(run);
}

}  // namespace engine
