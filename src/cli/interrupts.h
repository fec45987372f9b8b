#pragma once

// Ctrl+C (SIGINT) and SIGTERM in the commands that change the unit, talk to the server or wait
// for a transmitter. One object of these classes at a time: each installs its handlers for its
// lifetime and puts the previous ones back when it goes.

#include <ostream>
#include <string>

namespace vyn::cli {

// A write to the unit must not be abandoned in the middle. Until Arm() nothing in the unit has
// changed, and a stop ends the program at once, as the signal's default does. From Arm() on (the
// first block is about to be written) the first stop is held: stderr says that the write is
// being finished, and the command runs on to its end, verification and retries included;
// Finish() then says that the stop was held and keeps the command's exit code. A second stop
// ends the program at once with exit 1 and says that the unit now holds a partial configuration
// and must be written again.
//
// Every command that writes to the unit uses it the same way:
//
//   HeldWriteInterrupts interrupts("write");
//   link.SetBeforeBlockWrite([&interrupts] { interrupts.Arm(); });
//   ... the flow ...
//   return interrupts.Finish(exit_code, err);
//
// A write that does not go through the Zix link calls Arm() itself before it sends the first
// thing that changes the unit.
//
// What the three lines say (after "vynctl COMMAND: "): a write's by default; the firmware update
// gives its own.
struct HeldStopTexts {
  const char* held =
      "stop held: the write to the unit is being finished and verified (a second "
      "Ctrl+C stops at once and leaves the unit half-written)";
  const char* stopped =
      "stopped during the write: the unit now holds a partial configuration and must be "
      "written again";
  const char* finished = "the stop was held until the write to the unit had ended";
};

class HeldWriteInterrupts {
 public:
  explicit HeldWriteInterrupts(const std::string& command, const HeldStopTexts& texts = {});
  ~HeldWriteInterrupts();
  HeldWriteInterrupts(const HeldWriteInterrupts&) = delete;
  HeldWriteInterrupts& operator=(const HeldWriteInterrupts&) = delete;

  // From now on a stop is held; safe to call again.
  void Arm();
  bool armed() const;
  // Whether a stop came while armed.
  bool held() const;
  // After the write: says on `err` that a stop was held, if one was, and returns `exit_code`.
  int Finish(int exit_code, std::ostream& err) const;

 private:
  std::string command_;
  std::string finished_;
};

// Ctrl+C during a server exchange: each press is one press of the Cancel button, taken once; a
// second press within two seconds of the one before, or SIGTERM, stops the exchange at once.
class ExchangeInterrupts {
 public:
  enum class Press { kNone, kCancel, kStop };
  static constexpr long long kSecondPressWindowMs = 2000;

  ExchangeInterrupts();
  ~ExchangeInterrupts();
  ExchangeInterrupts(const ExchangeInterrupts&) = delete;
  ExchangeInterrupts& operator=(const ExchangeInterrupts&) = delete;

  // What came since the last call: a stop (which stays), one new press, or nothing.
  Press Take();

 private:
  int taken_ = 0;
};

// Ctrl+C or SIGTERM while a command waits for a transmitter: a flag that the wait looks at
// before every tick, so the command ends as the waiting dialog's abort button does (learning
// switches the Zix's radio receiver off before the link closes).
class WaitInterrupts {
 public:
  WaitInterrupts();
  ~WaitInterrupts();
  WaitInterrupts(const WaitInterrupts&) = delete;
  WaitInterrupts& operator=(const WaitInterrupts&) = delete;

  // Whether a stop came since the object was made.
  bool raised() const;
};

}  // namespace vyn::cli
