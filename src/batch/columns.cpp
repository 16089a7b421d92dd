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

using sizing::InputName;
using sizing::UnitList;

// What a header cell names. A unit column written as «Ед. изм.» gives the unit of the figure
// column just before it.
enum class Role {
  Name,
  Address,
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
  MixedTemperature,
  UnitOfFigureBefore,
  // A unit column after a column the calculation does not read: both are copied.
  UnitOfCopiedFigure,
};

// Every name in its folded form (lower case, ё as е, single blanks); the first of each role is
// the one a message names.
struct ColumnName {
  std::string_view name;
  Role role;
};

constexpr ColumnName kColumnNames[] = {
    {"name", Role::Name},
    {"наименование", Role::Name},
    {"наименование объекта", Role::Name},
    {"объект", Role::Name},
    {"название", Role::Name},
    {"здание", Role::Name},
    {"потребитель", Role::Name},
    {"подстанция", Role::Name},
    {"address", Role::Address},
    {"адрес", Role::Address},
    {"p_in", Role::InPressure},
    {"давление на входе системы", Role::InPressure},
    {"давление на входе", Role::InPressure},
    {"p_in_unit", Role::InPressureUnit},
    {"единица давления на входе", Role::InPressureUnit},
    {"p_out", Role::OutPressure},
    {"давление на выходе системы", Role::OutPressure},
    {"давление на выходе", Role::OutPressure},
    {"p_out_unit", Role::OutPressureUnit},
    {"единица давления на выходе", Role::OutPressureUnit},
    {"p_unit", Role::SharedPressureUnit},
    {"единица давления", Role::SharedPressureUnit},
    {"t_supply", Role::Supply},
    {"температура в подающем", Role::Supply},
    {"температура подачи", Role::Supply},
    {"t_return", Role::Return},
    {"температура в обратном", Role::Return},
    {"температура обратки", Role::Return},
    {"load", Role::Load},
    {"тепловая нагрузка", Role::Load},
    {"нагрузка", Role::Load},
    {"нагрузка на отопление", Role::Load},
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
    {"t_mixed_design", Role::MixedTemperature},
    {"температура после элеватора", Role::MixedTemperature},
    {"ед. изм.", Role::UnitOfFigureBefore},
    {"ед.изм.", Role::UnitOfFigureBefore},
    {"ед. изм", Role::UnitOfFigureBefore},
    {"ед изм", Role::UnitOfFigureBefore},
    {"ед.", Role::UnitOfFigureBefore},
    {"ед", Role::UnitOfFigureBefore},
    {"ед. измерения", Role::UnitOfFigureBefore},
    {"единица", Role::UnitOfFigureBefore},
    {"единицы", Role::UnitOfFigureBefore},
    {"единица измерения", Role::UnitOfFigureBefore},
    {"единицы измерения", Role::UnitOfFigureBefore},
    {"размерность", Role::UnitOfFigureBefore},
    {"unit", Role::UnitOfFigureBefore},
    {"units", Role::UnitOfFigureBefore},
};

// Names as engineers vary them, beyond the exact ones above. A rule of words matches a name word
// by word (full stops are blanks): each word of the rule lists its stems between '|', a stem
// ending in '*' stands for every word it begins, and a word ending in '?' may be left out. A
// rule of a symbol matches the name without its blanks, full stops and '_': one of the letters,
// then one of the indices. A name that rules of two inputs match could mean either, and is
// refused naming both; so are the bare words and letters below that engineers use for either.
// `shown` is how --help and the page give the rule.
struct NameRule {
  bool symbol;
  std::string_view pattern;
  Role role;
  std::string_view shown;
};

#define UNIT_WORD "ед|единиц*|размерн* изм*|измерени*? "

