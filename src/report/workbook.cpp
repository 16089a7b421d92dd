#include "report/workbook.h"

#include <optional>
#include <utility>

#include "report/calculation_sheet.h"
#include "sizing/calculation.h"
#include "sizing/messages.h"
#include "window_texts.h"

namespace report {
namespace {

// The date line's words around the date and the time.
constexpr std::string_view kDateLinePattern = "Дата подбора {} время подбора{}";

// A label of the sheet: the input's name and a colon.
std::string Labelled(const sizing::InputRow& row) { return std::string(LabelOf(row)) + ":"; }

// Where a sheet's input rows stand: the description's block of the inputs the window has, whose
// schedule has no unit, or our rows, which give the schedule's °C.
enum class Rows { Window, Own };

std::string UnitOf(const sizing::InputRow& row, const UnitTexts& units) {
  if (row.unitList) return units[static_cast<std::size_t>(*row.unitList)];
  return std::string(row.fixedUnit);
}

// An optional input's text when it was given, none otherwise; τ3 left empty is stated all the same,
// by the figure its empty text means, so that a sheet always says which mixed-water temperature
// its figures are for.
std::optional<std::string> OptionalText(const sizing::InputRow& row,
                                        const sizing::CalculationInputs& inputs) {
  const std::string& text = inputs.Text(row.name);
  if (sizing::TextGiven(text)) return text;
  if (row.name != sizing::InputName::MixedTemperature) return std::nullopt;
  std::string written;
  for (const char c : row.emptyText) {
    written += c == '.' ? sizing::EncodeUtf8(inputs.separators.decimal) : std::string(1, c);
  }
  return written;
}

// The rows of one reading, in the table's order; the schedule's return joins the supply's row as
// "115/70".
void AddRows(sizing::Reading reading, sizing::Calculated calculation,
             const sizing::CalculationInputs& inputs, const UnitTexts& units, Rows where,
             std::vector<SheetInput>& rows) {
  for (const sizing::InputRow& row : sizing::kInputs) {
    if (sizing::ReadingOf(row, calculation) != reading) continue;
    const std::optional<std::string> text =
        reading == sizing::Reading::Required ? inputs.Text(row.name) : OptionalText(row, inputs);
    if (!text) continue;
    if (row.joinsPrevious && !rows.empty()) {
      rows.back().value += "/" + *text;
      if (where == Rows::Window) rows.back().unit.clear();
    } else {
      rows.push_back({Labelled(row), *text, UnitOf(row, units)});
    }
  }
}

}  // namespace

std::string_view LabelOf(const sizing::InputRow& row) {
  return row.windowLabel.empty() ? row.label : form1::Text(row.windowLabel);
}

std::vector<SheetInput> SizingInputRows(const sizing::SizingInputs& inputs,
                                        const UnitTexts& units) {
  std::vector<SheetInput> rows;
  AddRows(sizing::Reading::Required, sizing::Calculated::Sizing, inputs, units, Rows::Window, rows);
  return rows;
}

std::vector<SheetInput> CheckInputRows(const sizing::CheckInputs& inputs, const UnitTexts& units) {
  std::vector<SheetInput> rows;
  AddRows(sizing::Reading::Required, sizing::Calculated::Check, inputs, units, Rows::Own, rows);
  return rows;
}

std::vector<SheetInput> OptionalInputRows(const sizing::CalculationInputs& inputs,
                                          const UnitTexts& units, sizing::Calculated calculation) {
  std::vector<SheetInput> rows;
  AddRows(sizing::Reading::Optional, calculation, inputs, units, Rows::Own, rows);
  return rows;
}

std::string DateLine(std::string_view date, std::string_view time) {
  return sizing::Fill(kDateLinePattern, {date, time});
}

std::vector<std::string> InstallLines(const sizing::SizingOutcome& outcome,
                                      const sizing::SizingInputs& inputs) {
  if (!outcome.Installed()) return {};
  std::vector<std::string> lines = outcome.Installed()->lines;
  const sizing::InputRow& mixed = sizing::Row(sizing::InputName::MixedTemperature);
  // A complete sizing read its τ3.
  const sizing::Number designTemperature =
      *sizing::ReadInput(mixed, inputs.Text(mixed.name), inputs.separators);
  lines.push_back(sizing::FigureLine(sizing::line::kDesignMixedTemperature, designTemperature,
                                     sizing::line::kTemperatureUnit, inputs.separators));
  if (outcome.verdictSizeLine) lines.push_back(*outcome.verdictSizeLine);
  return lines;
}

SheetContent SizingSheet(const sizing::SizingInputs& inputs, const UnitTexts& units,
                         std::string dateLine) {
  SheetContent content{kSizingSheet, std::move(dateLine), SizingInputRows(inputs, units)};
  content.moreInputs = OptionalInputRows(inputs, units, sizing::Calculated::Sizing);
  content.decimal = inputs.separators.decimal;
  return content;
}

void AddSizingOutcome(SheetContent& content, const sizing::SizingOutcome& outcome,
                      const sizing::SizingInputs& inputs) {
  if (!outcome.Complete()) return;
  content.resultLines = outcome.lines;
  // What to install when the verdict's size alone does not say it, as the window's panel says it:
  // the checks never read «Замечаний нет» above a verdict's size that fails.
  std::vector<std::string> remarks = outcome.warnings;
  if (outcome.installNote) remarks.push_back(*outcome.installNote);
  content.designCheck = DesignCheck{
      sizing::FormatFixed2(outcome.requiredHead.value(), inputs.separators), std::move(remarks)};
  content.installLines = InstallLines(outcome, inputs);
}

void WriteWorkbook(const XlsxWriter& xlsx, const SheetContent& content, const std::string& path,
                   std::time_t created) {
  CalculationWorkbook book(xlsx, path, created);
  book.AddSheet(content.title.name, content);
  book.Close();
}

}  // namespace report
