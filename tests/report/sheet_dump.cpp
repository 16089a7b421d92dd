/*
 * Runs a Python script on a workbook in a child process and turns the JSON from its standard
 * output into a SheetDump. ReadWorkbook waits for the process, then picks the document apart key
 * by key through Strings and Cell. A missing key or a wrong JSON type raises no error here: it
 * becomes an empty string, an empty list or zero.
 */
#include "sheet_dump.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

namespace report_test {
namespace {

std::vector<std::string> Strings(const QJsonValue& value) {
  std::vector<std::string> strings;
  for (const QJsonValue& item : value.toArray()) strings.push_back(item.toString().toStdString());
  return strings;
}

CellDump Cell(const QJsonObject& cell) {
  return {cell["value"].toString().toStdString(), cell["type"].toString().toStdString(),
          cell["horizontal"].toString().toStdString(), Strings(cell["otherFormatting"])};
}

}  // namespace

SheetDump ReadWorkbook(const QString& path) {
  QProcess reader;
  reader.start(QStringLiteral(PYTHON_WITH_OPENPYXL), {QStringLiteral(DUMP_WORKBOOK_SCRIPT), path});
  // The -1 waits without a time limit; a process that never started gives false here.
  const bool finished = reader.waitForFinished(-1);
  const QByteArray output = reader.readAllStandardOutput();
  // EXPECT lets the function go on after a failure, so the caller still gets a dump, an empty one
  // if the output is not JSON.
  EXPECT_TRUE(finished && reader.exitCode() == 0)
      << "openpyxl could not read " << path.toStdString() << ":\n"
      << reader.readAllStandardError().toStdString();

  const QJsonObject root = QJsonDocument::fromJson(output).object();
  SheetDump dump;
  dump.sheets = Strings(root["sheets"]);
  const QJsonObject widths = root["widths"].toObject();
  for (auto it = widths.begin(); it != widths.end(); ++it) {
    dump.widths[it.key().toStdString()] = it.value().toDouble();
  }
  // Just the row keys are kept; the heights themselves are dropped.
  dump.customRowHeights = Strings(QJsonArray::fromStringList(root["rowHeights"].toObject().keys()));
  dump.merged = Strings(root["merged"]);
  const QJsonObject cells = root["cells"].toObject();
  for (auto it = cells.begin(); it != cells.end(); ++it) {
    dump.cells[it.key().toStdString()] = Cell(it.value().toObject());
  }
  return dump;
}

void PrintTo(const CellDump& cell, std::ostream* out) {
  *out << "{\"" << cell.text << "\", type " << cell.type << ", " << cell.horizontal;
  for (const std::string& other : cell.otherFormatting) *out << ", " << other;
  *out << "}";
}

}  // namespace report_test
