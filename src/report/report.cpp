/*
 * Turns the window's inputs into a saved workbook and hands it to the desktop. WriteReport copies
 * the inputs into the sheet, runs the sizing, adds its outcome, then picks a folder, saves and
 * opens the file. Clock, locale, folders and opener are reached through Surroundings. Failures up
 * to the opener's start are thrown; a save warning or an opener that gives up later goes to the
 * late report instead.
 */
#include "report/report.h"

#include <QDir>
#include <utility>

#include "report/date_line.h"
#include "report/opener.h"
#include "report/placement.h"
#include "report/workbook.h"
#include "report/xlsxwriter_library.h"
#include "saving/safe_file.h"

namespace report {
namespace {

using sizing::UnitList;

constexpr std::string_view kExtension = ".xlsx";

// Inputs are read before the sizing runs, as the user typed them.
SheetContent SheetOfInputs(const ReportHost& host, std::string dateLine) {
  UnitTexts units;
  // UnitTexts is indexed by UnitList, so the index doubles as the enumerator.
  for (std::size_t list = 0; list < units.size(); ++list) {
    units[list] = host.UnitText(static_cast<UnitList>(list));
  }
  return SizingSheet(host.Inputs(), units, std::move(dateLine));
}

// A complete sizing has exactly its nine lines; another count would be a fault of the sizing.
void ExpectCompleteResult(const sizing::SizingOutcome& outcome) {
  const std::size_t lines = outcome.lines.size();
  // A sizing that stopped early passes with whatever lines it has.
  if (outcome.Complete() && lines != std::size_t{sizing::kResultLineCount}) {
    throw ReportError("The sizing left " + std::to_string(lines) + " result lines, not " +
                      std::to_string(sizing::kResultLineCount));
  }
}

// Gives a stem such as "Подбор ЭН 2024-05-03 14-07-09"; two reports within one second share it.
QString FileStem(const QDateTime& now) {
  constexpr std::string_view name = kSizingSheet.name;
  return QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())) +
         now.toString(QStringLiteral(" yyyy-MM-dd HH-mm-ss"));
}

// Turns a SaveError into the ReportError that WriteReport's callers expect. The library is loaded
// inside the callback, so only when there is a file to write.
saving::Saved SaveWorkbook(const SheetContent& content, const QString& folder,
                           const QDateTime& now) {
  try {
    return saving::SaveUnderFreeName(folder.toStdString(), FileStem(now).toStdString(), kExtension,
                                     [&](const std::string& file) {
                                       WriteWorkbook(
                                           LoadXlsxWriter(), content, file,
                                           static_cast<std::time_t>(now.toSecsSinceEpoch()));
                                     });
  } catch (const saving::SaveError& error) {
    throw ReportError(std::string(kCannotSave) + error.what());
  }
}

}  // namespace

// The initializers follow the member order of Surroundings. Both folder functions have the same
// type, so swapping them would still compile.
Surroundings SystemSurroundings() {
  return {
      [] { return QDateTime::currentDateTime(); },
      [] { return QLocale::system(); },
      UsersDocumentsFolder,
      RefusedSheetsFolder,
      StartOpener,
  };
}

QString WriteReport(ReportHost& host, sizing::SizingState& state, const Surroundings& surroundings,
                    const LateErrorReport& reportLater) {
  // The date line, the file name and the workbook's creation time all come from this one reading.
  const QDateTime now = surroundings.now();
  SheetContent content = SheetOfInputs(host, DateLine(now, surroundings.locale()).toStdString());

  const sizing::SizingOutcome outcome = sizing::RunSizing(host, state);
  host.ShowSizingOutcome(outcome);
  ExpectCompleteResult(outcome);
  AddSizingOutcome(content, outcome, host.Inputs());

  // Only the chosen folder's function is called, so a complete sizing does not create the cache
  // folder.
  const QString folder = outcome.Complete() ? QDir(surroundings.documentsFolder()).absolutePath()
                                            : surroundings.refusedSheetsFolder();
  MakeFolder(folder);
  const saving::Saved saved = SaveWorkbook(content, folder, now);
  const QString path = QString::fromStdString(saved.path);
  // Saved all the same: the user hears of it once Print is done, and the workbook is opened.
  if (!saved.warning.empty()) {
    reportLater(ReportError("The report was saved as " + saved.path + ", but " + saved.warning));
  }
  // Whether the opener cannot start or gives up later, the user hears of the file the same way.
  const ReportError notOpened("The report was saved as " + path.toStdString() +
                              ", but no application could be started to open it");
  // The callback holds copies because the opener may end after this function has returned.
  const bool started =
      surroundings.open(QUrl::fromLocalFile(path), [reportLater, notOpened](bool succeeded) {
        if (!succeeded) reportLater(notOpened);
      });
  // The workbook stays on disk although this throws.
  if (!started) throw notOpened;
  return path;
}

}  // namespace report
