// The page's batch: the batch library's run, spread over the page's Web Workers. One worker runs
// the table (PageRun): it reads the pieces of the file the page feeds it, or a workbook's sheet
// from the file itself, sends the rows read in batches to be calculated, and writes the workbook
// from the batches sent back, in input order.
// The other workers each calculate batches (RowCalculator) and write their CSV lines, which the
// page joins in order. The workers share no memory; the page carries the bytes between them.
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <functional>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "batch/byte_source.h"
#include "batch/c_file.h"
#include "batch/csv_writer.h"
#include "batch/encoding.h"
#include "batch/errors.h"
#include "batch/row_pipeline.h"
#include "batch/sheet_reader.h"
#include "batch/sheets_writer.h"
#include "batch/table.h"
#include "batch/table_run.h"
#include "batch/translation.h"
#include "batch/workbook_writer.h"
#include "batch_results.h"
#include "failures.h"
#include "js_bytes.h"
#include "js_texts.h"
#include "packed_rows.h"
#include "saving/safe_file.h"
#include "saving/wording.h"

namespace web {
namespace {

using emscripten::val;

// Rows per batch sent to be calculated: enough that a message's cost is small beside the rows'.
constexpr std::size_t kRowsPerBatch = 512;
// A workbook's sheet is read this many rows at a time, so the page can hold the reading back while
// the writing catches up, as it does between a CSV file's pieces.
constexpr std::size_t kSheetRowsPerStep = 4 * kRowsPerBatch;
// The workbook is handed to the page in pieces of this size, never copied whole.
constexpr std::size_t kWorkbookPiece = 1 << 20;

// A result that ends the run: `kind` is "error" for the table's or the output's, "failure" for
// anything else.
val Ending(const char* kind, const std::string& reason) {
  val result = val::object();
  result.set(kind, reason);
  return result;
}

// Every call of the page into a batch worker goes through here: whatever it throws ends the run
// with a message for the page, never with an exception that would leave the page waiting.
template <typename Work>
val Guarded(const Work& work) {
  try {
    return work();
  } catch (const batch::InputError& error) {
    return InputEnding(error);
  } catch (const batch::OutputError& error) {
    return Ending("error", error.what());
  } catch (const saving::SaveError& error) {
    return Ending("error", error.what());
  } catch (const std::bad_alloc&) {
    return Ending("failure", kOutOfMemory);
  } catch (const std::exception& error) {
    return Ending("failure", std::string(kInternalFailure) + " (" + error.what() + ")");
  } catch (...) {
    return Ending("failure", kInternalFailure);
  }
}

// The table's bytes as the page feeds them from the file, piece after piece.
class FedSource final : public batch::ByteSource {
 public:
  void Feed(std::string piece) {
    held_ += piece.size();
    pieces_.push_back(std::move(piece));
  }
  void End() { ended_ = true; }

  // Whether the next row can be read without reaching the end of what was fed before the file's.
  bool HoldsRow() const { return ended_ || held_ >= batch::kMostBytesReadPerRow; }
  std::uint64_t BytesRead() const { return read_; }

  std::size_t Read(char* buffer, std::size_t size) override {
    std::size_t copied = 0;
    while (copied < size && !pieces_.empty()) {
      const std::string& front = pieces_.front();
      const std::size_t count = std::min(size - copied, front.size() - at_);
      std::copy_n(front.data() + at_, count, buffer + copied);
      copied += count;
      at_ += count;
      if (at_ == front.size()) {
        pieces_.pop_front();
        at_ = 0;
      }
    }
    held_ -= copied;
    read_ += copied;
    return copied;
  }

 private:
  std::deque<std::string> pieces_;
  std::size_t at_ = 0;  // in the first piece
  std::size_t held_ = 0;
  std::uint64_t read_ = 0;
  bool ended_ = false;
};

// The run's rows go out to the calculating workers in batches and come back, in input order, to
// be written here. The page writes every batch back before it asks for the tally.
class PostingPipeline final : public batch::RowPipeline {
 public:
  explicit PostingPipeline(val post) : post_(std::move(post)), batch_(kRowsPerBatch) {}

