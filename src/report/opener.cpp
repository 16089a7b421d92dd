#include "report/opener.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/pidfd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QSocketNotifier>
#include <array>
#include <utility>

namespace report {
namespace {

constexpr const char* kOpener = "xdg-open";

// Only the exit code of the opener is of interest: it keeps the program's output and error streams,
// and gets no input, so it can never wait for the user on a terminal.
pid_t Spawn(const QByteArray& address) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  std::array<char*, 3> arguments{const_cast<char*>(kOpener), const_cast<char*>(address.data()),
                                 nullptr};
  pid_t child = 0;
  const int error = posix_spawnp(&child, kOpener, &actions, nullptr, arguments.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  return error == 0 ? child : 0;
}

// A process descriptor becomes readable when the process ends, so the event loop can wait for it
// like for any file. The watch belongs to the application object: when the program ends first,
// the opener is left to run on.
void WatchExit(pid_t child, OpenerExited exited) {
  const int process = pidfd_open(child, 0);
  // Kernels older than 5.3 cannot watch a process this way; the opener then runs unwatched.
  if (process < 0) return;
  auto* const watch =
      new QSocketNotifier(process, QSocketNotifier::Read, QCoreApplication::instance());
  QObject::connect(watch, &QSocketNotifier::activated, watch,
                   [watch, child, process, exited = std::move(exited)] {
                     watch->setEnabled(false);
                     watch->deleteLater();
                     int status = 0;
                     const bool reaped = ::waitpid(child, &status, WNOHANG) == child;
                     ::close(process);
                     if (reaped) exited(WIFEXITED(status) && WEXITSTATUS(status) == 0);
                   });
}

}  // namespace

bool StartOpener(const QUrl& file, OpenerExited exited) {
  const pid_t child = Spawn(file.toEncoded());
  if (child == 0) return false;
  WatchExit(child, std::move(exited));
  return true;
}

}  // namespace report
