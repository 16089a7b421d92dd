#include <QCoreApplication>
#include <iostream>

#include "fake_report_host.h"
#include "report/report.h"

// Writes the report of the first worked example into the folder named on the command line and
// prints its path. The clock and the regional settings are fixed, so the workbook's bytes depend on
// nothing but the program: the locale test compares them across environments, and the picture in
// the README is made from it.
int main(int argc, char** argv) {
  const QCoreApplication application(argc, argv);
  if (argc != 2) {
    std::cerr << "usage: report-sample FOLDER\n";
    return 2;
  }
  report_test::FakeReportHost host;
  host.units = {{sizing::UnitList::InPressure, sizing::Unit::Bar},
                {sizing::UnitList::OutPressure, sizing::Unit::Bar},
                {sizing::UnitList::HeatLoad, sizing::Unit::GigacaloriePerHour},
                {sizing::UnitList::PressureDrop, sizing::Unit::MetreOfWater}};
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
