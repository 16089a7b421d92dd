/*
 * Builds a workbook holding a list of the rows it is given and, for rows that were sized, a
 * calculation sheet of their own. Write puts a row in the list first, then asks SizedSheet for the
 * content and SheetNames for a free name to file it under. The set of taken names grows with each
 * sheet, so the names depend on the order of the rows. Finish belongs after the last Write, as it
 * ends the list and closes the book.
 */
#include "batch/sheets_writer.h"

#include <algorithm>
#include <array>
#include <utility>

#include "batch/sized_row.h"
#include "batch/text.h"
#include "report/xlsxwriter_library.h"
#include "sizing/folding.h"
#include "sizing/sizing.h"

namespace batch {
namespace {

constexpr std::size_t kMostSheetNameCharacters = 31;
constexpr std::string_view kNotInSheetNames = "[]:*?/\\";
// Excel keeps this name for itself.
constexpr std::string_view kReservedSheetName = "History";
constexpr std::string_view kUnnamedRow = "Строка ";

std::string Cleaned(std::string_view name) {
  std::string cleaned;
  for (const char c : name) {
    if (kNotInSheetNames.find(c) != std::string_view::npos) {
      cleaned += '_';
    } else if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
      // No control character can stand in the workbook's XML where the names are.
      cleaned += ' ';
    } else {
      cleaned += c;
    }
  }
  const std::size_t first = cleaned.find_first_not_of(" '");
  // A name of nothing but spaces and apostrophes comes back empty, which Next takes as no name and
  // replaces with the row's line number.
  if (first == std::string::npos) return {};
  return cleaned.substr(first, cleaned.find_last_not_of(" '") + 1 - first);
}

// Trims again after cutting, as the cut may fall just behind a space or apostrophe: "AB CD" cut to
// 3 characters gives "AB".
std::string CutTo(std::string_view name, std::size_t characters) {
  std::string cut(FirstCharacters(name, characters));
  while (!cut.empty() && (cut.back() == ' ' || cut.back() == '\'')) cut.pop_back();
  return cut;
}

}  // namespace

SheetNames::SheetNames()
    : taken_{sizing::FoldedName(kListSheetName), sizing::FoldedName(kReservedSheetName)} {}

bool SheetNames::Taken(const std::string& name) const {
  return taken_.contains(sizing::FoldedName(name));
}

std::string SheetNames::Next(std::string_view name, std::uint64_t line) {
  std::string base = Cleaned(name);
  if (base.empty()) base = std::string(kUnnamedRow) + std::to_string(line);
  std::string chosen = CutTo(base, kMostSheetNameCharacters);
  for (int number = 2; Taken(chosen); ++number) {
    const std::string suffix = " (" + std::to_string(number) + ")";
    // The suffix counts towards the limit, so the base is cut afresh for each number: " (2)"
    // leaves 27 of the 31 characters, " (10)" leaves 26. The suffix is ASCII, so its size in bytes
    // is its length in characters.
    chosen = CutTo(base, kMostSheetNameCharacters - suffix.size()) + suffix;
  }
  // Stored folded, as Taken looks it up: names that fold alike count as the same name.
  taken_.insert(sizing::FoldedName(chosen));
  return chosen;
}

SheetsWriter::SheetsWriter(const std::string& path, const InputColumns& columns, char32_t decimal,
                           std::string dateLine, report::Signatures signatures, std::time_t created)
    : columns_(columns),
      decimal_(decimal),
      dateLine_(std::move(dateLine)),
      signatures_(std::move(signatures)),
      book_(report::LinkedXlsxWriter(), path, created),
      list_(book_.File(), std::string(kListSheetName), columns.names, FittersListColumns(columns),
            columns.russian, SeparatorsOf(decimal), inputLine_) {}

void SheetsWriter::Write(const TableRow& row) {
  const Record& input = row.input;
  const RowResult& result = row.result;
  inputLine_ = input.line;
  list_.Write(input, result);
  if (!result.sized) return;
  std::optional<report::SheetContent> sheet = SizedSheet(columns_, input, decimal_, dateLine_);
  if (!sheet) return;
  sheet->signatures = signatures_;
  book_.AddSheet(names_.Next(sheet->object, input.line), *sheet);
}

void SheetsWriter::Finish() {
  list_.End();
  book_.Close();
}

std::string RunDateLine(std::time_t now) {
  std::tm local{};
  localtime_r(&now, &local);
  std::array<char, 16> date{};
  std::array<char, 16> time{};
  std::strftime(date.data(), date.size(), "%d.%m.%Y", &local);
  std::strftime(time.data(), time.size(), "%H:%M:%S", &local);
  return report::DateLine(date.data(), time.data());
}

}  // namespace batch
