// The programmer's start: from launching the process to its main window shown, with every
// window created (the editor with its ten pages among them), against a bare Qt program that
// shows one window with a line of text and a status line (so that both load the fonts),
// measured in the same run. Both run offscreen on a fresh home and end once shown.
//
// Usage: startup_ui_bench [RUNS]   (default 15). Prints the medians and their ratio.

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QStatusBar>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

// Runs the program and returns its wall time in milliseconds; negative when it failed.
double TimedRun(const std::vector<std::string>& argv, const std::vector<std::string>& extra_env) {
  std::vector<std::string> env_strings;
  for (char** e = environ; *e; ++e) env_strings.emplace_back(*e);
  env_strings.insert(env_strings.end(), extra_env.begin(), extra_env.end());
  std::vector<char*> env;
  for (std::string& e : env_strings) env.push_back(e.data());
  env.push_back(nullptr);
  std::vector<std::string> args_copy = argv;
  std::vector<char*> args;
  for (std::string& a : args_copy) args.push_back(a.data());
  args.push_back(nullptr);
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = -1;
  if (posix_spawn(&pid, args[0], nullptr, nullptr, args.data(), env.data()) != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  const auto end = std::chrono::steady_clock::now();
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
  return std::chrono::duration<double, std::milli>(end - start).count();
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

int BareWindow(int argc, char** argv) {
  QApplication app(argc, argv);
  QMainWindow window;
  window.setCentralWidget(new QLabel("VYN IP/GSM"));
  window.statusBar()->showMessage("ready");
  window.resize(640, 480);
  window.show();
  QTimer::singleShot(0, [] { std::_Exit(0); });
  return app.exec();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::string(argv[1]) == "--bare") return BareWindow(argc, argv);
  const int runs = argc > 1 ? std::max(3, std::atoi(argv[1])) : 15;
  const fs::path self = fs::canonical("/proc/self/exe");
  const std::string programmer = (self.parent_path() / "vyn-programmer").string();
  const fs::path home = fs::temp_directory_path() / ("vyn-start-bench-" + std::to_string(getpid()));
  fs::create_directories(home);
  const std::vector<std::string> env = {
      "QT_QPA_PLATFORM=offscreen", "VYN_QUIT_WHEN_SHOWN=1", "HOME=" + home.string(),
      "XDG_DATA_HOME=" + (home / "data").string(), "XDG_DOCUMENTS_DIR=" + (home / "docs").string()};
  // The first start prepares the data folder; it is not counted.
  if (TimedRun({programmer}, env) < 0) {
    std::fprintf(stderr, "startup_ui_bench: %s did not start\n", programmer.c_str());
    return 1;
  }
  std::vector<double> program_ms, bare_ms;
  for (int i = 0; i < runs; ++i) {
    program_ms.push_back(TimedRun({programmer}, env));
    bare_ms.push_back(TimedRun({self.string(), "--bare"}, env));
  }
  fs::remove_all(home);
  const double program = Median(program_ms);
  const double bare = Median(bare_ms);
  std::printf(
      "start to a shown main window, median of %d: programmer %.1f ms, bare Qt window %.1f ms\n",
      runs, program, bare);
  std::printf("ratio %.2f (goal at most 1.5)\n", program / bare);
  return 0;
}
