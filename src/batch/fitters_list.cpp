/*
 * Builds a worksheet that tells fitters what to install at each substation. FittersListColumns
 * picks the input columns that identify the place, and ListedInstallOf takes the figures to show
 * from a row's result. The FittersList constructor adds the sheet and its titles, Write adds one
 * row per call, and End finishes the layout after the last row. Titles and cells are matched only
 * by their order, so kInstallTitles and Write must change together.
 */
#include "batch/fitters_list.h"

#include <array>
#include <utility>

#include "sizing/folding.h"

namespace batch {
namespace {

// Words of a copied column's header, as compared (lower case, ё as е), that name where a
// substation stands, besides the address the table's rules read.
constexpr std::array<std::string_view, 8> kPlaceWords{"адрес", "address", "улица",    "street",
                                                      "дом",   "район",   "district", "квартал"};

// The word may stand anywhere in the header, even inside a longer word: «Адрес объекта» matches by
// «адрес», «№ дома» by «дом».
bool NamesAPlace(std::string_view header) {
  const std::string folded = sizing::FoldedName(header);
  for (const std::string_view word : kPlaceWords) {
    if (folded.find(word) != std::string::npos) return true;
  }
  return false;
}

struct ListTitle {
  std::string_view name;
  std::string_view russianName;

