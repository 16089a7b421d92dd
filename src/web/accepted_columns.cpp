// The page's list of the columns a table may have, from the very tables the batch reads headers
// and units with, so that the list and the reading cannot drift apart.
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <string>
#include <string_view>
#include <vector>

#include "batch/columns.h"
#include "sizing/units.h"

namespace web {
namespace {

using emscripten::val;

val ArrayOfTexts(const std::vector<std::string_view>& texts) {
  val array = val::array();
  for (const std::string_view text : texts) array.call<void>("push", std::string(text));
  return array;
}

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

}  // namespace
}  // namespace web

EMSCRIPTEN_BINDINGS(elevator_sizer_accepted_columns) {
  emscripten::function("acceptedColumns", &web::AcceptedColumns);
}
