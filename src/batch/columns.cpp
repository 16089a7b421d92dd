#include "batch/columns.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "batch/errors.h"
#include "batch/text.h"
#include "batch/translation.h"
#include "sizing/folding.h"
#include "sizing/units.h"

namespace batch {
namespace {

using sizing::FoldedName;
using sizing::FoldedUnit;

using sizing::Calculated;
using sizing::InputName;
using sizing::InputRow;
using sizing::Reading;
using sizing::UnitList;

// What a header cell names: an input's figure or its unit, the substation's name, the unit of
// both pressures, or, written as «Ед. изм.», the unit of the figure column just before it.
enum class RoleKind { Figure, Unit, Name, SharedPressureUnit, UnitOfFigureBefore };

struct Role {
  RoleKind kind;
  InputName input = {};  // of a figure or a unit

  bool operator==(const Role&) const = default;
};

constexpr Role FigureOf(InputName input) { return {RoleKind::Figure, input}; }
constexpr Role UnitOf(InputName input) { return {RoleKind::Unit, input}; }

// The names of the columns that are no input's, in their folded form (lower case, ё as е, single
// blanks); the first of each role is the one a message names. The inputs' own names are their
// rows' in sizing::kInputs.
struct ColumnName {
  std::string_view name;
  RoleKind role;
};

constexpr std::array kColumnNames{
    ColumnName{"name", RoleKind::Name},
    ColumnName{"наименование", RoleKind::Name},
    ColumnName{"объект", RoleKind::Name},
    ColumnName{"название", RoleKind::Name},
    ColumnName{"подстанция", RoleKind::Name},
    ColumnName{"p_unit", RoleKind::SharedPressureUnit},
    ColumnName{"единица давления", RoleKind::SharedPressureUnit},
    ColumnName{"ед. изм.", RoleKind::UnitOfFigureBefore},
    ColumnName{"ед.изм.", RoleKind::UnitOfFigureBefore},
    ColumnName{"ед. изм", RoleKind::UnitOfFigureBefore},
    ColumnName{"ед изм", RoleKind::UnitOfFigureBefore},
    ColumnName{"ед.", RoleKind::UnitOfFigureBefore},
    ColumnName{"ед", RoleKind::UnitOfFigureBefore},
    ColumnName{"ед. измерения", RoleKind::UnitOfFigureBefore},
    ColumnName{"единица", RoleKind::UnitOfFigureBefore},
    ColumnName{"единицы", RoleKind::UnitOfFigureBefore},
    ColumnName{"единица измерения", RoleKind::UnitOfFigureBefore},
    ColumnName{"единицы измерения", RoleKind::UnitOfFigureBefore},
    ColumnName{"размерность", RoleKind::UnitOfFigureBefore},
    ColumnName{"unit", RoleKind::UnitOfFigureBefore},
    ColumnName{"units", RoleKind::UnitOfFigureBefore},
};

// The names of a role, the first the one a message names.
std::vector<std::string_view> NamesOf(Role role) {
  if (role.kind == RoleKind::Figure || role.kind == RoleKind::Unit) {
    const InputRow& row = sizing::Row(role.input);
    return sizing::Alternatives(role.kind == RoleKind::Figure ? row.columnNames
                                                              : row.unitColumnNames);
  }
  std::vector<std::string_view> names;
  for (const ColumnName& name : kColumnNames) {
    if (name.role == role.kind) names.push_back(name.name);
  }
  return names;
}

// Every role a header may name, in the order --help lists them: the name, each input's figure and
// unit, the shared pressure unit, a unit column after its figure.
std::vector<Role> EveryRole() {
  std::vector<Role> roles{{RoleKind::Name}};
  for (const InputRow& row : sizing::kInputs) {
    roles.push_back(FigureOf(row.name));
    if (!row.unitColumnNames.empty()) roles.push_back(UnitOf(row.name));
  }
  roles.push_back({RoleKind::SharedPressureUnit});
  roles.push_back({RoleKind::UnitOfFigureBefore});
  return roles;
}

std::optional<Role> RoleNamed(std::string_view folded) {
  static const std::vector<Role> kRoles = EveryRole();
  for (const Role& role : kRoles) {
    for (const std::string_view name : NamesOf(role)) {
      if (name == folded) return role;
    }
  }
  return std::nullopt;
}

std::string_view FirstName(Role role, bool russian) {
  const std::vector<std::string_view> names = NamesOf(role);
  if (russian) {
    for (const std::string_view name : names) {
      if (HasCyrillic(name)) return name;
    }
  }
  return names.front();
}

// The header's cells up to the last one with text.
std::size_t NamedCount(const std::vector<std::string>& cells) {
  std::size_t count = cells.size();
  while (count > 0 && cells[count - 1].empty()) --count;
  return count;
}

// A header cell that writes its figure's unit after the name: «P1, кгс/см2», «Сопротивление (м)».
struct NameAndUnit {
  std::string_view name;
  std::string_view unit;
};

std::string_view Trimmed(std::string_view text) {
  const std::size_t start = text.find_first_not_of(' ');
  if (start == std::string_view::npos) return {};
  return text.substr(start, text.find_last_not_of(' ') + 1 - start);
}

std::optional<NameAndUnit> SplitUnit(std::string_view cell) {
  const std::size_t open = cell.rfind('(');
  if (cell.ends_with(')') && open != std::string_view::npos && open > 0) {
    return NameAndUnit{cell.substr(0, open),
                       Trimmed(cell.substr(open + 1, cell.size() - open - 2))};
  }
  const std::size_t comma = cell.rfind(',');
  if (comma != std::string_view::npos && comma > 0) {
    return NameAndUnit{cell.substr(0, comma), Trimmed(cell.substr(comma + 1))};
  }
  return std::nullopt;
}

// The spellings a header may give a figure's one unit (its row's fixedUnit) with, as FoldedUnit
// folds them, and the unit as messages name it; null-terminated, for the translation.
struct FixedUnit {
  std::string_view unit;
  std::string_view named;
  std::array<std::string_view, 4> spellings;
};

constexpr std::array<FixedUnit, 2> kFixedUnits{{
    {"°C", "°C", {"°c", "°с", "c", "с"}},
    {"мм", "mm", {"мм", "mm"}},
}};

// The schedule's temperatures have no unit on the sheets, where they share a row, but one in a
// table's header.
std::string_view HeaderUnitOf(const InputRow& row) {
  if (!row.fixedUnit.empty()) return row.fixedUnit;
  return row.kind == sizing::InputKind::Figure && !row.unitList ? "°C" : "";
}

const FixedUnit* FixedUnitOf(Role role) {
  if (role.kind != RoleKind::Figure) return nullptr;
  const std::string_view unit = HeaderUnitOf(sizing::Row(role.input));
  for (const FixedUnit& fixed : kFixedUnits) {
    if (fixed.unit == unit) return &fixed;
  }
  return nullptr;
}

// The unit list of a figure that takes a unit.
std::optional<UnitList> UnitListOf(Role figure) {
  if (figure.kind != RoleKind::Figure) return std::nullopt;
  return sizing::Row(figure.input).unitList;
}

// What each list's figure measures, for a unit in a header that is none of its; null-terminated,
// for the translation.
constexpr std::array<std::string_view, sizing::kUnitListCount> kQuantityNames{
    "a pressure", "a pressure", "a heat load", "a resistance"};

std::string InGuillemets(std::string_view text) { return "«" + std::string(text) + "»"; }

class HeaderRoles {
 public:
  HeaderRoles(const Record& header, bool windows1251) : line_(header.line) {
    const std::size_t count = NamedCount(header.fields);
    roles_.resize(count);
    units_.resize(count, sizing::Unit::None);
    for (std::size_t column = 0; column < count; ++column) {
      const std::string& cell = header.fields[column];
      roles_[column] = RoleNamed(FoldedName(cell));
      if (!roles_[column]) roles_[column] = RoleWithUnit(column, cell, windows1251);
      if (roles_[column] && roles_[column]->kind == RoleKind::UnitOfFigureBefore) {
        roles_[column] = UnitOfFigure(column, header.fields);
      }
    }
  }

