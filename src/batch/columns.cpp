#include "batch/columns.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "batch/errors.h"
#include "batch/text.h"

namespace batch {
namespace {

using sizing::Edit;
using sizing::UnitList;

// What a header cell names. A unit column written as «Ед. изм.» gives the unit of the figure
// column just before it.
enum class Role {
  Name,
  InPressure,
  InPressureUnit,
  OutPressure,
  OutPressureUnit,
  SharedPressureUnit,
  Supply,
  Return,
  Load,
  LoadUnit,
  Resistance,
  ResistanceUnit,
  Size,
  Nozzle,
  UnitOfFigureBefore,
};

// Every name in its folded form (lower case, ё as е, single blanks); the first of each role is
// the one a message names.
struct ColumnName {
  std::string_view name;
  Role role;
};

constexpr std::array<ColumnName, 57> kColumnNames{{
    {"name", Role::Name},
    {"наименование", Role::Name},
    {"объект", Role::Name},
    {"название", Role::Name},
    {"подстанция", Role::Name},
    {"p_in", Role::InPressure},
    {"давление на входе системы", Role::InPressure},
    {"давление на входе", Role::InPressure},
    {"p1", Role::InPressure},
    {"р1", Role::InPressure},
    {"p_in_unit", Role::InPressureUnit},
    {"единица давления на входе", Role::InPressureUnit},
    {"p_out", Role::OutPressure},
    {"давление на выходе системы", Role::OutPressure},
    {"давление на выходе", Role::OutPressure},
    {"p2", Role::OutPressure},
    {"р2", Role::OutPressure},
    {"p_out_unit", Role::OutPressureUnit},
    {"единица давления на выходе", Role::OutPressureUnit},
    {"p_unit", Role::SharedPressureUnit},
    {"единица давления", Role::SharedPressureUnit},
    {"t_supply", Role::Supply},
    {"температура в подающем", Role::Supply},
    {"температура в подающем трубопроводе", Role::Supply},
    {"температура подачи", Role::Supply},
    {"t1", Role::Supply},
    {"т1", Role::Supply},
    {"t_return", Role::Return},
    {"температура в обратном", Role::Return},
    {"температура в обратном трубопроводе", Role::Return},
    {"температура обратки", Role::Return},
    {"t2", Role::Return},
    {"т2", Role::Return},
    {"load", Role::Load},
    {"тепловая нагрузка", Role::Load},
    {"нагрузка", Role::Load},
    {"нагрузка на отопление", Role::Load},
    {"q", Role::Load},
    {"load_unit", Role::LoadUnit},
    {"единица нагрузки", Role::LoadUnit},
    {"resistance", Role::Resistance},
    {"сопротивление системы", Role::Resistance},
    {"сопротивление", Role::Resistance},
    {"потери напора в системе", Role::Resistance},
    {"h", Role::Resistance},
    {"resistance_unit", Role::ResistanceUnit},
    {"единица сопротивления", Role::ResistanceUnit},
    {"size", Role::Size},
    {"типоразмер", Role::Size},
    {"nozzle_mm", Role::Nozzle},
    {"диаметр сопла, мм", Role::Nozzle},
    {"диаметр сопла", Role::Nozzle},
    {"ед. изм.", Role::UnitOfFigureBefore},
    {"ед.изм.", Role::UnitOfFigureBefore},
    {"ед. изм", Role::UnitOfFigureBefore},
    {"единица измерения", Role::UnitOfFigureBefore},
    {"единицы измерения", Role::UnitOfFigureBefore},
}};

constexpr std::array<std::pair<Role, Edit>, sizing::kEditCount> kFigureRoles{{
    {Role::InPressure, Edit::InPressure},
    {Role::OutPressure, Edit::OutPressure},
    {Role::Supply, Edit::TemprHigh},
    {Role::Return, Edit::TemprLow},
    {Role::Load, Edit::HeatLoad},
    {Role::Resistance, Edit::PressureDrop},
}};

// The check's texts but its optional design load.
constexpr std::array<std::pair<Role, sizing::CheckField>, sizing::kCheckFieldCount - 1>
    kCheckFigureRoles{{
        {Role::InPressure, sizing::CheckField::InPressure},
        {Role::OutPressure, sizing::CheckField::OutPressure},
        {Role::Supply, sizing::CheckField::TemprHigh},
        {Role::Return, sizing::CheckField::TemprLow},
        {Role::Resistance, sizing::CheckField::PressureDrop},
        {Role::Size, sizing::CheckField::Size},
        {Role::Nozzle, sizing::CheckField::Nozzle},
    }};

struct UnitRole {
  Role unit;
  Role figure;  // the figure whose column a «Ед. изм.» after it makes this unit's
  UnitList list;
  bool required;
};

constexpr std::array<UnitRole, sizing::kUnitListCount> kUnitRoles{{
    {Role::InPressureUnit, Role::InPressure, UnitList::InPressure, true},
    {Role::OutPressureUnit, Role::OutPressure, UnitList::OutPressure, true},
    {Role::LoadUnit, Role::Load, UnitList::HeatLoad, true},
    {Role::ResistanceUnit, Role::Resistance, UnitList::PressureDrop, false},
}};

// A check reads no heat load.
constexpr std::array<UnitRole, 3> kCheckUnitRoles{{kUnitRoles[0], kUnitRoles[1], kUnitRoles[3]}};

std::optional<Role> RoleNamed(std::string_view folded) {
  for (const ColumnName& name : kColumnNames) {
    if (name.name == folded) return name.role;
  }
  return std::nullopt;
}

std::string_view FirstName(Role role, bool russian) {
  std::string_view first;
  for (const ColumnName& name : kColumnNames) {
    if (name.role != role) continue;
    if (first.empty()) first = name.name;
    if (russian && HasCyrillic(name.name)) return name.name;
  }
  return first;
}

// The header's cells up to the last one with text.
std::size_t NamedCount(const std::vector<std::string>& cells) {
  std::size_t count = cells.size();
  while (count > 0 && cells[count - 1].empty()) --count;
  return count;
}

class HeaderRoles {
 public:
  explicit HeaderRoles(const Record& header) : line_(header.line) {
    const std::size_t count = NamedCount(header.fields);
    roles_.resize(count);
    for (std::size_t column = 0; column < count; ++column) {
      roles_[column] = RoleNamed(FoldedName(header.fields[column]));
      if (roles_[column] == Role::UnitOfFigureBefore) roles_[column] = UnitOfFigure(column);
    }
  }

