/*
 * Builds the hidden names of unfinished saves and clears away those whose process has died. The
 * name carries the process id, so HiddenName and ProcessOf must keep to the same pattern.
 * RemoveStaleSaves takes each name in the folder through the tests in turn: the pattern, the
 * process, then the owner, type and lock of what it opens. Only what passes them all is unlinked,
 * relative to the open folder.
 */
#include "saving/hidden_name.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdint>
#include <filesystem>
#include <random>
#include <system_error>

namespace saving {
namespace {

constexpr std::string_view kFileEnd = ".part";
constexpr std::string_view kFolderEnd = ".saving";
constexpr std::string_view kDigits = "0123456789abcdefghijklmnopqrstuvwxyz";
constexpr std::size_t kMostName = NAME_MAX;

std::string_view EndOf(Hidden kind) { return kind == Hidden::File ? kFileEnd : kFolderEnd; }

std::string RandomLetters() {
  thread_local std::mt19937_64 engine{std::random_device{}()};
  std::string letters;
  // Digits come out lowest first: 71 gives "z" (35), then "1". A 64-bit value needs at most 13.
  for (std::uint64_t value = engine(); value != 0; value /= kDigits.size()) {
    letters += kDigits[value % kDigits.size()];
  }
  return letters.empty() ? std::string("0") : letters;
}

// The longest start of `text` of at most `room` bytes that ends at a character's boundary.
std::string_view FirstBytes(std::string_view text, std::size_t room) {
  if (text.size() <= room) return text;
  // text[end] is the first byte cut off; while it continues a character, the cut moves back. A
  // two-byte character with room for one byte is dropped whole.
  std::size_t end = room;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  return text.substr(0, end);
}

bool AllOf(std::string_view text, std::string_view allowed) {
  return !text.empty() && text.find_first_not_of(allowed) == std::string_view::npos;
}

// The process id of a name of HiddenName's pattern for `kind`, or 0 for any other name.
pid_t ProcessOf(std::string_view name, Hidden kind) {
  const std::string_view end = EndOf(kind);
  if (!name.starts_with('.') || !name.ends_with(end)) return 0;
  name.remove_suffix(end.size());
  // The last dot starts the tag, so dots in the user's own file name do no harm:
  // ".a.xlsx.4242-z1.part" gives "4242-z1".
  const std::size_t tagStart = name.rfind('.');
  if (tagStart == 0 || tagStart == std::string_view::npos) return 0;
  const std::string_view tag = name.substr(tagStart + 1);
  const std::size_t dash = tag.find('-');
  // Digits alone are let through because from_chars would take a minus sign, and kill treats a
  // negative id as a process group.
  if (dash == std::string_view::npos || !AllOf(tag.substr(dash + 1), kDigits) ||
      !AllOf(tag.substr(0, dash), kDigits.substr(0, 10))) {
    return 0;
  }
  pid_t process = 0;
  const auto [next, error] = std::from_chars(tag.data(), tag.data() + dash, process);
  return error == std::errc() && next == tag.data() + dash ? process : 0;
}

// Signal 0 only asks whether the process exists. EPERM means it does, under another user, so it
// counts as living.
bool ProcessIsGone(pid_t process) { return ::kill(process, 0) != 0 && errno == ESRCH; }

// Opens the leftover `name` of `folder` and takes its lock, which a living save holds: -1 when
// it is not one of this user's of the right kind, or is still being saved.
int OpenStale(int folder, const char* name, Hidden kind) {
  // O_NOFOLLOW refuses a symbolic link under the name, and O_NONBLOCK keeps a FIFO from stalling
  // the open.
  const int flags =
      O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK | (kind == Hidden::Folder ? O_DIRECTORY : 0);
  const int fd = ::openat(folder, name, flags);
  if (fd < 0) return -1;
  struct stat status {};
  const bool ours = ::fstat(fd, &status) == 0 && status.st_uid == ::geteuid() &&
                    (kind == Hidden::Folder ? S_ISDIR(status.st_mode) && (status.st_mode & 077) == 0
                                            : S_ISREG(status.st_mode));
  if (!ours || ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd);
    return -1;
  }
  // The lock lasts as long as this descriptor, which the caller closes after the removal.
  return fd;
}

// The files a save and its library put in its private folder; nothing else is removed from it.
void RemoveFilesIn(int privateFolder) {
  std::error_code error;
  const std::filesystem::path path = "/proc/self/fd/" + std::to_string(privateFolder);
  for (const auto& entry : std::filesystem::directory_iterator(path, error)) {
    struct stat status {};
    const std::string name = entry.path().filename().string();
    // A link is judged and removed as itself, not its target. A subfolder stays, and then the
    // private folder cannot be removed either.
    if (::fstatat(privateFolder, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0 &&
        !S_ISDIR(status.st_mode)) {
      ::unlinkat(privateFolder, name.c_str(), 0);
    }
  }
}

bool RemoveStale(int folder, const std::string& name) {
  for (const Hidden kind : {Hidden::File, Hidden::Folder}) {
    const pid_t process = ProcessOf(name, kind);
    if (process <= 0 || !ProcessIsGone(process)) continue;
    const int fd = OpenStale(folder, name.c_str(), kind);
    if (fd < 0) return false;
    if (kind == Hidden::Folder) RemoveFilesIn(fd);
    const bool removed =
        ::unlinkat(folder, name.c_str(), kind == Hidden::Folder ? AT_REMOVEDIR : 0) == 0;
    ::close(fd);
    return removed;
  }
  return false;
}

}  // namespace

std::string HiddenName(std::string_view name, Hidden kind) {
  const std::string tag = "." + std::to_string(::getpid()) + "-" + RandomLetters();
  const std::string_view end = EndOf(kind);
  // For process 4242 and 13 letters the tag takes 19 bytes and ".part" 5, leaving 255 - 1 - 19 - 5
  // = 230 for the name.
  const std::size_t room = kMostName - 1 - tag.size() - end.size();
  return "." + std::string(FirstBytes(name, room)) + tag + std::string(end);
}

void RemoveStaleSaves(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  bool removed = false;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    // RemoveStale stands first so that || cannot skip it once something has been removed.
    removed = RemoveStale(fd, entry.path().filename().string()) || removed;
  }
  if (removed) ::fsync(fd);
  ::close(fd);
}

}  // namespace saving
