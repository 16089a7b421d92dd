/*
 * Checks the line that dates a report: a short date and a time with seconds in the form of the
 * given locale, without a time zone. Fixed moments are run through named locales, then bare time
 * formats through WithoutTimeZone alone, and last the line is built with the locale of the
 * process's own environment.
 */
#include "report/date_line.h"

#include <gtest/gtest.h>

#include <clocale>
#include <map>
#include <string>

namespace report_test {
namespace {

// The name becomes part of the test's name, so GoogleTest needs it unique and made of letters,
// digits or underscores.
struct DateLineCase {
  const char* name;
  const char* locale;
  QDateTime now;
  const char* line;
};

// GoogleTest finds this by the argument's namespace and shows the name in place of the struct's
// raw bytes.
void PrintTo(const DateLineCase& row, std::ostream* out) { *out << row.name; }

class DateLineTest : public testing::TestWithParam<DateLineCase> {};

TEST_P(DateLineTest, ShortDateThenTimeWithSecondsAndNoZone) {
  const DateLineCase& row = GetParam();
  EXPECT_EQ(report::DateLine(row.now, QLocale(QString::fromLatin1(row.locale))).toStdString(),
            row.line);
}

// Local time, so a zone left in the line would vary with the machine.
const QDateTime kMorning(QDate(2026, 12, 15), QTime(10, 30, 0));

// The 999 milliseconds must be cut off: rounded up, 23:59:59 would become midnight of the next
// year. In the Chinese case the blank after the zone has to go with it, or one would stand before
// 10:30:00.
INSTANTIATE_TEST_SUITE_P(
    Locales, DateLineTest,
    testing::Values(DateLineCase{"Russian", "ru_RU", kMorning,
                                 "Дата подбора 15.12.2026 время подбора10:30:00"},
                    DateLineCase{"RussianLastSecondOfTheYear", "ru_RU",
                                 QDateTime(QDate(2026, 12, 31), QTime(23, 59, 59, 999)),
                                 "Дата подбора 31.12.2026 время подбора23:59:59"},
                    DateLineCase{"AmericanWithDayHalf", "en_US", kMorning,
                                 "Дата подбора 12/15/26 время подбора10:30:00 AM"},
                    DateLineCase{"GermanTwoDigitYear", "de_DE", kMorning,
                                 "Дата подбора 15.12.26 время подбора10:30:00"},
                    DateLineCase{"ChineseZoneBeforeTime", "zh_CN", kMorning,
                                 "Дата подбора 2026/12/15 время подбора10:30:00"}),
    [](const testing::TestParamInfo<DateLineCase>& info) { return std::string(info.param.name); });

struct FormatCase {
  const char* name;
  const char* format;
  const char* withoutZone;
};

void PrintTo(const FormatCase& row, std::ostream* out) { *out << row.name; }

class WithoutTimeZoneTest : public testing::TestWithParam<FormatCase> {};

TEST_P(WithoutTimeZoneTest, DropsZoneFieldsAndTheirBlank) {
  const FormatCase& row = GetParam();
  EXPECT_EQ(report::WithoutTimeZone(QString::fromUtf8(row.format)).toStdString(), row.withoutZone);
}

// A t counts as a zone field only outside quotes: the one in 'st' stays while the last one goes.
// Two quotes in a row are a literal quote, so the t after them is still a field.
INSTANTIATE_TEST_SUITE_P(
    Formats, WithoutTimeZoneTest,
    testing::Values(FormatCase{"ZoneLast", "HH:mm:ss t", "HH:mm:ss"},
                    FormatCase{"ZoneFirst", "t HH:mm:ss", "HH:mm:ss"},
                    FormatCase{"LongZoneName", "h:mm:ss AP tttt", "h:mm:ss AP"},
                    FormatCase{"QuotedLettersStay", "H 'Uhr' mm 'st' ss t", "H 'Uhr' mm 'st' ss"},
                    FormatCase{"EscapedQuoteStays", "HH''mm t", "HH''mm"},
                    FormatCase{"NoZone", "HH:mm:ss", "HH:mm:ss"}),
    [](const testing::TestParamInfo<FormatCase>& info) { return std::string(info.param.name); });

// CTest runs this suite once per locale below, with the whole process in that environment.
TEST(UserRegionalSettings, DateLineAndCLibraryFollowTheEnvironment) {
  const std::map<QString, std::string> lines{
      {QStringLiteral("ru_RU"), "Дата подбора 15.12.2026 время подбора10:30:00"},
      {QStringLiteral("en_US"), "Дата подбора 12/15/26 время подбора10:30:00 AM"},
  };
  // QLocale reads the environment by itself, but the C library keeps its decimal point until
  // setlocale is called. Under ru_RU the last check therefore fails if only Qt follows the user;
  // under en_US both have a point either way.
  const QLocale user = QLocale::system();
  const auto expected = lines.find(user.name());
  if (expected == lines.end()) GTEST_SKIP() << "not run in one of the test locales";

  EXPECT_EQ(report::DateLine(kMorning, user).toStdString(), expected->second);
  // The workbook tests are only worth their name if the C library really prints numbers the
  // user's way here, as it does inside the application.
  EXPECT_EQ(QString::fromLatin1(std::localeconv()->decimal_point), user.decimalPoint());
}

}  // namespace
}  // namespace report_test
