// The batch program's reading, sizing and CSV writing, on random tables.
//
// Input: one byte for the decimal separator ('.' or ',' as --decimal gives it; any other byte
// leaves it to the table's delimiter), one byte whose low four bits plus one are the size of the
// pieces the table is read in a second time (as a pipe may hand it over), then the table.
//
// Properties, judged by a reading of the table of the target's own (csv_model.h) and by the core:
// - The run ends in an input error exactly when the table is malformed, has no header or a header
//   without its columns, with the reason of the malformation after the column where reading
//   stopped; otherwise in one row per record with text, in order, each with its record's line and
//   fields. Before an error, the rows are those of the records before the bad one. Which header
//   names the columns is the program's own column finding (the table tests judge its names), and
//   a header it refuses ends the run with its refusal, text and line, whatever the refusal is.
// - The CSV written reads back by RFC 4180 to the letter, in the table's delimiter, line end and
//   byte-order mark, as many rows as the table has records, each with the header's columns plus
//   the result columns and the record's fields (cut or padded to the header); read as the
//   program reads its input, it gives the same fields.
// - A row's status is a sized row's ("ok", or "checks_failed" when a check failed; in Russian under
//   a Russian header) exactly when the core's size index for its fields (blanks between digit
//   groups of a figure's integer part taken out) is 0 to 7; otherwise it starts with the core's
//   message, or is the field-count refusal naming the record's line, or the program's refusal of
//   a row whose unit column disagrees with its header, that holds a unit in an unread column or
//   whose design mixed-water temperature is no figure. The
//   size, the figures (in the two-decimal form), the required head and the warnings are the core's.
// - Read in small pieces, the table gives the same output or the same error as read whole.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "batch/byte_source.h"
#include "batch/columns.h"
#include "batch/csv_writer.h"
#include "batch/errors.h"
#include "batch/table.h"
#include "csv_model.h"
#include "fuzz_support.h"
#include "sizing/calculation.h"
#include "sizing/catalogue.h"
#include "sizing/sizing.h"

namespace {

namespace csv = fuzz::csv;
using sizing::UnitList;

// The result columns, in their order.
constexpr std::size_t kStatus = 0;
constexpr std::size_t kSize = 6;
constexpr std::size_t kRequiredHead = 7;
constexpr std::size_t kInstallSize = 8;
constexpr std::size_t kInstallThroat = 9;
constexpr std::size_t kInstallNozzle = 10;
constexpr std::size_t kWarnings = 19;
// The figures of the core's outcome in the result columns from flow_t_h on.
constexpr std::array kFigures = {
    &sizing::SizingFigures::WaterFlow, &sizing::SizingFigures::MixingCoefficient,
    &sizing::SizingFigures::AvailableHead, &sizing::SizingFigures::ThroatDiameter,
    &sizing::SizingFigures::NozzleDiameter};
constexpr std::size_t kFirstFigure = 1;
// The elevator to install's figures from install_flow_t_h on.
constexpr std::array kInstalledFigures = {&sizing::InstalledElevator::waterFlow,
                                          &sizing::InstalledElevator::mixingCoefficient};
constexpr std::array kInstalledOptionalFigures = {&sizing::InstalledElevator::mixedTemperature,
                                                  &sizing::InstalledElevator::heatOutput};
constexpr std::size_t kFirstInstalledFigure = 11;

std::optional<char32_t> ReadDecimal(std::uint8_t byte) {
  if (byte == '.' || byte == ',') return byte;
  return std::nullopt;
}

// A pipe that hands the table over a few bytes at a time.
class PieceSource final : public batch::ByteSource {
 public:
  PieceSource(std::string_view text, std::size_t piece) : rest_(text), piece_(piece) {}
  std::size_t Read(char* buffer, std::size_t size) override {
    const std::size_t count = std::min({size, piece_, rest_.size()});
    std::copy_n(rest_.data(), count, buffer);
    rest_.remove_prefix(count);
    return count;
  }

