#include "batch/columns.h"

#include <algorithm>
#include <span>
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

// What a header cell names: an input's figure or its unit, the substation's name or address, the
// unit of both pressures, or, written as «Ед. изм.», the unit of the figure column just before it,
// which after a column the calculation does not read is that column's, copied with it.
enum class RoleKind {
  Figure,
  Unit,
  Name,
  Address,
  SharedPressureUnit,
  UnitOfFigureBefore,
  UnitOfCopiedFigure
};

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
    ColumnName{"наименование объекта", RoleKind::Name},
    ColumnName{"объект", RoleKind::Name},
    ColumnName{"название", RoleKind::Name},
    ColumnName{"здание", RoleKind::Name},
    ColumnName{"потребитель", RoleKind::Name},
    ColumnName{"подстанция", RoleKind::Name},
    ColumnName{"address", RoleKind::Address},
    ColumnName{"адрес", RoleKind::Address},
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

// Every role a header may name, in the order --help lists them: the name, the address, each
// input's figure and unit, the shared pressure unit, a unit column after its figure.
std::vector<Role> EveryRole() {
  std::vector<Role> roles{{RoleKind::Name}, {RoleKind::Address}};
  for (const InputRow& row : sizing::kInputs) {
    roles.push_back(FigureOf(row.name));
    if (!row.unitColumnNames.empty()) roles.push_back(UnitOf(row.name));
  }
  roles.push_back({RoleKind::SharedPressureUnit});
  roles.push_back({RoleKind::UnitOfFigureBefore});
  return roles;
}

// Names as engineers vary them, beyond the exact ones. A rule of words matches a name word by
// word (full stops are blanks): each word of the rule lists its stems between '|', a stem ending
// in '*' stands for every word it begins, and a word ending in '?' may be left out. A rule of a
// symbol matches the name without its blanks, full stops and '_': one of the letters, then one of
// the indices. A name that rules of two inputs match could mean either, and is refused naming
// both; so are the bare words and letters at the end, which engineers use for either. `shown` is
// how --help and the page give the rule: the names it reads, folded, between '|'.
struct NameRule {
  bool symbol;
  std::string_view pattern;
  Role role;
  std::string_view shown;
};

constexpr Role kSharedPressureUnit{RoleKind::SharedPressureUnit};
#define UNIT_WORD "ед|единиц*|размерн* изм*|измерени*? "

constexpr NameRule kNameRules[] = {
    {false, "давлен* на? вход* в? систем*?", FigureOf(InputName::InPressure), ""},
    {false, "давлен* в|на? подающ* трубопровод*|линии|магистрал*?", FigureOf(InputName::InPressure),
     "давление в подающем (трубопроводе)"},
    {true, "p|р 1|₁", FigureOf(InputName::InPressure), "p1|р1|p₁"},
    {false, "давлен* на? выход* из? систем*?", FigureOf(InputName::OutPressure), ""},
    {false, "давлен* в|на? обратн* трубопровод*|линии|магистрал*?",
     FigureOf(InputName::OutPressure), "давление в обратном (трубопроводе)"},
    {true, "p|р 2|₂", FigureOf(InputName::OutPressure), "p2|р2|p₂"},
    {false, UNIT_WORD "давлен*", kSharedPressureUnit, "ед. давления"},
    {false, UNIT_WORD "давлен* на? вход* систем*?", UnitOf(InputName::InPressure),
     "ед. давления на входе"},
    {false, UNIT_WORD "давлен* на? выход* систем*?", UnitOf(InputName::OutPressure),
     "ед. давления на выходе"},
    {false, "температур* в|на? подающ* трубопровод*|линии|магистрал*?",
     FigureOf(InputName::TemprHigh), "температура в подающем (трубопроводе)"},
    {true, "τ|t|т 1|₁", FigureOf(InputName::TemprHigh), "τ1|t1|т1|τ₁"},
    {false, "температур* в|на? обратн* трубопровод*|линии|магистрал*?",
     FigureOf(InputName::TemprLow), "температура в обратном (трубопроводе)"},
    {true, "τ|t|т 2|₂", FigureOf(InputName::TemprLow), "τ2|t2|т2|τ₂"},
    {true, "q |от|о|o|ot|отоп*", FigureOf(InputName::HeatLoad), "q|qот|qo|qотоп"},
    {false, "тепловая? нагрузк* на? отоплен*?", FigureOf(InputName::HeatLoad), ""},
    {false, UNIT_WORD "нагрузк*", UnitOf(InputName::HeatLoad), "ед. нагрузки"},
    {false, "сопротивлен* систем*? отоплени*?", FigureOf(InputName::PressureDrop), ""},
    {false, "потер* напора? в? систем*?", FigureOf(InputName::PressureDrop), ""},
    {false, UNIT_WORD "сопротивлен*", UnitOf(InputName::PressureDrop), "ед. сопротивления"},
    {true, "τ|t|т 3|₃", FigureOf(InputName::MixedTemperature), "τ3|t3|т3|τ₃"},
    {false, "ед|единиц*|размерн*|unit* изм*|измерени*?", {RoleKind::UnitOfFigureBefore}, ""},
    // Names of either of two inputs.
    {false, "давлен*", FigureOf(InputName::InPressure), ""},
    {false, "давлен*", FigureOf(InputName::OutPressure), ""},
    {true, "p|р |", FigureOf(InputName::InPressure), ""},
    {true, "p|р |", FigureOf(InputName::OutPressure), ""},
    {false, "температур*", FigureOf(InputName::TemprHigh), ""},
    {false, "температур*", FigureOf(InputName::TemprLow), ""},
    {true, "τ|t|т |", FigureOf(InputName::TemprHigh), ""},
    {true, "τ|t|т |", FigureOf(InputName::TemprLow), ""},
};
#undef UNIT_WORD

