// Start-up and peak memory of programs that show one window, each launched in turn on the X display
// of $DISPLAY. Start-up is the time from spawning a program to the server mapping its window, as
// the server's MapNotify event tells it; no polling, so the figure has no sampling step. The window
// is then closed the way its close box closes it, and the kernel reports the peak resident memory
// of the program's whole life.
//
// Usage: startup-bench ROUNDS PROGRAM TOOLKIT_FLOOR FORM_FLOOR
// Every round launches each program once, a different one first each round, so drift in the
// machine's load falls on all of them alike. One round before them warms the caches and is not
// counted. Prints one row per floor and figure (see bench_row.h), and ends with status 1 when a
// figure missed its target.

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bench_row.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kMapTimeoutMs = 30'000;
constexpr int kExitTimeoutMs = 10'000;
constexpr double kKibPerMib = 1024;

struct Program {
  std::string name;
  std::string path;
};

struct Launch {
  double seconds = 0;
  double cpuToMapSeconds = 0;
  double peakMib = 0;
  double cpuSeconds = 0;
};

// What the kernel counted of a process's whole life.
struct Usage {
  double peakMib = 0;
  double cpuSeconds = 0;
};

[[noreturn]] void Die(const std::string& message) {
  std::cerr << "startup-bench: " << message << '\n';
  std::exit(2);
}

double Seconds(const timeval& time) {
  return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) / 1e6;
}

// The processor time a running process has had so far, all its threads, from the scheduler's own
// accounts: nanoseconds, where /proc/PID/stat counts ticks of 10 ms.
double CpuSecondsSoFar(pid_t pid) {
  double seconds = 0;
  for (const auto& task :
       std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task")) {
    std::ifstream schedstat(task.path() / "schedstat");
    unsigned long long onCpuNs = 0;
    if (schedstat >> onCpuNs) seconds += static_cast<double>(onCpuNs) / 1e9;
  }
  return seconds;
}

// A descriptor that becomes readable when the process ends, so one poll() waits for either the
// window or the death of the program that should have shown it.
class ProcessHandle {
 public:
  explicit ProcessHandle(pid_t pid)
      : pid_(pid), fd_(static_cast<int>(syscall(SYS_pidfd_open, pid, 0))) {
    if (fd_ < 0) Die("pidfd_open failed");
  }
  ~ProcessHandle() { ::close(fd_); }
  ProcessHandle(const ProcessHandle&) = delete;
  ProcessHandle& operator=(const ProcessHandle&) = delete;

  pid_t Pid() const { return pid_; }
  int Fd() const { return fd_; }

  bool WaitForExit(int timeoutMs) const {
    pollfd exited{fd_, POLLIN, 0};
    return poll(&exited, 1, timeoutMs) > 0;
  }

  // Reaps the process, which must have ended normally.
  Usage Reap(const Program& program) const {
    int status = 0;
    rusage usage{};
    if (wait4(pid_, &status, 0, &usage) != pid_) Die("wait4 failed for " + program.name);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      Die(program.name + " did not end normally when its window was closed");
    }
    return {static_cast<double>(usage.ru_maxrss) / kKibPerMib,
            Seconds(usage.ru_utime) + Seconds(usage.ru_stime)};
  }

 private:
  pid_t pid_;
  int fd_;
};

class XServer {
 public:
  XServer() : display_(XOpenDisplay(nullptr)) {
    if (display_ == nullptr) Die("cannot open the X display; is DISPLAY set?");
    // A program's main window is a child of the root, so its mapping reaches us from there.
    XSelectInput(display_, DefaultRootWindow(display_), SubstructureNotifyMask);
    pidAtom_ = XInternAtom(display_, "_NET_WM_PID", False);
    protocolsAtom_ = XInternAtom(display_, "WM_PROTOCOLS", False);
    deleteWindowAtom_ = XInternAtom(display_, "WM_DELETE_WINDOW", False);
    // Xvfb starts with the pointer at the middle of the screen, where the program centres its
    // window: the pointer over an edit would have it load the text cursor's images while starting,
    // which no floor does. In a corner it is over none of them.
    const Window root = DefaultRootWindow(display_);
    const int screen = DefaultScreen(display_);
    XWarpPointer(display_, None, root, 0, 0, 0, 0, DisplayWidth(display_, screen) - 1,
                 DisplayHeight(display_, screen) - 1);
    XSync(display_, False);
  }
  ~XServer() { XCloseDisplay(display_); }
  XServer(const XServer&) = delete;
  XServer& operator=(const XServer&) = delete;

  struct Mapped {
    Window window;
    Clock::time_point when;
  };

  // The first window of the process to be mapped, or none when the process ends first.
  std::optional<Mapped> WaitForWindowOf(const ProcessHandle& process) {
    for (;;) {
      while (XPending(display_) > 0) {
        XEvent event;
        XNextEvent(display_, &event);
        const Clock::time_point when = Clock::now();
        if (event.type == MapNotify && OwnerPid(event.xmap.window) == process.Pid()) {
          return Mapped{event.xmap.window, when};
        }
      }
      std::array<pollfd, 2> waits{
          {{ConnectionNumber(display_), POLLIN, 0}, {process.Fd(), POLLIN, 0}}};
      if (poll(waits.data(), waits.size(), kMapTimeoutMs) <= 0) return std::nullopt;
      if ((waits[1].revents & POLLIN) != 0 && XPending(display_) == 0) return std::nullopt;
    }
  }

