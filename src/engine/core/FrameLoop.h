#pragma once
// The window's loop, apart from any window, so a test can run it on a clock of its own.
//
// Game logic runs in frames of exactly kFrameSeconds of real time, the frames the headless mode and the
// replays run, however long the loop slept in between: no frame is stretched, merged or dropped, and a
// stall longer than Time::kMaxDeltaTime loses the rest, as the one clamped frame of such a stall did
// before. After the frames that fell due at a wake, the host shows the picture (drawing it only if it
// changed); then the loop sleeps until the next frame falls due, or a few frames longer while nothing
// moves, or until input arrives. An idle game costs its logic frames, which are cheap, and no drawing.
#include <cstdint>

namespace engine {

class Engine;

class ILoopHost {
  public:
    virtual ~ILoopHost() = default;
    // Seconds on a steady clock.
    virtual double Now() = 0;
    // Queued input into the engine, for its next frame; false once the player asked to quit.
    virtual bool Pump(Engine& engine) = 0;
    // Checked before each frame: false ends the loop.
    virtual bool KeepGoing() { return true; }
    // After each frame of logic.
    virtual void AfterFrame(Engine&) {}
    // After the frames that fell due at one wake; true when the picture changed (and was drawn).
    virtual bool Show(Engine& engine) = 0;
    // Sleeps until `deadline` on Now's clock, or less when input arrives.
    virtual void WaitUntil(double deadline) = 0;
};

// When frames fall due: one every kFrameSeconds from the first call of Due.
class FramePacer {
  public:
    static constexpr double kFrameSeconds = 1.0 / 60.0;

    // Frames owed at `now`; a gap longer than Time::kMaxDeltaTime is owed as that long.
    int Due(double now);
    // One owed frame was run.
    void Ran() { next_ += kFrameSeconds; }
    // When the next frame falls due.
    double next() const { return next_; }

  private:
    bool started_ = false;
    double next_ = 0;
};

class FrameLoop {
  public:
    // Once the picture has stood still this many frames, the loop wakes every kIdleStride frames and
    // runs the frames owed together: what changes then shows up to three frames late, input still
    // wakes it at once, and no frame of logic is lost or changed. A tween that moves every frame keeps
    // it waking every frame; one with a rate of its own wakes it at its steps, and the picture
    // changing at those steps does not count against its standing still.
    static constexpr int kStillFrames = 30;
    static constexpr int kIdleStride = 4;

    FrameLoop(Engine& engine, ILoopHost& host) : engine_(engine), host_(host) {}

    // One wake: input, the frames that fell due, Show after them, then the wait. False once the player
    // quit or the host said stop.
    bool Turn();
    // Turns until then.
    void Run();

    int64_t framesRun() const { return framesRun_; }

  private:
    // Frames from now to the one that reaches `seconds` ahead, at least 1, at most kIdleStride.
    static int FramesUntil(double seconds);

    Engine& engine_;
    ILoopHost& host_;
    FramePacer pacer_;
    int64_t framesRun_ = 0;
    int stillFrames_ = 0;
};

}  // namespace engine