  batch::TableRow& RowToFill() override { return batch_[count_]; }
  void Submit() override {
    if (++count_ == kRowsPerBatch) Post();
  }
  void PostRest() {
    if (count_ > 0) Post();
  }
  // Gives the rows written.
  const std::vector<batch::TableRow>& WriteBack(std::string_view packed, batch::RowWriter& writer) {
    UnpackRows(packed, written_);
    for (batch::TableRow& row : written_) {
      writer.Prepare(row);
      batch::WriteCounted(writer, row, tally_);
    }
    return written_;
  }
  batch::Tally Finish() override { return tally_; }

 private:
  void Post() {
    packed_.clear();
    PackInputs(std::span(batch_).first(count_), packed_);
    post_(ArrayOf(packed_));
    count_ = 0;
  }

  val post_;
  std::vector<batch::TableRow> batch_;
  std::size_t count_ = 0;
  std::string packed_;
  std::vector<batch::TableRow> written_;
  batch::Tally tally_;
};

// Tells the page the share of the table read, now and then.
class PageProgress final : public batch::RunProgress {
 public:
  PageProgress(val report, std::function<double()> share)
      : report_(std::move(report)), share_(std::move(share)) {}
  void RowsRead(std::uint64_t rows) override {
    if (rows % kRowsPerBatch == 0) report_(share_());
  }

 private:
  val report_;
  std::function<double()> share_;
};

// A workbook's header as a CSV table's first line (below).
val HeaderLine(const batch::Table& rows);

// The module's memory file system holds the workbooks until the page has taken them.
constexpr char kWorkbookPath[] = "/tmp/batch.xlsx";
constexpr char kSheetsPath[] = "/tmp/sheets.xlsx";

// The calculation sheets are kept whole in memory until the end, a few kilobytes a row: the page
// offers them for a district, not for a table of any length, which the program's --sheets writes.
constexpr std::uint64_t kMostPageSheets = 2000;

val WorkbookPieces(const char* path) {
  val pieces = val::array();
  const batch::OwnedFile file(std::fopen(path, "rb"));
  if (!file) throw batch::WriteFailure();
  std::string piece(kWorkbookPiece, '\0');
  while (const std::size_t read = std::fread(piece.data(), 1, piece.size(), file.get())) {
    pieces.call<void>("push", ArrayOf(std::string_view(piece).substr(0, read)));
  }
  return pieces;
}

// The worker that reads the table and writes the workbook. `post` is given each batch of rows
// read, packed; `progress` the share of the table read.
class PageRun {
 public:
  // `sheets` dates and signs the calculation sheets: {date, time, created, doneBy, checkedBy}.
  // The saving's messages, which the workbook's may be, in the page's Russian too.
  PageRun(val post, val progress, double fileSize, val sheets)
      : pipeline_(std::move(post)),
        progress_(std::move(progress),
                  [this, fileSize] {
                    return sheet_ ? sheet_->ShareRead()
                                  : static_cast<double>(source_.BytesRead()) / fileSize;
                  }),
        sheetsDated_(std::move(sheets)) {
    saving::SetTranslation(batch::Translated);
  }
  ~PageRun() {
    std::remove(kWorkbookPath);
    std::remove(kSheetsPath);
  }
  PageRun(const PageRun&) = delete;
  PageRun& operator=(const PageRun&) = delete;

  // When the file at `path` (the one chosen, which the module reads where it asks, as a zip's
  // directory at its end needs) is a workbook: reads its first sheet's header and gives
  // {started: true, start: the header as a CSV line}, which the calculating workers read as they
  // would a CSV table's start. Gives {} for any other file, which the page then feeds in pieces.
  val OpenSheet(const std::string& path) {
    return Guarded([&] {
      val result = val::object();
      if (!batch::IsZipFile(path)) return result;
      auto sheet =
          std::make_unique<batch::SheetReader>(path, std::nullopt, batch::kWorkbookDecimal);
      sheet_ = sheet.get();
      table_.emplace(std::move(sheet), std::nullopt);
      Begin();
      result.set("started", true);
      result.set("start", HeaderLine(*table_));
      return result;
    });
  }

  // Reads the sheet's next rows. Gives {ended: true} once it has ended.
  val ReadSheet() {
    return Guarded([&] {
      std::size_t read = 0;
      const bool more = run_->ReadWhile([&] { return read++ < kSheetRowsPerStep; });
      val result = val::object();
      if (!more) {
        pipeline_.PostRest();
        result.set("ended", true);
      }
      return result;
    });
  }

