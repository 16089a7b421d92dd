/*
 * Turns calculated batch rows and input errors into plain JavaScript objects for the page. Rows go
 * one by one through Add, which classifies each, counts it and copies its texts only while the
 * limits leave room; Shown then builds the page's object from those copies and counts without
 * changing them. A row's kind serves as an index into both the counts and the names the page
 * receives. InputEnding stands apart and keeps no state.
 */
#include "batch_results.h"

#include <string_view>
#include <variant>

#include "batch/result_columns.h"
#include "batch/row_inputs.h"
#include "js_texts.h"
#include "sizing/number.h"

namespace web {
namespace {

using emscripten::val;

// Indexed by the value of Kind, so the order must follow the enum's. The names are also the keys
// of the counts given to the page.
constexpr std::array<std::string_view, ResultsTable::kKindCount> kKindNames{"passed", "failed",
                                                                            "refused"};

// The column must be one whose cell holds a string: std::get throws std::bad_variant_access for a
// figure's column.
const std::string& TextOf(const batch::RowResult& row, batch::ResultColumn column) {
  return std::get<std::string>(row.Cell(column));
}

// Refusal is tested first, so a row that was not sized is Refused whatever its checksFailed holds.
ResultsTable::Kind KindOf(const batch::RowResult& row) {
  if (!row.sized) return ResultsTable::Kind::Refused;
  return row.checksFailed ? ResultsTable::Kind::ChecksFailed : ResultsTable::Kind::Passed;
}

// The page speaks Russian whatever the table's header: a sized row's status in Russian, a refused
// row's in the words of its refusal.
std::string ShownStatus(const batch::RowResult& row) {
  if (!row.sized) return TextOf(row, batch::ResultColumn::Status);
  return std::string(batch::kSizedStatuses.Of(row.checksFailed, true));
}

// The cell of an input column, empty where the table has no such column.
std::string FieldOf(const batch::Record& input, std::optional<std::size_t> column) {
  // The bounds test covers a record with fewer fields than the column's index needs: it gives an
  // empty text instead of reading past the end.
  return column && *column < input.fields.size() ? input.fields[*column] : "";
}

// A result figure as the outputs write it, with its column's decimals; empty where there is none.
std::string FigureOf(const batch::RowResult& row, batch::ResultColumn column, char32_t decimal) {
  const auto& figure = std::get<std::optional<sizing::Number>>(row.Cell(column));
  if (!figure) return "";
  return batch::FormattedFigure(*figure,
                                batch::kResultColumns[static_cast<std::size_t>(column)].kind,
                                batch::SeparatorsOf(decimal));
}

}  // namespace

ResultsTable::ResultsTable(std::optional<std::size_t> name, std::optional<std::size_t> address,
                           char32_t decimal)
    : name_(name), address_(address), decimal_(decimal) {}

void ResultsTable::Add(const batch::TableRow& row) {
  const Kind kind = KindOf(row.result);
  const bool first = ++count_ <= kMostShown;
  // The count rises before the test, so rows that are not kept are still counted. With 1500 passed
  // rows and then a failed one, rows 1 to 1000 are kept, 1001 to 1500 only counted, and row 1501
  // is kept with `first` false. At most 3000 rows are held.
  if (++counts_[static_cast<std::size_t>(kind)] > kMostShown && !first) return;
  rows_.push_back({
      .line = row.input.line,
      .name = FieldOf(row.input, name_),
      .address = FieldOf(row.input, address_),
      .kind = kind,
      .status = ShownStatus(row.result),
      .size = TextOf(row.result, batch::ResultColumn::InstallSize),
      .nozzle = FigureOf(row.result, batch::ResultColumn::InstallNozzle, decimal_),
      .computedNozzle = FigureOf(row.result, batch::ResultColumn::Nozzle, decimal_),
      .warnings = TextOf(row.result, batch::ResultColumn::Warnings),
      .first = first,
  });
}

val ResultsTable::Shown() const {
  val rows = val::array();
  for (const ShownRow& shown : rows_) {
    val row = val::object();
    row.set("line", static_cast<double>(shown.line));
    row.set("name", shown.name);
    row.set("address", shown.address);
    row.set("kind", std::string(kKindNames[static_cast<std::size_t>(shown.kind)]));
    row.set("status", shown.status);
    row.set("size", shown.size);
    row.set("nozzle", shown.nozzle);
    row.set("computedNozzle", shown.computedNozzle);
    row.set("warnings", shown.warnings);
    row.set("first", shown.first);
    rows.call<void>("push", row);
  }
  val counts = val::object();
  // A kind without rows still gets its key, with 0.
  for (std::size_t kind = 0; kind < kKindCount; ++kind) {
    counts.set(std::string(kKindNames[kind]), static_cast<double>(counts_[kind]));
  }
  val table = val::object();
  table.set("rows", rows);
  table.set("counts", counts);
  table.set("address", address_.has_value());
  return table;
}

val InputEnding(const batch::InputError& error) {
  val result = val::object();
  result.set("error", std::string(error.what()));
  // The optional facts are set only when known; otherwise the page finds the key undefined.
  if (error.Line()) result.set("line", static_cast<double>(*error.Line()));
  if (const auto* missing = dynamic_cast<const batch::MissingColumnsError*>(&error)) {
    const batch::MissingColumnsError::Missing& what = missing->What();
    result.set("missing", ArrayOfTexts(what.russianNames));
    if (what.sharedPressureUnit) result.set("sharedPressureUnit", *what.sharedPressureUnit);
    result.set("header", ArrayOfTexts(what.header));
  } else if (const auto* notUtf8 = dynamic_cast<const batch::NotUtf8Error*>(&error)) {
    result.set("notUtf8Column", static_cast<double>(notUtf8->Column()));
  }
  return result;
}

}  // namespace web
