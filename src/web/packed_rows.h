#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "batch/table.h"

namespace web {

// The page's workers share no memory: rows travel between them as bytes. The run's worker sends
// the rows it has read, a calculating worker sends them back with their results. Only the same
// module packs and unpacks them, so figures travel as their bytes in memory, exactly.

void PackInputs(std::span<const batch::TableRow> rows, std::string& bytes);
// Fills `rows` with as many rows as `bytes` holds, reusing their memory.
void UnpackInputs(std::string_view bytes, std::vector<batch::TableRow>& rows);

void PackRows(std::span<const batch::TableRow> rows, std::string& bytes);
void UnpackRows(std::string_view bytes, std::vector<batch::TableRow>& rows);

}  // namespace web
