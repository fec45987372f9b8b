// The programmer's start: from launching the process to its main window shown, with every
// window created (the editor with its ten pages among them), against two references measured
// in the same run, all offscreen on a fresh home and ended once shown:
// - a bare Qt program that shows one window with a line of text and a status line (so that
//   both load the fonts);
// - the floor of building the windows at all: the same bare window, and before it as many
//   windows and controls of each Qt class as the programmer creates (counted from the
//   programmer's own windows in this run), laid out in grids on tab pages.
// The second ratio says how much the programmer adds to the controls it builds.
//
// Usage: startup_ui_bench [RUNS]   (default 15). Prints the medians and their ratios.

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/session/session.h"
#include "core/strings/string_table.h"
#include "platform/steady_clock.h"
#include "platform/xdg_folders.h"
#include "platform/zix_port_factory.h"
#include "ui/app/frm_main.h"
#include "ui/app/programmer_windows.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

// Runs the program and returns its wall time in milliseconds; negative when it failed. With
// `output`, the program's standard output goes to that file.
double TimedRun(const std::vector<std::string>& argv, const std::vector<std::string>& extra_env,
                const fs::path* output = nullptr) {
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
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (output) {
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output->c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
  }
  pid_t pid = -1;
  const int spawned = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), env.data());
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return -1;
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

// The Qt classes the floor builds, each with how one is made; a class the programmer derives
// from counts as its Qt base.
struct FloorClass {
  const char* name;
  std::function<QWidget*(int number)> make;
};

const std::vector<FloorClass>& FloorClasses() {
  static const std::vector<FloorClass> classes = {
      {"QLabel", [](int n) { return new QLabel(QString("Caption of control %1:").arg(n)); }},
      {"QLineEdit", [](int n) { return new QLineEdit(QString::number(n)); }},
      {"QCheckBox", [](int n) { return new QCheckBox(QString("Check box %1").arg(n)); }},
      {"QRadioButton", [](int n) { return new QRadioButton(QString("Choice %1").arg(n)); }},
      {"QComboBox", [](int) { return new QComboBox; }},
      {"QGroupBox", [](int n) { return new QGroupBox(QString("Group %1").arg(n)); }},
      {"QPushButton", [](int n) { return new QPushButton(QString("Button %1").arg(n)); }},
      {"QToolButton", [](int) { return new QToolButton; }},
      {"QProgressBar", [](int) { return new QProgressBar; }},
      {"QTableWidget", [](int) { return new QTableWidget(8, 4); }},
      {"QTabWidget", [](int) { return new QTabWidget; }},
  };
  return classes;
}

// The controls of the programmer's windows by their Qt class, the items of the choice lists
// ("items") and the windows ("windows"). Controls that a Qt control makes for itself (a spin
// box's line edit, a tab bar's scroll buttons) are not counted.
std::map<std::string, int> CountProgrammerWidgets() {
  std::map<std::string, int> counts;
  for (QWidget* widget : QApplication::allWidgets()) {
    if (widget->isWindow() && qobject_cast<QDialog*>(widget)) ++counts["windows"];
    QWidget* parent = widget->parentWidget();
    if (qobject_cast<QAbstractSpinBox*>(parent) || qobject_cast<QComboBox*>(parent) ||
        qobject_cast<QTabBar*>(parent))
      continue;
    for (const FloorClass& floor_class : FloorClasses()) {
      if (!widget->inherits(floor_class.name)) continue;
      ++counts[floor_class.name];
      if (auto* combo = qobject_cast<QComboBox*>(widget)) counts["items"] += combo->count();
      break;
    }
  }
  return counts;
}

// Creates the programmer's windows as the programmer does and prints their controls' counts
// as "class=count,..." on stdout.
int CountMode(int argc, char** argv) {
  QApplication app(argc, argv);
  vyn::Session session;
  vyn::SteadyClock clock;
  vyn::ui::ProgrammerSetup setup;
  setup.environment = vyn::SystemStartupEnvironment({});
  setup.port = vyn::MakeZixPortFromEnvironment();
  setup.clock = &clock;
  auto windows = std::make_unique<vyn::ui::ProgrammerWindows>(vyn::StringTable::Builtin(), session,
                                                              std::move(setup));
  std::string line;
  for (const auto& [name, count] : CountProgrammerWidgets())
    line += (line.empty() ? "" : ",") + name + "=" + std::to_string(count);
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);
  std::_Exit(0);
}

