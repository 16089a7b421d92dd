#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// A second reading of CSV by which the batch target judges the program's reader and writer: one
// pass over the whole text, written from the rules the program promises (RFC 4180 and its
// leniencies), sharing no code and no chunking with the program's streaming reader.
namespace fuzz::csv {

inline constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
inline constexpr std::string_view kLf = "\n";
inline constexpr std::string_view kCrLf = "\r\n";
inline constexpr std::string_view kCr = "\r";

// The reasons the program gives for a malformed table, word for word, after the column where
// reading stopped.
inline constexpr std::string_view kNotClosed = "кавычка не закрыта";
inline constexpr std::string_view kQuoteInside =
    "кавычка внутри поля, которое не начинается с кавычки";
inline constexpr std::string_view kTextAfterQuote = "текст после закрывающей кавычки поля";
inline constexpr std::string_view kNotUtf8 =
    "текст не в UTF-8 (для таблицы в Windows-1251 укажите --encoding cp1251)";
inline constexpr std::string_view kOtherLineEnd = "a line end other than the table's";

struct Dialect {
  char delimiter = ',';
  std::string_view lineEnding = kLf;
  bool byteOrderMark = false;
};

struct Row {
  std::vector<std::string> fields;
  std::uint64_t line = 0;  // where the row starts, counting every LF, CRLF and lone CR as a break
};

struct Table {
  std::vector<Row> rows;  // those before the first error
  std::string error;      // why the reading stopped early; empty when it read the whole text
};

enum class Reading {
  // The program's input: blanks and tabs around a field dropped (kept inside quotes), any line
  // end, rows whose fields are all empty skipped, every field UTF-8.
  Lenient,
  // The program's output: RFC 4180 to the letter, with the table's own line end only.
  Strict,
};

// Unicode's table of well-formed UTF-8: a lead byte, how many bytes follow it, and the range the
// first of them must fall in (the others are always 80..BF).
struct LeadBytes {
  unsigned char first, last;
  int following;
  unsigned char secondLow, secondHigh;
};

inline constexpr std::array<LeadBytes, 9> kLeadBytes{{
    {0x00, 0x7F, 0, 0, 0},
    {0xC2, 0xDF, 1, 0x80, 0xBF},
    {0xE0, 0xE0, 2, 0xA0, 0xBF},
    {0xE1, 0xEC, 2, 0x80, 0xBF},
    {0xED, 0xED, 2, 0x80, 0x9F},
    {0xEE, 0xEF, 2, 0x80, 0xBF},
    {0xF0, 0xF0, 3, 0x90, 0xBF},
    {0xF1, 0xF3, 3, 0x80, 0xBF},
    {0xF4, 0xF4, 3, 0x80, 0x8F},
}};

inline bool IsWellFormedUtf8(std::string_view text) {
  const auto byte = [text](std::size_t at) { return static_cast<unsigned char>(text[at]); };
  std::size_t at = 0;
  while (at < text.size()) {
    const LeadBytes* lead = nullptr;
    for (const LeadBytes& range : kLeadBytes) {
      if (byte(at) >= range.first && byte(at) <= range.last) lead = &range;
    }
    if (lead == nullptr || text.size() - at <= static_cast<std::size_t>(lead->following)) {
      return false;
    }
    for (int i = 1; i <= lead->following; ++i) {
      const unsigned char low = i == 1 ? lead->secondLow : 0x80;
      const unsigned char high = i == 1 ? lead->secondHigh : 0xBF;
      if (byte(at + i) < low || byte(at + i) > high) return false;
    }
    at += 1 + lead->following;
  }
  return true;
}

// The first physical lines that hold more than blanks, delimiters and quotes, up to `lines` of
// them, decide: ';' when one of them holds as many of it outside quotes as any holds ',', and at
// least one; else ','. The first one's line end, LF when it is the last line and has none.
inline Dialect FindDialect(std::string_view text, std::size_t lines) {
  Dialect dialect;
  dialect.byteOrderMark = text.starts_with(kByteOrderMark);
  if (dialect.byteOrderMark) text.remove_prefix(kByteOrderMark.size());
  std::size_t found = 0;
  std::size_t mostSemicolons = 0;
  std::size_t mostCommas = 0;
  while (!text.empty() && found < lines) {
    const std::size_t end = text.find_first_of("\r\n");
    const std::string_view line = text.substr(0, end);
    const std::string_view rest = end == std::string_view::npos ? "" : text.substr(end);
    const std::string_view ending = rest.starts_with(kCrLf) ? kCrLf
                                    : rest.starts_with(kCr) ? kCr
                                                            : kLf;
    if (line.find_first_not_of(" \t;,\"") != std::string_view::npos) {
      if (found++ == 0) dialect.lineEnding = ending;
      // A delimiter inside quotes does not count.
      bool quoted = false;
      std::size_t semicolons = 0;
      std::size_t commas = 0;
      for (const char c : line) {
        if (c == '"') quoted = !quoted;
        if (!quoted) {
          semicolons += c == ';';
          commas += c == ',';
        }
      }
      mostSemicolons = std::max(mostSemicolons, semicolons);
      mostCommas = std::max(mostCommas, commas);
    }
    if (rest.empty()) break;
    text = rest.substr(ending.size());
  }
  dialect.delimiter = mostSemicolons > 0 && mostSemicolons >= mostCommas ? ';' : ',';
  return dialect;
}

class Reader {
 public:
  Reader(std::string_view text, const Dialect& dialect, Reading reading)
      : text_(text), dialect_(dialect), lenient_(reading == Reading::Lenient) {
    if (text_.starts_with(kByteOrderMark)) text_.remove_prefix(kByteOrderMark.size());
  }

