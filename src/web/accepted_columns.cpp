// The page's list of the columns a table may have, from the very tables the batch reads headers
// and units with, so that the list and the reading cannot drift apart; and the titles of the
// result columns its table of rows shows.
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "batch/columns.h"
#include "batch/result_columns.h"
#include "batch/row_inputs.h"
#include "js_texts.h"
#include "sizing/units.h"

namespace web {
namespace {

using emscripten::val;

// {columns: [{russianName, names, onlyChecked}], units: [[spelling]]}
val AcceptedColumns() {
  val columns = val::array();
  for (const batch::AcceptedColumn& accepted : batch::AcceptedColumns()) {
    val column = val::object();
    column.set("russianName", std::string(accepted.russianName));
    column.set("names", ArrayOfTexts(accepted.names));
    column.set("onlyChecked", accepted.onlyChecked);
    columns.call<void>("push", column);
  }
  val units = val::array();
  for (const sizing::UnitSpellings& unit : sizing::EveryUnitSpelling()) {
    units.call<void>("push", ArrayOfTexts(unit.texts));
  }
  val accepted = val::object();
  accepted.set("columns", columns);
  accepted.set("units", units);
  return accepted;
}

// The Russian titles of the result columns the page's table of rows shows, by its keys.
val ResultTitles() {
  constexpr std::array<std::pair<const char*, batch::ResultColumn>, 5> kShown{{
      {"status", batch::ResultColumn::Status},
      {"size", batch::ResultColumn::InstallSize},
      {"nozzle", batch::ResultColumn::InstallNozzle},
      {"computedNozzle", batch::ResultColumn::Nozzle},
      {"warnings", batch::ResultColumn::Warnings},
  }};
  val titles = val::object();
  for (const auto& [key, column] : kShown) {
    titles.set(key,
               std::string(batch::kResultColumns[static_cast<std::size_t>(column)].russianName));
  }
  return titles;
}

}  // namespace
}  // namespace web

EMSCRIPTEN_BINDINGS(elevator_sizer_accepted_columns) {
  emscripten::function("acceptedColumns", &web::AcceptedColumns);
  emscripten::function("resultTitles", &web::ResultTitles);
}