  // What the close box of a window manager sends.
  void AskToClose(Window window) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = protocolsAtom_;
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(deleteWindowAtom_);
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display_, window, False, NoEventMask, &event);
    XFlush(display_);
  }

 private:
  pid_t OwnerPid(Window window) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    pid_t pid = 0;
    if (XGetWindowProperty(display_, window, pidAtom_, 0, 1, False, AnyPropertyType, &type, &format,
                           &count, &remaining, &data) == Success &&
        data != nullptr) {
      if (format == 32 && count == 1) pid = static_cast<pid_t>(*reinterpret_cast<long*>(data));
      XFree(data);
    }
    return pid;
  }

  Display* display_;
  Atom pidAtom_;
  Atom protocolsAtom_;
  Atom deleteWindowAtom_;
};

Launch LaunchOnce(XServer& server, const Program& program) {
  std::string path = program.path;
  std::array<char*, 2> arguments{path.data(), nullptr};
  pid_t pid = 0;
  const Clock::time_point start = Clock::now();
  if (posix_spawn(&pid, path.c_str(), nullptr, nullptr, arguments.data(), environ) != 0) {
    Die("cannot start " + path);
  }
  const ProcessHandle process(pid);
  const auto mapped = server.WaitForWindowOf(process);
  if (!mapped) {
    kill(pid, SIGKILL);
    Die(program.name + " showed no window");
  }
  const double cpuToMap = CpuSecondsSoFar(pid);
  server.AskToClose(mapped->window);
  if (!process.WaitForExit(kExitTimeoutMs)) {
    kill(pid, SIGKILL);
    Die(program.name + " did not end when its window was closed");
  }
  const Usage usage = process.Reap(program);
  return {std::chrono::duration<double>(mapped->when - start).count(), cpuToMap, usage.peakMib,
          usage.cpuSeconds};
}

// The floors in the order of the command line, each with the ratio the program may reach.
struct Floor {
  std::string_view name;
  bench::Target startUp;
  bench::Target memory;
};
// The one-label window is the gate: what the window costs beyond the least window Qt shows. The
// form's floor tells how much of that is the window's own doing rather than its form's.
constexpr std::array<Floor, 2> kFloors{{
    {"bare Qt window, one label", {bench::Limit::RatioAtMost, 1.4}, {}},
    {"same form, bare main", {bench::Limit::RatioAtMost, 1.1}, {bench::Limit::RatioAtMost, 1.1}},
}};

}  // namespace

int main(int argc, char* argv[]) {
  if (argc != 3 + static_cast<int>(kFloors.size())) {
    Die("usage: startup-bench ROUNDS PROGRAM TOOLKIT_FLOOR FORM_FLOOR");
  }
  const int rounds = std::atoi(argv[1]);
  const std::vector<Program> programs{
      {"program", argv[2]}, {"toolkit floor", argv[3]}, {"form floor", argv[4]}};

  XServer server;
  std::vector<std::vector<Launch>> launches(programs.size());
  for (int round = 0; round <= rounds; ++round) {
    for (std::size_t turn = 0; turn < programs.size(); ++turn) {
      const std::size_t which = (static_cast<std::size_t>(round) + turn) % programs.size();
      const Launch launch = LaunchOnce(server, programs[which]);
      if (round > 0) launches[which].push_back(launch);
    }
  }

  const std::vector<Launch>& ours = launches.front();
  bool met = true;
  for (std::size_t i = 0; i < kFloors.size(); ++i) {
    const Floor& floor = kFloors[i];
    const std::vector<Launch>& theirs = launches[i + 1];
    met &= bench::PrintRow("Start-up: spawn to window mapped (ms)", floor.name,
                           bench::Figures(ours, &Launch::seconds, 1e3),
                           bench::Figures(theirs, &Launch::seconds, 1e3), floor.startUp,
                           bench::Spread::Shown);
    // Processor time, to the window and over the whole life: unlike the time to the window, the
    // other work on a busy machine does not stretch it.
    bench::PrintRow("CPU time, spawn to window mapped (ms)", floor.name,
                    bench::Figures(ours, &Launch::cpuToMapSeconds, 1e3),
                    bench::Figures(theirs, &Launch::cpuToMapSeconds, 1e3), {},
                    bench::Spread::Shown);
    bench::PrintRow("CPU time, start to close (ms)", floor.name,
                    bench::Figures(ours, &Launch::cpuSeconds, 1e3),
                    bench::Figures(theirs, &Launch::cpuSeconds, 1e3), {}, bench::Spread::Shown);
    met &= bench::PrintRow("Peak memory, RSS (MiB)", floor.name,
                           bench::Figures(ours, &Launch::peakMib, 1),
                           bench::Figures(theirs, &Launch::peakMib, 1), floor.memory);
  }
  return met ? 0 : 1;
}