// The words of a folded name or of a rule, full stops as blanks.
std::vector<std::string_view> Words(std::string_view text) {
  std::vector<std::string_view> words;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t start = text.find_first_not_of(" .", at);
    if (start == std::string_view::npos) break;
    const std::size_t end = std::min(text.find_first_of(" .", start), text.size());
    words.push_back(text.substr(start, end - start));
    at = end;
  }
  return words;
}

bool StemMatches(std::string_view word, std::string_view stems) {
  for (const std::string_view stem : sizing::Alternatives(stems)) {
    if (stem.ends_with('*') ? word.starts_with(stem.substr(0, stem.size() - 1)) : word == stem) {
      return true;
    }
  }
  return false;
}

bool WordsMatch(std::span<const std::string_view> words, std::span<const std::string_view> rule) {
  if (rule.empty()) return words.empty();
  std::string_view stems = rule.front();
  if (stems.ends_with('?')) {
    stems.remove_suffix(1);
    if (WordsMatch(words, rule.subspan(1))) return true;
  }
  return !words.empty() && StemMatches(words.front(), stems) &&
         WordsMatch(words.subspan(1), rule.subspan(1));
}

bool SymbolMatches(std::string_view compact, std::string_view rule) {
  const std::size_t blank = rule.find(' ');
  for (const std::string_view letter : sizing::Alternatives(rule.substr(0, blank))) {
    if (compact.starts_with(letter) &&
        StemMatches(compact.substr(letter.size()), rule.substr(blank + 1))) {
      return true;
    }
  }
  return false;
}

// The name without the blanks, full stops and '_' a symbol is written with or without: «Q от.».
std::string Compact(std::string_view folded) {
  std::string compact;
  for (const char c : folded) {
    if (c != ' ' && c != '.' && c != '_') compact += c;
  }
  return compact;
}

// Every role a folded name may have: by an exact name, or else by the rules.
std::vector<Role> RolesNamed(std::string_view folded) {
  static const std::vector<Role> kRoles = EveryRole();
  for (const Role& role : kRoles) {
    for (const std::string_view name : NamesOf(role)) {
      if (name == folded) return {role};
    }
  }
  std::vector<Role> roles;
  const std::vector<std::string_view> words = Words(folded);
  const std::string compact = Compact(folded);
  for (const NameRule& rule : kNameRules) {
    const bool matches =
        rule.symbol ? SymbolMatches(compact, rule.pattern) : WordsMatch(words, Words(rule.pattern));
    if (matches && std::find(roles.begin(), roles.end(), rule.role) == roles.end()) {
      roles.push_back(rule.role);
    }
  }
  return roles;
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
  // Only trailing empty cells are dropped. One between named cells still counts, so that column
  // indices keep matching the fields of the rows: five cells with text in the first and third give
  // 3.
  std::size_t count = cells.size();
  while (count > 0 && cells[count - 1].empty()) --count;
  return count;
}

// A header cell that writes its figure's unit after the name: «P1, кгс/см2», «Сопротивление (м)».
struct NameAndUnit {
  std::string_view name;
  std::string_view unit;
};

// Strips blanks only, no tabs. In "  mm " the start is 2 and the last other character is at 3, so
// the length is 3 + 1 - 2 = 2. Text of blanks alone gives an empty view, which also keeps npos out
// of the subtraction.
std::string_view Trimmed(std::string_view text) {
  const std::size_t start = text.find_first_not_of(' ');
  if (start == std::string_view::npos) return {};
  return text.substr(start, text.find_last_not_of(' ') + 1 - start);
}

