// The batch program's reading, sizing and CSV writing, on random tables.
//
// Input: one byte for the decimal separator ('.' or ',' as --decimal gives it; any other byte
// leaves it to the table's delimiter), one byte whose low four bits plus one are the size of the
// pieces the table is read in a second time (as a pipe may hand it over), then the table.
//
// Properties, judged by a reading of the table of the target's own (csv_model.h) and by the core:
// - The run ends in an input error exactly when the table is malformed, has no header or a header
//   without its columns, with the reason of the malformation; otherwise in one row per record with
//   text, in order, each with its record's line and fields. Before an error, the rows are those of
//   the records before the bad one.
// - The CSV written reads back by RFC 4180 to the letter, in the table's delimiter, line end and
//   byte-order mark, as many rows as the table has records, each with the header's columns plus
//   the result columns and the record's fields (cut or padded to the header); read as the
//   program reads its input, it gives the same fields.
// - A row's status is "ok" exactly when the core's size index for its fields is 0 to 7; otherwise
//   it is the core's message, or the field-count refusal naming the record's line. The size, the
//   figures (in the two-decimal form), the required head and the warnings are the core's.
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
#include "batch/csv_writer.h"
#include "batch/errors.h"
#include "batch/sized_rows.h"
#include "batch/unit_names.h"
#include "csv_model.h"
#include "fuzz_support.h"
#include "sizing/sizing.h"

