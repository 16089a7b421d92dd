#include "batch/columns.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "batch/errors.h"
#include "batch/joined.h"
#include "sizing/ascii.h"

namespace batch {
namespace {

using sizing::Edit;
using sizing::UnitList;

using sizing::CheckField;

constexpr std::array<std::pair<std::string_view, Edit>, sizing::kEditCount> kFigureColumns{{
    {"p_in", Edit::InPressure},
    {"p_out", Edit::OutPressure},
    {"t_supply", Edit::TemprHigh},
    {"t_return", Edit::TemprLow},
    {"load", Edit::HeatLoad},
    {"resistance", Edit::PressureDrop},
}};

constexpr std::array<std::pair<std::string_view, CheckField>, sizing::kCheckFieldCount>
    kCheckFigureColumns{{
        {"p_in", CheckField::InPressure},
        {"p_out", CheckField::OutPressure},
        {"t_supply", CheckField::TemprHigh},
        {"t_return", CheckField::TemprLow},
        {"resistance", CheckField::PressureDrop},
        {"size", CheckField::Size},
        {"nozzle_mm", CheckField::Nozzle},
    }};

struct UnitColumn {
  std::string_view name;
  UnitList list;
  bool required;
};

constexpr std::array<UnitColumn, sizing::kUnitListCount> kUnitColumns{{
    {"p_in_unit", UnitList::InPressure, true},
    {"p_out_unit", UnitList::OutPressure, true},
    {"load_unit", UnitList::HeatLoad, true},
    {"resistance_unit", UnitList::PressureDrop, false},
}};

// A check reads no heat load.
constexpr std::array<UnitColumn, 3> kCheckUnitColumns{{
    kUnitColumns[0],
    kUnitColumns[1],
    kUnitColumns[3],
}};

constexpr std::string_view kSharedPressureUnit = "p_unit";

class HeaderNames {
 public:
  explicit HeaderNames(const Record& header) : line_(header.line) {
    names_.reserve(header.fields.size());
    for (const std::string& name : header.fields) names_.push_back(sizing::ascii::Lowered(name));
  }

  std::optional<std::size_t> Find(std::string_view name) const {
    const auto found = std::find(names_.begin(), names_.end(), name);
    if (found == names_.end()) return std::nullopt;
    if (std::find(found + 1, names_.end(), name) != names_.end()) {
      throw InputError("the column " + std::string(name) + " is named twice", line_);
    }
    return static_cast<std::size_t>(found - names_.begin());
  }

  std::size_t Count() const { return names_.size(); }
  std::uint64_t Line() const { return line_; }

 private:
  std::vector<std::string> names_;
  std::uint64_t line_;
};

template <std::size_t FieldCount, typename Field, std::size_t UnitCount>
Columns<FieldCount> FindColumns(
    const Record& header,
    const std::array<std::pair<std::string_view, Field>, FieldCount>& figureColumns,
    const std::array<UnitColumn, UnitCount>& unitColumns) {
  const HeaderNames names(header);
  Columns<FieldCount> columns;
  columns.count = names.Count();
  std::vector<std::string> missing;

  for (const auto& [name, field] : figureColumns) {
    if (const auto column = names.Find(name)) {
      columns.figures[static_cast<std::size_t>(field)] = *column;
    } else {
      missing.emplace_back(name);
    }
  }

  bool pressureUnitNamed = false;
  for (const UnitColumn& unit : unitColumns) {
    const std::optional<std::size_t> column = names.Find(unit.name);
    columns.units[static_cast<std::size_t>(unit.list)] = column;
    if (column && sizing::IsPressureList(unit.list)) pressureUnitNamed = true;
  }
  // One column may give the unit of both pressures, but only in place of both their own.
  const std::optional<std::size_t> shared =
      pressureUnitNamed ? std::nullopt : names.Find(kSharedPressureUnit);
  for (const UnitColumn& unit : unitColumns) {
    std::optional<std::size_t>& column = columns.units[static_cast<std::size_t>(unit.list)];
    if (!column && sizing::IsPressureList(unit.list)) column = shared;
    if (!column && unit.required) missing.emplace_back(unit.name);
  }
  if (missing.empty()) return columns;

  std::string reason = "missing columns: " + Joined(missing, ", ");
  if (!pressureUnitNamed && !shared) {
    reason += " (" + std::string(kSharedPressureUnit) + " may stand for both pressure units)";
  }
  throw InputError(reason, names.Line());
}

}  // namespace

InputColumns FindInputColumns(const Record& header) {
  return FindColumns(header, kFigureColumns, kUnitColumns);
}

CheckColumns FindCheckColumns(const Record& header) {
  return FindColumns(header, kCheckFigureColumns, kCheckUnitColumns);
}

}  // namespace batch
