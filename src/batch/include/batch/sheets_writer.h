#pragma once

#include <cstdint>
#include <ctime>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "batch/columns.h"
#include "batch/fitters_list.h"
#include "batch/row_writer.h"
#include "report/calculation_sheet.h"
#include "report/workbook.h"

namespace batch {

// The sheets workbook's first sheet: the fitters' list of the whole district.
inline constexpr std::string_view kListSheetName = "Ведомость";

// Names the buildings' sheets as a spreadsheet takes them: the building's name without the
// characters a sheet name may not hold ([ ] : * ? / \, and an apostrophe at either end), cut to the
// 31 characters a name may have, and unique among the workbook's names as a spreadsheet compares
// them (in any letter case): a name taken gets " (2)", " (3)", ... A row without a name is named
// by its line.
class SheetNames {
 public:
  SheetNames();
  std::string Next(std::string_view name, std::uint64_t line);

 private:
  bool Taken(const std::string& name) const;

  std::set<std::string> taken_;  // folded
};

// One workbook of calculation sheets for a sized table: the fitters' list first, then a sheet for
// each row sized, named from its name column. Kept whole in memory until Finish(), which writes
// it and checks it came out whole.
class SheetsWriter final : public RowWriter {
 public:
  // `path` is the pending file's; `signatures` go on every sheet.
  SheetsWriter(const std::string& path, const InputColumns& columns, char32_t decimal,
               std::string dateLine, report::Signatures signatures, std::time_t created);

  void Write(const TableRow& row) override;
  void Finish() override;

 private:
  InputColumns columns_;
  char32_t decimal_;
  std::string dateLine_;
  report::Signatures signatures_;
  report::CalculationWorkbook book_;
  std::uint64_t inputLine_ = 0;
  FittersList list_;
  SheetNames names_;
};

// The date line of a run's sheets: the local date and time as the Russian settings write them.
std::string RunDateLine(std::time_t now);

}  // namespace batch