constexpr NameRule kNameRules[] = {
    {false, "давлен* на? вход* в? систем*?", Role::InPressure, ""},
    {false, "давлен* в|на? подающ* трубопровод*|линии|магистрал*?", Role::InPressure,
     "давление в подающем (трубопроводе)"},
    {true, "p|р 1|₁", Role::InPressure, "P1, Р1, P₁"},
    {false, "давлен* на? выход* из? систем*?", Role::OutPressure, ""},
    {false, "давлен* в|на? обратн* трубопровод*|линии|магистрал*?", Role::OutPressure,
     "давление в обратном (трубопроводе)"},
    {true, "p|р 2|₂", Role::OutPressure, "P2, Р2, P₂"},
    {false, UNIT_WORD "давлен*", Role::SharedPressureUnit, "ед. давления"},
    {false, UNIT_WORD "давлен* на? вход* систем*?", Role::InPressureUnit, "ед. давления на входе"},
    {false, UNIT_WORD "давлен* на? выход* систем*?", Role::OutPressureUnit,
     "ед. давления на выходе"},
    {false, "температур* в|на? подающ* трубопровод*|линии|магистрал*?", Role::Supply,
     "температура в подающем (трубопроводе)"},
    {true, "τ|t|т 1|₁", Role::Supply, "τ1, t1, Т1, T1, τ₁"},
    {false, "температур* в|на? обратн* трубопровод*|линии|магистрал*?", Role::Return,
     "температура в обратном (трубопроводе)"},
    {true, "τ|t|т 2|₂", Role::Return, "τ2, t2, Т2, T2, τ₂"},
    {true, "q |от|о|o|ot|отоп*", Role::Load, "Q, Qот, Qo, Qотоп"},
    {false, "тепловая? нагрузк* на? отоплен*?", Role::Load, ""},
    {false, UNIT_WORD "нагрузк*", Role::LoadUnit, "ед. нагрузки"},
    {false, "сопротивлен* систем*? отоплени*?", Role::Resistance, ""},
    {false, "потер* напора? в? систем*?", Role::Resistance, ""},
    {false, UNIT_WORD "сопротивлен*", Role::ResistanceUnit, "ед. сопротивления"},
    {true, "τ|t|т 3|₃", Role::MixedTemperature, "τ3, t3, Т3, T3, τ₃"},
    {false, "ед|единиц*|размерн*|unit* изм*|измерени*?", Role::UnitOfFigureBefore, ""},
    // Names of either of two inputs.
    {false, "давлен*", Role::InPressure, ""},
    {false, "давлен*", Role::OutPressure, ""},
    {true, "p|р ", Role::InPressure, ""},
    {true, "p|р ", Role::OutPressure, ""},
    {false, "температур*", Role::Supply, ""},
    {false, "температур*", Role::Return, ""},
    {true, "τ|t|т ", Role::Supply, ""},
    {true, "τ|t|т ", Role::Return, ""},
};
#undef UNIT_WORD

