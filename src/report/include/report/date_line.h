#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>

namespace report {

// "Дата подбора " + short date + " время подбора" + time with seconds, both taken from the one
// reading of the clock, so a report made at midnight cannot join one day's date with the next
// day's time. The time uses the long format of the regional settings without its time zone.
QString DateLine(const QDateTime& now, const QLocale& locale);

// A time format with every time-zone field removed, together with the blank that set it apart.
QString WithoutTimeZone(const QString& timeFormat);

}  // namespace report
