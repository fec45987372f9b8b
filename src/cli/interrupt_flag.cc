/*
 * Installs a handler for SIGINT and SIGTERM that only sets a sig_atomic_t flag read by raised();
 * the constructor resets the flag and saves the previous handlers, which the destructor puts back.
 */
#include "cli/interrupt_flag.h"

namespace vyn::cli {
namespace {

volatile std::sig_atomic_t g_raised = 0;
void OnSignal(int) { g_raised = 1; }

}  // namespace

InterruptFlag::InterruptFlag() {
  g_raised = 0;
  struct sigaction action {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, &previous_int_);
  sigaction(SIGTERM, &action, &previous_term_);
}

InterruptFlag::~InterruptFlag() {
  sigaction(SIGINT, &previous_int_, nullptr);
  sigaction(SIGTERM, &previous_term_, nullptr);
}

bool InterruptFlag::raised() const { return g_raised != 0; }

}  // namespace vyn::cli