  // Reads the rows the pieces fed so far hold whole. Gives {started: true} once the header has
  // been read, which the calculating workers can then read as well.
  val Feed(const val& piece) {
    return Guarded([&] {
      source_.Feed(BytesOf(piece));
      return ReadFed();
    });
  }

  // The file has ended: reads the rest. Gives the count of batches sent in all.
  val End() {
    return Guarded([&] {
      source_.End();
      val result = ReadFed();
      pipeline_.PostRest();
      return result;
    });
  }

  // A batch calculated, in input order.
  val WriteBack(const val& packed) {
    return Guarded([&] {
      for (const batch::TableRow& row : pipeline_.WriteBack(BytesOf(packed), *workbook_)) {
        results_->Add(row);
        WriteSheet(row);
      }
      return val::object();
    });
  }

  // Once every batch is written: the tally and the workbook's pieces.
  val Finish() {
    return Guarded([&] {
      const batch::Tally tally = run_->Finish(*workbook_);
      val result = val::object();
      result.set("rows", static_cast<double>(tally.rows));
      result.set("sized", static_cast<double>(tally.completed));
      result.set("checksFailed", static_cast<double>(tally.checksFailed));
      result.set("workbook", WorkbookPieces(kWorkbookPath));
      if (sheets_) {
        sheets_->Finish();
        result.set("sheets", WorkbookPieces(kSheetsPath));
      }
      result.set("table", results_->Shown());
      result.set("copied", ArrayOfTexts(table_->CopiedColumnNames(true)));
      if (const std::optional<batch::SkippedLines> skipped = table_->Skipped()) {
        result.set("skipped", batch::SkippedLinesNote(*skipped, true));
      }
      return result;
    });
  }

 private:
  val ReadFed() {
    val result = val::object();
    if (!run_) {
      if (!source_.HoldsRow()) return result;
      Start();
      result.set("started", true);
    }
    run_->ReadWhile([this] { return source_.HoldsRow(); });
    return result;
  }

  void Start() {
    decoded_.emplace(source_, std::nullopt);
    table_.emplace(*decoded_, std::nullopt);
    Begin();
  }

  void Begin() {
    workbook_ = table_->VisitColumns([&](const auto& columns) {
      return std::make_unique<batch::WorkbookWriter>(kWorkbookPath, columns, table_->Decimal(),
                                                     batch::WorkbookWriter::kMostRowsPerSheet,
                                                     table_->ResultColumns());
    });
    if (const batch::InputColumns* sized = table_->SizingColumns()) {
      const auto text = [&](const char* name) { return sheetsDated_[name].as<std::string>(); };
      sheets_.emplace(kSheetsPath, *sized, table_->Decimal(),
                      report::DateLine(text("date"), text("time")),
                      report::Signatures{text("doneBy"), text("checkedBy")},
                      static_cast<std::time_t>(sheetsDated_["created"].as<double>()));
    }
    run_.emplace(*table_, pipeline_, progress_);
    table_->VisitColumns([&](const auto& columns) {
      results_.emplace(columns.name, columns.address, table_->Decimal());
    });
  }

  // A sized table's calculation sheets, for a table of a district's length: past it they are
  // dropped, their memory with them, and the page offers none.
  void WriteSheet(const batch::TableRow& row) {
    if (!sheets_) return;
    if (++sheetRows_ > kMostPageSheets) {
      sheets_.reset();
      return;
    }
    sheets_->Write(row);
  }

  FedSource source_;
  PostingPipeline pipeline_;
  PageProgress progress_;
  std::optional<batch::DecodingSource> decoded_;
  std::optional<batch::Table> table_;
  const batch::SheetReader* sheet_ = nullptr;  // read by table_, when the table is a workbook
  std::unique_ptr<batch::WorkbookWriter> workbook_;
  val sheetsDated_;
  std::optional<batch::SheetsWriter> sheets_;
  std::uint64_t sheetRows_ = 0;
  std::optional<batch::TableRun> run_;
  std::optional<ResultsTable> results_;
};

// A growing buffer in memory that the CSV writer writes through stdio.
class MemoryFile {
 public:
  MemoryFile() : file_(open_memstream(&data_, &size_)) {
    if (!file_) throw batch::WriteFailure();
  }
  ~MemoryFile() {
    file_.reset();
    std::free(data_);
  }
  MemoryFile(const MemoryFile&) = delete;
  MemoryFile& operator=(const MemoryFile&) = delete;

