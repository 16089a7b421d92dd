#pragma once

#include <memory>
#include <optional>
#include <string_view>

#include "batch/row_pipeline.h"

namespace batch {

// Calculates rows on `workers` threads besides the caller's reading and one writing thread; one
// worker or fewer gives the serial pipeline, with no thread at all, and so does a system that
// refuses to start the writing thread and a first worker.
std::unique_ptr<RowPipeline> Pipeline(const Table& rows, RowWriter& writer, unsigned workers);

// As many workers as the processors this process may use, as nproc counts them (its affinity
// mask: taskset, a container's cpuset), and no more than its cgroup's CPU quota allows.
unsigned WorkersForThisMachine();

// The processors a cgroup v2 cpu.max ("QUOTA PERIOD", or "max PERIOD" for none) allows, a part of
// one counting as one.
std::optional<unsigned> ProcessorsOfQuota(std::string_view cpuMax);

}  // namespace batch
