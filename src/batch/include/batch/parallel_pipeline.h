#pragma once

#include <memory>

#include "batch/row_pipeline.h"

namespace batch {

// Calculates rows on `workers` threads besides the caller's reading and one writing thread; one
// worker or fewer gives the serial pipeline, with no thread at all, and so does a system that
// refuses to start the writing thread and a first worker.
std::unique_ptr<RowPipeline> Pipeline(const Table& rows, RowWriter& writer, unsigned workers);

}  // namespace batch
