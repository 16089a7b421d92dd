#include <QCoreApplication>
#include <algorithm>
#include <iostream>
#include <string_view>

#include "fake_report_host.h"
#include "report/report.h"

namespace {

// The window's edits, the inputs of sizing::kInputs that name one, in the table's order.
constexpr int kEditArguments = static_cast<int>(
    std::count_if(sizing::kInputs.begin(), sizing::kInputs.end(),
                  [](const sizing::InputRow& row) { return !row.windowEdit.empty(); }));
constexpr int kUnitArguments = static_cast<int>(sizing::kUnitListCount);

// The unit a window's list shows under that text; none when it shows no such text.
sizing::Unit UnitListed(sizing::UnitList list, std::string_view text) {
  for (int unit = 0; unit <= static_cast<int>(sizing::Unit::MillimetreOfWater); ++unit) {
    if (sizing::UnitName(list, static_cast<sizing::Unit>(unit)) == text) {
      return static_cast<sizing::Unit>(unit);
    }
  }
  return sizing::Unit::None;
}

// Other inputs than the first worked example's, typed as in the window: the six texts in the
// order of the edits, then the four units as their lists show them.
void TypeInto(report_test::FakeReportHost& host, char** typed) {
  int edit = 0;
  for (const sizing::InputRow& row : sizing::kInputs) {
    if (!row.windowEdit.empty()) host.edits[row.name] = typed[edit++];
  }
  for (int list = 0; list < kUnitArguments; ++list) {
    const auto unitList = static_cast<sizing::UnitList>(list);
    host.units[unitList] = UnitListed(unitList, typed[kEditArguments + list]);
  }
}

}  // namespace

// Writes the report of the first worked example, or of the inputs given after the folder, into the
// folder named on the command line and prints its path. The clock and the regional settings are
// fixed, so the workbook's bytes depend on nothing but the program: the locale test compares them
// across environments, the page's tests compare its reports with them, and the picture in the
// README is made from it.
int main(int argc, char** argv) {
  const QCoreApplication application(argc, argv);
  if (argc != 2 && argc != 2 + kEditArguments + kUnitArguments) {
    std::cerr << "usage: report-sample FOLDER [P_IN P_OUT T_SUPPLY T_RETURN LOAD RESISTANCE "
                 "P_IN_UNIT P_OUT_UNIT LOAD_UNIT RESISTANCE_UNIT]\n";
    return 2;
  }
  report_test::FakeReportHost host;
  host.units = {{sizing::UnitList::InPressure, sizing::Unit::Bar},
                {sizing::UnitList::OutPressure, sizing::Unit::Bar},
                {sizing::UnitList::HeatLoad, sizing::Unit::GigacaloriePerHour},
                {sizing::UnitList::PressureDrop, sizing::Unit::MetreOfWater}};
  if (argc > 2) TypeInto(host, argv + 2);
  sizing::SizingState state;
  const QString folder = QString::fromLocal8Bit(argv[1]);
  const report::Surroundings fixed{
      [] { return QDateTime(QDate(2026, 12, 15), QTime(10, 30, 0)); },
      [] { return QLocale(QLocale::Russian, QLocale::Russia); },
      [folder] { return folder; },
      [folder] { return folder; },
      [](const QUrl&, const report::OpenerExited&) { return true; },
  };
  std::cout << report::WriteReport(host, state, fixed, {}).toStdString() << '\n';
  return 0;
}
