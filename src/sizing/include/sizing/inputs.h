#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

#include "sizing/constants.h"
#include "sizing/number.h"
#include "sizing/units.h"

// Every input the calculations read from their user, declared once: the window, the page, the
// batch's header and both sheets iterate this table, and the sizing and the check calculation read
// their texts through it. A new input is a new row here; what then also changes is listed in
// docs/architecture.md.
namespace sizing {

// In the order the window, the page and the sheets show the inputs; the calculations' texts are
// indexed by it.
enum class InputName {
  InPressure,
  OutPressure,
  TemprHigh,
  TemprLow,
  HeatLoad,
  PressureDrop,
  Size,
  Nozzle,
  MixedTemperature,
  BuildingHeight,
  MixingReserve,
};

// How a calculation reads an input: not at all, as a text it must have, or as one it may leave
// empty.
enum class Reading { None, Required, Optional };

// Which calculation an input row is asked about.
enum class Calculated { Sizing, Check };

// A figure, read by ReadFigure; or the name of a catalogue size, read by SizeNamed.
enum class InputKind { Figure, SizeName };

// Where an input stands in the reading and refusal order of a calculation. Texts with a place are
// read first, in that order, before any rule is applied; the others are read where their own rule
// stands (the size before any text, the nozzle after the schedule, an optional figure after the
// nozzle), so that the refusal names the input the rule is about.
inline constexpr int kReadWhereChecked = -1;

struct InputRow {
  InputName name;
  // The page's field and the batch table's English column name.
  std::string_view id;
  InputKind kind = InputKind::Figure;
  Reading sizing = Reading::None;
  Reading check = Reading::None;
  int readOrder = kReadWhereChecked;
  // The unit list of a figure that takes a unit; nothing for one read in its one unit.
  std::optional<UnitList> unitList = std::nullopt;
  // The one unit of a figure without a list, as the sheets and a table's header write it; the
  // schedule's row on the sheets has none, as the window's.
  std::string_view fixedUnit = {};
  // The figure of an empty text of an optional input; none where an empty text gives no figure
  // and the input is then not given.
  std::optional<Number> emptyFigure = std::nullopt;
  // The text a front end starts with where the calculation must have the input, or where an empty
  // text has a figure, a decimal written with a point that each writes with its user's separator.
  std::string_view defaultText = {};
  // The figure an empty text means, as a front end shows it greyed in an empty field.
  std::string_view emptyText = {};
  // The window's edit and the form's label of it, where the window has the input: the window's
  // texts stay in its form, and the sheets and the page label these inputs as the window does.
  std::string_view windowEdit = {};
  std::string_view windowLabel = {};
  // The label of an input the window does not have.
  std::string_view label = {};
  // The schedule's return temperature joins the supply's row, "115/70", as the window shows them.
  bool joinsPrevious = false;
  // Every name a table's header may give the input and its unit column, '|' between names, each
  // in the folded form FoldedName gives (lower case, ё as е, single blanks); the first is the one
  // messages name, the first Cyrillic one the one Russian messages name.
  std::string_view columnNames = {};
  std::string_view unitColumnNames = {};
  // The unit of a table's figure that gives none; nothing where a table must give the unit.
  std::optional<Unit> unitWhenNoneGiven = std::nullopt;
};

inline constexpr std::array kInputs{
    InputRow{.name = InputName::InPressure,
             .id = "p_in",
             .sizing = Reading::Required,
             .check = Reading::Required,
             .readOrder = 5,
             .unitList = UnitList::InPressure,
             .defaultText = "4",
             .windowEdit = "edInPressure",
             .windowLabel = "Label2",
             .columnNames = "p_in|давление на входе системы|давление на входе",
             .unitColumnNames = "p_in_unit|единица давления на входе"},
    InputRow{.name = InputName::OutPressure,
             .id = "p_out",
             .sizing = Reading::Required,
             .check = Reading::Required,
             .readOrder = 4,
             .unitList = UnitList::OutPressure,
             .defaultText = "3.8",
             .windowEdit = "edOutPressure",
             .windowLabel = "Label3",
             .columnNames = "p_out|давление на выходе системы|давление на выходе",
             .unitColumnNames = "p_out_unit|единица давления на выходе"},
    InputRow{.name = InputName::TemprHigh,
             .id = "t_supply",
             .sizing = Reading::Required,
             .check = Reading::Required,
             .readOrder = 2,
             .fixedUnit = "°C",
             .defaultText = "115",
             .windowEdit = "edTemprHigh",
             .windowLabel = "Label4",
             .columnNames = "t_supply|температура в подающем|температура подачи"},
    InputRow{.name = InputName::TemprLow,
             .id = "t_return",
             .sizing = Reading::Required,
             .check = Reading::Required,
             .readOrder = 3,
             .fixedUnit = "°C",
             .defaultText = "70",
             .windowEdit = "edTemprLow",
             .windowLabel = "Label4",
             .joinsPrevious = true,
             .columnNames = "t_return|температура в обратном|температура обратки"},
    // The check reads a load only where one is given: the design load whose nozzle it gives.
    InputRow{.name = InputName::HeatLoad,
             .id = "load",
             .sizing = Reading::Required,
             .check = Reading::Optional,
             .readOrder = 1,
             .unitList = UnitList::HeatLoad,
             .defaultText = "0.08",
             .windowEdit = "edHeatLoad",
             .windowLabel = "Label5",
             .columnNames = "load|тепловая нагрузка|нагрузка|нагрузка на отопление",
             .unitColumnNames = "load_unit|единица нагрузки"},
    InputRow{.name = InputName::PressureDrop,
             .id = "resistance",
             .sizing = Reading::Required,
             .check = Reading::Required,
             .readOrder = 0,
             .unitList = UnitList::PressureDrop,
             .defaultText = "1",
             .windowEdit = "edPressureDrop",
             .windowLabel = "Label6",
             .columnNames = "resistance|сопротивление системы|сопротивление|потери напора в "
                            "системе|h",
             .unitColumnNames = "resistance_unit|единица сопротивления",
             .unitWhenNoneGiven = Unit::MetreOfWater},
    // A size is picked from a list, like the units, so the check asks for it before any text.
    InputRow{.name = InputName::Size,
             .id = "size",
             .kind = InputKind::SizeName,
             .check = Reading::Required,
             .label = "Типоразмер элеватора",
             .columnNames = "size|типоразмер"},
    // The nozzle has a refusal of its own, where the sizing checks its heat load. The check starts
    // from the first worked example's nozzle.
    InputRow{.name = InputName::Nozzle,
             .id = "nozzle_mm",
             .check = Reading::Required,
             .fixedUnit = "мм",
             .defaultText = "10.71",
             .label = "Диаметр сопла",
             .columnNames = "nozzle_mm|диаметр сопла, мм|диаметр сопла"},
    // What the heating system is designed to receive; the window has no field for it and sizes at
    // the description's 95 °C.
    InputRow{.name = InputName::MixedTemperature,
             .id = "t_mixed_design",
             .sizing = Reading::Optional,
             .check = Reading::Optional,
             .readOrder = 6,
             .fixedUnit = "°C",
             .emptyFigure = constant::kMixedWaterTemperature,
             .defaultText = "95",
             .emptyText = "95",
             .label = "Расчетная температура после элеватора τ3",
             .columnNames = "t_mixed_design|температура после элеватора"},
    // The return must keep the top floors full; without a height nothing is checked or said.
    InputRow{.name = InputName::BuildingHeight,
             .id = "building_height",
             .sizing = Reading::Optional,
             .check = Reading::Optional,
             .fixedUnit = "м",
             .label = "Высота здания",
             .columnNames = "building_height|высота здания|высота"},
    // The textbooks' reserve on the mixing coefficient, u' = 1,15·u; 1 keeps every figure as it is.
    InputRow{.name = InputName::MixingReserve,
             .id = "mixing_reserve",
             .sizing = Reading::Optional,
             .readOrder = 7,
             .emptyFigure = 1,
             .emptyText = "1",
             .label = "Запас к коэффициенту смешения",
             .columnNames = "mixing_reserve|запас к коэффициенту смешения"},
};

inline constexpr std::size_t kInputCount = kInputs.size();

// The table's rows stand in the order of InputName, which indexes it.
inline constexpr bool InputsInTheirOrder() {
  for (std::size_t at = 0; at < kInputs.size(); ++at) {
    if (static_cast<std::size_t>(kInputs[at].name) != at) return false;
  }
  return true;
}
static_assert(InputsInTheirOrder());

constexpr const InputRow& Row(InputName input) { return kInputs[static_cast<std::size_t>(input)]; }

constexpr Reading ReadingOf(const InputRow& row, Calculated calculation) {
  return calculation == Calculated::Sizing ? row.sizing : row.check;
}

// Read in the first reading step, in readOrder: a text the calculation must have, or an optional
// one whose empty text has a figure.
constexpr bool ReadFirst(const InputRow& row, Calculated calculation) {
  const Reading reading = ReadingOf(row, calculation);
  return row.readOrder != kReadWhereChecked &&
         (reading == Reading::Required || (reading == Reading::Optional && row.emptyFigure));
}

// The row of the input that a unit list gives the unit of.
constexpr const InputRow& RowOfList(UnitList list) {
  for (const InputRow& row : kInputs) {
    if (row.unitList == list) return row;
  }
  return kInputs.front();  // every list has its input: no caller gets here
}

}  // namespace sizing