  std::FILE* File() const { return file_.get(); }
  // What was written since the last call, which then starts again empty.
  val Take() {
    if (std::fflush(file_.get()) != 0) throw batch::WriteFailure();
    const long written = std::ftell(file_.get());
    if (written < 0) throw batch::WriteFailure();
    val bytes = ArrayOf(std::string_view(data_, static_cast<std::size_t>(written)));
    std::rewind(file_.get());
    return bytes;
  }

 private:
  char* data_ = nullptr;
  std::size_t size_ = 0;
  batch::OwnedFile file_;
};

// A workbook's header as a CSV table's first line in the sheet's dialect, quoted where it must be:
// the calculating workers read the same columns from it as the run's worker read from the sheet.
val HeaderLine(const batch::Table& rows) {
  MemoryFile line;
  batch::CsvWriter writer(line.File(), rows.Dialect(), rows.Decimal(), rows.Header(), false,
                          batch::Encoding::Utf8, {});
  writer.Finish();
  return line.Take();
}

// With the byte-order mark by which a spreadsheet opened by a double click knows UTF-8, as the
// program writes its CSV by default.
batch::CsvDialect WithByteOrderMark(batch::CsvDialect dialect) {
  dialect.byteOrderMark = true;
  return dialect;
}

// A worker that calculates batches. It reads the header from the table's start as the run's
// worker did, so both calculate and write alike.
class RowCalculator {
 public:
  explicit RowCalculator(const val& start)
      : start_(BytesOf(start)),
        source_(start_),
        decoded_(source_, std::nullopt),
        table_(decoded_, std::nullopt),
        csv_(csvFile_.File(), WithByteOrderMark(table_.Dialect()), table_.Decimal(),
             table_.Header(), table_.Russian(), decoded_.Encoded(), table_.ResultColumns()) {
    csv_.Finish();
    header_ = csvFile_.Take();
  }

  // The CSV's first line, which the page puts before the calculated ones.
  val Header() const { return header_; }

  // Gives the rows calculated, packed, and their CSV lines.
  val Calculate(const val& packed) {
    return Guarded([&] {
      UnpackInputs(BytesOf(packed), batch_);
      for (batch::TableRow& row : batch_) {
        batch::CalculateForWriter(table_, csv_, row);
        csv_.Write(row);
      }
      csv_.Finish();
      packed_.clear();
      PackRows(batch_, packed_);
      val result = val::object();
      result.set("rows", ArrayOf(packed_));
      result.set("csv", csvFile_.Take());
      return result;
    });
  }

 private:
  std::string start_;
  batch::TextSource source_;
  batch::DecodingSource decoded_;
  batch::Table table_;
  MemoryFile csvFile_;
  batch::CsvWriter csv_;
  val header_ = val::null();
  std::vector<batch::TableRow> batch_;
  std::string packed_;
};

// The calculating worker's start, guarded as every other call.
val StartCalculator(const val& start) {
  return Guarded([&] {
    val result = val::object();
    result.set("calculator", val(std::make_unique<RowCalculator>(start)));
    return result;
  });
}

}  // namespace
}  // namespace web

EMSCRIPTEN_BINDINGS(elevator_sizer_batch) {
  emscripten::class_<web::PageRun>("PageRun")
      .constructor<emscripten::val, emscripten::val, double, emscripten::val>()
      .function("openSheet", &web::PageRun::OpenSheet)
      .function("readSheet", &web::PageRun::ReadSheet)
      .function("feed", &web::PageRun::Feed)
      .function("end", &web::PageRun::End)
      .function("writeBack", &web::PageRun::WriteBack)
      .function("finish", &web::PageRun::Finish);
  emscripten::class_<web::RowCalculator>("RowCalculator")
      .function("header", &web::RowCalculator::Header)
      .function("calculate", &web::RowCalculator::Calculate);
  emscripten::function("startCalculator", &web::StartCalculator);
}
