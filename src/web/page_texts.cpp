// Prints the texts of the window's form, the core's and the report's that the page shows in its own
// HTML, as one JSON object, for the page's assembly to put in place: the page then shows them from
// its first paint, and each still has its one home, which the window and the report use.
#include <cstdio>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "report/workbook.h"
#include "sizing/inputs.h"
#include "sizing/messages.h"
#include "window_texts.h"

namespace {

std::string JsonString(std::string_view text) {
  std::string quoted = "\"";
  for (const char c : text) {
    if (c == '\n') {
      quoted += "\\n";
      continue;
    }
    if (c == '"' || c == '\\') quoted += '\\';
    quoted += c;
  }
  return quoted + "\"";
}

// A heading or a label without the colon that introduces its lines or its line on a sheet.
std::string_view WithoutColon(std::string_view heading) {
  if (heading.ends_with(':')) heading.remove_suffix(1);
  return heading;
}

}  // namespace

int main() {
  std::vector<std::pair<std::string, std::string_view>> texts = {
      {"title", form1::TForm1},
      {"description", form1::memoDescript},
      {"inputsHeading", form1::Label1},
      {"select", form1::btnChoice},
      {"warningsHeading", sizing::warning::kHeading},
      {"installHeading", WithoutColon(sizing::line::kInstallHeading)},
      {"candidatesHeading", sizing::line::kCandidatesHeading},
      {"checkHeading", report::kCheckSheet.heading},
      {"objectLabel", report::kObjectLabel},
      {"requiredHead", report::kRequiredHead},
      {"requiredHeadUnit", report::kRequiredHeadUnit},
      {"doneBy", WithoutColon(report::kDoneByLabel)},
      {"checkedBy", WithoutColon(report::kCheckedByLabel)},
      {"doneByLabel", report::kDoneByLabel},
      {"checkedByLabel", report::kCheckedByLabel},
      {"signedOnLabel", report::kSignedOnLabel},
  };
  // Each input's label, label-p_in …, as the sheets label it.
  for (const sizing::InputRow& row : sizing::kInputs) {
    if (!row.joinsPrevious)
      texts.emplace_back("label-" + std::string(row.id), report::LabelOf(row));
  }
  std::string json = "{";
  for (const auto& [name, text] : texts) {
    if (json.size() > 1) json += ", ";
    json += JsonString(name) + ": " + JsonString(text);
  }
  std::puts((json + "}").c_str());
}
