#pragma once

#include <optional>
#include <string_view>

namespace batch {

// As many workers as the processors this process may use, as nproc counts them (its affinity
// mask: taskset, a container's cpuset), and no more than its cgroup's CPU quota allows.
unsigned WorkersForThisMachine();

// The processors a cgroup v2 cpu.max ("QUOTA PERIOD", or "max PERIOD" for none) allows, a part of
// one counting as one.
std::optional<unsigned> ProcessorsOfQuota(std::string_view cpuMax);

}  // namespace batch
