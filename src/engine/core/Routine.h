#pragma once
// Timed routines: C++20 coroutines resumed by the engine's scheduler.
//
//   Routine Blink(Image* img) {
//       for (;;) { img->color.a = 0; co_await Wait{0.5}; img->color.a = 1; co_await Wait{0.5}; }
//   }
//   StartRoutine(Blink(image));
//
// A routine runs at once up to its first co_await. It can wait for
//   - Wait{seconds}     seconds of scaled time (nothing passes while the time scale is 0),
//   - NextFrame{}       the next frame's routine phase,
//   - WaitUntil{pred}   the first routine phase in which pred() is true,
//   - anything with IsDone() (an HTTP transfer, directly or through a pointer),
//   - another Routine, which then runs nested and returns here when it ends.
// Routines due in the same frame resume by due time, then in the order they were started.
#include <concepts>
#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

namespace engine {

class Component;
class Scheduler;

struct Wait {
    double seconds = 0;
};
struct NextFrame {};
struct WaitUntil {
    std::function<bool()> condition;
};

template <class T>
concept Pollable = requires(const T& t) {
    { t.IsDone() } -> std::convertible_to<bool>;
};
template <class T>
concept PollablePtr = requires(const T& t) {
    { t->IsDone() } -> std::convertible_to<bool>;
};

class Routine {
  public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = nullptr; }
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    bool valid() const { return handle_ != nullptr; }
    // Hands the coroutine over to its new owner (the scheduler).
    Handle Release() {
        Handle h = handle_;
        handle_ = nullptr;
        return h;
    }
    Handle handle() const { return handle_; }

  private:
    Handle handle_ = nullptr;
};

struct Routine::promise_type {
    Scheduler* scheduler = nullptr;
    uint64_t taskId = 0;
    std::coroutine_handle<> continuation;  // the routine that awaits this one, if nested

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle h) noexcept;
        void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();

    struct SchedAwaiter {
        Scheduler* scheduler;
        uint64_t taskId;
        int kind;  // 0 timed, 1 polled
        double seconds;
        std::function<bool()> condition;
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<> h);
        void await_resume() const noexcept {}
    };
    struct ChildAwaiter {
        Routine child;
        promise_type* parent;
        bool await_ready() const noexcept { return !child.valid() || child.handle().done(); }
        std::coroutine_handle<> await_suspend(Handle h) noexcept;
        void await_resume() noexcept {}
    };

    SchedAwaiter await_transform(Wait w) { return {scheduler, taskId, 0, w.seconds, {}}; }
    SchedAwaiter await_transform(NextFrame) {
        return {scheduler, taskId, 1, 0, [] { return true; }};
    }
    SchedAwaiter await_transform(WaitUntil w) { return {scheduler, taskId, 1, 0, std::move(w.condition)}; }
    template <Pollable P>
    SchedAwaiter await_transform(P& p) {
        return {scheduler, taskId, 1, 0, [&p] { return static_cast<bool>(p.IsDone()); }};
    }
    template <PollablePtr P>
    SchedAwaiter await_transform(const P& p) {
        P copy = p;  // keeps a shared transfer alive while we wait for it
        return {scheduler, taskId, 1, 0, [copy] { return static_cast<bool>(copy->IsDone()); }};
    }
    ChildAwaiter await_transform(Routine&& r) { return {std::move(r), this}; }
};

// Identifies a started routine; stays safe to use after the routine ended.
struct RoutineId {
    uint64_t value = 0;
    explicit operator bool() const { return value != 0; }
    friend bool operator==(RoutineId, RoutineId) = default;
};

class Scheduler {
  public:
    Scheduler() = default;
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;
    ~Scheduler();

    // Runs the routine at once up to its first wait. owner may be null (engine-level routines).
    RoutineId Start(Routine routine, Component* owner);
    void Stop(RoutineId id);
    void StopAllOf(const Component* owner);
    void StopAll();

    bool IsRunning(RoutineId id) const;
    size_t Count() const { return tasks_.size(); }

    // The routine phase of a frame: resumes everything due at scaled time `now`.
    void Resume(double now);
    double now() const { return now_; }
    void SetNow(double now) { now_ = now; }

    // Used by the awaiters.
    void WaitTimed(uint64_t task, std::coroutine_handle<> at, double seconds);
    void WaitPolled(uint64_t task, std::coroutine_handle<> at, std::function<bool()> condition);
    void MarkFinished(uint64_t task);

  private:
    enum class State { Running, Timed, Polled, Parked, Finished };
    struct Task {
        uint64_t order = 0;
        Component* owner = nullptr;
        Routine::Handle root;
        std::coroutine_handle<> resumeAt;
        State state = State::Running;
        double due = 0;
        std::function<bool()> condition;
        bool killed = false;
        int running = 0;
    };
    struct HeapEntry {
        double due;
        uint64_t order;
        uint64_t id;
    };
    struct Due {
        double due;
        uint64_t order;
        uint64_t id;
    };

    void RunTask(uint64_t id);
    void Destroy(uint64_t id);
    void Remember(Component& owner, uint64_t id);
    static bool OwnerActive(const Component* owner);

    std::unordered_map<uint64_t, Task> tasks_;
    std::vector<HeapEntry> heap_;
    std::vector<uint64_t> polled_;
    std::vector<uint64_t> parked_;
    std::vector<Due> batch_;
    uint64_t nextId_ = 1;
    double now_ = 0;
};

}  // namespace engine
