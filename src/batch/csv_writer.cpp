#include "batch/csv_writer.h"

#include <type_traits>

#include "batch/errors.h"
#include "batch/text.h"

namespace batch {
namespace {

// Written out whenever the buffer passes this, so the output's memory stays flat.
constexpr std::size_t kFlushSize = 256 * 1024;

bool NeedsQuotes(std::string_view field, char delimiter) {
  if (field.empty()) return false;
  if (IsCsvBlank(field.front()) || IsCsvBlank(field.back())) return true;
  for (const char c : field) {
    if (c == delimiter || c == kCsvQuote || c == '\n' || c == '\r') return true;
  }
  return false;
}

}  // namespace

CsvWriter::CsvWriter(std::FILE* out, const CsvDialect& dialect, char32_t decimal,
                     const std::vector<std::string>& header, bool russian, Encoding encoding,
                     std::span<const ResultColumnFormat> results)
    : out_(out),
      dialect_(dialect),
      separators_{decimal, U' '},
      results_(results),
      encoding_(encoding) {
  if (dialect_.byteOrderMark && encoding_ == Encoding::Utf8) buffer_ += kUtf8ByteOrderMark;
  for (const std::string& name : header) Field(name);
  for (const ResultColumnFormat& column : results_) Field(column.Title(russian));
  EndLine();
}

void CsvWriter::Write(const Record& input, const RowResult& result) {
  for (const std::string& field : input.fields) Field(field);
  for (std::size_t column = 0; column < results_.size(); ++column) {
    const ResultCell& cell = result.cells[column];
    if (const auto* text = std::get_if<std::string>(&cell)) {
      Field(*text);
    } else if (const auto& figure = std::get<std::optional<sizing::Number>>(cell)) {
      Field(FormattedFigure(*figure, results_[column].kind, separators_));
    } else {
      Field({});
    }
  }
  EndLine();
  if (buffer_.size() >= kFlushSize) Flush();
}

void CsvWriter::Finish() {
  Flush();
  if (std::fflush(out_) != 0) throw WriteFailure();
}

void CsvWriter::Field(std::string_view text) {
  if (lineStarted_) buffer_ += dialect_.delimiter;
  lineStarted_ = true;
  if (!NeedsQuotes(text, dialect_.delimiter)) {
    buffer_ += text;
    return;
  }
  buffer_ += kCsvQuote;
  for (const char c : text) {
    if (c == kCsvQuote) buffer_ += kCsvQuote;
    buffer_ += c;
  }
  buffer_ += kCsvQuote;
}

void CsvWriter::EndLine() {
  buffer_ += dialect_.lineEnding;
  lineStarted_ = false;
}

void CsvWriter::Flush() {
  if (encoding_ == Encoding::Windows1251) buffer_ = Windows1251FromUtf8(buffer_);
  if (!buffer_.empty() && std::fwrite(buffer_.data(), 1, buffer_.size(), out_) != buffer_.size()) {
    throw WriteFailure();
  }
  buffer_.clear();
}

}  // namespace batch
