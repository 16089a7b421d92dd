/*
 * Reads figures and units out of a table row's fields and words the refusal when that fails. A
 * figure passes from CellFigure through FigureText to sizing::ReadFigure. A unit is picked by
 * UnitInRow, and its result is then handed to UnitConflict and UnknownUnit, which return nullopt
 * when there is nothing to report. Those two and RefusalStatus index the fields without a range
 * check, so the row must already have at least as many fields as the header, which WrongFieldCount
 * establishes.
 */
#include "batch/row_inputs.h"

#include <algorithm>
#include <utility>
#include <variant>

#include "batch/text.h"
#include "sizing/ascii.h"
#include "sizing/calculation.h"
#include "sizing/folding.h"
#include "sizing/messages.h"
#include "sizing/sizing.h"
#include "sizing/units.h"

namespace batch {
namespace {

// In UTF-8 these take one, two and three bytes, which is why GroupBlankAt returns a length rather
// than a yes or no.
constexpr std::array<std::string_view, 3> kGroupBlanks{" ", "\u00A0", "\u202F"};

// The length of the group blank at `at`, 0 when there is none.
std::size_t GroupBlankAt(std::string_view text, std::size_t at) {
  for (const std::string_view blank : kGroupBlanks) {
    if (text.substr(at).starts_with(blank)) return blank.size();
  }
  return 0;
}

// What each unit list's input measures, as a message names its units: «давление может быть в …».
constexpr std::array<std::string_view, sizing::kUnitListCount> kQuantities{
    "давление", "давление", "нагрузка", "сопротивление системы"};

// The Russian forms that follow 1, 2 and 5.
constexpr WordForms kFields{"поле", "поля", "полей"};
constexpr WordForms kColumns{"столбец", "столбца", "столбцов"};
constexpr WordForms kCharacters{"знак", "знака", "знаков"};

// A row may have more fields than the header as long as those past it are empty.
bool FitsHeader(const Record& row, std::size_t count) {
  // This test also keeps begin() + count inside the vector below. With three header columns,
  // "a,b,c,," fits, while "a,b" and "a,b,c,d" do not.
  if (row.fields.size() < count) return false;
  return std::all_of(row.fields.begin() + static_cast<std::ptrdiff_t>(count), row.fields.end(),
                     [](const std::string& field) { return field.empty(); });
}

}  // namespace

std::string BadCell(const Record& row) { return "В ячейке не число и не текст: " + row.badCell; }

std::optional<std::string> WrongFieldCount(std::size_t count, const Record& row) {
  if (FitsHeader(row, count)) return std::nullopt;
  return "строка " + std::to_string(row.line) + ": " + Counted(row.fields.size(), kFields) +
         ", а в заголовке " + Counted(count, kColumns);
}

std::optional<std::string> OversizeCell(const std::vector<std::string>& names, const Record& row) {
  // Stopping at the shorter of the two lets this run on a row of any length.
  for (std::size_t column = 0; column < std::min(names.size(), row.fields.size()); ++column) {
    const std::string& field = row.fields[column];
    if (field.size() <= kMostCellCharacters) continue;  // a character takes a byte or more
    // Cyrillic letters take two bytes each, so a field over the limit in bytes may still fit; only
    // then is the full count made.
    if (const std::size_t characters = CharacterCount(field); characters > kMostCellCharacters) {
      return "строка " + std::to_string(row.line) + ", столбец " + names[column] + ": " +
             Counted(characters, kCharacters) + ", а в ячейку листа помещается не больше " +
             std::to_string(kMostCellCharacters);
    }
  }
  return std::nullopt;
}

// A blank after a digit and before exactly three digits separates groups; any other blank stays,
// and is refused.
std::string FigureText(std::string_view text, char32_t decimal) {
  using sizing::ascii::IsDigit;
  const std::string decimalText = sizing::EncodeUtf8(decimal);
  // find gives npos, the largest size_t, when nothing matches, so the minimum is the earlier of
  // the decimal sign and the exponent, or past the end. Blanks beyond that point are never taken
  // as group separators.
  const std::size_t integerEnd = std::min(text.find(decimalText), text.find_first_of("eE"));
  std::string figure;
  figure.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t blank = at < integerEnd ? GroupBlankAt(text, at) : 0;
    if (blank != 0 && at > 0 && IsDigit(text[at - 1])) {
      const std::size_t next = at + blank;
      // The length test comes first because it guards the three reads after it. "1 234 567"
      // becomes "1234567", while "1 2345" and "12 34" keep their blanks: four digits follow in
      // one, two in the other.
      const bool threeDigits = next + 3 <= text.size() && IsDigit(text[next]) &&
                               IsDigit(text[next + 1]) && IsDigit(text[next + 2]) &&
                               (next + 3 == text.size() || !IsDigit(text[next + 3]));
      if (threeDigits) {
        // Only the blank is skipped; later passes copy the digits, so text[at - 1] is a digit
        // again at the next group.
        at = next;
        continue;
      }
    }
    figure += text[at++];
  }
  return figure;
}