// Builds the counted controls: the windows, each with ten tab pages, and the controls spread
// over all pages in two-column grids.
void BuildFloor(const std::string& counts_text, std::vector<std::unique_ptr<QWidget>>& windows) {
  std::map<std::string, int> counts;
  std::stringstream in(counts_text);
  for (std::string entry; std::getline(in, entry, ',');) {
    const auto equals = entry.find('=');
    if (equals != std::string::npos)
      counts[entry.substr(0, equals)] = std::atoi(entry.c_str() + equals + 1);
  }
  std::vector<QGridLayout*> pages;
  for (int w = 0; w < std::max(1, counts["windows"]); ++w) {
    auto& window = windows.emplace_back(std::make_unique<QDialog>());
    auto* tabs = new QTabWidget(window.get());
    for (int p = 0; p < 10; ++p) {
      auto* page = new QWidget;
      pages.push_back(new QGridLayout(page));
      tabs->addTab(page, QString("Page %1").arg(p + 1));
    }
  }
  int placed = 0;
  std::vector<QComboBox*> combos;
  for (const FloorClass& floor_class : FloorClasses()) {
    for (int i = 0; i < counts[floor_class.name]; ++i, ++placed) {
      QGridLayout* grid = pages[static_cast<std::size_t>(placed) % pages.size()];
      QWidget* widget = floor_class.make(i);
      if (auto* combo = qobject_cast<QComboBox*>(widget)) combos.push_back(combo);
      grid->addWidget(widget, grid->count() / 2, grid->count() % 2);
    }
  }
  const int items = counts["items"];
  for (std::size_t c = 0; c < combos.size(); ++c) {
    QStringList texts;
    for (int i = 0; i < items / static_cast<int>(combos.size()); ++i)
      texts << QString("Choice %1").arg(i);
    combos[c]->addItems(texts);
  }
}

int BareWindow(int argc, char** argv, const std::string& floor) {
  QApplication app(argc, argv);
  std::vector<std::unique_ptr<QWidget>> floor_windows;
  if (!floor.empty()) BuildFloor(floor, floor_windows);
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
  if (argc > 1 && std::string(argv[1]) == "--bare") return BareWindow(argc, argv, "");
  if (argc > 2 && std::string(argv[1]) == "--floor") return BareWindow(argc, argv, argv[2]);
  if (argc > 1 && std::string(argv[1]) == "--count") return CountMode(argc, argv);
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
  const fs::path counted = home / "counts.txt";
  std::string counts;
  if (TimedRun({self.string(), "--count"}, env, &counted) >= 0) {
    std::FILE* file = std::fopen(counted.c_str(), "r");
    char line[4096] = {};
    if (file && std::fgets(line, sizeof line, file)) counts = line;
    if (file) std::fclose(file);
    while (!counts.empty() && counts.back() == '\n') counts.pop_back();
  }
  if (counts.empty()) {
    std::fprintf(stderr, "startup_ui_bench: the programmer's controls could not be counted\n");
    return 1;
  }
  std::vector<double> program_ms, bare_ms, floor_ms;
  for (int i = 0; i < runs; ++i) {
    program_ms.push_back(TimedRun({programmer}, env));
    bare_ms.push_back(TimedRun({self.string(), "--bare"}, env));
    floor_ms.push_back(TimedRun({self.string(), "--floor", counts}, env));
  }
  fs::remove_all(home);
  if (std::min({*std::min_element(program_ms.begin(), program_ms.end()),
                *std::min_element(bare_ms.begin(), bare_ms.end()),
                *std::min_element(floor_ms.begin(), floor_ms.end())}) < 0) {
    std::fprintf(stderr, "startup_ui_bench: a run failed\n");
    return 1;
  }
  const double program = Median(program_ms);
  const double bare = Median(bare_ms);
  const double floor = Median(floor_ms);
  std::printf("the programmer's windows hold %s\n", counts.c_str());
  std::printf(
      "start to a shown main window, median of %d: programmer %.1f ms, bare Qt window %.1f ms,"
      " bare Qt window after building the same controls %.1f ms\n",
      runs, program, bare, floor);
  std::printf("ratio to the bare window %.2f (goal at most 1.5)\n", program / bare);
  std::printf(
      "ratio to the same controls built bare %.2f; their floor alone is %.2f of the bare"
      " window\n",
      program / floor, floor / bare);
  return 0;
}
