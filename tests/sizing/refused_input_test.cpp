/*
 * Checks what a refused run of SizeElevator reports: the input at fault, and a not-a-number
 * message that depends on the user's decimal separator. Both table tests copy the default inputs,
 * overwrite what the row lists, run the sizing once and compare the outcome with the row. The
 * first table leans on the order of the checks, units before texts and texts before values,
 * because a row may hold several faults at once. The second has one unparsable text per row, so
 * the message can only vary with the separators.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "first_worked_example.h"
#include "regional_settings.h"
#include "row_name.h"
#include "sizing/sizing.h"

// What a refusal tells the window besides its text: the input to take the user to, and, for a text
// that is no number, the decimal separator the user's settings expect.
namespace {

using sizing::InputName;
using sizing::RefusedInput;
using sizing::Separators;
using sizing::SizingInputs;
using sizing::Stop;
using sizing::UnitList;
using sizing_test::RowName;

constexpr sizing::Unit kNoUnit = sizing::Unit::None;

using first_example::Inputs;

struct RefusedRow {
  std::string_view name;
  // An input that is not listed keeps its default text. PressureAtTheOutlet relies on this: its
  // inlet of 3,8 equals the default outlet of 3,8, which leaves no pressure difference.
  std::vector<std::pair<InputName, std::string_view>> texts;
  std::vector<std::pair<UnitList, sizing::Unit>> units;
  Stop stop;
  // Holds a UnitList for a unit fault, an InputName for a text or value fault, and std::monostate
  // when nothing was refused, which covers both a complete run and an arithmetic fault.
  RefusedInput refused;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the row's name in a
// failure instead of a dump of its bytes.
void PrintTo(const RefusedRow& row, std::ostream* out) { *out << row.name; }

class RefusalNamesItsInput : public testing::TestWithParam<RefusedRow> {};

// FirstTextInParsingOrder shows how the order decides the answer. Its supply of 90 parses but is
// too low, its return of 3.8 has a point under comma settings, and its inlet is no number. Values
// are judged after the texts have parsed, and the inlet is parsed last, so the return is the input
// named.
TEST_P(RefusalNamesItsInput, NamingTheInputAtFault) {
  const RefusedRow& row = GetParam();
  SizingInputs inputs = Inputs();
  for (const auto& [edit, text] : row.texts) inputs.texts[static_cast<std::size_t>(edit)] = text;
  for (const auto& [list, unit] : row.units) inputs.units[static_cast<std::size_t>(list)] = unit;

  const sizing::SizingOutcome outcome = sizing::SizeElevator(inputs);
  EXPECT_EQ(outcome.stop, row.stop) << outcome.stopMessage;
  // A fault between two values still names one input: a return of 95 is reported at TemprHigh, and
  // an inlet equal to the outlet at OutPressure.
  EXPECT_EQ(outcome.refused, row.refused) << outcome.stopMessage;
}

// Each row also breaks what is checked after its own fault, so the input named is the first one.
INSTANTIATE_TEST_SUITE_P(
    Cases, RefusalNamesItsInput,
    testing::Values(RefusedRow{"Complete", {}, {}, Stop::None, std::monostate{}},
                    RefusedRow{"ResistanceUnit",
                               {{InputName::InPressure, "x"}},
                               {{UnitList::PressureDrop, kNoUnit}, {UnitList::InPressure, kNoUnit}},
                               Stop::Refusal,
                               UnitList::PressureDrop},
                    RefusedRow{"InletUnitBeforeOutletUnit",
                               {},
                               {{UnitList::InPressure, kNoUnit}, {UnitList::OutPressure, kNoUnit}},
                               Stop::Refusal,
                               UnitList::InPressure},
                    RefusedRow{"OutletUnit",
                               {},
                               {{UnitList::OutPressure, sizing::Unit::Megawatt},
                                {UnitList::HeatLoad, kNoUnit}},
                               Stop::Refusal,
                               UnitList::OutPressure},
                    RefusedRow{"HeatLoadUnit",
                               {},
                               {{UnitList::HeatLoad, sizing::Unit::MetreOfWater}},
                               Stop::Refusal,
                               UnitList::HeatLoad},
                    RefusedRow{"FirstTextInParsingOrder",
                               {{InputName::InPressure, "x"},
                                {InputName::TemprLow, "3.8"},
                                {InputName::TemprHigh, "90"}},
                               {},
                               Stop::Refusal,
                               InputName::TemprLow},
                    RefusedRow{"ResistanceTextParsedFirst",
                               {{InputName::PressureDrop, ""}, {InputName::HeatLoad, "x"}},
                               {},
                               Stop::Refusal,
                               InputName::PressureDrop},
                    RefusedRow{"InletTextParsedLast",
                               {{InputName::InPressure, "Inf"}},
                               {},
                               Stop::Refusal,
                               InputName::InPressure},
                    RefusedRow{"ScheduleAtTheSupplyEvenForTheReturn",
                               {{InputName::TemprLow, "95"}, {InputName::HeatLoad, "-1"}},
                               {},
                               Stop::Refusal,
                               InputName::TemprHigh},
                    RefusedRow{"HeatLoad",
                               {{InputName::HeatLoad, "-0,01"}, {InputName::PressureDrop, "0"}},
                               {},
                               Stop::Refusal,
                               InputName::HeatLoad},
                    RefusedRow{"Resistance",
                               {{InputName::PressureDrop, "0"}},
                               {},
                               Stop::Refusal,
                               InputName::PressureDrop},
                    RefusedRow{"PressureAtTheOutlet",
                               {{InputName::InPressure, "3,8"}},
                               {},
                               Stop::Refusal,
                               InputName::OutPressure},
                    RefusedRow{"FaultIsNoRefusal",
                               {{InputName::HeatLoad, "1e4930"}},
                               {},
                               Stop::Fault,
                               std::monostate{}}),
    RowName{});

struct SeparatorRow {
  std::string_view name;
  Separators separators;
  // The text 1.000 is refused even where the point groups thousands, so grouped input does not
  // count as a number.
  std::string_view typed;  // a text that is no number under these separators
  // Comma and point are named by a word; the Arabic mark is quoted as the character itself.
  std::string_view message;
};

void PrintTo(const SeparatorRow& row, std::ostream* out) { *out << row.name; }

class NotANumberRefusal : public testing::TestWithParam<SeparatorRow> {};

TEST_P(NotANumberRefusal, NamesTheUsersDecimalSeparator) {
  const SeparatorRow& row = GetParam();
  SizingInputs inputs = Inputs();
  inputs.separators = row.separators;
  inputs.texts.fill("1");  // a number under any separators, so only the row's text is at fault
  // The refusal has to come during parsing. The 1 in the other texts is too low for a supply
  // temperature, so a row text accepted as a number would end in the temperature message instead.
  inputs.texts[static_cast<std::size_t>(InputName::HeatLoad)] = row.typed;

  const sizing::SizingOutcome outcome = sizing::SizeElevator(inputs);
  EXPECT_EQ(outcome.stop, Stop::Refusal);
  EXPECT_EQ(outcome.stopMessage, row.message);
}

// Under a comma the text is the established one, whatever groups the thousands.
INSTANTIATE_TEST_SUITE_P(
    Settings, NotANumberRefusal,
    testing::Values(
        SeparatorRow{"CommaAndSpace", sizing_test::kCommaSpace, "3.8",
                     "Неправильный ввод данных. Дробные числа вводятся через запятую!!!"},
        SeparatorRow{"CommaAndPoint", sizing_test::kCommaPoint, "1.000",
                     "Неправильный ввод данных. Дробные числа вводятся через запятую!!!"},
        SeparatorRow{"PointAndComma", sizing_test::kPointComma, "3,8",
                     "Неправильный ввод данных. Дробные числа вводятся через точку!!!"},
        SeparatorRow{"PointWithoutGrouping", Separators{U'.', U'\0'}, "0,08",
                     "Неправильный ввод данных. Дробные числа вводятся через точку!!!"},
        SeparatorRow{"ArabicMark", sizing_test::kArabic, "3,8",
                     "Неправильный ввод данных. Дробные числа вводятся через «\u066B»!!!"}),
    RowName{});

}  // namespace
