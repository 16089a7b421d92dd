/*
 * Finds the header of a table, which may have a title or notes above it, then reads the rows below
 * and calculates a result for each. The constructor consumes records up to and including the
 * header, so the first Next or Read gives the row after it. The columns found there are kept as a
 * variant whose type decides, from then on, between sizing and checking. Any RecordReader can
 * supply the rows; a ByteSource is wrapped in a CsvReader.
 */
#include "batch/table.h"

#include <algorithm>
#include <exception>

#include "batch/checked_row.h"
#include "batch/errors.h"
#include "batch/sized_row.h"
#include "batch/text.h"
#include "batch/translation.h"

namespace batch {
namespace {

char32_t DefaultDecimal(char delimiter) { return delimiter == ';' ? U',' : U'.'; }

// Throws when the row cannot serve as a header, which SearchedHeader relies on to move on to the
// next row.
std::variant<InputColumns, CheckColumns> ColumnsOf(const Record& header, Calculation calculation,
                                                   Encoding encoding) {
  const bool windows1251 = encoding == Encoding::Windows1251;
  if (calculation == Calculation::Check) return FindCheckColumns(header, windows1251);
  return FindInputColumns(header, windows1251);
}

struct FoundHeader {
  Record header;
  std::variant<InputColumns, CheckColumns> columns;
  std::optional<SkippedLines> skipped;
};

FoundHeader HeaderAt(const Record& header, std::optional<std::uint64_t> firstSkipped,
                     Calculation calculation, Encoding encoding) {
  FoundHeader found{header, ColumnsOf(header, calculation, encoding), std::nullopt};
  if (firstSkipped) found.skipped = SkippedLines{*firstSkipped, header.line - 1};
  return found;
}

// The row the user named as the header.
FoundHeader NamedHeader(RecordReader& reader, std::uint64_t line, Calculation calculation,
                        Encoding encoding) {
  Record record;
  std::optional<std::uint64_t> firstSkipped;
  while (reader.Next(record) && record.line < line) {
    if (!firstSkipped) firstSkipped = record.line;
  }
  if (record.line != line) {
    throw InputError(_("the header row ") + std::to_string(line) +
                     _(" (--header-row) has no text or is past the table's end"));
  }
  // A fault in the named row's columns goes straight to the caller; no other row is tried in its
  // place.
  return HeaderAt(record, firstSkipped, calculation, encoding);
}

// A header a row has as a header but with a fault outweighs a row that names too few columns,
// which a title or a note above the header does.
FoundHeader SearchedHeader(RecordReader& reader, Calculation calculation, Encoding encoding) {
  Record record;
  std::optional<std::uint64_t> firstSkipped;
  std::exception_ptr firstError;
  std::exception_ptr faultyHeader;
  // The limit is tested before Next, so no row beyond it is taken from the reader.
  for (std::size_t read = 0; read < kHeaderSearchRows && reader.Next(record); ++read) {
    try {
      // Success leaves the function at once, so the rest of the loop runs only for rows that
      // failed as a header.
      return HeaderAt(record, firstSkipped, calculation, encoding);
    } catch (const MissingColumnsError&) {
      // Only the first error of each kind is kept, so the message concerns the topmost such row.
      if (!firstError) firstError = std::current_exception();
    } catch (const InputError&) {
      if (!faultyHeader) faultyHeader = std::current_exception();
    }
    if (!firstSkipped) firstSkipped = record.line;
  }
  if (faultyHeader) std::rethrow_exception(faultyHeader);
  if (firstError) std::rethrow_exception(firstError);
  // Reached only when no row was read, since a row that fails with either error leaves it in one
  // of the two pointers.
  throw InputError(_(kNoHeaderReason.data()));
}

FoundHeader ReadHeader(RecordReader& reader, Calculation calculation, Encoding encoding,
                       std::optional<std::uint64_t> headerRow) {
  if (headerRow) return NamedHeader(reader, *headerRow, calculation, encoding);
  return SearchedHeader(reader, calculation, encoding);
}

RowResult CalculateRow(const InputColumns& columns, const Record& row, char32_t decimal) {
  return SizeRow(columns, row, decimal);
}

RowResult CalculateRow(const CheckColumns& columns, const Record& row, char32_t decimal) {
  return CheckRow(columns, row, decimal);
}

}  // namespace

Table::Table(ByteSource& source, std::optional<char32_t> decimal, std::optional<char> delimiter,
             Calculation calculation, Encoding encoding, std::optional<std::uint64_t> headerRow)
    : Table(std::make_unique<CsvReader>(source, delimiter), decimal, calculation, encoding,
            headerRow) {}

Table::Table(std::unique_ptr<RecordReader> reader, std::optional<char32_t> decimal,
             Calculation calculation, Encoding encoding, std::optional<std::uint64_t> headerRow)
    : reader_(std::move(reader)),
      decimal_(decimal.value_or(DefaultDecimal(reader_->Dialect().delimiter))) {
  // Needs reader_ in place, and moves it past the header.
  FoundHeader found = ReadHeader(*reader_, calculation, encoding, headerRow);
  header_ = std::move(found.header);
  columns_ = std::move(found.columns);
  skipped_ = found.skipped;
}

std::string SkippedLinesNote(const SkippedLines& skipped, bool russian) {
  const std::string lines = skipped.first == skipped.last ? std::to_string(skipped.first)
                                                          : std::to_string(skipped.first) + "–" +
                                                                std::to_string(skipped.last);
  const bool one = skipped.first == skipped.last;
  if (russian) {
    return (one ? "строка " : "строки ") + lines +
           (one ? " над заголовком пропущена" : " над заголовком пропущены");
  }
  return (one ? "line " : "lines ") + lines + " above the header skipped";
}

std::vector<std::string> Table::CopiedColumnNames(bool russian) const {
  return std::visit(
      [russian](const auto& columns) {
        const auto isUnit = [&columns](std::size_t column) {
          return std::find(columns.copiedUnits.begin(), columns.copiedUnits.end(), column) !=
                 columns.copiedUnits.end();
        };
        std::vector<std::string> names;
        for (const std::size_t column : columns.copied) {
          // A unit column is not listed by itself but named with the column before it. If that
          // column has no name, both are left out.
          if (columns.names[column].empty() || isUnit(column)) continue;
          std::string name = columns.names[column];
          // With "Length" followed by its unit column "Unit", the entry reads "Length (unit in
          // Unit)". The entries of copiedUnits must be valid indexes into names, as this test is
          // what guards the access to column + 1.
          if (isUnit(column + 1)) {
            name += (russian ? " (единица в " : " (unit in ") + columns.names[column + 1] + ")";
          }
          names.push_back(std::move(name));
        }
        return names;
      },
      columns_);
}

std::span<const ResultColumnFormat> Table::ResultColumns() const {
  if (std::holds_alternative<CheckColumns>(columns_)) return kCheckResultColumns;
  return kResultColumns;
}

bool Table::Next(TableRow& row) {
  if (!Read(row)) return false;
  Calculate(row);
  return true;
}

// Fills only the input; the result in row is stale until Calculate has run on it.
bool Table::Read(TableRow& row) { return reader_->Next(row.input); }

void Table::Calculate(TableRow& row) const {
  std::visit(
      [&](const auto& columns) {
        // The generic lambda is compiled for both column types, and the overloads of CalculateRow
        // pick sizing or checking to match.
        if (std::optional<std::string> status = OversizeCell(columns.names, row.input)) {
          row.result = EmptyRow(ResultColumns(), std::move(*status));
        } else {
          row.result = CalculateRow(columns, row.input, decimal_);
        }
        // Gives each row the same number of input fields, whatever its length in the source; done
        // last so that the calculation works on the fields as read.
        row.input.fields.resize(columns.count);
      },
      columns_);
}

}  // namespace batch