 private:
  std::string_view rest_;
  std::size_t piece_;
};

struct BatchRun {
  std::vector<batch::Record> inputs;  // the rows as sized
  std::optional<batch::InputError> error;
  std::string written;  // the CSV, once the run has completed
};

// The program's run with its CSV output kept in memory.
BatchRun RunBatch(batch::ByteSource& source, std::optional<char32_t> decimal) {
  BatchRun run;
  char* data = nullptr;
  std::size_t size = 0;
  std::FILE* stream = open_memstream(&data, &size);
  try {
    batch::Table rows(source, decimal);
    batch::CsvWriter writer(stream, rows.Dialect(), rows.Decimal(), rows.Header(), rows.Russian());
    batch::TableRow row;
    while (rows.Next(row)) {
      writer.Prepare(row);
      writer.Write(row);
      run.inputs.push_back(row.input);
    }
    writer.Finish();
  } catch (const batch::InputError& error) {
    run.error = error;
  }
  std::fclose(stream);
  if (!run.error) run.written.assign(data, size);
  std::free(data);
  return run;
}

enum class Ending { Rows, MalformedTable, NoHeader, UnusableHeader };

// What the run must give, judged without the program's reader.
struct Expectation {
  csv::Dialect dialect;
  csv::Table table;  // the header first
  std::optional<batch::InputColumns> columns;
  std::optional<batch::InputError> headerRefusal;  // when the column finding refuses the header
  Ending ending = Ending::Rows;
  char32_t decimal = U'.';

