#include "report/workbook.h"

#include <utility>

#include "report/calculation_sheet.h"
#include "sizing/calculation.h"
#include "sizing/messages.h"
#include "window_texts.h"

namespace report {
namespace {

// The inputs the window has are labelled as the window labels them.
constexpr std::string_view kInPressureLabel = form1::Label2;
constexpr std::string_view kOutPressureLabel = form1::Label3;
constexpr std::string_view kTemperaturesLabel = form1::Label4;
constexpr std::string_view kHeatLoadLabel = form1::Label5;
constexpr std::string_view kPressureDropLabel = form1::Label6;
constexpr std::string_view kMixedTemperatureLabel = "Расчетная температура τ3";
constexpr std::string_view kSizeLabel = "Типоразмер элеватора";
constexpr std::string_view kNozzleLabel = "Диаметр сопла";
constexpr std::string_view kNozzleUnit = "мм";
// Our own rows give the schedule's unit, which the description's row leaves out.
constexpr std::string_view kTemperatureUnit = "°C";

// The date line's words around the date and the time.
constexpr std::string_view kDateLinePattern = "Дата подбора {} время подбора{}";

const std::string& UnitText(const UnitTexts& units, sizing::UnitList list) {
  return units[static_cast<std::size_t>(list)];
}

// A label of the sheet: the input's name and a colon.
std::string Labelled(std::string_view name) { return std::string(name) + ":"; }

std::string Schedule(const std::string& supply, const std::string& back) {
  return supply + "/" + back;
}

}  // namespace

std::vector<InputRow> SizingInputRows(const sizing::SizingInputs& inputs, const UnitTexts& units) {
  using sizing::InputName;
  using sizing::UnitList;
  return {
      {Labelled(kInPressureLabel), inputs.Text(InputName::InPressure),
       UnitText(units, UnitList::InPressure)},
      {Labelled(kOutPressureLabel), inputs.Text(InputName::OutPressure),
       UnitText(units, UnitList::OutPressure)},
      {Labelled(kTemperaturesLabel),
       Schedule(inputs.Text(InputName::TemprHigh), inputs.Text(InputName::TemprLow)),
       {}},
      {Labelled(kHeatLoadLabel), inputs.Text(InputName::HeatLoad),
       UnitText(units, UnitList::HeatLoad)},
      {Labelled(kPressureDropLabel), inputs.Text(InputName::PressureDrop),
       UnitText(units, UnitList::PressureDrop)},
  };
}

std::vector<InputRow> MoreSizingInputRows(const sizing::SizingInputs& inputs) {
  return {{Labelled(kMixedTemperatureLabel),
           sizing::FormatFixed2(inputs.mixedTemperature, inputs.separators),
           std::string(kTemperatureUnit)}};
}

std::vector<InputRow> CheckInputRows(const sizing::CheckInputs& inputs, const UnitTexts& units) {
  using sizing::CheckField;
  using sizing::UnitList;
  std::vector<InputRow> rows{
      {Labelled(kInPressureLabel), inputs.Text(CheckField::InPressure),
       UnitText(units, UnitList::InPressure)},
      {Labelled(kOutPressureLabel), inputs.Text(CheckField::OutPressure),
       UnitText(units, UnitList::OutPressure)},
      {Labelled(kTemperaturesLabel),
       Schedule(inputs.Text(CheckField::TemprHigh), inputs.Text(CheckField::TemprLow)),
       std::string(kTemperatureUnit)},
      {Labelled(kMixedTemperatureLabel),
       sizing::FormatFixed2(inputs.mixedTemperature, inputs.separators),
       std::string(kTemperatureUnit)},
      {Labelled(kPressureDropLabel), inputs.Text(CheckField::PressureDrop),
       UnitText(units, UnitList::PressureDrop)},
      {Labelled(kSizeLabel), inputs.Text(CheckField::Size), {}},
      {Labelled(kNozzleLabel), inputs.Text(CheckField::Nozzle), std::string(kNozzleUnit)},
  };
  // The design load, when one was given, under the installation it is checked against.
  if (sizing::LoadGiven(inputs.Text(CheckField::HeatLoad))) {
    rows.push_back({Labelled(kHeatLoadLabel), inputs.Text(CheckField::HeatLoad),
                    UnitText(units, UnitList::HeatLoad)});
  }
  return rows;
}

std::string DateLine(std::string_view date, std::string_view time) {
  return sizing::Fill(kDateLinePattern, {date, time});
}

std::vector<std::string> InstallLines(const sizing::SizingOutcome& outcome,
                                      const sizing::SizingInputs& inputs) {
  if (!outcome.installed) return {};
  std::vector<std::string> lines = outcome.installed->lines;
  lines.push_back(sizing::FigureLine(sizing::line::kDesignMixedTemperature, inputs.mixedTemperature,
                                     sizing::line::kTemperatureUnit, inputs.separators));
  return lines;
}

SheetContent SizingSheet(const sizing::SizingInputs& inputs, const UnitTexts& units,
                         std::string dateLine) {
  SheetContent content{kSizingSheet, std::move(dateLine), SizingInputRows(inputs, units)};
  content.moreInputs = MoreSizingInputRows(inputs);
  content.decimal = inputs.separators.decimal;
  return content;
}

void AddSizingOutcome(SheetContent& content, const sizing::SizingOutcome& outcome,
                      const sizing::SizingInputs& inputs) {
  if (!outcome.Complete()) return;
  content.resultLines = outcome.lines;
  content.designCheck =
      DesignCheck{sizing::FormatFixed2(outcome.requiredHead.value(), inputs.separators),
                  outcome.warnings};
  content.installLines = InstallLines(outcome, inputs);
}

void WriteWorkbook(const XlsxWriter& xlsx, const SheetContent& content, const std::string& path,
                   std::time_t created) {
  CalculationWorkbook book(xlsx, path, created);
  book.AddSheet(content.title.name, content);
  book.Close();
}

}  // namespace report
