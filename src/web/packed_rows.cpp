/*
 * Turns table rows into a flat byte string and back, so that they can leave one module's memory
 * and enter another's. Packer appends and Unpacker consumes in the same order, without field
 * names, so a change to Input or Result on one side needs the same change on the other. Texts and
 * the lists of a record go behind a 32-bit count, figures and result cells behind a one-byte Cell
 * tag. UnpackAll drives the reading: it takes rows until no byte is left, so the number of rows is
 * not stored.
 */
#include "packed_rows.h"

#include <cstdint>
#include <cstring>
#include <optional>
#include <type_traits>
#include <variant>

namespace web {
namespace {

using batch::Record;
using batch::ResultCell;
using batch::RowResult;
using batch::TableRow;
using sizing::Number;

// Put and Take copy a Number as raw bytes, which only a trivially copyable type allows.
static_assert(std::is_trivially_copyable_v<Number>);

// The tags of a result cell.
enum class Cell : std::uint8_t { Text, NoFigure, Figure };

class Packer {
 public:
  explicit Packer(std::string& bytes) : bytes_(bytes) {}

  // The argument's type decides how many bytes go out, which is why counts are cast to uint32_t:
  // Take has to name a type of the same size.
  template <typename Value>
  void Put(const Value& value) {
    static_assert(std::is_trivially_copyable_v<Value>);
    bytes_.append(reinterpret_cast<const char*>(&value), sizeof value);
  }
  void Text(std::string_view text) {
    Put(static_cast<std::uint32_t>(text.size()));
    bytes_ += text;
  }
  void Figure(const std::optional<Number>& figure) {
    Put(figure ? Cell::Figure : Cell::NoFigure);
    if (figure) Put(*figure);
  }
  void Input(const Record& input) {
    Put(input.line);
    Put(static_cast<std::uint32_t>(input.fields.size()));
    for (const std::string& field : input.fields) Text(field);
    Text(input.badCell);
    Put(static_cast<std::uint32_t>(input.numberCells.size()));
    for (const bool number : input.numberCells) Put(number);
  }
  void Result(const RowResult& result) {
    Put(result.sized);
    Put(result.checksFailed);
    // No count is written for the cells: both sides walk those RowResult has of itself, so the
    // numbers must agree.
    for (const ResultCell& cell : result.cells) {
      if (const auto* text = std::get_if<std::string>(&cell)) {
        Put(Cell::Text);
        Text(*text);
      } else {
        Figure(std::get<std::optional<Number>>(cell));
      }
    }
    for (const std::optional<Number>& figure : result.inputFigures) Figure(figure);
  }

 private:
  std::string& bytes_;
};

class Unpacker {
 public:
  explicit Unpacker(std::string_view bytes) : rest_(bytes) {}

  bool Ended() const { return rest_.empty(); }

  template <typename Value>
  Value Take() {
    Value value;
    // The bytes at this point need not be aligned for Value, so they are copied rather than read
    // through a cast pointer.
    std::memcpy(&value, rest_.data(), sizeof value);
    rest_.remove_prefix(sizeof value);
    return value;
  }
  void Text(std::string& text) {
    const auto size = Take<std::uint32_t>();
    text.assign(rest_.substr(0, size));
    rest_.remove_prefix(size);
  }
  // The caller has already taken the tag, as Result must tell a text from a figure first. NoFigure
  // has no bytes after it.
  std::optional<Number> FigureAfter(Cell tag) {
    if (tag == Cell::NoFigure) return std::nullopt;
    return Take<Number>();
  }
  void Input(Record& input) {
    input.line = Take<std::uint64_t>();
    input.fields.resize(Take<std::uint32_t>());
    for (std::string& field : input.fields) Text(field);
    Text(input.badCell);
    input.numberCells.resize(Take<std::uint32_t>());
    for (std::size_t cell = 0; cell < input.numberCells.size(); ++cell) {
      input.numberCells[cell] = Take<bool>();
    }
  }
  void Result(RowResult& result) {
    result.sized = Take<bool>();
    result.checksFailed = Take<bool>();
    for (ResultCell& cell : result.cells) {
      const auto tag = Take<Cell>();
      if (tag == Cell::Text) {
        Text(cell.emplace<std::string>());
      } else {
        cell = FigureAfter(tag);
      }
    }
    for (std::optional<Number>& figure : result.inputFigures) figure = FigureAfter(Take<Cell>());
  }

 private:
  std::string_view rest_;
};

// Unpacks row after row into `rows`, keeping the memory of those it already had.
template <typename UnpackOne>
void UnpackAll(std::string_view bytes, std::vector<TableRow>& rows, const UnpackOne& unpackOne) {
  Unpacker unpacker(bytes);
  std::size_t count = 0;
  while (!unpacker.Ended()) {
    if (count == rows.size()) rows.emplace_back();
    unpackOne(unpacker, rows[count++]);
  }
  // Drops rows left from a longer batch: 3 rows unpacked over 5 leave 3.
  rows.resize(count);
}

}  // namespace

void PackInputs(std::span<const TableRow> rows, std::string& bytes) {
  // Packing appends, so bytes already in the string stay before the new rows.
  Packer packer(bytes);
  for (const TableRow& row : rows) packer.Input(row.input);
}

void UnpackInputs(std::string_view bytes, std::vector<TableRow>& rows) {
  UnpackAll(bytes, rows, [](Unpacker& unpacker, TableRow& row) { unpacker.Input(row.input); });
}

void PackRows(std::span<const TableRow> rows, std::string& bytes) {
  Packer packer(bytes);
  for (const TableRow& row : rows) {
    packer.Input(row.input);
    packer.Result(row.result);
  }
}

void UnpackRows(std::string_view bytes, std::vector<TableRow>& rows) {
  UnpackAll(bytes, rows, [](Unpacker& unpacker, TableRow& row) {
    unpacker.Input(row.input);
    unpacker.Result(row.result);
  });
}

}  // namespace web
