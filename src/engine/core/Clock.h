#pragma once
// Where "now" comes from (the system clock, or a manual one tests and --now move). Not the frame
// loop's times (Time), not a date value (DateTime), not the game calendar (TimeSystem in play/).

#include "engine/core/DateTime.h"

namespace engine {

// Where "now" comes from. The game asks an IClock, never the system, so tests can pin the date.
class IClock {
  public:
    virtual ~IClock();
    virtual DateTime Now() const = 0;
};

// The machine's local wall-clock time.
class SystemClock final : public IClock {
  public:
    DateTime Now() const override;
};

// A clock that only moves when told to.
class ManualClock final : public IClock {
  public:
    explicit ManualClock(DateTime start = {}) : now_(start) {}

    DateTime Now() const override { return now_; }
    void Set(DateTime now) { now_ = now; }
    // Fractions of a second add up: 60 steps of 1/60 s are exactly one second.
    void Advance(double seconds) { now_ = now_.AddSeconds(seconds); }

  private:
    DateTime now_;
};

}  // namespace engine
