#pragma once

// Ctrl+C (SIGINT) and SIGTERM as a flag that a command looks at in its own loop, instead of
// ending the program at once: the command ends what it has begun (the exchange is cancelled as
// its Cancel button does, the Zix's radio receiver is switched off) before it exits. The
// handlers in force before come back when the object goes.

#include <csignal>

namespace vyn::cli {

class InterruptFlag {
 public:
  InterruptFlag();
  ~InterruptFlag();
  InterruptFlag(const InterruptFlag&) = delete;
  InterruptFlag& operator=(const InterruptFlag&) = delete;

  // Whether Ctrl+C or SIGTERM came since the flag was made.
  bool raised() const;

 private:
  struct sigaction previous_int_ {};
  struct sigaction previous_term_ {};
};

}  // namespace vyn::cli
