#include "saving/unfinished_name.h"

#include <dirent.h>
#include <fcntl.h>
#include <pthread.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cstring>

namespace saving {
namespace {

// A save's hidden file and folder, for a few saves at once.
constexpr std::size_t kSlots = 8;
constexpr std::size_t kMostPath = 4096;

struct Slot {
  std::atomic<bool> taken{false};   // by a living UnfinishedName
  std::atomic<bool> listed{false};  // its path and kind complete, for a handler to read
  UnfinishedName::Kind kind = UnfinishedName::Kind::File;
  char path[kMostPath] = {};
};

std::array<Slot, kSlots> slots;

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
bool IsDotOrDotDot(const char* name) {
  return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

// The files in a folder, read with the system call itself: readdir may allocate, which a signal
// handler must not.
void EmptyFolder(const char* path) {
  const int fd = ::open(path, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return;
  alignas(8) static char entries[4096];
  for (;;) {
    const long got = ::syscall(SYS_getdents64, fd, entries, sizeof entries);
    if (got <= 0) break;
    for (long at = 0; at < got;) {
      // The layout of struct linux_dirent64: inode, offset, record length, type, name.
      unsigned short length = 0;
      std::memcpy(&length, entries + at + 16, sizeof length);
      const char* name = entries + at + 19;
      if (!IsDotOrDotDot(name)) ::unlinkat(fd, name, 0);
      at += length;
    }
  }
  ::close(fd);
}
#else
// The page's file system in memory outlives no signal.
void EmptyFolder(const char*) {}
#endif

void RemoveListed(UnfinishedName::Kind kind) {
  for (Slot& slot : slots) {
    if (!slot.listed.load() || slot.kind != kind) continue;
    if (kind == UnfinishedName::Kind::File) {
      ::unlink(slot.path);
    } else {
      EmptyFolder(slot.path);
      ::rmdir(slot.path);
    }
  }
}

}  // namespace

UnfinishedName::UnfinishedName(const std::string& path, Kind kind) {
  if (path.size() >= kMostPath) return;
  for (std::size_t index = 0; index < slots.size(); ++index) {
    Slot& slot = slots[index];
    if (slot.taken.exchange(true)) continue;
    std::memcpy(slot.path, path.c_str(), path.size() + 1);
    slot.kind = kind;
    slot.listed.store(true);
    slot_ = static_cast<int>(index);
    return;
  }
}

UnfinishedName::~UnfinishedName() {
  if (slot_ < 0) return;
  Slot& slot = slots[static_cast<std::size_t>(slot_)];
  slot.listed.store(false);
  slot.taken.store(false);
}

void RemoveUnfinishedNames() {
  // A folder can go only once it is empty.
  RemoveListed(UnfinishedName::Kind::File);
  RemoveListed(UnfinishedName::Kind::Folder);
}

EndingSignalsHeld::EndingSignalsHeld() {
  sigset_t ending;
  sigemptyset(&ending);
  for (const int signal : kEndingSignals) sigaddset(&ending, signal);
  pthread_sigmask(SIG_BLOCK, &ending, &previous_);
}

EndingSignalsHeld::~EndingSignalsHeld() { pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }

}  // namespace saving
