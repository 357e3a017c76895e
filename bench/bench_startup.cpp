// Start-up as a user waits for it: each run starts the program afresh (`fretlore
// --quit-after-first-paint`) and times from the start of the process to the moment it reports that
// the main window (or, with the splash on, the splash) has painted for the first time.
//
//   cold: the texture cache ($XDG_CACHE_HOME/fretlore) emptied before each start
//   warm: the cache left by an earlier start
//
// The program beside this benchmark is started, or the one FRETLORE_EXE names. Under Xvfb the
// windows are really mapped; without a display the offscreen platform is used.
//
// Budget: the main window painted (splash off) and the splash painted (splash on), medians under
// 150 ms.
//
//   bareQtWindow: the floor, the least any Qt window costs here: bare_qt_window beside this
//   benchmark, a plain 790 x 717 widget that paints once and links Qt Widgets alone (none of the
//   program's libraries or work). The program's start is judged by its ratio to this one, run in
//   the same session: within 1.2x.
//
//   cmake --build build -j2 --target fretlore bench_startup
//   xvfb-run -a ./build/bench_startup                    # or without xvfb-run: offscreen
//   ./build/bench_startup --benchmark_filter=Warm

#include "app/settings.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kRuns = 11;


std::string programPath()
{
    if (const char* exe = std::getenv("FRETLORE_EXE"))
        return exe;
    const QString self = QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
    return (QFileInfo(self).absolutePath() + QStringLiteral("/fretlore")).toStdString();
}

// A configuration folder with the splash on or off, and a cache folder of its own.
class Home {
public:
    explicit Home(bool splash)
    {
        if (!config_.isValid() || !cache_.isValid())
            throw std::runtime_error("no temporary folder");
        fretlore::Settings settings;
        settings.showSplash = splash;
        fretlore::writeSettings(config_.filePath(QStringLiteral("fretlore.ini")), settings);
    }

    void emptyCache() { QDir(cache_.filePath(QStringLiteral("fretlore"))).removeRecursively(); }

    // The environment of the benchmark itself, with the two folders replaced.
    std::vector<std::string> environment() const
    {
        std::vector<std::string> env;
        bool platform = false;
        for (char** e = environ; *e; ++e) {
            const std::string entry = *e;
            if (entry.starts_with("FRETLORE_CONFIG_DIR=") || entry.starts_with("XDG_CACHE_HOME="))
                continue;
            platform = platform || entry.starts_with("QT_QPA_PLATFORM=");
            env.push_back(entry);
        }
        env.push_back("FRETLORE_CONFIG_DIR=" + config_.path().toStdString());
        env.push_back("XDG_CACHE_HOME=" + cache_.path().toStdString());
        if (!platform && !std::getenv("DISPLAY"))
            env.push_back("QT_QPA_PLATFORM=offscreen");
        return env;
    }

private:
    QTemporaryDir config_;
    QTemporaryDir cache_;
};

// Starts the program once; returns the seconds until it printed `line`. With `stopThere` the
// program is ended at that point (the splash would otherwise stay its full second), else it is
// awaited and must end well.
double startOnce(const Home& home, const std::string& line, bool stopThere, bool bare = false)
{
    const std::string program =
        bare ? QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget()).dir().filePath(
                   QStringLiteral("bare_qt_window")).toStdString()
             : programPath();
    std::vector<std::string> env = home.environment();
    std::vector<char*> envp;
    for (std::string& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string flag = "--quit-after-first-paint";
    char* argv[] = {const_cast<char*>(program.c_str()), bare ? nullptr : flag.data(), nullptr};

    int out[2];
    if (pipe(out) != 0)
        throw std::runtime_error("no pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addclose(&actions, out[1]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);

    const auto start = Clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (spawned != 0) {
        close(out[0]);
        throw std::runtime_error("cannot start " + program);
    }

    std::string text;
    double seconds = -1;
    char buffer[256];
    ssize_t n = 0;
    while (seconds < 0 && (n = read(out[0], buffer, sizeof buffer)) > 0) {
        text.append(buffer, static_cast<std::size_t>(n));
        if (text.find(line + "\n") != std::string::npos)
            seconds = std::chrono::duration<double>(Clock::now() - start).count();
    }
    if (seconds >= 0 && stopThere)
        kill(pid, SIGTERM);
    while (read(out[0], buffer, sizeof buffer) > 0) {}
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (seconds < 0)
        throw std::runtime_error(program + " never reported \"" + line + "\"");
    if (!stopThere && !(WIFEXITED(status) && WEXITSTATUS(status) == 0))
        throw std::runtime_error(program + " did not end well");
    return seconds;
}

// range(0): 1 with the splash on (timed to the splash's first paint); range(1): 1 warm.
void startUp(benchmark::State& bench)
{
    const bool splash = bench.range(0) != 0;
    const bool warm = bench.range(1) != 0;
    try {
        Home home(splash);
        if (warm)
            startOnce(home, "window painted", false);
        for (auto _ : bench) {
            if (!warm)
                home.emptyCache();
            bench.SetIterationTime(startOnce(home, splash ? "splash painted" : "window painted", splash));
        }
    } catch (const std::exception& e) {
        bench.SkipWithError(e.what());
    }
}

void bareQtWindow(benchmark::State& bench)
{
    try {
        Home home(false);
        startOnce(home, "window painted", false, true);
        for (auto _ : bench)
            bench.SetIterationTime(startOnce(home, "window painted", false, true));
    } catch (const std::exception& e) {
        bench.SkipWithError(e.what());
    }
}

double fastest(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }
double slowest(const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); }

void runs(benchmark::internal::Benchmark* b)
{
    b->Iterations(1)
        ->Repetitions(kRuns)
        ->UseManualTime()
        ->ComputeStatistics("min", fastest)
        ->ComputeStatistics("max", slowest)
        ->ReportAggregatesOnly(true)
        ->Unit(benchmark::kMillisecond);
}

BENCHMARK(startUp)->Name("windowCold")->Args({0, 0})->Apply(runs);
BENCHMARK(startUp)->Name("windowWarm")->Args({0, 1})->Apply(runs);
BENCHMARK(startUp)->Name("splashCold")->Args({1, 0})->Apply(runs);
BENCHMARK(startUp)->Name("splashWarm")->Args({1, 1})->Apply(runs);
BENCHMARK(bareQtWindow)->Apply(runs);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