// Brackets are tried before the comma. In "P1 (kPa)", 8 characters long, the bracket opens at 3,
// so the unit is the 8 - 3 - 2 = 3 characters from 4 on. The name keeps its trailing blank, so the
// caller folds it before matching. The views point into the cell and must not outlive it.
std::optional<NameAndUnit> SplitUnit(std::string_view cell) {
  const std::size_t open = cell.rfind('(');
  if (cell.ends_with(')') && open != std::string_view::npos && open > 0) {
    return NameAndUnit{cell.substr(0, open),
                       Trimmed(cell.substr(open + 1, cell.size() - open - 2))};
  }
  // The last comma divides, so earlier ones stay in the name. The split proves nothing about the
  // unit: "Address, floor" is divided too, and RoleWithUnit drops it because its name has no role.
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

constexpr std::array<FixedUnit, 3> kFixedUnits{{
    {"°C", "°C", {"°c", "°с", "c", "с"}},
    {"мм", "mm", {"мм", "mm"}},
    {"м", "m", {"м", "m"}},
}};

const FixedUnit* FixedUnitOf(Role role) {
  if (role.kind != RoleKind::Figure) return nullptr;
  const std::string_view unit = sizing::Row(role.input).fixedUnit;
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

// The names as a reader tells them apart, whatever commas they hold: «Адрес», «Р1, кгс/см2».
std::string ListInGuillemets(const std::vector<std::string>& names) {
  std::vector<std::string> quoted;
  for (const std::string& name : names) quoted.push_back(InGuillemets(name));
  return Joined(quoted, ", ");
}

class HeaderRoles {
 public:
  HeaderRoles(const Record& header, bool windows1251) : line_(header.line) {
    const std::size_t count = NamedCount(header.fields);
    roles_.resize(count);
    units_.resize(count, sizing::Unit::None);
    for (std::size_t column = 0; column < count; ++column) {
      const std::string& cell = header.fields[column];
      roles_[column] = OneRole(cell, cell);
      if (!roles_[column]) roles_[column] = RoleWithUnit(column, cell, windows1251);
      if (roles_[column] && roles_[column]->kind == RoleKind::UnitOfFigureBefore) {
        roles_[column] = UnitOfFigure(column, header.fields);
      }
    }
    PairPressureUnits();
  }

  std::optional<std::size_t> Find(Role role, const std::vector<std::string>& names) const {
    const auto found = std::find(roles_.begin(), roles_.end(), role);
    if (found == roles_.end()) return std::nullopt;
    const auto again = std::find(found + 1, roles_.end(), role);
    if (again != roles_.end()) {
      const std::string& first = names[static_cast<std::size_t>(found - roles_.begin())];
      const std::string& second = names[static_cast<std::size_t>(again - roles_.begin())];
      throw InputError(FoldedName(first) == FoldedName(second)
                           ? _("the column ") + InGuillemets(first) + _(" is named twice")
                           : _("the columns ") + InGuillemets(first) + _(" and ") +
                                 InGuillemets(second) + _(" name the same input"),
                       line_);
    }
    return static_cast<std::size_t>(found - roles_.begin());
  }

  // The unit the header cell of a figure gives with its name; None when it gives none.
  sizing::Unit HeaderUnit(std::size_t column) const { return units_[column]; }

  std::optional<Role> RoleOf(std::size_t column) const { return roles_[column]; }
  std::size_t Count() const { return roles_.size(); }
  std::uint64_t Line() const { return line_; }

 private:
  // The role a name gives; nothing for a name of none. A name that could mean two is refused.
  std::optional<Role> OneRole(std::string_view name, const std::string& cell) const {
    const std::vector<Role> roles = RolesNamed(FoldedName(name));
    if (roles.empty()) return std::nullopt;
    if (roles.size() == 1) return roles.front();
    std::vector<std::string> meanings;
    for (const Role& role : roles) {
      meanings.push_back(InGuillemets(FirstName(role, HasCyrillic(cell))));
    }
    throw InputError(_("the column ") + InGuillemets(cell) + _(" may mean ") +
                         Joined(meanings, _(" or ")) + _(": name it as one of them"),
                     line_);
  }

  // A figure's name with its unit after it; nothing for a cell that names no figure so.
  std::optional<Role> RoleWithUnit(std::size_t column, const std::string& cell, bool windows1251) {
    const std::optional<NameAndUnit> split = SplitUnit(cell);
    if (!split) return std::nullopt;
    const std::optional<Role> role = OneRole(split->name, cell);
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
    const std::string meant = UnitTextAsMeant(split->unit, windows1251);
    units_[column] = sizing::UnitNamed(*list, meant);
    if (units_[column] != sizing::Unit::None) return role;
    const std::string_view question = sizing::UnclearSpellingQuestion(meant);
    throw InputError(
        _("the column ") + InGuillemets(cell) + _(" gives the unit ") + InGuillemets(split->unit) +
            (question.empty()
                 ? _(", which is no unit of ") +
                       std::string(_(kQuantityNames[static_cast<std::size_t>(*list)].data())) +
                       _(" (its units: ") + Joined(sizing::UnitNamesOf(*list), ", ") + ")"
                 : ": " + std::string(question)),
        line_);
  }

  // A unit column gives the unit of the figure right before it, and of nothing else; after a
  // column the calculation does not read, that column's, and both are copied.
  Role UnitOfFigure(std::size_t column, const std::vector<std::string>& cells) const {
    if (column > 0 && !roles_[column - 1]) return {RoleKind::UnitOfCopiedFigure};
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

  // «P1; Ед. давления; P2; Ед. давления»: a pressure unit column named more than once gives, each
  // time, the unit of the pressure right before it.
  void PairPressureUnits() {
    if (std::count(roles_.begin(), roles_.end(), kSharedPressureUnit) < 2) return;
    for (std::size_t column = 1; column < roles_.size(); ++column) {
      if (roles_[column] != kSharedPressureUnit || !roles_[column - 1]) continue;
      const std::optional<UnitList> list = UnitListOf(*roles_[column - 1]);
      if (list && sizing::IsPressureList(*list)) roles_[column] = UnitOf(roles_[column - 1]->input);
    }
  }

  // Empty for a cell that names no known input; its length is the column count without trailing
  // empty cells.
  std::vector<std::optional<Role>> roles_;
  std::vector<sizing::Unit> units_;
  std::uint64_t line_;
};

bool IsRussianHeader(const std::vector<std::string>& names) {
  // One Cyrillic name is enough to have the message name the missing columns in Russian.
  return std::any_of(names.begin(), names.end(),
                     [](const std::string& name) { return HasCyrillic(name); });
}

// The columns no rule places: neither a figure, nor a unit, nor the name or the address; and of
// those, the unit columns of the ones copied, and the ones a unit may be misplaced in.
template <Calculated Calculation>
void PlaceCopiedColumns(const HeaderRoles& roles, Columns<Calculation>& columns) {
  std::vector<bool> placed(columns.count, false);
  std::vector<bool> figure(columns.count, false);
  for (const std::optional<std::size_t>& column : columns.figures) {
    if (column) placed[*column] = figure[*column] = true;
  }
  for (const std::optional<std::size_t>& column : columns.units) {
    if (column) placed[*column] = true;
  }
  for (const std::optional<std::size_t>& column : {columns.name, columns.address}) {
    if (column) placed[*column] = true;
  }
  for (std::size_t column = 0; column < columns.count; ++column) {
    if (placed[column]) continue;
    columns.copied.push_back(column);
    if (roles.RoleOf(column) == Role{RoleKind::UnitOfCopiedFigure}) {
      columns.copiedUnits.push_back(column);
    } else if (column > 0 && figure[column - 1]) {
      columns.afterFigures.push_back(column);
    }
  }
}

// Whether the header lacks both pressure units, which the shared one may stand for.
template <Calculated Calculation>
bool LacksBothPressureUnits(const Columns<Calculation>& columns) {
  for (const UnitList list : {UnitList::InPressure, UnitList::OutPressure}) {
    const auto at = static_cast<std::size_t>(list);
    if (columns.units[at] || columns.headerUnitCells[at]) return false;
  }
  return true;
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
    columns.address = roles.Find({RoleKind::Address}, columns.names);
    // A table that gives its buildings by their addresses alone tells them apart by those.
    if (!columns.name) std::swap(columns.name, columns.address);
    PlaceCopiedColumns(roles, columns);
    return columns;
  }

  std::string reason = _("missing columns: ") + ListInGuillemets(missing);
  std::optional<std::string> sharedInRussian;
  if (LacksBothPressureUnits(columns)) {
    reason += " (" + InGuillemets(FirstName(kSharedPressureUnit, columns.russian)) +
              _(" may stand for both pressure units)");
    sharedInRussian = FirstName(kSharedPressureUnit, true);
  }
  reason += _("; the header has: ") + ListInGuillemets(columns.names) +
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
    std::vector<std::string_view> names = NamesOf(role);
    for (const NameRule& rule : kNameRules) {
      if (rule.role != role) continue;
      for (const std::string_view shown : sizing::Alternatives(rule.shown)) names.push_back(shown);
    }
    accepted.push_back({FirstName(role, true), std::move(names), OnlyChecked(role)});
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