  std::string_view Of(bool russian) const { return russian ? russianName : name; }
};

constexpr ListTitle kNumberTitle{"no", "№"};
// After the copied columns, in this order.
constexpr std::array<ListTitle, 6> kInstallTitles{{
    {"install_size", "Типоразмер к установке"},
    {"install_nozzle_mm", "Сопло к расточке, мм"},
    {"orifice_mm", "Дроссельная шайба: шт. × мм"},
    {"orifice_head_m", "Шайба гасит, м"},
    {"install_t_mixed", "Температура после элеватора, °C"},
    {"status", "Статус"},
}};

// The point is the workbook's own notation for number formats; a Russian Excel shows 12.5 under
// 0.00 as 12,50.
constexpr char kTwoDecimals[] = "0.00";
constexpr char kTenths[] = "0.0";

// Each call adds a new format to the workbook, so the constructor makes each one once and Write
// reuses it for all rows.
lxw_format* NumberFormat(const saving::WorkbookFile& file, const char* shown) {
  lxw_format* format = file.Added(workbook_add_format(file.Book()));
  format_set_num_format(format, shown);
  return format;
}

lxw_worksheet* ListSheet(saving::WorkbookFile& file, const std::string& name) {
  lxw_worksheet* sheet = file.Added(workbook_add_worksheet(file.Book(), name.c_str()));
  // In a page header &C centres the text that follows and &"-,Bold" makes it bold.
  const std::string title = "&C&\"-,Bold\"" + std::string(kFittersListName);
  file.Check(worksheet_set_header(sheet, title.c_str()));
  return sheet;
}

// Gives an empty text for a cell that holds a figure. kNone is static because the result is a
// reference that must stay valid after the return.
const std::string& TextCell(const RowResult& result, ResultColumn column) {
  static const std::string kNone;
  const auto* text = std::get_if<std::string>(&result.Cell(column));
  return text ? *text : kNone;
}

const std::optional<sizing::Number>& FigureCell(const RowResult& result, ResultColumn column) {
  static const std::optional<sizing::Number> kNone;
  const auto* figure = std::get_if<std::optional<sizing::Number>>(&result.Cell(column));
  return figure ? *figure : kNone;
}

}  // namespace

// Returns positions in the input row: the name, the address, then the copied columns that name a
// place, in their own order. With the name at 2, no address and «Район» copied from 0, the result
// is {2, 0}.
std::vector<std::size_t> FittersListColumns(const InputColumns& columns) {
  std::vector<std::size_t> listed;
  for (const std::optional<std::size_t> column : {columns.name, columns.address}) {
    if (column) listed.push_back(*column);
  }
  for (const std::size_t copied : columns.copied) {
    if (NamesAPlace(columns.names[copied])) listed.push_back(copied);
  }
  return listed;
}

// The orifice as a fitter reads it off the list: how many in series, and each one's bore, as the
// table's own columns write them.
std::string OrificeText(const RowResult& result, sizing::Separators separators) {
  const std::optional<sizing::Number>& count = FigureCell(result, ResultColumn::OrificeCount);
  const std::optional<sizing::Number>& bore = FigureCell(result, ResultColumn::OrificeBore);
  // One half without the other would mislead, so the text is empty unless both figures are there.
  if (!count || !bore) return {};
  return FormattedFigure(*count, CellKind::Count, separators) + " × " +
         FormattedFigure(*bore, CellKind::Tenths, separators);
}

ListedInstall ListedInstallOf(const RowResult& result, sizing::Separators separators) {
  ListedInstall listed;
  listed.size = TextCell(result, ResultColumn::InstallSize);
  // Without a size there is nothing to install, so the nozzle and orifice are left out even if the
  // result holds figures for them.
  if (listed.size.empty()) return listed;
  listed.nozzle = FigureCell(result, ResultColumn::InstallNozzle);
  listed.orifice = OrificeText(result, separators);
  listed.orificeHead = FigureCell(result, ResultColumn::OrificeHead);
  listed.mixedTemperature = FigureCell(result, ResultColumn::InstallMixedTemperature);
  return listed;
}

// The column count uses copied_, as the parameter copied has been moved from by then. Members are
// initialised in the order the class declares them, so copied_ must be declared before cells_.
// With two copied columns the sheet has 1 + 2 + 6 = 9.
FittersList::FittersList(saving::WorkbookFile& file, const std::string& sheetName,
                         const std::vector<std::string>& header, std::vector<std::size_t> copied,
                         bool russian, sizing::Separators separators,
                         const std::uint64_t& inputLine)
    : copied_(std::move(copied)),
      separators_(separators),
      tenths_(NumberFormat(file, kTenths)),
      twoDecimals_(NumberFormat(file, kTwoDecimals)),
      cells_(file, ListSheet(file, sheetName), 1 + copied_.size() + kInstallTitles.size(),
             inputLine, WrappedFormat(file)) {
  lxw_format* bold = TitleFormat(file);
  lxw_col_t column = 0;
  cells_.Title(column++, std::string(kNumberTitle.Of(russian)), bold);
  for (const std::size_t at : copied_) cells_.Title(column++, header[at], bold);
  for (const ListTitle& title : kInstallTitles) {
    cells_.Title(column++, std::string(title.Of(russian)), bold);
  }
  cells_.EndTitles();
  // Keeps the title row in view while the list is scrolled; no column is frozen.
  worksheet_freeze_panes(cells_.Sheet(), 1, 0);
}

void FittersList::Write(const Record& input, const RowResult& result) {
  cells_.NextRow();
  lxw_col_t column = 0;
  // The number comes from the sheet's row, which NextRow has just moved on, and not from the line
  // of the input.
  cells_.Number(column++, static_cast<double>(cells_.Row()), nullptr,
                ShownLength(std::to_string(cells_.Row())));
  for (const std::size_t at : copied_) {
    // A record may have fewer fields than the header; the cell is then given an empty text instead
    // of reading past the end.
    cells_.Text(column++, at < input.fields.size() ? input.fields[at] : std::string());
  }
  const ListedInstall listed = ListedInstallOf(result, separators_);
  cells_.Text(column++, listed.size);
  Figure(column++, listed.nozzle, tenths_);
  cells_.Text(column++, listed.orifice);
  Figure(column++, listed.orificeHead, twoDecimals_);
  Figure(column++, listed.mixedTemperature, twoDecimals_);
  // The status is read from the result itself, so a row with nothing to install still shows it.
  cells_.Text(column++, TextCell(result, ResultColumn::Status));
}

// Call it after the last Write, so that the widths take in all the rows.
void FittersList::End() {
  cells_.SetWidths();
  PrintAsList(cells_, std::nullopt);
}

void FittersList::Figure(lxw_col_t column, const std::optional<sizing::Number>& figure,
                         lxw_format* format) {
  // The cell stays blank, but the caller has already stepped to the next column, so the later
  // cells keep their places.
  if (!figure) return;
  // A figure that a double cannot take is written as text, in the FormatFixed2 form even in the
  // tenths_ column.
  if (!FitsADouble(*figure)) return cells_.Text(column, sizing::FormatFixed2(*figure, separators_));
  const auto number = static_cast<double>(*figure);
  cells_.Number(column, number, format, ShownLength(number));
}

}  // namespace batch