namespace {

namespace csv = fuzz::csv;
using sizing::UnitList;

// The result columns as users read them, in their order.
constexpr std::array<std::string_view, 9> kResultNames = {"status", "flow_t_h",        "mixing",
                                                          "head_m", "throat_mm",       "nozzle_mm",
                                                          "size",   "required_head_m", "warnings"};
constexpr std::size_t kStatus = 0;
constexpr std::size_t kSize = 6;
constexpr std::size_t kRequiredHead = 7;
constexpr std::size_t kWarnings = 8;
// The figures of the core's outcome in the result columns from flow_t_h on.
constexpr std::array kFigures = {
    &sizing::SizingFigures::WaterFlow, &sizing::SizingFigures::MixingCoefficient,
    &sizing::SizingFigures::AvailableHead, &sizing::SizingFigures::ThroatDiameter,
    &sizing::SizingFigures::NozzleDiameter};
constexpr std::size_t kFirstFigure = 1;

constexpr std::string_view kNoHeader = "no header line: the table is empty";
constexpr std::array<std::string_view, 2> kHeaderReasons = {"missing columns: ", "the column "};
constexpr std::array<std::string_view, 7> kRequiredColumns = {
    "p_in", "p_out", "t_supply", "t_return", "load", "load_unit", "resistance"};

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
    batch::SizedRows rows(source, decimal);
    batch::CsvWriter writer(stream, rows.Dialect(), rows.Decimal(), rows.Header());
    batch::SizedRecord row;
    while (rows.Next(row)) {
      writer.Write(row.input, row.result);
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

std::string Lowered(std::string_view text) {
  std::string lowered(text);
  for (char& c : lowered) c = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  return lowered;
}

// The header's names as the program matches them.
class Header {
 public:
  explicit Header(const std::vector<std::string>& fields) {
    for (const std::string& field : fields) names_.push_back(Lowered(field));
  }

  std::size_t Count(std::string_view name) const {
    return static_cast<std::size_t>(std::count(names_.begin(), names_.end(), name));
  }
  std::optional<std::size_t> Find(std::string_view name) const {
    const auto found = std::find(names_.begin(), names_.end(), name);
    if (found == names_.end()) return std::nullopt;
    return static_cast<std::size_t>(found - names_.begin());
  }
  std::size_t Size() const { return names_.size(); }

  // Each sizing column once; both pressure units, or neither and p_unit once for both.
  bool Usable() const {
    for (const std::string_view name : kRequiredColumns) {
      if (Count(name) != 1) return false;
    }
    if (Count("resistance_unit") > 1) return false;
    const std::size_t inlet = Count("p_in_unit");
    const std::size_t outlet = Count("p_out_unit");
    if (inlet == 0 && outlet == 0) return Count("p_unit") == 1;
    return inlet == 1 && outlet == 1;
  }

 private:
  std::vector<std::string> names_;
};

enum class Ending { Rows, MalformedTable, NoHeader, UnusableHeader };

// What the run must give, judged without the program's reader.
struct Expectation {
  csv::Dialect dialect;
  csv::Table table;  // the header first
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
  expected.dialect = csv::FindDialect(text);
  expected.table = csv::Read(text, expected.dialect, csv::Reading::Lenient);
  expected.decimal = decimal.value_or(expected.dialect.delimiter == ';' ? U',' : U'.');
  if (expected.table.rows.empty()) {
    expected.ending = expected.table.error.empty() ? Ending::NoHeader : Ending::MalformedTable;
  } else if (!Header(expected.table.rows.front().fields).Usable()) {
    expected.ending = Ending::UnusableHeader;
  } else if (!expected.table.error.empty()) {
    expected.ending = Ending::MalformedTable;
  }
  return expected;
}

std::vector<std::string> CutToHeader(std::vector<std::string> fields, std::size_t count) {
  fields.resize(count);
  return fields;
}

bool IsHeaderReason(std::string_view reason) {
  return std::any_of(kHeaderReasons.begin(), kHeaderReasons.end(),
                     [reason](std::string_view start) { return reason.starts_with(start); });
}

void CheckEnding(const BatchRun& run, const Expectation& expected) {
  const std::string reason = run.error ? run.error->what() : "";
  switch (expected.ending) {
    case Ending::Rows:
      fuzz::Require(!run.error, "an input error on a well-formed table", reason);
      break;
    case Ending::MalformedTable:
      fuzz::Require(run.error && reason == expected.table.error,
                    "a malformed table not stopped for its reason", expected.table.error);
      break;
    case Ending::NoHeader:
      fuzz::Require(run.error && reason == kNoHeader, "a table without a header not stopped",
                    reason);
      break;
    case Ending::UnusableHeader:
      fuzz::Require(run.error && IsHeaderReason(reason), "a header without its columns accepted",
                    reason);
      break;
  }
  fuzz::Require(run.inputs.size() == expected.Records(), "not one row per record",
                std::to_string(run.inputs.size()) + " rows, " + std::to_string(expected.Records()) +
                    " records");
  for (std::size_t i = 0; i < run.inputs.size(); ++i) {
    const std::size_t columns = expected.table.rows.front().fields.size();
    const csv::Row& record = expected.table.rows[i + 1];
    fuzz::Require(run.inputs[i].line == record.line, "a row has another line than its record",
                  std::to_string(run.inputs[i].line));
    fuzz::Require(run.inputs[i].fields == CutToHeader(record.fields, columns),
                  "a row has other fields than its record", std::to_string(record.line));
  }
}

sizing::SizingInputs InputsOf(const csv::Row& record, const Header& header, char32_t decimal) {
  const auto field = [&](std::string_view name) -> std::string {
    const std::optional<std::size_t> column = header.Find(name);
    return column ? record.fields[*column] : std::string();
  };
  sizing::SizingInputs inputs;
  inputs.texts = {field("p_in"),     field("p_out"), field("t_supply"),
                  field("t_return"), field("load"),  field("resistance")};
  const bool sharedPressureUnit = !header.Find("p_in_unit");
  const auto unit = [&](UnitList list, std::string_view name) {
    inputs.units[static_cast<std::size_t>(list)] = batch::UnitNamed(list, field(name));
  };
  unit(UnitList::InPressure, sharedPressureUnit ? "p_unit" : "p_in_unit");
  unit(UnitList::OutPressure, sharedPressureUnit ? "p_unit" : "p_out_unit");
  unit(UnitList::HeatLoad, "load_unit");
  if (header.Find("resistance_unit")) {
    unit(UnitList::PressureDrop, "resistance_unit");
  } else {
    inputs.units[static_cast<std::size_t>(UnitList::PressureDrop)] = batch::kOnlyResistanceUnit;
  }
  inputs.separators = {decimal, U' '};
  return inputs;
}

void CheckFigure(std::string_view cell, const std::optional<sizing::Number>& figure,
                 char32_t decimal) {
  fuzz::Require(cell.empty() == !figure, "a figure where the core has none, or none where it has",
                cell);
  fuzz::Require(cell.empty() || fuzz::HasFixed2Form(cell, decimal), "a figure out of its form",
                cell);
}

std::string Joined(const std::vector<std::string>& warnings) {
  std::string text;
  for (std::size_t i = 0; i < warnings.size(); ++i) text += (i > 0 ? "; " : "") + warnings[i];
  return text;
}

void CheckResult(const std::vector<std::string>& cells, const csv::Row& record,
                 const Header& header, char32_t decimal) {
  const std::string& status = cells[kStatus];
  if (record.fields.size() != header.Size()) {
    fuzz::Require(status == "line " + std::to_string(record.line) + ": " +
                                std::to_string(record.fields.size()) +
                                " fields where the header has " + std::to_string(header.Size()),
                  "a row of the wrong length without its refusal", status);
    fuzz::Require(std::all_of(cells.begin() + 1, cells.end(), std::mem_fn(&std::string::empty)),
                  "a row of the wrong length has results", status);
    return;
  }
  const sizing::SizingOutcome outcome = sizing::SizeElevator(InputsOf(record, header, decimal));
  const bool ok = status == "ok";
  fuzz::Require(ok == (outcome.sizeIndex >= 0 && outcome.sizeIndex <= 7),
                "the status is \"ok\" without a size index 0 to 7, or not with one",
                status + " / " + std::to_string(outcome.sizeIndex));
  fuzz::Require(ok || status == outcome.stopMessage, "a status other than the core's message",
                status);
  const std::string_view size =
      outcome.sizeIndex > 0
          ? sizing::SizeCatalogue[static_cast<std::size_t>(outcome.sizeIndex - 1)].Name
          : "";
  fuzz::Require(cells[kSize] == size, "a size other than the core's", cells[kSize]);
  for (std::size_t i = 0; i < kFigures.size(); ++i) {
    CheckFigure(cells[kFirstFigure + i], outcome.figures.*kFigures[i], decimal);
  }
  CheckFigure(cells[kRequiredHead], outcome.requiredHead, decimal);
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

  const std::vector<std::string>& names = expected.table.rows.front().fields;
  std::vector<std::string> header = names;
  header.insert(header.end(), kResultNames.begin(), kResultNames.end());
  fuzz::Require(written.rows.front().fields == header, "the header written is not the table's");

  const Header columns(names);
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
