// What the page's JavaScript calls: the sizing, the check and the report's workbook (the batch has
// its own file), each taking and giving plain JavaScript values. Nothing here decides anything the
// window or the batch program does not decide the same way; it only carries values across.
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <cstdio>
#include <ctime>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "failures.h"
#include "js_bytes.h"
#include "js_texts.h"
#include "report/workbook.h"
#include "report/xlsxwriter_library.h"
#include "saving/safe_file.h"
#include "sizing/calculation.h"
#include "sizing/catalogue.h"
#include "sizing/check_installed.h"
#include "sizing/inputs.h"
#include "sizing/messages.h"
#include "sizing/sizing.h"
#include "sizing/units.h"

namespace web {
namespace {

using emscripten::val;
using sizing::InputName;
using sizing::UnitList;

// The page passes the positions chosen in its unit lists, and the separators as code points, read
// from the browser's number format or chosen on the page.
void ReadUnitsAndSeparators(const val& page, sizing::CommonInputs& inputs) {
  const val units = page["units"];
  for (std::size_t list = 0; list < sizing::kUnitListCount; ++list) {
    inputs.units[list] = sizing::UnitAt(static_cast<UnitList>(list), units[list].as<int>(),
                                        sizing::Offer::PageLists);
  }
  inputs.separators.decimal = static_cast<char32_t>(page["decimal"].as<int>());
  inputs.separators.thousands = static_cast<char32_t>(page["thousands"].as<int>());
}

// The page passes its texts in the order of sizing::InputName (the ids of core.inputs()); a field
// the form does not have reads as left empty.
sizing::CalculationInputs InputsOf(const val& page) {
  sizing::CalculationInputs inputs;
  const val texts = page["texts"];
  for (std::size_t field = 0; field < inputs.texts.size(); ++field) {
    const val text = texts[field];
    inputs.texts[field] = text.isUndefined() ? std::string() : text.as<std::string>();
  }
  ReadUnitsAndSeparators(page, inputs);
  return inputs;
}

// The input a refusal is about, as the page names it: an input by its id, or a unit list by its
// place; null when nothing was refused.
val Described(const char* kind, const char* key, const val& value) {
  val refused = val::object();
  refused.set("kind", kind);
  refused.set(key, value);
  return refused;
}
val RefusedInputOf(std::monostate) { return val::null(); }
val RefusedInputOf(InputName input) {
  return Described("input", "id", val(std::string(sizing::Row(input).id)));
}
val RefusedInputOf(UnitList list) {
  return Described("unit", "index", val(static_cast<int>(list)));
}

constexpr const char* ReadingName(sizing::Reading reading) {
  switch (reading) {
    case sizing::Reading::None:
      return "none";
    case sizing::Reading::Required:
      return "required";
    case sizing::Reading::Optional:
      return "optional";
  }
  return "none";
}

// The inputs the page's forms hold, from the core's one table: each with its id, the field of its
// unit list, whether each calculation reads it, its default text, whether an empty text has a
// figure and the text of that figure.
val Inputs() {
  val inputs = val::array();
  for (const sizing::InputRow& row : sizing::kInputs) {
    val input = val::object();
    input.set("id", std::string(row.id));
    input.set("unitList", row.unitList ? val(static_cast<int>(*row.unitList)) : val::null());
    input.set("sizing", ReadingName(row.sizing));
    input.set("check", ReadingName(row.check));
    input.set("defaultText", std::string(row.defaultText));
    input.set("emptyHasFigure", row.emptyFigure.has_value());
    input.set("emptyText", std::string(row.emptyText));
    inputs.call<void>("push", input);
  }
  return inputs;
}

constexpr const char* StopName(sizing::Stop stop) {
  switch (stop) {
    case sizing::Stop::None:
      return "none";
    case sizing::Stop::Refusal:
      return "refusal";
    case sizing::Stop::Fault:
      return "fault";
  }
  return "fault";
}

// What the page shows of a sizing or a check.
template <class Outcome>
val OutcomeOf(const Outcome& outcome, sizing::Separators separators) {
  val result = val::object();
  result.set("lines", ArrayOfTexts(outcome.lines));
  result.set("stop", StopName(outcome.stop));
  result.set("message", outcome.stopMessage);
  result.set("refused",
             std::visit([](const auto& input) { return RefusedInputOf(input); }, outcome.refused));
  result.set("warnings", ArrayOfTexts(outcome.warnings));
  result.set("requiredHead", outcome.requiredHead
                                 ? val(sizing::FormatFixed2(*outcome.requiredHead, separators))
                                 : val::null());
  return result;
}

val TextOrNull(const std::optional<std::string>& text) { return text ? val(*text) : val::null(); }

// Each size near the throat with its lines and failed checks, and whether it is the one to install.
val CandidatesOf(const sizing::SizingOutcome& outcome) {
  val candidates = val::array();
  for (const sizing::InstalledElevator& candidate : outcome.candidates) {
    val shown = val::object();
    shown.set("size", std::string(candidate.size));
    shown.set("lines", ArrayOfTexts(candidate.lines));
    shown.set("warnings", ArrayOfTexts(candidate.warnings));
    shown.set("chosen", &candidate == outcome.Installed());
    candidates.call<void>("push", shown);
  }
  return candidates;
}

val SizingOutcomeOf(const sizing::SizingOutcome& outcome, sizing::Separators separators) {
  val result = OutcomeOf(outcome, separators);
  result.set("fittingSizes", outcome.fittingSizes);
  result.set("install", ArrayOfTexts(outcome.Installed() ? outcome.Installed()->lines
                                                         : std::vector<std::string>()));
  result.set("candidates", CandidatesOf(outcome));
  result.set("verdictSizeLine", TextOrNull(outcome.verdictSizeLine));
  result.set("installNote", TextOrNull(outcome.installNote));
  return result;
}

val UnitEntries(int list) {
  return ArrayOfTexts(sizing::UnitEntries(static_cast<UnitList>(list), sizing::Offer::PageLists));
}

val Size(const val& page) {
  const sizing::CalculationInputs inputs = InputsOf(page);
  return SizingOutcomeOf(sizing::SizeElevator(inputs), inputs.separators);
}

val SizeNames() {
  val names = val::array();
  for (const sizing::TElevator& size : sizing::SizeCatalogue) {
    names.call<void>("push", std::string(size.Name));
  }
  return names;
}

// The check calculation of an installed elevator.
val Check(const val& page) {
  const sizing::CalculationInputs inputs = InputsOf(page);
  return OutcomeOf(sizing::CheckInstalled(inputs), inputs.separators);
}

// The texts of the units chosen, as the window's lists show them.
report::UnitTexts UnitTextsOf(const sizing::CommonInputs& inputs) {
  report::UnitTexts texts;
  for (std::size_t list = 0; list < texts.size(); ++list) {
    texts[list] = sizing::UnitName(static_cast<UnitList>(list), inputs.units[list]);
  }
  return texts;
}

// The page's files are written into the module's memory file system, read back and removed. C's
// stdio, not iostreams: the page loads faster without the latter's locale machinery.
std::string TakeFile(const std::string& path) {
  std::string bytes;
  if (std::FILE* const file = std::fopen(path.c_str(), "rb")) {
    char buffer[1 << 16];
    while (const std::size_t read = std::fread(buffer, 1, sizeof buffer, file)) {
      bytes.append(buffer, read);
    }
    std::fclose(file);
  }
  std::remove(path.c_str());
  return bytes;
}

constexpr char kReportNotWritten[] = "Отчёт не записан: ";

// Writes the workbook and gives it to the page with the outcome it shows and the sheet's name,
// which begins the file's, or the reason it could not be written.
val Written(const report::SheetContent& content, val outcome, double created) {
  val result = val::object();
  result.set("outcome", outcome);
  result.set("stem", std::string(content.title.name));
  const std::string path = "/tmp/report.xlsx";
  try {
    report::WriteWorkbook(report::LinkedXlsxWriter(), content, path,
                          static_cast<std::time_t>(created));
    result.set("workbook", ArrayOf(TakeFile(path)));
  } catch (const saving::SaveError& error) {
    result.set("error", std::string(error.what()));
  } catch (...) {
    // Whatever else fails, the page shows it and stays usable.
    result.set("error", std::string(kReportNotWritten) + kInternalFailure);
  }
  return result;
}

// A text the page may leave out.
std::string TextOf(const val& page, const char* name) {
  const val text = page[name];
  return text.isString() ? text.as<std::string>() : std::string();
}

// The object and the signers the page's form names; none that it leaves empty.
void SignAndName(report::SheetContent& content, const val& page) {
  content.object = TextOf(page, "object");
  content.signatures = {TextOf(page, "doneBy"), TextOf(page, "checkedBy")};
}

// The report of the desktop's Print: the sizing runs again and its outcome is shown as after
// Select; the workbook holds the inputs, and the lines and checks of a complete sizing.
val Report(const val& page, const std::string& date, const std::string& time, double created) {
  const sizing::CalculationInputs inputs = InputsOf(page);
  const sizing::SizingOutcome outcome = sizing::SizeElevator(inputs);
  report::SheetContent content =
      report::SizingSheet(inputs, UnitTextsOf(inputs), report::DateLine(date, time));
  SignAndName(content, page);
  report::AddSizingOutcome(content, outcome, inputs);
  return Written(content, SizingOutcomeOf(outcome, inputs.separators), created);
}

// The check's report, in the same manner: its inputs as typed, its five lines and its checks.
val CheckReport(const val& page, const std::string& date, const std::string& time, double created) {
  const sizing::CalculationInputs inputs = InputsOf(page);
  const sizing::CheckOutcome outcome = sizing::CheckInstalled(inputs);
  report::SheetContent content{report::kCheckSheet, report::DateLine(date, time),
                               report::CheckInputRows(inputs, UnitTextsOf(inputs))};
  content.moreInputs =
      report::OptionalInputRows(inputs, UnitTextsOf(inputs), sizing::Calculated::Check);
  content.decimal = inputs.separators.decimal;
  SignAndName(content, page);
  if (outcome.Complete()) {
    content.resultLines = outcome.lines;
    content.designCheck = report::DesignCheck{
        sizing::FormatFixed2(*outcome.requiredHead, inputs.separators), outcome.warnings};
  }
  return Written(content, OutcomeOf(outcome, inputs.separators), created);
}

}  // namespace
}  // namespace web

EMSCRIPTEN_BINDINGS(elevator_sizer) {
  emscripten::function("inputs", &web::Inputs);
  emscripten::function("unitEntries", &web::UnitEntries);
  emscripten::function("size", &web::Size);
  emscripten::function("sizeNames", &web::SizeNames);
  emscripten::function("check", &web::Check);
  emscripten::function("report", &web::Report);
  emscripten::function("checkReport", &web::CheckReport);
}