sizing::Separators SeparatorsOf(char32_t decimal) { return {decimal, U' '}; }

// The row's own unit cell wins, then the unit in the header. A unit column left empty with no
// header unit gives None, not the default: whenNoneGiven applies only if the table states units in
// neither place.
sizing::Unit UnitInRow(const UnitSource& source, sizing::UnitList list, const Record& row) {
  if (source.column && *source.column < row.fields.size() && !row.fields[*source.column].empty()) {
    return sizing::UnitNamed(list, UnitTextAsMeant(row.fields[*source.column], source.windows1251));
  }
  if (source.headerCell) return source.headerUnit;
  if (source.column) return sizing::Unit::None;
  return source.whenNoneGiven.value_or(sizing::Unit::None);
}

std::optional<std::string> UnitConflict(const UnitSource& source, sizing::Unit unit,
                                        const std::vector<std::string>& names, const Record& row) {
  if (!source.column || !source.headerCell) return std::nullopt;
  const std::string& text = row.fields[*source.column];
  // Units are compared, not texts, so a different spelling that resolves to the header's unit
  // passes.
  if (text.empty() || unit == source.headerUnit) return std::nullopt;
  return "Единица в заголовке «" + names[*source.headerCell] + "» не та, что в столбце " +
         names[*source.column] + ": «" + text + "»";
}

std::optional<std::string> UnknownUnit(const UnitSource& source, sizing::UnitList list,
                                       sizing::Unit unit, const std::vector<std::string>& names,
                                       const Record& row) {
  if (unit != sizing::Unit::None || !source.column) return std::nullopt;
  const std::string text = UnitTextAsMeant(row.fields[*source.column], source.windows1251);
  // Three cases are not reported here: an empty cell, a text that names some unit though it gave
  // none for this list, and the entry for no unit chosen, folded on both sides so that variant
  // spellings compare equal.
  if (text.empty() || sizing::NamesSomeUnit(text) ||
      sizing::FoldedUnit(text) == sizing::FoldedUnit(sizing::kNoUnitChosen)) {
    return std::nullopt;
  }
  // An ambiguous spelling gets its own question; anything else gets the list of units this
  // quantity accepts.
  const std::string_view question = sizing::UnclearSpellingQuestion(text);
  const std::string message = question.empty()
                                  ? "Единица не распознана, " +
                                        std::string(kQuantities[static_cast<std::size_t>(list)]) +
                                        " может быть в: " + Joined(sizing::UnitNamesOf(list), ", ")
                                  : row.fields[*source.column] + ": " + std::string(question);
  return RefusalStatus(message, source.column, names, row);
}

std::optional<std::string> UnplacedUnit(const std::vector<std::size_t>& afterFigures,
                                        const std::vector<std::string>& names, const Record& row) {
  for (const std::size_t column : afterFigures) {
    // Rows may be shorter than the column index here, hence the range check. The first misplaced
    // unit found is the one reported.
    if (column < row.fields.size() && sizing::NamesSomeUnit(row.fields[column])) {
      return "Столбец «" + names[column] + "» содержит единицу «" + row.fields[column] +
             "», но не стоит сразу после величины, к которой она относится";
    }
  }
  return std::nullopt;
}

// Adds the column and the raw cell to a message: "M" with column p_in holding "5x" gives "M (p_in:
// «5x»)". Without a column the message is returned unchanged.
std::string RefusalStatus(const std::string& message, std::optional<std::size_t> column,
                          const std::vector<std::string>& names, const Record& row) {
  if (!column) return message;
  return message + " (" + names[*column] + ": «" + row.fields[*column] + "»)";
}

// Both steps must use the same decimal sign. With a comma, "1 234,5" reaches ReadFigure as
// "1234,5".
std::optional<sizing::Number> CellFigure(std::string_view text, char32_t decimal) {
  return sizing::ReadFigure(FigureText(text, decimal), SeparatorsOf(decimal));
}

}  // namespace batch