  Table ReadAll() {
    Table table;
    try {
      while (at_ < text_.size()) {
        Row row = ReadRow();
        if (lenient_ && IsEmpty(row)) continue;
        for (const std::string& field : row.fields) {
          if (!IsWellFormedUtf8(field)) throw Stop{kNotUtf8};
        }
        table.rows.push_back(std::move(row));
      }
    } catch (const Stop& stop) {
      table.error = stop.reason;
    }
    return table;
  }

 private:
  struct Stop {
    std::string_view reason;
  };

  static bool IsBlank(char c) { return c == ' ' || c == '\t'; }
  static bool IsEmpty(const Row& row) {
    for (const std::string& field : row.fields) {
      if (!field.empty()) return false;
    }
    return true;
  }

  bool At(char c) const { return at_ < text_.size() && text_[at_] == c; }
  bool AtLineBreak() const { return At('\r') || At('\n'); }

  Row ReadRow() {
    Row row{{}, LineAt(at_)};
    for (;;) {
      row.fields.push_back(ReadField());
      if (at_ == text_.size()) return row;
      if (At(dialect_.delimiter)) {
        ++at_;
        continue;
      }
      SkipLineEnd();
      return row;
    }
  }

  std::string ReadField() {
    if (lenient_) SkipBlanks();
    return At('"') ? ReadQuoted() : ReadUnquoted();
  }

  std::string ReadQuoted() {
    std::string field;
    for (++at_;;) {
      const std::size_t quote = text_.find('"', at_);
      if (quote == std::string_view::npos) throw Stop{kNotClosed};
      field.append(text_.substr(at_, quote - at_));
      at_ = quote + 1;
      if (!At('"')) break;
      field += '"';
      ++at_;
    }
    if (lenient_) SkipBlanks();
    if (at_ < text_.size() && !At(dialect_.delimiter) && !AtLineBreak()) {
      throw Stop{kTextAfterQuote};
    }
    return field;
  }

  std::string ReadUnquoted() {
    const char stops[] = {dialect_.delimiter, '\r', '\n', '"', '\0'};
    const std::size_t end = std::min(text_.find_first_of(stops, at_), text_.size());
    std::string field(text_.substr(at_, end - at_));
    at_ = end;
    if (At('"')) throw Stop{kQuoteInside};
    while (lenient_ && !field.empty() && IsBlank(field.back())) field.pop_back();
    return field;
  }

  void SkipBlanks() {
    while (at_ < text_.size() && IsBlank(text_[at_])) ++at_;
  }

  void SkipLineEnd() {
    const std::string_view rest = text_.substr(at_);
    if (lenient_) {
      at_ += rest.starts_with(kCrLf) ? kCrLf.size() : 1;
    } else if (rest.starts_with(dialect_.lineEnding)) {
      at_ += dialect_.lineEnding.size();
    } else {
      throw Stop{kOtherLineEnd};
    }
  }

  // Physical lines as an editor counts them, inside quotes too.
  std::uint64_t LineAt(std::size_t position) {
    for (; counted_ < position; ++counted_) {
      const bool crlf = text_.substr(counted_).starts_with(kCrLf);
      if (text_[counted_] == '\n' || (text_[counted_] == '\r' && !crlf)) ++line_;
    }
    return line_;
  }

  std::string_view text_;
  Dialect dialect_;
  bool lenient_;
  std::size_t at_ = 0;
  std::size_t counted_ = 0;
  std::uint64_t line_ = 1;
};

inline Table Read(std::string_view text, const Dialect& dialect, Reading reading) {
  return Reader(text, dialect, reading).ReadAll();
}

}  // namespace fuzz::csv
