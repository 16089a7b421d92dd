/*
 * Builds the report's date line from one clock reading, formatting the time with the locale's long
 * format once its zone fields are cut out.
 */
#include "report/date_line.h"

#include "report/workbook.h"

namespace report {

QString WithoutTimeZone(const QString& timeFormat) {
  QString result;
  bool quoted = false;
  for (qsizetype i = 0; i < timeFormat.size(); ++i) {
    const QChar c = timeFormat[i];
    // A doubled quote flips this twice and so changes nothing.
    if (c == u'\'') quoted = !quoted;
    if (quoted || c != u't') {
      result += c;
      continue;
    }
    while (i + 1 < timeFormat.size() && timeFormat[i + 1] == u't') ++i;
    // Only one blank goes with the field: "HH t mm" becomes "HH mm", and "t HH" becomes "HH".
    if (!result.isEmpty() && result.back().isSpace()) {
      result.chop(1);
    } else if (i + 1 < timeFormat.size() && timeFormat[i + 1].isSpace()) {
      ++i;
    }
  }
  return result.trimmed();
}

QString DateLine(const QDateTime& now, const QLocale& locale) {
  const QString time = WithoutTimeZone(locale.timeFormat(QLocale::LongFormat));
  return QString::fromStdString(
      DateLine(locale.toString(now.date(), QLocale::ShortFormat).toStdString(),
               locale.toString(now.time(), time).toStdString()));
}

}  // namespace report
