// Whole tables through the reader, the sizing and the CSV writer, as the program runs them, each
// read once in one piece and once a byte at a time, so no state of the reader depends on where a
// read happens to end.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "batch/byte_source.h"
#include "batch/csv_writer.h"
#include "batch/errors.h"
#include "batch/sized_rows.h"

namespace {

// A pipe that delivers one byte per read.
class TricklingSource final : public batch::ByteSource {
 public:
  explicit TricklingSource(std::string_view text) : rest_(text) {}
  std::size_t Read(char* buffer, std::size_t size) override {
    if (rest_.empty() || size == 0) return 0;
    *buffer = rest_.front();
    rest_.remove_prefix(1);
    return 1;
  }

 private:
  std::string_view rest_;
};

// A stream that keeps what is written to it, also when a test leaves half-way with an error.
class MemoryStream {
 public:
  MemoryStream() : file_(open_memstream(&data_, &size_)) {}
  ~MemoryStream() {
    std::fclose(file_);
    std::free(data_);
  }
  MemoryStream(const MemoryStream&) = delete;
  MemoryStream& operator=(const MemoryStream&) = delete;

  std::FILE* File() const { return file_; }
  std::string Text() const {
    std::fflush(file_);
    return std::string(data_, size_);
  }

 private:
  char* data_ = nullptr;
  std::size_t size_ = 0;
  std::FILE* file_;
};

std::string SizeTable(batch::ByteSource& source, std::optional<char32_t> decimal,
                      batch::Calculation calculation) {
  batch::SizedRows rows(source, decimal, calculation);
  const MemoryStream out;
  batch::CsvWriter writer(out.File(), rows.Dialect(), rows.Decimal(), rows.Header(),
                          rows.ResultColumns());
  batch::SizedRecord row;
  while (rows.Next(row)) writer.Write(row.input, row.result);
  writer.Finish();
  return out.Text();
}

enum class Reading { Whole, ByteByByte };

std::string SizeTable(std::string_view input, std::optional<char32_t> decimal, Reading reading,
                      batch::Calculation calculation = batch::Calculation::Sizing) {
  if (reading == Reading::Whole) {
    batch::TextSource source(input);
    return SizeTable(source, decimal, calculation);
  }
  TricklingSource source(input);
  return SizeTable(source, decimal, calculation);
}

struct TableCase {
  std::string_view name;
  std::string_view input;
  std::optional<char32_t> decimal;  // --decimal, when given
  std::string_view output;
};

// The header of most cases, and what the output adds to it.
#define HEADER "p_in;p_in_unit;p_out;p_out_unit;t_supply;t_return;load;load_unit;resistance"
#define RESULTS ";status;flow_t_h;mixing;head_m;throat_mm;nozzle_mm;size;required_head_m;warnings"
#define FIRST_EXAMPLE "4;Бар;3,8;Бар;115;70;0,08;Гкал/час;1"
#define SHORT_HEAD_WARNING "Располагаемого перепада недостаточно: 2,04 м при необходимых 4,54 м"
#define NOT_A_NUMBER "Неправильный ввод данных. Дробные числа вводятся через запятую!!!"
#define NOT_A_NUMBER_WITH_POINT "Неправильный ввод данных. Дробные числа вводятся через точку!!!"

const TableCase kTables[] = {
    {"semicolons_and_decimal_commas",
     HEADER "\n" FIRST_EXAMPLE "\n"
            "6;кг/см2;4;кгс/см2;130;70;1;Гкал/час;1,5\n"
            "0,4;МПа;0,38;МПа;150;70;0,5;Гкал/час;1\n",
     std::nullopt,
     HEADER RESULTS
     "\n" FIRST_EXAMPLE ";ok;1,78;0,80;2,04;15,21;10,71;ЭН-00;4,54;" SHORT_HEAD_WARNING "\n"
     "6;кг/см2;4;кгс/см2;130;70;1;Гкал/час;1,5;ok;16,67;1,40;20,00;48,58;18,53;ЭН-05;"
     "12,10;\n"
     "0,4;МПа;0,38;МПа;150;70;0,5;Гкал/час;1;ok;6,25;2,20;2,04;38,01;20,08;ЭН-04;14,34;"
     "Располагаемого перепада недостаточно: 2,04 м при необходимых 14,34 м\n"},
    {"commas_and_decimal_points_with_ascii_units",
     "p_in,p_in_unit,p_out,p_out_unit,t_supply,t_return,load,load_unit,resistance,resistance_unit\n"
     "4,BAR,3.8,bar,115,70,0.08,gcal/H,1,M\n"
     "6,kgf/cm2,4,KGF/CM2,130,70,1,Gcal/h,1.5,m\n"
     "4,bar,3.8,bar,115,70,0.08,mw,1,m\n",
     std::nullopt,
     "p_in,p_in_unit,p_out,p_out_unit,t_supply,t_return,load,load_unit,resistance,resistance_unit,"
     "status,flow_t_h,mixing,head_m,throat_mm,nozzle_mm,size,required_head_m,warnings\n"
     "4,BAR,3.8,bar,115,70,0.08,gcal/H,1,M,ok,1.78,0.80,2.04,15.21,10.71,ЭН-00,4.54,"
     "Располагаемого перепада недостаточно: 2.04 м при необходимых 4.54 м\n"
     "6,kgf/cm2,4,KGF/CM2,130,70,1,Gcal/h,1.5,m,ok,16.67,1.40,20.00,48.58,18.53,ЭН-05,12.10,\n"
     "4,bar,3.8,bar,115,70,0.08,mw,1,m,ok,1.53,0.80,2.04,14.10,9.93,,4.54,"
     "\"Располагаемого перепада недостаточно: 2.04 м при необходимых 4.54 м; "
     "Горловина 14.10 мм меньше, чем у самого малого элеватора ЭН-00 (15.00 мм)\"\n"},
    {"decimal_comma_in_a_comma_table_quoted",
     "P_Unit,LOAD,Load_Unit,p_in,p_out,t_supply,t_return,resistance\n"
     "kgf/cm2,\"1,5\",gcal/h,6,4,130,70,\"1,5\"\n",
     U',',
     "P_Unit,LOAD,Load_Unit,p_in,p_out,t_supply,t_return,resistance,status,flow_t_h,mixing,head_m,"
     "throat_mm,nozzle_mm,size,required_head_m,warnings\n"
     "kgf/cm2,\"1,5\",gcal/"
     "h,6,4,130,70,\"1,5\",ok,\"25,00\",\"1,40\",\"20,00\",\"59,49\",\"22,70\","
     "ЭН-06,\"12,10\",\"Горловина 59,49 мм больше, чем у самого крупного элеватора ЭН-06 (59,00 "
     "мм)\"\n"},
    {"decimal_point_in_a_semicolon_table",
     HEADER "\n4;Бар;3.8;Бар;115;70;0.08;Гкал/час;1\n" FIRST_EXAMPLE "\n", U'.',
     HEADER RESULTS
     "\n"
     "4;Бар;3.8;Бар;115;70;0.08;Гкал/час;1;ok;1.78;0.80;2.04;15.21;10.71;ЭН-00;4.54;"
     "Располагаемого перепада недостаточно: 2.04 м при необходимых 4.54 м\n" FIRST_EXAMPLE
     ";" NOT_A_NUMBER_WITH_POINT ";;;;;;;;\n"},
    {"byte_order_mark_and_crlf_kept", "\xEF\xBB\xBF" HEADER "\r\n" FIRST_EXAMPLE "\r\n",
     std::nullopt,
     "\xEF\xBB\xBF" HEADER RESULTS "\r\n" FIRST_EXAMPLE
     ";ok;1,78;0,80;2,04;15,21;10,71;ЭН-00;4,54;" SHORT_HEAD_WARNING "\r\n"},
    {"old_mac_line_ends", HEADER "\r" FIRST_EXAMPLE "\r\r", std::nullopt,
     HEADER RESULTS "\r" FIRST_EXAMPLE
                    ";ok;1,78;0,80;2,04;15,21;10,71;ЭН-00;4,54;" SHORT_HEAD_WARNING "\r"},
    {"quotes_with_delimiters_quotes_and_line_breaks",
     "name;" HEADER "\r\n"
     "\"Школа \"\"Б\"\"; корпус 2\r\nвход со двора\";" FIRST_EXAMPLE "\r\n"
     "\"\";\"4\";\"Бар\";3,8;Бар;115;70;0,08;Гкал/час;1\r\n",
     std::nullopt,
     "name;" HEADER RESULTS "\r\n"
     "\"Школа \"\"Б\"\"; корпус 2\r\nвход со двора\";" FIRST_EXAMPLE
     ";ok;1,78;0,80;2,04;15,21;10,71;ЭН-00;4,54;" SHORT_HEAD_WARNING "\r\n"
     ";" FIRST_EXAMPLE ";ok;1,78;0,80;2,04;15,21;10,71;ЭН-00;4,54;" SHORT_HEAD_WARNING "\r\n"},
    {"line_breaks_inside_quotes_counted_as_outside",
     "name;" HEADER "\r\"a\rb\r\nc\";" FIRST_EXAMPLE "\r4;Бар\r", std::nullopt,
     "name;" HEADER RESULTS "\r\"a\rb\r\nc\";" FIRST_EXAMPLE
     ";ok;1,78;0,80;2,04;15,21;10,71;ЭН-00;4,54;" SHORT_HEAD_WARNING
     "\r4;Бар;;;;;;;;;line 5: 2 fields where the header has 10;;;;;;;;\r"},
    {"blanks_around_fields_trimmed_inside_quotes_kept",
     HEADER "\n 4 ;\tБар\t; \"3,8\" ;Бар;115;70;0,08;Гкал/час;1\n"
            "\" 4\";Бар;3,8;Бар;115;70;0,08;Гкал/час;1\n",
     std::nullopt,
     HEADER RESULTS "\n" FIRST_EXAMPLE
                    ";ok;1,78;0,80;2,04;15,21;10,71;ЭН-00;4,54;" SHORT_HEAD_WARNING
                    "\n\" 4\";Бар;3,8;Бар;115;70;0,08;Гкал/час;1;" NOT_A_NUMBER ";;;;;;;;\n"},
    {"blank_lines_and_empty_rows_skipped_but_counted",
     "\n  \n" HEADER "\n\n;;;;;;;;\n\"\";;;;;;;;\n4;Бар;3,8\n", std::nullopt,
     HEADER RESULTS "\n4;Бар;3,8;;;;;;;line 7: 3 fields where the header has 9;;;;;;;;\n"},
    {"extra_columns_kept_in_place_and_any_order",
     "district;T_RETURN;Load;load_unit;Resistance;p_unit;P_IN;note;P_OUT;t_supply\n"
     "Север;70;0,08;Гкал/час;1;Бар;4;угловой;3,8;115\n",
     std::nullopt,
     "district;T_RETURN;Load;load_unit;Resistance;p_unit;P_IN;note;P_OUT;t_supply" RESULTS "\n"
     "Север;70;0,08;Гкал/"
     "час;1;Бар;4;угловой;3,8;115;ok;1,78;0,80;2,04;15,21;10,71;ЭН-00;4,54;" SHORT_HEAD_WARNING
     "\n"},
    {"wrong_field_count_refused_and_cut_to_the_header",
     HEADER "\n" FIRST_EXAMPLE ";лишнее\n4;Бар\n" FIRST_EXAMPLE "\n", std::nullopt,
     HEADER RESULTS "\n" FIRST_EXAMPLE ";line 2: 10 fields where the header has 9;;;;;;;;\n"
                    "4;Бар;;;;;;;;line 3: 2 fields where the header has 9;;;;;;;;\n" FIRST_EXAMPLE
                    ";ok;1,78;0,80;2,04;15,21;10,71;ЭН-00;4,54;" SHORT_HEAD_WARNING "\n"},
    {"every_refusal_in_the_window_order",
     HEADER ";resistance_unit\n"
            "4;Бар;3,8;Бар;115;70;0,08;Гкал/час;1;\n"
            "4;psi;3,8;Бар;115;70;0,08;Гкал/час;1;м в.стб.\n"
            "4;Бар;3,8;Выберите величину;115;70;0,08;Гкал/час;1;m\n"
            "4;Бар;3,8;Бар;115;70;0,08;ккал/ч;1;m\n"
            "4;Бар;3.8;Бар;115;70;0,08;Гкал/час;1;m\n"
            "4;Бар;3,8;Бар;115;70;1 000;Гкал/час;1;m\n"
            "4;Бар;3,8;Бар;115;70;Inf;Гкал/час;1;m\n"
            "4;Бар;3,8;Бар;90;70;0,08;Гкал/час;1;m\n"
            "4;Бар;3,8;Бар;115;70;-1;Гкал/час;1;m\n"
            "4;Бар;3,8;Бар;115;70;0,08;Гкал/час;0;m\n"
            "4;Бар;4;Бар;115;70;0,08;Гкал/час;1;m\n",
     std::nullopt,
     HEADER ";resistance_unit" RESULTS "\n"
            "4;Бар;3,8;Бар;115;70;0,08;Гкал/час;1;;Выберите величну сопротивления системы;;;;;;;;\n"
            "4;psi;3,8;Бар;115;70;0,08;Гкал/час;1;м в.стб.;"
            "Выберите величну измерения давления;;;;;;;;\n"
            "4;Бар;3,8;Выберите величину;115;70;0,08;Гкал/час;1;m;"
            "Выберите величну измерения давления;;;;;;;;\n"
            "4;Бар;3,8;Бар;115;70;0,08;ккал/ч;1;m;Выберите величну измерения нагрузки;;;;;;;;\n"
            "4;Бар;3.8;Бар;115;70;0,08;Гкал/час;1;m;" NOT_A_NUMBER ";;;;;;;;\n"
            "4;Бар;3,8;Бар;115;70;1 000;Гкал/час;1;m;" NOT_A_NUMBER ";;;;;;;;\n"
            "4;Бар;3,8;Бар;115;70;Inf;Гкал/час;1;m;" NOT_A_NUMBER ";;;;;;;;\n"
            "4;Бар;3,8;Бар;90;70;0,08;Гкал/час;1;m;Неправильный температурный график;;;;;;;;\n"
            "4;Бар;3,8;Бар;115;70;-1;Гкал/час;1;m;Неправильная тепловая нагрузка;;;;;;;;\n"
            "4;Бар;3,8;Бар;115;70;0,08;Гкал/час;0;m;Неправильное сопротивление системы;;;;;;;;\n"
            "4;Бар;4;Бар;115;70;0,08;Гкал/час;1;m;Неправильное давление;1,78;0,80;0,00;;;;;\n"},
    {"overflow_fault_keeps_the_figures_before_it",
     HEADER "\n1e4931;МПа;1;МПа;115;70;0,08;Гкал/час;1\n", std::nullopt,
     HEADER RESULTS
     "\n1e4931;МПа;1;МПа;115;70;0,08;Гкал/час;1;Floating point overflow;1,78;0,80;;;;;;\n"},
    {"every_design_check_failing_joined", HEADER "\n20;Бар;1;Бар;160;70;50;Гкал/час;0,5\n",
     std::nullopt,
     HEADER RESULTS
     "\n20;Бар;1;Бар;160;70;50;Гкал/час;0,5;ok;555,56;2,60;193,75;452,06;60,65;ЭН-06;9,07;"
     "\"Горловина 452,06 мм больше, чем у самого крупного элеватора ЭН-06 (59,00 мм); "
     "Давление на входе 20,00 Бар выше допустимого для элеватора 16,00 Бар; "
     "Температура сетевой воды 160,00 °C выше допустимой для элеватора 150,00 °C\"\n"},
    {"header_alone", HEADER "\n", std::nullopt, HEADER RESULTS "\n"},
};

// CTest lists each row by what PrintTo gives.
void PrintTo(const TableCase& table, std::ostream* out) { *out << table.name; }

class Tables : public testing::TestWithParam<TableCase> {};

TEST_P(Tables, GiveTheirRowsSized) {
  for (const Reading reading : {Reading::Whole, Reading::ByteByByte}) {
    EXPECT_EQ(SizeTable(GetParam().input, GetParam().decimal, reading), GetParam().output)
        << (reading == Reading::Whole ? "read whole" : "read byte by byte");
  }
}

INSTANTIATE_TEST_SUITE_P(Batch, Tables, testing::ValuesIn(kTables),
                         [](const auto& info) { return std::string(info.param.name); });

struct BrokenTableCase {
  std::string_view name;
  std::string_view input;
  std::string_view reason;
  std::optional<std::uint64_t> line;
};

const BrokenTableCase kBrokenTables[] = {
    {"empty", "", "no header line: the table is empty", std::nullopt},
    {"blank_lines_alone", "\n \r\n,,,\n\"\"\n", "no header line: the table is empty", std::nullopt},
    {"missing_columns_all_named",
     "\n"
     "p_in;p_out;p_out_unit;t_supply;load;resistance\n",
     "missing columns: t_return, p_in_unit, load_unit", 2},
    {"missing_pressure_units_mention_the_shared_one",
     "p_in;p_out;t_supply;t_return;load;load_unit;resistance\n",
     "missing columns: p_in_unit, p_out_unit (p_unit may stand for both pressure units)", 1},
    {"shared_unit_does_not_stand_for_one_missing",
     "p_in;p_in_unit;p_out;t_supply;t_return;load;load_unit;resistance;p_unit\n",
     "missing columns: p_out_unit", 1},
    {"column_named_twice", "p_in;" HEADER "\n", "the column p_in is named twice", 1},
    {"unclosed_quote", HEADER "\n" FIRST_EXAMPLE "\n\"4;Бар;3,8\n;Бар\n",
     "a quoted field is not closed", 3},
    {"quote_inside_an_unquoted_field", HEADER "\n" FIRST_EXAMPLE "\n4\";Бар\n",
     "a quote inside a field that does not start with one", 3},
    {"text_after_a_closing_quote", HEADER "\n\"ab\nc\"d;Бар\n",
     "text after the closing quote of a field", 3},
    {"not_utf8", HEADER "\n4;\xC1\xE0\xF0;3,8;Бар;115;70;0,08;Гкал/час;1\n",
     "the text is not UTF-8 (save the table as CSV in UTF-8)", 2},
};

void PrintTo(const BrokenTableCase& table, std::ostream* out) { *out << table.name; }

class BrokenTables : public testing::TestWithParam<BrokenTableCase> {};

TEST_P(BrokenTables, StopWithTheirReasonAndLine) {
  const BrokenTableCase& table = GetParam();
  for (const Reading reading : {Reading::Whole, Reading::ByteByByte}) {
    try {
      SizeTable(table.input, std::nullopt, reading);
      ADD_FAILURE() << "no error";
    } catch (const batch::InputError& error) {
      EXPECT_EQ(std::string(error.what()), table.reason);
      EXPECT_EQ(error.Line(), table.line);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Batch, BrokenTables, testing::ValuesIn(kBrokenTables),
                         [](const auto& info) { return std::string(info.param.name); });

// A quote left open must not make the reader hold the rest of a large file.
TEST(BrokenTables, RecordOfMoreThanAMegabyteIsAnOpenQuote) {
  const std::string input = HEADER "\n\"" + std::string(2 << 20, 'x');
  batch::TextSource source(input);
  batch::SizedRows rows(source, std::nullopt);
  try {
    batch::SizedRecord row;
    rows.Next(row);
    ADD_FAILURE() << "no error";
  } catch (const batch::InputError& error) {
    EXPECT_EQ(std::string(error.what()), "a record longer than 1 MiB: is a quote left open?");
    EXPECT_EQ(error.Line(), 2U);
  }
}

// The same tables in --check: an installed size and nozzle in place of the load.
#define CHECK_HEADER \
  "name;p_in;p_in_unit;p_out;p_out_unit;t_supply;t_return;resistance;size;nozzle_mm"
#define CHECK_RESULTS ";status;head_m;flow_t_h;mixing;t_mixed;heat_gcal_h;required_head_m;warnings"

const TableCase kCheckTables[] = {
    {"semicolons_and_decimal_commas",
     CHECK_HEADER "\n"
                  "Школа;6;кг/см2;4;кгс/см2;130;70;1,5;ЭН-05;18,5\n"
                  "Баня;6;кг/см2;4;кгс/см2;130;70;1,5;ЭН-00;14\n"
                  "Склад;6;кг/см2;6;кгс/см2;130;70;1,5;ЭН-05;18,5\n"
                  "Гараж;6;кг/см2;4;кгс/см2;130;70;1,5;ЭН-07;18,5\n"
                  "Клуб;6;кг/см2;4;кгс/см2;130;70;1,5;ЭН-05;0\n",
     std::nullopt,
     CHECK_HEADER CHECK_RESULTS
     "\n"
     "Школа;6;кг/см2;4;кгс/см2;130;70;1,5;ЭН-05;18,5;ok;20,00;16,61;1,25;96,61;1,00;10,68;\n"
     "Баня;6;кг/см2;4;кгс/см2;130;70;1,5;ЭН-00;14;ok;20,00;9,51;-0,60;219,62;0,57;0,34;"
     "Сопло 14,00 мм слишком велико для горловины 15,00 мм: элеватор не подмешивает\n"
     "Склад;6;кг/см2;6;кгс/см2;130;70;1,5;ЭН-05;18,5;Неправильное давление;0,00;;;;;;\n"
     "Гараж;6;кг/см2;4;кгс/см2;130;70;1,5;ЭН-07;18,5;Выберите типоразмер элеватора;;;;;;;\n"
     "Клуб;6;кг/см2;4;кгс/см2;130;70;1,5;ЭН-05;0;Неправильный диаметр сопла;;;;;;;\n"},
    {"commas_decimal_points_shared_pressure_unit_and_ascii_units",
     "P_UNIT,p_in,p_out,t_supply,t_return,resistance,resistance_unit,Size,Nozzle_mm\n"
     "bar,17,15,160,70,1.5,m,en-05,18.5\n"
     "kgf/cm2,6,4,130,70,1.5,MW,ЭН-05,18.5\n"
     "kgf/cm2,6,4,130,70,1.5,m,EN-5,18.5\n"
     "bar,4,3.8,130,70,1.5,m,ЭН-05\n",
     std::nullopt,
     "P_UNIT,p_in,p_out,t_supply,t_return,resistance,resistance_unit,Size,Nozzle_mm,status,head_m,"
     "flow_t_h,mixing,t_mixed,heat_gcal_h,required_head_m,warnings\n"
     "bar,17,15,160,70,1.5,m,en-05,18.5,ok,20.39,16.77,1.23,110.31,1.51,10.47,"
     "Давление на входе 17.00 Бар выше допустимого для элеватора 16.00 Бар; "
     "Температура сетевой воды 160.00 °C выше допустимой для элеватора 150.00 °C\n"
     "kgf/cm2,6,4,130,70,1.5,MW,ЭН-05,18.5,Выберите величну сопротивления системы,,,,,,,\n"
     "kgf/cm2,6,4,130,70,1.5,m,EN-5,18.5,Выберите типоразмер элеватора,,,,,,,\n"
     "bar,4,3.8,130,70,1.5,m,ЭН-05,,line 5: 8 fields where the header has 9,,,,,,,\n"},
    {"header_alone", CHECK_HEADER "\n", std::nullopt, CHECK_HEADER CHECK_RESULTS "\n"},
};

class CheckTables : public testing::TestWithParam<TableCase> {};

TEST_P(CheckTables, GiveTheirRowsChecked) {
  for (const Reading reading : {Reading::Whole, Reading::ByteByByte}) {
    EXPECT_EQ(SizeTable(GetParam().input, GetParam().decimal, reading, batch::Calculation::Check),
              GetParam().output)
        << (reading == Reading::Whole ? "read whole" : "read byte by byte");
  }
}

INSTANTIATE_TEST_SUITE_P(Batch, CheckTables, testing::ValuesIn(kCheckTables),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CheckTables, NameTheirMissingColumns) {
  const std::string_view input = HEADER "\n";
  batch::TextSource source(input);
  try {
    batch::SizedRows rows(source, std::nullopt, batch::Calculation::Check);
    ADD_FAILURE() << "no error";
  } catch (const batch::InputError& error) {
    EXPECT_EQ(std::string(error.what()), "missing columns: size, nozzle_mm");
  }
}

}  // namespace
