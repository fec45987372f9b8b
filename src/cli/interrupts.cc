/*
 * Three ways of handling SIGINT and SIGTERM. The constructor of each of HeldWriteInterrupts,
 * ExchangeInterrupts and WaitInterrupts resets its own globals and installs its handler, and its
 * destructor restores the handlers saved by Install. Those saved handlers sit in one pair of
 * globals, which is why only one object may exist at a time. The handlers touch only sig_atomic_t
 * values, a lock-free atomic, write, raise, sigaction and _exit; the held-write messages are
 * formatted into fixed buffers in the constructor, before the handler can run.
 */
#include "cli/interrupts.h"

#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstring>
#include <ctime>

namespace vyn::cli {
namespace {

// What the handlers use: only async-signal-safe calls and lock-free values. The texts are made
// before the handlers are installed.
volatile std::sig_atomic_t g_armed = 0;
volatile std::sig_atomic_t g_held = 0;
volatile std::sig_atomic_t g_presses = 0;
volatile std::sig_atomic_t g_stop = 0;
volatile std::sig_atomic_t g_wait_stop = 0;
std::atomic<long long> g_last_press_ms{-1};
static_assert(std::atomic<long long>::is_always_lock_free);

constexpr std::size_t kTextSize = 512;
char g_held_text[kTextSize];
char g_partial_text[kTextSize];

void WriteText(const char* text) {
  // write may take fewer bytes than asked, so the loop continues from where it stopped; an error
  // or a zero-byte write ends it silently.
  std::size_t left = std::strlen(text);
  while (left > 0) {
    const ssize_t n = ::write(STDERR_FILENO, text, left);
    if (n <= 0) return;
    text += n;
    left -= static_cast<std::size_t>(n);
  }
}

void MakeText(char (&target)[kTextSize], const std::string& text) {
  // Text longer than 511 bytes is cut; the terminator is forced because strncpy does not add one
  // when it truncates.
  std::strncpy(target, text.c_str(), kTextSize - 1);
  target[kTextSize - 1] = '\0';
}

long long MonotonicMs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  // CLOCK_MONOTONIC keeps the two-second window immune to wall-clock changes; 3 s and 250,000,000
  // ns give 3250 ms.
  return static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1'000'000;
}

void OnWriteSignal(int signal) {
  // Before Arm() the default action is restored and the signal raised again. The signal being
  // handled is blocked until the handler returns, so the re-raised one is delivered then and ends
  // the process as if no handler had been installed.
  if (g_armed == 0) {
    // Nothing in the unit has changed yet: the program ends as it would without the handler.
    struct sigaction standard {};
    standard.sa_handler = SIG_DFL;
    sigaction(signal, &standard, nullptr);
    raise(signal);
    return;
  }
  // The first stop while armed is only recorded and announced; the command keeps running.
  if (g_held == 0) {
    g_held = signal;
    WriteText(g_held_text);
    return;
  }
  WriteText(g_partial_text);
  // _exit skips atexit handlers and destructors, and it is async-signal-safe, unlike exit.
  _exit(1);
}

void OnExchangeSignal(int signal) {
  const long long now = MonotonicMs();
  const long long last = g_last_press_ms.load();
  // SIGTERM always stops. A SIGINT stops only within 2000 ms of the previous press: presses at
  // 10000 and 11500 stop, while presses at 10000 and 12500 only cancel. A last value of -1 means
  // there has been no press yet.
  if (signal == SIGTERM || (last >= 0 && now - last < ExchangeInterrupts::kSecondPressWindowMs)) {
    g_stop = 1;
  }
  g_last_press_ms = now;
  // Every signal, a stopping one included, counts as a press; Take() compares the count with
  // taken_.
  g_presses = g_presses + 1;
}

void OnWaitSignal(int) { g_wait_stop = 1; }

// The previous handlers of SIGINT and SIGTERM, put back when the object goes.
struct sigaction g_previous_int {};
struct sigaction g_previous_term {};

void Install(void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, &g_previous_int);
  sigaction(SIGTERM, &action, &g_previous_term);
}

void Restore() {
  sigaction(SIGINT, &g_previous_int, nullptr);
  sigaction(SIGTERM, &g_previous_term, nullptr);
}

// On a terminal the progress bar may stand on the line: the text starts on a clean one.
std::string LineStart() { return isatty(STDERR_FILENO) == 1 ? "\r\x1b[K" : ""; }

}  // namespace

HeldWriteInterrupts::HeldWriteInterrupts(const std::string& command, const HeldStopTexts& texts)
    : command_(command), finished_(texts.finished) {
  g_armed = 0;
  g_held = 0;
  // LineStart is evaluated once here, so the texts carry the line-erasing prefix only when stderr
  // was a terminal at construction.
  const std::string prefix = LineStart() + "vynctl " + command + ": ";
  MakeText(g_held_text, prefix + texts.held + "\n");
  MakeText(g_partial_text, prefix + texts.stopped + "\n");
  Install(OnWriteSignal);
}

HeldWriteInterrupts::~HeldWriteInterrupts() { Restore(); }

void HeldWriteInterrupts::Arm() { g_armed = 1; }

bool HeldWriteInterrupts::armed() const { return g_armed != 0; }

bool HeldWriteInterrupts::held() const { return g_held != 0; }

// Finish only adds the note; the command's own exit code passes through unchanged.
int HeldWriteInterrupts::Finish(int exit_code, std::ostream& err) const {
  if (held()) {
    err << "vynctl " << command_ << ": " << finished_ << "\n";
  }
  return exit_code;
}

ExchangeInterrupts::ExchangeInterrupts() {
  g_presses = 0;
  g_stop = 0;
  g_last_press_ms = -1;
  Install(OnExchangeSignal);
}

ExchangeInterrupts::~ExchangeInterrupts() { Restore(); }

ExchangeInterrupts::Press ExchangeInterrupts::Take() {
  // The stop is checked first and stays, since g_stop is reset only by a new object.
  if (g_stop != 0) return Press::kStop;
  const int presses = g_presses;
  // Several presses between two calls fold into one kCancel: with g_presses 3 and taken_ 1,
  // kCancel is returned once and taken_ becomes 3.
  if (presses == taken_) return Press::kNone;
  taken_ = presses;
  return Press::kCancel;
}

WaitInterrupts::WaitInterrupts() {
  g_wait_stop = 0;
  Install(OnWaitSignal);
}

WaitInterrupts::~WaitInterrupts() { Restore(); }

bool WaitInterrupts::raised() const { return g_wait_stop != 0; }

}  // namespace vyn::cli