  std::optional<std::size_t> Find(Role role, const std::vector<std::string>& names) const {
    const auto found = std::find(roles_.begin(), roles_.end(), role);
    if (found == roles_.end()) return std::nullopt;
    const auto again = std::find(found + 1, roles_.end(), role);
    if (again != roles_.end()) {
      const std::string& first = names[static_cast<std::size_t>(found - roles_.begin())];
      const std::string& second = names[static_cast<std::size_t>(again - roles_.begin())];
      throw InputError(
          FoldedName(first) == FoldedName(second)
              ? _("the column ") + first + _(" is named twice")
              : _("the columns ") + first + _(" and ") + second + _(" name the same input"),
          line_);
    }
    return static_cast<std::size_t>(found - roles_.begin());
  }

  // The unit the header cell of a figure gives with its name; None when it gives none.
  sizing::Unit HeaderUnit(std::size_t column) const { return units_[column]; }

  std::size_t Count() const { return roles_.size(); }
  std::uint64_t Line() const { return line_; }

 private:
  // A figure's name with its unit after it; nothing for a cell that names no figure so.
  std::optional<Role> RoleWithUnit(std::size_t column, const std::string& cell, bool windows1251) {
    const std::optional<NameAndUnit> split = SplitUnit(cell);
    if (!split) return std::nullopt;
    const std::optional<Role> role = RoleNamed(FoldedName(split->name));
    if (const FixedUnit* const fixed = role ? FixedUnitOf(*role) : nullptr) {
      const std::string folded = FoldedUnit(split->unit);
      if (std::find(fixed->spellings.begin(), fixed->spellings.end(), folded) !=
          fixed->spellings.end()) {
        return role;
      }
      throw InputError(_("the column ") + InGuillemets(cell) + _(" gives the unit ") +
                           InGuillemets(split->unit) + _(", but it is read in ") +
                           _(fixed->named.data()),
                       line_);
    }
    const std::optional<UnitList> list = role ? UnitListOf(*role) : std::nullopt;
    if (!list) return std::nullopt;
    units_[column] = sizing::UnitNamed(*list, UnitTextAsMeant(split->unit, windows1251));
    if (units_[column] == sizing::Unit::None) {
      throw InputError(_("the column ") + InGuillemets(cell) + _(" gives the unit ") +
                           InGuillemets(split->unit) + _(", which is no unit of ") +
                           _(kQuantityNames[static_cast<std::size_t>(*list)].data()),
                       line_);
    }
    return role;
  }

