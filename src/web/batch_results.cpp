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

constexpr std::array<std::string_view, ResultsTable::kKindCount> kKindNames{"passed", "failed",
                                                                            "refused"};

const std::string& TextOf(const batch::RowResult& row, batch::ResultColumn column) {
  return std::get<std::string>(row.Cell(column));
}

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

}  // namespace

ResultsTable::ResultsTable(std::optional<std::size_t> name, char32_t decimal)
    : name_(name), decimal_(decimal) {}

void ResultsTable::Add(const batch::TableRow& row) {
  const Kind kind = KindOf(row.result);
  const bool first = ++count_ <= kMostShown;
  if (++counts_[static_cast<std::size_t>(kind)] > kMostShown && !first) return;
  const auto& nozzle =
      std::get<std::optional<sizing::Number>>(row.result.Cell(batch::ResultColumn::Nozzle));
  rows_.push_back({
      .line = row.input.line,
      .name = name_ && *name_ < row.input.fields.size() ? row.input.fields[*name_] : "",
      .kind = kind,
      .status = ShownStatus(row.result),
      .size = TextOf(row.result, batch::ResultColumn::Size),
      .nozzle = nozzle ? sizing::FormatFixed2(*nozzle, batch::SeparatorsOf(decimal_)) : "",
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
    row.set("kind", std::string(kKindNames[static_cast<std::size_t>(shown.kind)]));
    row.set("status", shown.status);
    row.set("size", shown.size);
    row.set("nozzle", shown.nozzle);
    row.set("warnings", shown.warnings);
    row.set("first", shown.first);
    rows.call<void>("push", row);
  }
  val counts = val::object();
  for (std::size_t kind = 0; kind < kKindCount; ++kind) {
    counts.set(std::string(kKindNames[kind]), static_cast<double>(counts_[kind]));
  }
  val table = val::object();
  table.set("rows", rows);
  table.set("counts", counts);
  return table;
}

val InputEnding(const batch::InputError& error) {
  val result = val::object();
  result.set("error", std::string(error.what()));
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
