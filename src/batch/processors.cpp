// How many sizing threads a run starts when -j does not say: the processors this process may
// use, read from the kernel's affinity mask and the cgroup files, where the program is run.

#include "batch/processors.h"

#include <sched.h>

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>

namespace batch {
namespace {

// The processors of the process's affinity mask, which taskset and a container's cpuset narrow;
// the machine's, where the mask cannot be read.
unsigned ProcessorsInAffinity() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0) return static_cast<unsigned>(CPU_COUNT(&set));
  return std::thread::hardware_concurrency();
}

std::optional<std::string> FileText(const std::filesystem::path& path) {
  std::ifstream file(path);
  if (!file) return std::nullopt;
  std::string text(std::istreambuf_iterator<char>(file), {});
  while (!text.empty() && text.back() == '\n') text.pop_back();
  return text;
}

bool NamesController(std::string_view controllers, std::string_view wanted) {
  for (std::size_t from = 0; from <= controllers.size();) {
    const std::size_t comma = std::min(controllers.find(',', from), controllers.size());
    if (controllers.substr(from, comma - from) == wanted) return true;
    from = comma + 1;
  }
  return false;
}

// The path of this process's cgroup in a hierarchy, from its line in /proc/self/cgroup
// ("ID:CONTROLLERS:/path"): the unified one (cgroup v2) names no controllers, and cgroup v1's
// with the CPU quota names "cpu" among its own.
std::optional<std::filesystem::path> OwnCgroup(std::string_view controller) {
  std::ifstream lines("/proc/self/cgroup");
  for (std::string line; std::getline(lines, line);) {
    const std::size_t first = line.find(':');
    const std::size_t second = line.find(':', first + 1);
    if (first == std::string::npos || second == std::string::npos) continue;
    const std::string_view controllers =
        std::string_view(line).substr(first + 1, second - first - 1);
    if (controller.empty() ? controllers.empty() : NamesController(controllers, controller)) {
      return std::filesystem::path(line.substr(second + 1)).relative_path();
    }
  }
  return std::nullopt;
}

// A cgroup's quota as cgroup v2 writes it, "QUOTA PERIOD", from either version's files.
using QuotaReader = std::optional<std::string> (*)(const std::filesystem::path& folder);

std::optional<std::string> UnifiedQuota(const std::filesystem::path& folder) {
  return FileText(folder / "cpu.max");
}

std::optional<std::string> CfsQuota(const std::filesystem::path& folder) {
  const std::optional<std::string> quota = FileText(folder / "cpu.cfs_quota_us");
  const std::optional<std::string> period = FileText(folder / "cpu.cfs_period_us");
  if (!quota || !period) return std::nullopt;
  return *quota + ' ' + *period;  // no quota is -1, which reads as none
}

struct Hierarchy {
  std::string_view controller;
  const char* mounted;
  QuotaReader quota;
};

// Where the kernel's hierarchies are mounted by systemd: the unified one alone, or beside
// cgroup v1's.
constexpr Hierarchy kHierarchies[] = {{"", "/sys/fs/cgroup", UnifiedQuota},
                                      {"", "/sys/fs/cgroup/unified", UnifiedQuota},
                                      {"cpu", "/sys/fs/cgroup/cpu", CfsQuota}};

// The tightest quota of the process's cgroups and of those above them.
std::optional<unsigned> CgroupQuota() {
  std::optional<unsigned> tightest;
  for (const Hierarchy& hierarchy : kHierarchies) {
    std::optional<std::filesystem::path> own = OwnCgroup(hierarchy.controller);
    if (!own) continue;
    for (std::filesystem::path cgroup = *own;; cgroup = cgroup.parent_path()) {
      if (const std::optional<std::string> cpuMax = hierarchy.quota(hierarchy.mounted / cgroup)) {
        if (const std::optional<unsigned> quota = ProcessorsOfQuota(*cpuMax)) {
          tightest = std::min(tightest.value_or(*quota), *quota);
        }
      }
      if (cgroup.empty()) break;
    }
  }
  return tightest;
}

}  // namespace

std::optional<unsigned> ProcessorsOfQuota(std::string_view cpuMax) {
  const std::size_t space = cpuMax.find(' ');
  if (space == std::string_view::npos) return std::nullopt;
  const auto number = [](std::string_view text) -> std::optional<unsigned long long> {
    unsigned long long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end == text.data()) return std::nullopt;
    return value;
  };
  const std::optional<unsigned long long> quota = number(cpuMax.substr(0, space));
  const std::optional<unsigned long long> period = number(cpuMax.substr(space + 1));
  if (!quota || !period || *period == 0) return std::nullopt;
  return static_cast<unsigned>(std::max(1ULL, (*quota + *period - 1) / *period));
}

unsigned WorkersForThisMachine() {
  unsigned processors = ProcessorsInAffinity();
  if (const std::optional<unsigned> quota = CgroupQuota())
    processors = std::min(processors, *quota);
  return std::max(1U, processors);
}

}  // namespace batch
