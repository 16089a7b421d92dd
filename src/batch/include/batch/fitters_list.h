#pragma once

#include <xlsxwriter.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "batch/columns.h"
#include "batch/csv_reader.h"
#include "batch/result_columns.h"
#include "batch/sheet_cells.h"
#include "saving/workbook_file.h"
#include "sizing/number.h"

namespace batch {

// The fitters' list: for every row of a district, what to bore and fit on site. Its title stands
// in the printed page's header; the batch's workbook gives the sheet the same name.
inline constexpr std::string_view kFittersListName = "Ведомость сопел и шайб";

// The input columns the list copies, in the table's order: the name, then the columns the table
// carries along whose header names where the substation is (an address, a street, a district).
std::vector<std::size_t> FittersListColumns(const InputColumns& columns);

// What the list gives of a row's elevator to install; empty texts and figures where the row has
// none (a row refused, or an elevator without an orifice).
struct ListedInstall {
  std::string size;
  std::optional<sizing::Number> nozzle;       // mm, to bore
  std::string orifice;                        // "2 × 4,6": how many orifices, and the bore, mm
  std::optional<sizing::Number> orificeHead;  // m, the head each burns
  std::optional<sizing::Number> mixedTemperature;  // °C, τ3' expected
};

ListedInstall ListedInstallOf(const RowResult& result, sizing::Separators separators);

// One sheet of the list in a workbook being written, a row per row of the table, in order;
// printed on landscape A4, one page wide, with the header row on every page.
class FittersList {
 public:
  // `header` is the table's header as written; `copied` the columns of it to copy.
  FittersList(saving::WorkbookFile& file, const std::string& sheetName,
              const std::vector<std::string>& header, std::vector<std::size_t> copied, bool russian,
              sizing::Separators separators, const std::uint64_t& inputLine);

  void Write(const Record& input, const RowResult& result);
  // Sets the widths once every row is written.
  void End();

 private:
  void Figure(lxw_col_t column, const std::optional<sizing::Number>& figure, lxw_format* format);

  std::vector<std::size_t> copied_;
  sizing::Separators separators_;
  lxw_format* tenths_;
  lxw_format* twoDecimals_;
  SheetCells cells_;
};

}  // namespace batch