  std::optional<std::size_t> Find(Role role, const std::vector<std::string>& names) const {
    const auto found = std::find(roles_.begin(), roles_.end(), role);
    if (found == roles_.end()) return std::nullopt;
    const auto again = std::find(found + 1, roles_.end(), role);
    if (again != roles_.end()) {
      const std::string& first = names[static_cast<std::size_t>(found - roles_.begin())];
      const std::string& second = names[static_cast<std::size_t>(again - roles_.begin())];
      throw InputError(FoldedName(first) == FoldedName(second)
                           ? "the column " + first + " is named twice"
                           : "the columns " + first + " and " + second + " name the same input",
                       line_);
    }
    return static_cast<std::size_t>(found - roles_.begin());
  }

  std::size_t Count() const { return roles_.size(); }
  std::uint64_t Line() const { return line_; }

 private:
  std::optional<Role> UnitOfFigure(std::size_t column) const {
    if (column == 0 || !roles_[column - 1]) return std::nullopt;
    for (const UnitRole& unit : kUnitRoles) {
      if (unit.figure == *roles_[column - 1]) return unit.unit;
    }
    return std::nullopt;
  }

  std::vector<std::optional<Role>> roles_;
  std::uint64_t line_;
};

bool IsRussianHeader(const std::vector<std::string>& names) {
  return std::any_of(names.begin(), names.end(),
                     [](const std::string& name) { return HasCyrillic(name); });
}

// The roles may leave out the calculation's optional texts.
template <std::size_t FieldCount, typename Field, std::size_t RoleCount, std::size_t UnitCount>
Columns<FieldCount> FindColumns(const Record& header,
                                const std::array<std::pair<Role, Field>, RoleCount>& figureRoles,
                                const std::array<UnitRole, UnitCount>& unitRoles) {
  const HeaderRoles roles(header);
  Columns<FieldCount> columns;
  columns.count = roles.Count();
  columns.names.assign(header.fields.begin(), header.fields.begin() + columns.count);
  columns.russian = IsRussianHeader(columns.names);
  std::vector<std::string> missing;
  const auto miss = [&](Role role) { missing.emplace_back(FirstName(role, columns.russian)); };

  for (const auto& [role, field] : figureRoles) {
    if (const auto column = roles.Find(role, columns.names)) {
      columns.figures[static_cast<std::size_t>(field)] = *column;
    } else {
      miss(role);
    }
  }

  bool pressureUnitNamed = false;
  for (const UnitRole& unit : unitRoles) {
    const std::optional<std::size_t> column = roles.Find(unit.unit, columns.names);
    columns.units[static_cast<std::size_t>(unit.list)] = column;
    if (column && sizing::IsPressureList(unit.list)) pressureUnitNamed = true;
  }
  // One column may give the unit of both pressures, but only in place of both their own.
  const std::optional<std::size_t> shared =
      pressureUnitNamed ? std::nullopt : roles.Find(Role::SharedPressureUnit, columns.names);
  for (const UnitRole& unit : unitRoles) {
    std::optional<std::size_t>& column = columns.units[static_cast<std::size_t>(unit.list)];
    if (!column && sizing::IsPressureList(unit.list)) column = shared;
    if (!column && unit.required) miss(unit.unit);
  }
  if (missing.empty()) return columns;

  std::string reason = "missing columns: " + Joined(missing, ", ");
  if (!pressureUnitNamed && !shared) {
    reason += " (" + std::string(FirstName(Role::SharedPressureUnit, columns.russian)) +
              " may stand for both pressure units)";
  }
  reason += "; the header has: " + Joined(columns.names, ", ") +
            " (the names the program knows: elevator-sizer-batch --help)";
  throw InputError(reason, roles.Line());
}

}  // namespace

InputColumns FindInputColumns(const Record& header) {
  return FindColumns<sizing::kEditCount>(header, kFigureRoles, kUnitRoles);
}

CheckColumns FindCheckColumns(const Record& header) {
  return FindColumns<sizing::kCheckFieldCount>(header, kCheckFigureRoles, kCheckUnitRoles);
}

std::string HeaderNamesHelp() {
  std::string help;
  std::optional<Role> previous;
  for (const ColumnName& name : kColumnNames) {
    if (name.role == previous) {
      help += ", ";
    } else {
      if (previous) help += "\n";
      help += "  ";
    }
    help += name.name;
    previous = name.role;
  }
  return help + "\n";
}

}  // namespace batch