constexpr std::array<std::pair<Role, InputName>, sizing::kInputCount> kFigureRoles{{
    {Role::InPressure, InputName::InPressure},
    {Role::OutPressure, InputName::OutPressure},
    {Role::Supply, InputName::TemprHigh},
    {Role::Return, InputName::TemprLow},
    {Role::Load, InputName::HeatLoad},
    {Role::Resistance, InputName::PressureDrop},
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

// A check reads a heat load only where the table gives one: the design load whose nozzle it gives.
constexpr std::array<std::pair<Role, sizing::CheckField>, 1> kCheckOptionalFigureRoles{{
    {Role::Load, sizing::CheckField::HeatLoad},
}};
constexpr std::array<UnitRole, sizing::kUnitListCount> kCheckUnitRoles{{
    kUnitRoles[0],
    kUnitRoles[1],
    {Role::LoadUnit, Role::Load, UnitList::HeatLoad, false},
    kUnitRoles[3],
}};
// A sizing reads every one of its texts.
constexpr std::array<std::pair<Role, InputName>, 0> kNoOptionalFigureRoles{};

// The '|'-separated texts of a rule's part.
std::vector<std::string_view> Alternatives(std::string_view texts) {
  std::vector<std::string_view> alternatives;
  for (std::size_t at = 0;;) {
    const std::size_t end = std::min(texts.find('|', at), texts.size());
    alternatives.push_back(texts.substr(at, end - at));
    if (end == texts.size()) return alternatives;
    at = end + 1;
  }
}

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
  for (const std::string_view stem : Alternatives(stems)) {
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
  for (const std::string_view letter : Alternatives(rule.substr(0, blank))) {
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

// Every input a folded name may mean, by its exact names and by the rules.
std::vector<Role> RolesNamed(std::string_view folded) {
  std::vector<Role> roles;
  const auto add = [&roles](Role role) {
    if (std::find(roles.begin(), roles.end(), role) == roles.end()) roles.push_back(role);
  };
  for (const ColumnName& name : kColumnNames) {
    if (name.name == folded) add(name.role);
  }
  if (!roles.empty()) return roles;
  const std::vector<std::string_view> words = Words(folded);
  const std::string compact = Compact(folded);
  for (const NameRule& rule : kNameRules) {
    const bool matches =
        rule.symbol ? SymbolMatches(compact, rule.pattern) : WordsMatch(words, Words(rule.pattern));
    if (matches) add(rule.role);
  }
  return roles;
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

// Figures read in one unit alone, however a header writes it.
struct FixedUnit {
  Role role;
  std::string_view unit;                      // null-terminated, for the translation
  std::array<std::string_view, 4> spellings;  // as FoldedUnit folds them
};

constexpr std::array<FixedUnit, 4> kFixedUnits{{
    {Role::Supply, "°C", {"°c", "°с", "c", "с"}},
    {Role::Return, "°C", {"°c", "°с", "c", "с"}},
    {Role::MixedTemperature, "°C", {"°c", "°с", "c", "с"}},
    {Role::Nozzle, "mm", {"мм", "mm"}},
}};

const FixedUnit* FixedUnitOf(Role role) {
  for (const FixedUnit& fixed : kFixedUnits) {
    if (fixed.role == role) return &fixed;
  }
  return nullptr;
}

const UnitRole* UnitRoleOfFigure(Role figure) {
  for (const UnitRole& unit : kUnitRoles) {
    if (unit.figure == figure) return &unit;
  }
  return nullptr;
}

// What each list's figure measures, for a unit in a header that is none of its; null-terminated,
// for the translation.
constexpr std::array<std::string_view, sizing::kUnitListCount> kQuantityNames{
    "a pressure", "a pressure", "a heat load", "a resistance"};

std::string Quoted(std::string_view text) { return "«" + std::string(text) + "»"; }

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
      if (roles_[column] == Role::UnitOfFigureBefore) {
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
                           ? _("the column ") + Quoted(first) + _(" is named twice")
                           : _("the columns ") + Quoted(first) + _(" and ") + Quoted(second) +
                                 _(" name the same input"),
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
  // The input a name means; nothing for a name of none. A name that could mean two is refused.
  std::optional<Role> OneRole(std::string_view name, const std::string& cell) const {
    const std::vector<Role> roles = RolesNamed(FoldedName(name));
    if (roles.empty()) return std::nullopt;
    if (roles.size() == 1) return roles.front();
    std::vector<std::string> meanings;
    for (const Role role : roles) meanings.push_back(Quoted(FirstName(role, HasCyrillic(cell))));
    throw InputError(_("the column ") + Quoted(cell) + _(" may mean ") +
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
      throw InputError(_("the column ") + Quoted(cell) + _(" gives the unit ") +
                           Quoted(split->unit) + _(", but it is read in ") + _(fixed->unit.data()),
                       line_);
    }
    const UnitRole* const unit = role ? UnitRoleOfFigure(*role) : nullptr;
    if (!unit) return std::nullopt;
    const std::string meant = UnitTextAsMeant(split->unit, windows1251);
    units_[column] = sizing::UnitNamed(unit->list, meant);
    if (units_[column] != sizing::Unit::None) return role;
    const std::string_view question = sizing::UnclearSpellingQuestion(meant);
    throw InputError(
        _("the column ") + Quoted(cell) + _(" gives the unit ") + Quoted(split->unit) +
            (question.empty()
                 ? _(", which is no unit of ") +
                       std::string(_(kQuantityNames[static_cast<std::size_t>(unit->list)].data())) +
                       _(" (its units: ") + Joined(sizing::UnitNamesOf(unit->list), ", ") + ")"
                 : ": " + std::string(question)),
        line_);
  }

  // A unit column gives the unit of the figure right before it, and of nothing else; after a
  // column the calculation does not read, that column's, and both are copied.
  Role UnitOfFigure(std::size_t column, const std::vector<std::string>& cells) const {
    if (column > 0 && !roles_[column - 1]) return Role::UnitOfCopiedFigure;
    if (column > 0) {
      if (const UnitRole* const unit = UnitRoleOfFigure(*roles_[column - 1])) return unit->unit;
    }
    const std::string where = _("the column ") + Quoted(cells[column]) + _(" (column ") +
                              std::to_string(column + 1) + _(") holds units, but ");
    throw InputError(where +
                         (column == 0 ? std::string(_("it is the first column"))
                                      : _("the column before it, ") + Quoted(cells[column - 1]) +
                                            _(", is no figure that takes a unit")) +
                         _(": a unit column stands right after the figure whose unit it gives"),
                     line_);
  }

  // «P1; Ед. давления; P2; Ед. давления»: a pressure unit column named more than once gives, each
  // time, the unit of the pressure right before it.
  void PairPressureUnits() {
    if (std::count(roles_.begin(), roles_.end(), Role::SharedPressureUnit) < 2) return;
    for (std::size_t column = 1; column < roles_.size(); ++column) {
      if (roles_[column] != Role::SharedPressureUnit || !roles_[column - 1]) continue;
      const UnitRole* const unit = UnitRoleOfFigure(*roles_[column - 1]);
      if (unit && sizing::IsPressureList(unit->list)) roles_[column] = unit->unit;
    }
  }

  std::vector<std::optional<Role>> roles_;
  std::vector<sizing::Unit> units_;
  std::uint64_t line_;
};

bool IsRussianHeader(const std::vector<std::string>& names) {
  return std::any_of(names.begin(), names.end(),
                     [](const std::string& name) { return HasCyrillic(name); });
}

// The columns no rule places: neither a figure, nor a unit, nor the name or the address; and of
// those, the ones a unit may be meant for or misplaced in.
template <std::size_t FieldCount>
void PlaceCopiedColumns(const HeaderRoles& roles, Columns<FieldCount>& columns) {
  std::vector<bool> placed(columns.count, false);
  std::vector<bool> figure(columns.count, false);
  for (const std::optional<std::size_t>& column : columns.figures) {
    if (column) placed[*column] = figure[*column] = true;
  }
  for (const std::optional<std::size_t>& column : columns.units) {
    if (column) placed[*column] = true;
  }
  for (const std::optional<std::size_t>& column :
       {columns.mixedTemperature, columns.name, columns.address}) {
    if (column) placed[*column] = true;
  }
  for (std::size_t column = 0; column < columns.count; ++column) {
    if (placed[column]) continue;
    columns.copied.push_back(column);
    if (roles.RoleOf(column) == Role::UnitOfCopiedFigure) {
      columns.copiedUnits.push_back(column);
    } else if (column > 0 && figure[column - 1]) {
      columns.afterFigures.push_back(column);
    }
  }
}

// The names as a reader tells them apart, whatever commas they hold: «Адрес», «Р1, кгс/см2».
std::string QuotedList(const std::vector<std::string>& names) {
  std::vector<std::string> quoted;
  for (const std::string& name : names) quoted.push_back(Quoted(name));
  return Joined(quoted, ", ");
}

// The texts of `figureRoles` must have a column, those of `optionalRoles` may.
template <std::size_t FieldCount, typename Field, std::size_t RoleCount, std::size_t OptionalCount,
          std::size_t UnitCount>
Columns<FieldCount> FindColumns(
    const Record& header, const std::array<std::pair<Role, Field>, RoleCount>& figureRoles,
    const std::array<std::pair<Role, Field>, OptionalCount>& optionalRoles,
    const std::array<UnitRole, UnitCount>& unitRoles, bool windows1251) {
  static_assert(RoleCount + OptionalCount == FieldCount);
  const HeaderRoles roles(header, windows1251);
  Columns<FieldCount> columns;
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

  for (const auto& [role, field] : figureRoles) {
    if (const auto column = roles.Find(role, columns.names)) {
      columns.figures[static_cast<std::size_t>(field)] = *column;
    } else {
      miss(role);
    }
  }
  for (const auto& [role, field] : optionalRoles) {
    columns.figures[static_cast<std::size_t>(field)] = roles.Find(role, columns.names);
  }
  columns.mixedTemperature = roles.Find(Role::MixedTemperature, columns.names);

  bool pressureUnitNamed = false;
  for (const UnitRole& unit : unitRoles) {
    const auto list = static_cast<std::size_t>(unit.list);
    const std::optional<std::size_t> column = roles.Find(unit.unit, columns.names);
    columns.units[list] = column;
    if (column && sizing::IsPressureList(unit.list)) pressureUnitNamed = true;
    if (const auto figure = roles.Find(unit.figure, columns.names)) {
      columns.headerUnits[list] = roles.HeaderUnit(*figure);
      if (columns.headerUnits[list] != sizing::Unit::None) columns.headerUnitCells[list] = figure;
    }
  }
  // One column may give the unit of both pressures, but only in place of both their own.
  const std::optional<std::size_t> shared =
      pressureUnitNamed ? std::nullopt : roles.Find(Role::SharedPressureUnit, columns.names);
  for (const UnitRole& unit : unitRoles) {
    const auto list = static_cast<std::size_t>(unit.list);
    std::optional<std::size_t>& column = columns.units[list];
    if (!column && sizing::IsPressureList(unit.list)) column = shared;
    if (!column && unit.required && !columns.headerUnitCells[list]) miss(unit.unit);
  }
  if (missing.empty()) {
    columns.name = roles.Find(Role::Name, columns.names);
    columns.address = roles.Find(Role::Address, columns.names);
    // A table that gives its buildings by their addresses alone tells them apart by those.
    if (!columns.name) std::swap(columns.name, columns.address);
    PlaceCopiedColumns(roles, columns);
    return columns;
  }

  std::string reason = _("missing columns: ") + QuotedList(missing);
  std::optional<std::string> sharedInRussian;
  // The shared unit stands for both pressure units or for neither.
  const auto pressureUnitsMissing =
      std::count_if(unitRoles.begin(), unitRoles.end(), [&](const UnitRole& unit) {
        return sizing::IsPressureList(unit.list) &&
               !columns.units[static_cast<std::size_t>(unit.list)] &&
               !columns.headerUnitCells[static_cast<std::size_t>(unit.list)];
      });
  if (pressureUnitsMissing == 2) {
    reason += " (" + Quoted(FirstName(Role::SharedPressureUnit, columns.russian)) +
              _(" may stand for both pressure units)");
    sharedInRussian = FirstName(Role::SharedPressureUnit, true);
  }
  reason += _("; the header has: ") + QuotedList(columns.names) +
            _(" (the names the program knows: elevator-sizer-batch --help)");
  throw MissingColumnsError(
      reason, roles.Line(),
      {std::move(missingInRussian), std::move(sharedInRussian), columns.names});
}

// A column that only the check of installed elevators reads.
bool OnlyChecked(Role role) {
  const auto reads = [role](const auto& roles) {
    return std::any_of(roles.begin(), roles.end(),
                       [role](const auto& pair) { return pair.first == role; });
  };
  return reads(kCheckFigureRoles) && !reads(kFigureRoles);
}

}  // namespace

InputColumns FindInputColumns(const Record& header, bool windows1251) {
  return FindColumns<sizing::kInputCount>(header, kFigureRoles, kNoOptionalFigureRoles, kUnitRoles,
                                          windows1251);
}

CheckColumns FindCheckColumns(const Record& header, bool windows1251) {
  return FindColumns<sizing::kCheckFieldCount>(header, kCheckFigureRoles, kCheckOptionalFigureRoles,
                                               kCheckUnitRoles, windows1251);
}

std::vector<AcceptedColumn> AcceptedColumns() {
  std::vector<AcceptedColumn> accepted;
  std::vector<Role> roles;
  for (const ColumnName& name : kColumnNames) {
    if (roles.empty() || name.role != roles.back()) {
      accepted.push_back({FirstName(name.role, true), {}, OnlyChecked(name.role)});
      roles.push_back(name.role);
    }
    accepted.back().names.push_back(name.name);
  }
  for (const NameRule& rule : kNameRules) {
    if (rule.shown.empty()) continue;
    const auto at = std::find(roles.begin(), roles.end(), rule.role) - roles.begin();
    accepted[static_cast<std::size_t>(at)].names.push_back(rule.shown);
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