  // A unit column gives the unit of the figure right before it, and of nothing else.
  Role UnitOfFigure(std::size_t column, const std::vector<std::string>& cells) const {
    if (column > 0 && roles_[column - 1] && UnitListOf(*roles_[column - 1])) {
      return UnitOf(roles_[column - 1]->input);
    }
    const std::string where = _("the column ") + InGuillemets(cells[column]) + _(" (column ") +
                              std::to_string(column + 1) + _(") holds units, but ");
    throw InputError(
        where +
            (column == 0 ? std::string(_("it is the first column"))
                         : _("the column before it, ") + InGuillemets(cells[column - 1]) +
                               _(", is no figure that takes a unit")) +
            _(": a unit column stands right after the figure whose unit it gives"),
        line_);
  }

  std::vector<std::optional<Role>> roles_;
  std::vector<sizing::Unit> units_;
  std::uint64_t line_;
};

bool IsRussianHeader(const std::vector<std::string>& names) {
  return std::any_of(names.begin(), names.end(),
                     [](const std::string& name) { return HasCyrillic(name); });
}

// The columns no rule places: neither a figure, nor a unit, nor the name.
template <Calculated Calculation>
std::vector<std::size_t> CopiedColumns(const Columns<Calculation>& columns,
                                       std::optional<std::size_t> name) {
  std::vector<bool> placed(columns.count, false);
  for (const std::optional<std::size_t>& column : columns.figures) {
    if (column) placed[*column] = true;
  }
  for (const std::optional<std::size_t>& column : columns.units) {
    if (column) placed[*column] = true;
  }
  if (name) placed[*name] = true;
  std::vector<std::size_t> copied;
  for (std::size_t column = 0; column < columns.count; ++column) {
    if (!placed[column]) copied.push_back(column);
  }
  return copied;
}

// The inputs the calculation reads must have a column, its optional ones may; a figure that takes
// a unit needs it where its column is found, but for the resistance, which then is in metres.
template <Calculated Calculation>
Columns<Calculation> FindColumns(const Record& header, bool windows1251) {
  const HeaderRoles roles(header, windows1251);
  Columns<Calculation> columns;
  columns.count = roles.Count();
  columns.names.assign(header.fields.begin(), header.fields.begin() + columns.count);
  columns.russian = IsRussianHeader(columns.names);
  columns.windows1251 = windows1251;
  std::vector<std::string> missing;
  std::vector<std::string> missingInRussian;
  const auto miss = [&](Role role) {
    missing.emplace_back(FirstName(role, columns.russian));
    missingInRussian.emplace_back(FirstName(role, true));
  };

  for (const InputRow& row : sizing::kInputs) {
    const Reading reading = sizing::ReadingOf(row, Calculation);
    if (reading == Reading::None) continue;
    const auto column = roles.Find(FigureOf(row.name), columns.names);
    columns.figures[static_cast<std::size_t>(row.name)] = column;
    if (!column && reading == Reading::Required) miss(FigureOf(row.name));
  }

  bool pressureUnitNamed = false;
  for (const InputRow& row : sizing::kInputs) {
    if (!row.unitList || sizing::ReadingOf(row, Calculation) == Reading::None) continue;
    const auto list = static_cast<std::size_t>(*row.unitList);
    const std::optional<std::size_t> column = roles.Find(UnitOf(row.name), columns.names);
    columns.units[list] = column;
    if (column && sizing::IsPressureList(*row.unitList)) pressureUnitNamed = true;
    if (const auto figure = columns.figures[static_cast<std::size_t>(row.name)]) {
      columns.headerUnits[list] = roles.HeaderUnit(*figure);
      if (columns.headerUnits[list] != sizing::Unit::None) columns.headerUnitCells[list] = figure;
    }
  }
  // One column may give the unit of both pressures, but only in place of both their own.
  const std::optional<std::size_t> shared =
      pressureUnitNamed ? std::nullopt : roles.Find({RoleKind::SharedPressureUnit}, columns.names);
  for (const InputRow& row : sizing::kInputs) {
    if (!row.unitList || sizing::ReadingOf(row, Calculation) == Reading::None) continue;
    const auto list = static_cast<std::size_t>(*row.unitList);
    std::optional<std::size_t>& column = columns.units[list];
    if (!column && sizing::IsPressureList(*row.unitList)) column = shared;
    const bool figureGiven = columns.figures[static_cast<std::size_t>(row.name)].has_value();
    const bool needed = sizing::ReadingOf(row, Calculation) == Reading::Required || figureGiven;
    if (!column && needed && !row.unitWhenNoneGiven && !columns.headerUnitCells[list]) {
      miss(UnitOf(row.name));
    }
  }
  if (missing.empty()) {
    columns.name = roles.Find({RoleKind::Name}, columns.names);
    columns.copied = CopiedColumns(columns, columns.name);
    return columns;
  }

  std::string reason = _("missing columns: ") + Joined(missing, ", ");
  std::optional<std::string> sharedInRussian;
  if (!pressureUnitNamed && !shared) {
    reason += " (" + std::string(FirstName({RoleKind::SharedPressureUnit}, columns.russian)) +
              _(" may stand for both pressure units)");
    sharedInRussian = FirstName({RoleKind::SharedPressureUnit}, true);
  }
  reason += _("; the header has: ") + Joined(columns.names, ", ") +
            _(" (the names the program knows: elevator-sizer-batch --help)");
  throw MissingColumnsError(
      reason, roles.Line(),
      {std::move(missingInRussian), std::move(sharedInRussian), columns.names});
}

// A column that only the check of installed elevators reads.
bool OnlyChecked(Role role) {
  if (role.kind != RoleKind::Figure && role.kind != RoleKind::Unit) return false;
  const InputRow& row = sizing::Row(role.input);
  return row.sizing == Reading::None && row.check != Reading::None;
}

}  // namespace

InputColumns FindInputColumns(const Record& header, bool windows1251) {
  return FindColumns<Calculated::Sizing>(header, windows1251);
}

CheckColumns FindCheckColumns(const Record& header, bool windows1251) {
  return FindColumns<Calculated::Check>(header, windows1251);
}

std::vector<AcceptedColumn> AcceptedColumns() {
  std::vector<AcceptedColumn> accepted;
  for (const Role& role : EveryRole()) {
    accepted.push_back({FirstName(role, true), NamesOf(role), OnlyChecked(role)});
  }
  return accepted;
}
std::string HeaderNamesHelp() {
  std::string help;
  for (const AcceptedColumn& column : AcceptedColumns()) {
    help += "  " + Joined(column.names, ", ") + "\n";
  }
  return help;
}

}  // namespace batch