  // The rows the run gives before it ends: none once the header has failed.
  std::size_t Records() const {
    if (table.rows.empty() || ending == Ending::UnusableHeader) return 0;
    return table.rows.size() - 1;
  }
};

Expectation Expect(std::string_view text, std::optional<char32_t> decimal) {
  Expectation expected;
  expected.dialect = csv::FindDialect(text, batch::kHeaderSearchRows);
  expected.table = csv::Read(text, expected.dialect, csv::Reading::Lenient);
  expected.decimal = decimal.value_or(expected.dialect.delimiter == ';' ? U',' : U'.');
  if (expected.table.rows.empty()) {
    expected.ending = expected.table.error.empty() ? Ending::NoHeader : Ending::MalformedTable;
    return expected;
  }
  // The header is the first of the first rows whose columns the program finds; the rows above it
  // are no rows. Without one, the table's malformation, if the search reaches it, or else the
  // refusal of the first row refused as a faulty header, or of the very first row.
  std::vector<csv::Row>& rows = expected.table.rows;
  std::optional<batch::InputError> firstRefusal;
  std::optional<batch::InputError> faultyHeader;
  for (std::size_t at = 0; at < std::min(rows.size(), batch::kHeaderSearchRows); ++at) {
    try {
      expected.columns =
          batch::FindInputColumns(batch::Record{rows[at].fields, rows[at].line, {}, {}});
    } catch (const batch::MissingColumnsError& refusal) {
      if (!firstRefusal) firstRefusal = refusal;
      continue;
    } catch (const batch::InputError& refusal) {
      if (!faultyHeader) faultyHeader = refusal;
      continue;
    }
    rows.erase(rows.begin(), rows.begin() + static_cast<std::ptrdiff_t>(at));
    if (!expected.table.error.empty()) expected.ending = Ending::MalformedTable;
    return expected;
  }
  if (!expected.table.error.empty() && rows.size() < batch::kHeaderSearchRows) {
    rows.clear();
    expected.ending = Ending::MalformedTable;
    return expected;
  }
  expected.headerRefusal = faultyHeader ? faultyHeader : firstRefusal;
  expected.ending = Ending::UnusableHeader;
  return expected;
}

std::vector<std::string> CutToHeader(std::vector<std::string> fields, std::size_t count) {
  fields.resize(count);
  return fields;
}

// The reason after "столбец N: ", the column where reading stopped.
std::string_view ReasonAfterColumn(std::string_view reason) {
  constexpr std::string_view kColumn = "столбец ";
  if (!reason.starts_with(kColumn)) return reason;
  const std::size_t end = reason.find(": ");
  return end == std::string_view::npos ? reason : reason.substr(end + 2);
}

void CheckEnding(const BatchRun& run, const Expectation& expected) {
  const std::string reason = run.error ? run.error->what() : "";
  switch (expected.ending) {
    case Ending::Rows:
      fuzz::Require(!run.error, "an input error on a well-formed table", reason);
      break;
    case Ending::MalformedTable:
      fuzz::Require(run.error && ReasonAfterColumn(reason) == expected.table.error,
                    "a malformed table not stopped for its reason", expected.table.error);
      break;
    case Ending::NoHeader:
      fuzz::Require(run.error && reason == batch::kNoHeaderReason,
                    "a table without a header not stopped", reason);
      break;
    case Ending::UnusableHeader:
      fuzz::Require(run.error && reason == expected.headerRefusal->what() &&
                        run.error->Line() == expected.headerRefusal->Line(),
                    "a header refused otherwise than its columns' finding refuses it", reason);
      break;
  }
  fuzz::Require(run.inputs.size() == expected.Records(), "not one row per record",
                std::to_string(run.inputs.size()) + " rows, " + std::to_string(expected.Records()) +
                    " records");
  for (std::size_t i = 0; i < run.inputs.size(); ++i) {
    const std::size_t columns = expected.columns->count;
    const csv::Row& record = expected.table.rows[i + 1];
    fuzz::Require(run.inputs[i].line == record.line, "a row has another line than its record",
                  std::to_string(run.inputs[i].line));
    fuzz::Require(run.inputs[i].fields == CutToHeader(record.fields, columns),
                  "a row has other fields than its record", std::to_string(record.line));
  }
}

bool IsDigitAt(std::string_view text, std::size_t at) {
  return at < text.size() && text[at] >= '0' && text[at] <= '9';
}

// The figure without the blanks (space, U+00A0, U+202F) that stand between a digit and exactly
// three digits before the decimal separator or the exponent.
std::string WithoutGroupBlanks(std::string_view text, char32_t decimal) {
  constexpr std::array<std::string_view, 3> kBlanks{" ", "\u00A0", "\u202F"};
  const std::size_t integerEnd =
      std::min(text.find(decimal == U',' ? ',' : '.'), text.find_first_of("eE"));
  std::string figure;
  for (std::size_t at = 0; at < text.size();) {
    bool skipped = false;
    for (const std::string_view blank : kBlanks) {
      const std::size_t next = at + blank.size();
      if (at < integerEnd && text.substr(at).starts_with(blank) && IsDigitAt(text, at - 1) &&
          at > 0 && IsDigitAt(text, next) && IsDigitAt(text, next + 1) &&
          IsDigitAt(text, next + 2) && !IsDigitAt(text, next + 3)) {
        at = next;
        skipped = true;
        break;
      }
    }
    if (!skipped) figure += text[at++];
  }
  return figure;
}

sizing::SizingInputs InputsOf(const csv::Row& record, const batch::InputColumns& columns,
                              char32_t decimal) {
  sizing::SizingInputs inputs;
  for (std::size_t edit = 0; edit < sizing::kInputCount; ++edit) {
    if (columns.figures[edit]) {
      inputs.texts[edit] = WithoutGroupBlanks(record.fields[*columns.figures[edit]], decimal);
    }
  }
  const batch::Record row{record.fields, record.line, {}, {}};
  for (std::size_t list = 0; list < sizing::kUnitListCount; ++list) {
    const auto unitList = static_cast<UnitList>(list);
    inputs.units[list] = batch::UnitInRow(batch::UnitSourceOf(columns, unitList), unitList, row);
  }
  inputs.separators = {decimal, U' '};
  return inputs;
}

// The Russian form of a count: 1 поле, 2 поля, 5 полей; 11 to 14 take the last.
std::string Counted(std::size_t count, std::string_view one, std::string_view few,
                    std::string_view many) {
  const std::size_t lastTwo = count % 100;
  const std::size_t last = count % 10;
  const bool teen = lastTwo >= 11 && lastTwo <= 14;
  const std::string_view form = teen ? many : last == 1 ? one : last >= 2 && last <= 4 ? few : many;
  return std::to_string(count) + " " + std::string(form);
}

// Empty fields past the header's last column do not count.
bool FitsHeader(const csv::Row& record, std::size_t count) {
  return record.fields.size() >= count &&
         std::all_of(record.fields.begin() + static_cast<std::ptrdiff_t>(count),
                     record.fields.end(), std::mem_fn(&std::string::empty));
}

void CheckFigure(std::string_view cell, const std::optional<sizing::Number>& figure,
                 char32_t decimal) {
  fuzz::Require(cell.empty() == !figure, "a figure where the core has none, or none where it has",
                cell);
  fuzz::Require(cell.empty() || fuzz::HasFixed2Form(cell, decimal), "a figure out of its form",
                cell);
}

// The elevator to install's columns: all empty without one; with one its figures, each where the
// core has it, and the nozzle to bore as the core writes it.
void CheckInstalled(const std::vector<std::string>& cells,
                    const sizing::InstalledElevator* installed, char32_t decimal) {
  const auto figure = [&](auto member) -> std::optional<sizing::Number> {
    if (!installed) return std::nullopt;
    return (*installed).*member;
  };
  fuzz::Require(cells[kInstallSize] == (installed ? installed->size : ""),
                "a size to install other than the core's", cells[kInstallSize]);
  CheckFigure(cells[kInstallThroat], figure(&sizing::InstalledElevator::throatDiameter), decimal);
  fuzz::Require(cells[kInstallNozzle] == (installed ? installed->nozzleText : ""),
                "a nozzle to bore other than the core's", cells[kInstallNozzle]);
  std::size_t column = kFirstInstalledFigure;
  for (const auto member : kInstalledFigures) CheckFigure(cells[column++], figure(member), decimal);
  for (const auto member : kInstalledOptionalFigures) {
    CheckFigure(cells[column++], figure(member), decimal);
  }
}

std::string Joined(const std::vector<std::string>& warnings) {
  std::string text;
  for (std::size_t i = 0; i < warnings.size(); ++i) text += (i > 0 ? "; " : "") + warnings[i];
  return text;
}

void CheckResult(const std::vector<std::string>& cells, const csv::Row& record,
                 const batch::InputColumns& columns, char32_t decimal) {
  const std::string& status = cells[kStatus];
  if (!FitsHeader(record, columns.count)) {
    fuzz::Require(status == "строка " + std::to_string(record.line) + ": " +
                                Counted(record.fields.size(), "поле", "поля", "полей") +
                                ", а в заголовке " +
                                Counted(columns.count, "столбец", "столбца", "столбцов"),
                  "a row of the wrong length without its refusal", status);
    fuzz::Require(std::all_of(cells.begin() + 1, cells.end(), std::mem_fn(&std::string::empty)),
                  "a row of the wrong length has results", status);
    return;
  }
  const batch::Record row{record.fields, record.line, {}, {}};
  if (const auto refusal =
          batch::ColumnsRefusal(columns, row, batch::ReadRowInputs(columns, row, decimal))) {
    fuzz::Require(status == *refusal, "a row whose units disagree without its refusal", status);
    fuzz::Require(std::all_of(cells.begin() + 1, cells.end(), std::mem_fn(&std::string::empty)),
                  "a row whose units disagree has results", status);
    return;
  }
  const sizing::SizingOutcome outcome = sizing::SizeElevator(InputsOf(record, columns, decimal));
  const bool ok = status == batch::kSizedStatuses.Of(!outcome.warnings.empty(), columns.russian);
  fuzz::Require(ok == (outcome.fittingSizes >= 0 && outcome.fittingSizes <= 7),
                "a sized row's status without a count of fitting sizes 0 to 7, or not with one",
                status + " / " + std::to_string(outcome.fittingSizes));
  fuzz::Require(ok || std::string_view(status).starts_with(outcome.stopMessage),
                "a status other than the core's message", status);
  const std::string_view size =
      outcome.fittingSizes > 0
          ? sizing::SizeCatalogue[static_cast<std::size_t>(outcome.fittingSizes - 1)].Name
          : "";
  fuzz::Require(cells[kSize] == size, "a size other than the core's", cells[kSize]);
  for (std::size_t i = 0; i < kFigures.size(); ++i) {
    CheckFigure(cells[kFirstFigure + i], outcome.figures.*kFigures[i], decimal);
  }
  CheckFigure(cells[kRequiredHead], outcome.requiredHead, decimal);
  CheckInstalled(cells, outcome.Installed(), decimal);
  fuzz::Require(cells[kWarnings] == Joined(outcome.warnings), "warnings other than the core's",
                cells[kWarnings]);
}

std::vector<std::vector<std::string>> Fields(const csv::Table& table) {
  std::vector<std::vector<std::string>> fields;
  for (const csv::Row& row : table.rows) fields.push_back(row.fields);
  return fields;
}

void CheckWritten(const BatchRun& run, const Expectation& expected) {
  const csv::Dialect& dialect = expected.dialect;
  fuzz::Require(run.written.starts_with(csv::kByteOrderMark) == dialect.byteOrderMark,
                "the byte-order mark not kept as the table has it");
  fuzz::Require(run.written.ends_with(dialect.lineEnding), "the CSV written ends in mid-line");
  const csv::Table written = csv::Read(run.written, dialect, csv::Reading::Strict);
  fuzz::Require(written.error.empty(), "the CSV written does not read back", written.error);
  // Fed to the program again, the output must give the same fields: blanks at a field's ends
  // survive only in quotes.
  const csv::Table again = csv::Read(run.written, dialect, csv::Reading::Lenient);
  fuzz::Require(again.error.empty() && Fields(again) == Fields(written),
                "the CSV written reads back otherwise as the program's input", again.error);
  fuzz::Require(written.rows.size() == expected.table.rows.size(),
                "the CSV written has another number of rows", std::to_string(written.rows.size()));

  const batch::InputColumns& columns = *expected.columns;
  const std::vector<std::string>& names = columns.names;
  std::vector<std::string> header = names;
  for (const batch::ResultColumnFormat& result : batch::kResultColumns) {
    header.emplace_back(result.Title(columns.russian));
  }
  fuzz::Require(written.rows.front().fields == header, "the header written is not the table's");

  for (std::size_t i = 1; i < written.rows.size(); ++i) {
    const std::vector<std::string>& cells = written.rows[i].fields;
    const csv::Row& record = expected.table.rows[i];
    fuzz::Require(cells.size() == header.size(), "a row written without every column",
                  std::to_string(record.line));
    const auto results = cells.begin() + static_cast<std::ptrdiff_t>(names.size());
    fuzz::Require(std::vector<std::string>(cells.begin(), results) ==
                      CutToHeader(record.fields, names.size()),
                  "a row written with other fields than its record", std::to_string(record.line));
    CheckResult(std::vector<std::string>(results, cells.end()), record, columns, expected.decimal);
  }
}

bool SameEnding(const BatchRun& a, const BatchRun& b) {
  if (a.error.has_value() != b.error.has_value()) return false;
  if (!a.error) return true;
  return std::string_view(a.error->what()) == b.error->what() && a.error->Line() == b.error->Line();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::InputReader input(data, size);
  const std::optional<char32_t> decimal = ReadDecimal(input.Byte());
  const std::size_t piece = input.Byte() % 16 + 1;
  const std::string text = input.Rest();

  batch::TextSource whole(text);
  const BatchRun run = RunBatch(whole, decimal);
  const Expectation expected = Expect(text, decimal);
  CheckEnding(run, expected);
  if (!run.error) CheckWritten(run, expected);

  PieceSource pieces(text, piece);
  const BatchRun inPieces = RunBatch(pieces, decimal);
  fuzz::Require(SameEnding(inPieces, run) && inPieces.inputs.size() == run.inputs.size() &&
                    inPieces.written == run.written,
                "read in pieces, the table gives another outcome", std::to_string(piece));
  return 0;
}
