// Whole tables through the reader, the sizing and the CSV writer, as the program runs them, each
// read once in one piece and once a byte at a time, so no state of the reader depends on where a
// read happens to end.

#include <gtest/gtest.h>
#include <iconv.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "batch/byte_source.h"
#include "batch/columns.h"
#include "batch/csv_writer.h"
#include "batch/encoding.h"
#include "batch/errors.h"
#include "batch/table.h"
#include "sizing/folding.h"

namespace {

// A pipe that delivers one byte per read.
class TricklingSource final : public batch::ByteSource {
 public:
  // Keeps only a view, so the text must outlive the source, as the caller's argument does in
  // SizeTable.
  explicit TricklingSource(std::string_view text) : rest_(text) {}
  // Uses one byte of the buffer however large it is, so a CRLF pair, a doubled quote or a
  // multi-byte UTF-8 character is split between reads: «Б» arrives in two of them, and the reader
  // has to carry its state across.
  std::size_t Read(char* buffer, std::size_t size) override {
    // Zero tells the caller that the input has ended; it is also the answer to a request for no
    // bytes, which leaves the text untouched.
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
  // open_memstream keeps the addresses of data_ and size_ and updates both on a flush and on
  // closing; it allocates the buffer itself.
  MemoryStream() : file_(open_memstream(&data_, &size_)) {}
  ~MemoryStream() {
    // Closing comes first, for it flushes into the buffer and may still move it; only then is
    // data_ final and the caller's to free.
    std::fclose(file_);
    std::free(data_);
  }
  // The stream holds the addresses of this object's members. A copy would share the FILE, so that
  // it would be closed twice, and its own data_ would not follow what is written later.
  MemoryStream(const MemoryStream&) = delete;
  MemoryStream& operator=(const MemoryStream&) = delete;

  std::FILE* File() const { return file_; }
  std::string Text() const {
    // Until a flush, data_ and size_ may lag behind what was written, so reading them without it
    // could give an empty or cut text. The size is passed on as well, so a zero byte in the output
    // would not end the string early.
    std::fflush(file_);
    return std::string(data_, size_);
  }

 private:
  // Declared before file_ because members are initialised in this order: the null and the zero
  // must be in place before open_memstream is given the two addresses, or they could overwrite
  // what it stored there.
  char* data_ = nullptr;
  std::size_t size_ = 0;
  std::FILE* file_;
};

// As the program reads and writes a table: its encoding judged, CSV written in it again.
std::string SizeTable(batch::ByteSource& source, std::optional<char32_t> decimal,
                      batch::Calculation calculation) {
  // The nullopt leaves the encoding to be judged from the bytes. The source must stay alive as
  // long as the table, which pulls its rows through it during the loop below.
  batch::DecodingSource decoded(source, std::nullopt);
  // The header is read while the table is constructed, so a missing column is thrown from here,
  // and a fault in a later row from Next. An absent `decimal` leaves the separator to be worked
  // out from the table, and `rows.Decimal()` then tells the writer which one it is.
  batch::Table rows(decoded, decimal, std::nullopt, calculation, decoded.Encoded());
  const MemoryStream out;
  // The shape of the output follows what was read: a comma table gives a comma table, and with
  // decimal commas its figures are quoted, as in "25,00"; Windows-1251 goes out as Windows-1251,
  // and a Russian header gets Russian result titles.
  batch::CsvWriter writer(out.File(), rows.Dialect(), rows.Decimal(), rows.Header(), rows.Russian(),
                          decoded.Encoded(), rows.ResultColumns());
  // One row serves the whole table, so anything left over from the row before would surface in the
  // output. A row of ten fields followed by one of two, as in
  // wrong_field_count_refused_and_cut_to_the_header, would show it.
  batch::TableRow row;
  while (rows.Next(row)) {
    // Prepare goes before Write for each row, and Finish after the last one, before the text is
    // taken from the stream.
    writer.Prepare(row);
    writer.Write(row);
  }
  writer.Finish();
  return out.Text();
}

// How the input reaches the reader. Both ways must give the same output or the same error,
// whatever the boundaries of the reads.
enum class Reading { Whole, ByteByByte };

// Taken when the input is text; the calls in the body pass a ByteSource and so reach the overload
// above. Sizing is the default, so only the tests of --check name a calculation.
std::string SizeTable(std::string_view input, std::optional<char32_t> decimal, Reading reading,
                      batch::Calculation calculation = batch::Calculation::Sizing) {
  if (reading == Reading::Whole) {
    batch::TextSource source(input);
    return SizeTable(source, decimal, calculation);
  }
  TricklingSource source(input);
  return SizeTable(source, decimal, calculation);
}

// One table and the text it must give. Views suffice, as the cases are built from string literals,
// which live as long as the program.
struct TableCase {
  // Becomes part of the test's name, where GoogleTest takes only letters, digits and underscores,
  // and needs it to be unique within its array.
  std::string_view name;
  std::string_view input;
  std::optional<char32_t> decimal;  // --decimal, when given
  // Compared whole, with the header, the quoting and the line ends, so one added result column
  // changes the expected text of every case.
  std::string_view output;
  // Both texts are written here in UTF-8 and turned into Windows-1251 by iconv for the test.
  bool windows1251 = false;
};

// Turns the readable UTF-8 of a case into the bytes of a Windows-1251 table. iconv moves the two
// pointers on and counts the two remainders down, so after the call `toLeft` is the part of the
// buffer not used.
std::string Windows1251(std::string_view utf8) {
  const iconv_t convert = iconv_open("CP1251", "UTF-8");
  // iconv_open reports failure by the pointer value -1, not by null, for instance when the C
  // library does not know the pair of encodings.
  EXPECT_NE(convert, reinterpret_cast<iconv_t>(-1));
  std::string in(utf8);
  // As many bytes as the input has are enough: a Windows-1251 character is one byte, and it takes
  // at least one in UTF-8.
  std::string out(in.size(), '\0');
  char* from = in.data();
  char* to = out.data();
  std::size_t fromLeft = in.size();
  std::size_t toLeft = out.size();
  // The result is -1 when the conversion stops early, for instance at malformed UTF-8 or with the
  // output buffer full.
  EXPECT_NE(iconv(convert, &from, &fromLeft, &to, &toLeft), static_cast<std::size_t>(-1));
  iconv_close(convert);
  // Cuts off the unused tail: «Школа» is 10 bytes in UTF-8 and 5 in Windows-1251, so 5 are left
  // over and the string shrinks from 10 to 5.
  out.resize(out.size() - toLeft);
  return out;
}

// The header of most cases, and what the output adds to it.
#define HEADER "p_in;p_in_unit;p_out;p_out_unit;t_supply;t_return;load;load_unit;resistance"
// What a sizing appends to a header of English names: 20 columns, from the status to the warnings.
// It starts with a delimiter so that it can follow HEADER directly, and it fits semicolon tables
// only; the comma tables write the names out. A row refused for one of its cells has the reason in
// place of the status, then 19 delimiters for the empty rest.
#define RESULTS                                                                                    \
  ";status;flow_t_h;mixing;head_m;throat_mm;nozzle_mm;size;required_head_m;install_size;install_"  \
  "throat_mm;"                                                                                     \
  "install_nozzle_mm;install_flow_t_h;install_mixing;install_t_mixed;install_heat_gcal_h;orifice_" \
  "count;orifice_mm;orifice_head_m;unburnt_head_m;warnings"
// The nine fields of HEADER without a line end, so that cases can put columns before or after
// them. Worked out: 0,08 Gcal/h over 115 − 70 °C is 0,08 · 1000 / 45 = 1,78 t/h; mixing down to 95
// °C takes u = (115 − 95) / (95 − 70) = 0,80; the 0,2 bar between the pressures are 2,04 m of
// head.
#define FIRST_EXAMPLE "4;Бар;3,8;Бар;115;70;0,08;Гкал/час;1"
// With 1 m of resistance and u = 0,80 the elevator needs 1,4 · 1 · 1,8² = 4,54 m, more than the
// 2,04 m there are. The text is unquoted where it stands alone, since in a semicolon table its
// commas delimit nothing. Joined to another warning by «; » it holds the delimiter, and the whole
// field is then quoted.
#define SHORT_HEAD_WARNING "Располагаемого перепада недостаточно: 2,04 м при необходимых 4,54 м"
// The wording depends on the decimal separator of the table, not on what the cell holds; this one
// is for decimal commas. The cases add the column's name as the header gives it and the text of
// the cell, such as (p_out: «3.8»).
#define NOT_A_NUMBER "Неправильный ввод данных. Дробные числа вводятся через запятую!!!"
// Titles that replace RESULTS, in the same order, when the header has a Russian name: the single
// «Объект» before the English columns is enough in windows1251_by_iconv_read_and_written_alike.
// The status changes with them, to «подобран» for ok and «не проходит проверку» for checks_failed.
#define RUSSIAN_RESULTS                                                                                                                                            \
  ";Статус;Расход сетевой воды, т/ч;Коэффициент смешения;Располагаемый перепад, м;"               \
  "Диаметр горловины, мм;Диаметр сопла, мм;Типоразмер;Необходимый перепад, м;К установке: " \
  "типоразмер;"                                                                                                                                          \
  "К установке: диаметр горловины, мм;К установке: диаметр сопла к расточке, мм;"                     \
  "К установке: расход сетевой воды через сопло, т/ч;К установке: коэффициент смешения;"       \
  "К установке: температура после элеватора, °C;К установке: тепловая мощность, Гкал/ч;"        \
  "К установке: дроссельных шайб;К установке: диаметр дроссельной шайбы, мм;"                          \
  "К установке: гасит каждая шайба, м;К установке: не погашено шайбами, м;Замечания"
#define MIXES_LESS_AT_1200_KW                                                                                                                             \
  "Элеватор ЭН-05 с горловиной 47,00 мм подмешивает меньше расчетного: после него 103,81 °C " \
  "вместо 95,00 °C"
#define THOUSAND_AND_TWO_HUNDRED_KW                                                            \
  ";checks_failed;22,93;0,80;2,04;54,61;38,47;ЭН-05;4,54;47,00;38,5;22,97;0,33;103,81;1,03;" \
  "\"" SHORT_HEAD_WARNING "; " MIXES_LESS_AT_1200_KW "\""
#define INSTALLED_EN_04                                                                                                                                   \
  "Элеватор ЭН-04 с горловиной 35,00 мм подмешивает меньше расчетного: после него 103,24 °C " \
  "вместо 95,00 °C"
// The 18 fields between the status and the warnings for FIRST_EXAMPLE. The five delimiters at the
// end frame four empty fields, those of the orifices: with less head than the elevator needs there
// is none to burn. It serves the row with 80 000 kcal/h, which is the same 0,08 Gcal/h.
#define FIRST_EXAMPLE_RESULTS \
  "1,78;0,80;2,04;15,21;10,71;ЭН-00;4,54;ЭН-00;15,00;10,7;1,77;0,76;95,64;0,08;;;;;"
// Expected where the separator is a point: under U'.' the cell «3.8» is read and «0,08» is refused
// with this text, the mirror image of a table with decimal commas.
#define NOT_A_NUMBER_WITH_POINT "Неправильный ввод данных. Дробные числа вводятся через точку!!!"

const TableCase kTables[] = {
    // The three worked examples; their elevators to install are those the core's tests work out by
    // hand: ЭН-00 with a 10,7 mm nozzle (1,774 t/h, u = 0,755, 95,64 °C, 0,080 Gcal/h), ЭН-05 with
    // 18,5 mm (16,608 t/h, 1,255, 96,61 °C, 0,996 Gcal/h), ЭН-04 with 20,0 mm (99,25 °C).
    {"semicolons_and_decimal_commas",
     HEADER "\n" FIRST_EXAMPLE "\n"
            "6;кг/см2;4;кгс/см2;130;70;1;Гкал/час;1,5\n"
            "0,4;МПа;0,38;МПа;150;70;0,5;Гкал/час;1\n",
     std::nullopt,
     "p_in;p_in_unit;p_out;p_out_unit;t_supply;t_return;load;load_unit;resistance" RESULTS "\n"
     "4;Бар;3,8;Бар;115;70;0,08;Гкал/"
     "час;1;checks_failed;1,78;0,80;2,04;15,21;10,71;ЭН-00;4,54;ЭН-00;15,00;10,7;1,77;0,76;95,64;0,"
     "08;;;;;Располагаемого перепада недостаточно: 2,04 м при необходимых 4,54 м\n"
     "6;кг/см2;4;кгс/см2;130;70;1;Гкал/"
     "час;1,5;ok;16,67;1,40;20,00;48,58;18,53;ЭН-05;12,10;ЭН-05;47,00;18,5;16,61;1,25;96,61;1,00;;;"
     ";;\n"
     "0,4;МПа;0,38;МПа;150;70;0,5;Гкал/"
     "час;1;checks_failed;6,25;2,20;2,04;38,01;20,08;ЭН-04;14,34;ЭН-04;35,00;20,0;6,20;1,74;99,25;"
     "0,50;;;;;\"Располагаемого перепада недостаточно: 2,04 м при необходимых 14,34 м; Давления "
     "на входе 40,79 м недостаточно, чтобы вода при 150,00 °C не вскипала: нужно не менее 43,22 м; "
     "Элеватор ЭН-04 с горловиной 35,00 мм подмешивает меньше расчетного: после него 99,25 °C "
     "вместо 95,00 °C\"\n"},
    // The two hand-worked designs of the elevator to install: the verdict's ЭН-05 passes as it
    // is; the verdict's ЭН-02 mixes too little and ЭН-03 passes behind one orifice of 10,3 mm that
    // burns the 16,99 m above twice the 21,50 m the design needs.
    {"elevator_to_install_and_its_orifice",
     HEADER "\n6;кгс/см2;4;кгс/см2;130;70;1;Гкал/час;1,5\n"
            "10;кгс/см2;4;кгс/см2;150;70;0,35;Гкал/час;1,5\n",
     std::nullopt,
     HEADER RESULTS
     "\n6;кгс/см2;4;кгс/см2;130;70;1;Гкал/час;1,5;ok;16,67;1,40;20,00;48,58;18,53;ЭН-05;12,10;"
     "ЭН-05;47,00;18,5;16,61;1,25;96,61;1,00;;;;;\n"
     "10;кгс/см2;4;кгс/см2;150;70;0,35;Гкал/час;1,5;ok;4,38;2,20;60,00;28,74;7,21;ЭН-02;21,50;"
     "ЭН-03;30,00;7,8;4,33;2,52;92,70;0,35;1;10,3;16,99;;\n"},
    {"commas_and_decimal_points_with_ascii_units",
     "p_in,p_in_unit,p_out,p_out_unit,t_supply,t_return,load,load_unit,resistance,resistance_unit\n"
     "4,BAR,3.8,bar,115,70,0.08,gcal/H,1,M\n"
     "6,kgf/cm2,4,KGF/CM2,130,70,1,Gcal/h,1.5,m\n"
     "4,bar,3.8,bar,115,70,0.08,mw,1,m\n",
     std::nullopt,
     "p_in,p_in_unit,p_out,p_out_unit,t_supply,t_return,load,load_unit,resistance,resistance_unit,"
     "status,flow_t_h,mixing,head_m,throat_mm,nozzle_mm,size,required_head_m,install_size,install_"
     "throat_mm,install_nozzle_mm,install_flow_t_h,install_mixing,install_t_mixed,install_heat_"
     "gcal_h,orifice_count,orifice_mm,orifice_head_m,unburnt_head_m,warnings\n"
     "4,BAR,3.8,bar,115,70,0.08,gcal/"
     "H,1,M,checks_failed,1.78,0.80,2.04,15.21,10.71,ЭН-00,4.54,ЭН-00,15.00,10.7,1.77,0.76,95.64,0."
     "08,,,,,Располагаемого перепада недостаточно: 2.04 м при необходимых 4.54 м\n"
     "6,kgf/cm2,4,KGF/CM2,130,70,1,Gcal/"
     "h,1.5,m,ok,16.67,1.40,20.00,48.58,18.53,ЭН-05,12.10,ЭН-05,47.00,18.5,16.61,1.25,96.61,1.00,,,"
     ",,\n"
     "4,bar,3.8,bar,115,70,0.08,mw,1,m,checks_failed,1.53,0.80,2.04,14.10,9.93,,4.54,ЭН-00,15.00,9."
     "9,1.52,1.05,91.95,0.07,,,,,\"Располагаемого перепада недостаточно: 2.04 м при необходимых "
     "4.54 м; Горловина 14.10 мм меньше, чем у самого малого элеватора ЭН-00 (15.00 мм); Элеватор "
     "ЭН-00 с горловиной 15.00 мм подмешивает больше расчетного: после него 91.95 °C вместо 95.00 "
     "°C\"\n"},
    {"decimal_comma_in_a_comma_table_quoted",
     "P_Unit,LOAD,Load_Unit,p_in,p_out,t_supply,t_return,resistance\n"
     "kgf/cm2,\"1,5\",gcal/h,6,4,130,70,\"1,5\"\n",
     U',',
     "P_Unit,LOAD,Load_Unit,p_in,p_out,t_supply,t_return,resistance,status,flow_t_h,mixing,head_m,"
     "throat_mm,nozzle_mm,size,required_head_m,install_size,install_throat_mm,install_nozzle_mm,"
     "install_flow_t_h,install_mixing,install_t_mixed,install_heat_gcal_h,orifice_count,orifice_mm,"
     "orifice_head_m,unburnt_head_m,warnings\n"
     "kgf/cm2,\"1,5\",gcal/"
     "h,6,4,130,70,\"1,5\",checks_failed,\"25,00\",\"1,40\",\"20,00\",\"59,49\",\"22,70\",ЭН-06,"
     "\"12,10\",ЭН-06,\"59,00\",\"22,6\",\"24,79\",\"1,38\",\"95,20\",\"1,49\",,,,,\"Горловина "
     "59,49 мм больше, чем у самого крупного элеватора ЭН-06 (59,00 мм)\"\n"},
    {"decimal_point_in_a_semicolon_table",
     HEADER "\n4;Бар;3.8;Бар;115;70;0.08;Гкал/час;1\n" FIRST_EXAMPLE "\n", U'.',
     HEADER RESULTS
     "\n"
     "4;Бар;3.8;Бар;115;70;0.08;Гкал/"
     "час;1;checks_failed;1.78;0.80;2.04;15.21;10.71;ЭН-00;4.54;ЭН-00;15.00;10.7;1.77;0.76;95.64;0."
     "08;;;;;"
     "Располагаемого перепада недостаточно: 2.04 м при необходимых 4.54 м\n" FIRST_EXAMPLE
     ";" NOT_A_NUMBER_WITH_POINT " (load: «0,08»);;;;;;;;;;;;;;;;;;;\n"},
    {"byte_order_mark_and_crlf_kept", "\xEF\xBB\xBF" HEADER "\r\n" FIRST_EXAMPLE "\r\n",
     std::nullopt,
     "\xEF\xBB\xBF" HEADER RESULTS "\r\n" FIRST_EXAMPLE
     ";checks_failed;1,78;0,80;2,04;15,21;10,71;ЭН-00;4,54;ЭН-00;15,00;10,7;1,77;0,76;95,64;0,08;;;"
     ";;" SHORT_HEAD_WARNING "\r\n"},
    {"old_mac_line_ends", HEADER "\r" FIRST_EXAMPLE "\r\r", std::nullopt,
     HEADER RESULTS "\r" FIRST_EXAMPLE ";checks_failed;1,78;0,80;2,04;15,21;10,71;ЭН-00;4,54;ЭН-00;"
                    "15,00;10,7;1,77;0,76;95,64;0,08;;;;;" SHORT_HEAD_WARNING "\r"},
    {"quotes_with_delimiters_quotes_and_line_breaks",
     "name;" HEADER "\r\n"
     "\"Школа \"\"Б\"\"; корпус 2\r\nвход со двора\";" FIRST_EXAMPLE "\r\n"
     "\"\";\"4\";\"Бар\";3,8;Бар;115;70;0,08;Гкал/час;1\r\n",
     std::nullopt,
     "name;" HEADER RESULTS "\r\n"
     "\"Школа \"\"Б\"\"; корпус 2\r\nвход со двора\";" FIRST_EXAMPLE
     ";checks_failed;1,78;0,80;2,04;15,21;10,71;ЭН-00;4,54;ЭН-00;15,00;10,7;1,77;0,76;95,64;0,08;;;"
     ";;" SHORT_HEAD_WARNING "\r\n"
     ";" FIRST_EXAMPLE ";checks_failed;1,78;0,80;2,04;15,21;10,71;ЭН-00;4,54;ЭН-00;15,00;10,7;1,77;"
     "0,76;95,64;0,08;;;;;" SHORT_HEAD_WARNING "\r\n"},
    {"line_breaks_inside_quotes_counted_as_outside",
     "name;" HEADER "\r\"a\rb\r\nc\";" FIRST_EXAMPLE "\r4;Бар\r", std::nullopt,
     "name;" HEADER RESULTS "\r\"a\rb\r\nc\";" FIRST_EXAMPLE
     ";checks_failed;1,78;0,80;2,04;15,21;10,71;ЭН-00;4,54;ЭН-00;15,00;10,7;1,77;0,76;95,64;0,08;;;"
     ";;" SHORT_HEAD_WARNING
     "\r4;Бар;;;;;;;;;строка 5: 2 поля, а в заголовке 10 столбцов;;;;;;;;;;;;;;;;;;;\r"},
    {"blanks_around_fields_trimmed_inside_quotes_kept",
     HEADER "\n 4 ;\tБар\t; \"3,8\" ;Бар;115;70;0,08;Гкал/час;1\n"
            "\" 4\";Бар;3,8;Бар;115;70;0,08;Гкал/час;1\n",
     std::nullopt,
     HEADER RESULTS "\n" FIRST_EXAMPLE ";checks_failed;1,78;0,80;2,04;15,21;10,71;ЭН-00;4,54;ЭН-00;"
                    "15,00;10,7;1,77;0,76;95,64;0,08;;;;;" SHORT_HEAD_WARNING
                    "\n\" 4\";Бар;3,8;Бар;115;70;0,08;Гкал/час;1;" NOT_A_NUMBER
                    " (p_in: « 4»);;;;;;;;;;;;;;;;;;;\n"},
    {"blank_lines_and_empty_rows_skipped_but_counted",
     "\n  \n" HEADER "\n\n;;;;;;;;;;;;;;;;;;;\n\"\";;;;;;;;;;;;;;;;;;;\n4;Бар;3,8\n", std::nullopt,
     HEADER RESULTS
     "\n4;Бар;3,8;;;;;;;строка 7: 3 поля, а в заголовке 9 столбцов;;;;;;;;;;;;;;;;;;;\n"},
    {"extra_columns_kept_in_place_and_any_order",
     "district;T_RETURN;Load;load_unit;Resistance;p_unit;P_IN;note;P_OUT;t_supply\n"
     "Север;70;0,08;Гкал/час;1;Бар;4;угловой;3,8;115\n",
     std::nullopt,
     "district;T_RETURN;Load;load_unit;Resistance;p_unit;P_IN;note;P_OUT;t_supply" RESULTS "\n"
     "Север;70;0,08;Гкал/"
     "час;1;Бар;4;угловой;3,8;115;checks_failed;1,78;0,80;2,04;15,21;10,71;ЭН-00;4,54;ЭН-00;15,00;"
     "10,7;1,77;0,76;95,64;0,08;;;;;" SHORT_HEAD_WARNING "\n"},
    {"wrong_field_count_refused_and_cut_to_the_header",
     HEADER "\n" FIRST_EXAMPLE ";лишнее\n4;Бар\n" FIRST_EXAMPLE "\n", std::nullopt,
     HEADER RESULTS
     "\n" FIRST_EXAMPLE ";строка 2: 10 полей, а в заголовке 9 столбцов;;;;;;;;;;;;;;;;;;;\n"
     "4;Бар;;;;;;;;строка 3: 2 поля, а в заголовке 9 столбцов;;;;;;;;;;;;;;;;;;;\n" FIRST_EXAMPLE
     ";checks_failed;1,78;0,80;2,04;15,21;10,71;ЭН-00;4,54;ЭН-00;15,00;10,7;1,77;0,76;95,64;0,08;;;"
     ";;" SHORT_HEAD_WARNING "\n"},
    {"every_refusal_in_the_window_order",
     HEADER ";resistance_unit\n"
            "4;Бар;3,8;Бар;115;70;0,08;Гкал/час;1;\n"
            "4;psi;3,8;Бар;115;70;0,08;Гкал/час;1;м в.стб.\n"
            "4;Бар;3,8;Выберите величину;115;70;0,08;Гкал/час;1;m\n"
            "4;Бар;3,8;Бар;115;70;0,08;кПа;1;m\n"
            "4;Бар;3.8;Бар;115;70;0,08;Гкал/час;1;m\n"
            "4;Бар;3,8;Бар;115;70;1 00;Гкал/час;1;m\n"
            "4;Бар;3,8;Бар;115;70;Inf;Гкал/час;1;m\n"
            "4;Бар;3,8;Бар;90;70;0,08;Гкал/час;1;m\n"
            "4;Бар;3,8;Бар;115;70;-1;Гкал/час;1;m\n"
            "4;Бар;3,8;Бар;115;70;0,08;Гкал/час;0;m\n"
            "4;Бар;4;Бар;115;70;0,08;Гкал/час;1;m\n",
     std::nullopt,
     HEADER
     ";resistance_unit" RESULTS "\n"
     "4;Бар;3,8;Бар;115;70;0,08;Гкал/час;1;;"
     "Выберите величну сопротивления системы (resistance_unit: «»);;;;;;;;;;;;;;;;;;;\n"
     "4;psi;3,8;Бар;115;70;0,08;Гкал/час;1;м в.стб.;"
     "Единица не распознана, давление может быть в: Бар, МПа, кг/см2, кПа "
     "(p_in_unit: «psi»);;;;;;;;;;;;;;;;;;;\n"
     "4;Бар;3,8;Выберите величину;115;70;0,08;Гкал/час;1;m;"
     "Выберите величну измерения давления (p_out_unit: «Выберите величину»);;;;;;;;;;;;;;;;;;;\n"
     "4;Бар;3,8;Бар;115;70;0,08;кПа;1;m;"
     "Выберите величну измерения нагрузки (load_unit: «кПа»);;;;;;;;;;;;;;;;;;;\n"
     "4;Бар;3.8;Бар;115;70;0,08;Гкал/час;1;m;" NOT_A_NUMBER " (p_out: «3.8»);;;;;;;;;;;;;;;;;;;\n"
     "4;Бар;3,8;Бар;115;70;1 00;Гкал/час;1;m;" NOT_A_NUMBER " (load: «1 00»);;;;;;;;;;;;;;;;;;;\n"
     "4;Бар;3,8;Бар;115;70;Inf;Гкал/час;1;m;" NOT_A_NUMBER " (load: «Inf»);;;;;;;;;;;;;;;;;;;\n"
     "4;Бар;3,8;Бар;90;70;0,08;Гкал/час;1;m;"
     "Неправильный температурный график (t_supply: «90»);;;;;;;;;;;;;;;;;;;\n"
     "4;Бар;3,8;Бар;115;70;-1;Гкал/час;1;m;"
     "Неправильная тепловая нагрузка (load: «-1»);;;;;;;;;;;;;;;;;;;\n"
     "4;Бар;3,8;Бар;115;70;0,08;Гкал/час;0;m;"
     "Неправильное сопротивление системы (resistance: «0»);;;;;;;;;;;;;;;;;;;\n"
     "4;Бар;4;Бар;115;70;0,08;Гкал/час;1;m;"
     "Неправильное давление (p_out: «4»);1,78;0,80;0,00;;;;;;;;;;;;;;;;\n"},
    {"overflow_fault_keeps_the_figures_before_it",
     HEADER "\n1e4931;МПа;1;МПа;115;70;0,08;Гкал/час;1\n", std::nullopt,
     "p_in;p_in_unit;p_out;p_out_unit;t_supply;t_return;load;load_unit;resistance" RESULTS "\n"
     "1e4931;МПа;1;МПа;115;70;0,08;Гкал/час;1;Floating point "
     "overflow;1,78;0,80;;;;;;;;;;;;;;;;;\n"},
    {"every_design_check_failing_joined", HEADER "\n20;Бар;1;Бар;160;70;50;Гкал/час;0,5\n",
     std::nullopt,
     "p_in;p_in_unit;p_out;p_out_unit;t_supply;t_return;load;load_unit;resistance" RESULTS "\n"
     "20;Бар;1;Бар;160;70;50;Гкал/"
     "час;0,5;checks_failed;555,56;2,60;193,75;452,06;60,65;ЭН-06;9,07;ЭН-06;59,00;109,6;555,19;-0,"
     "94;;;1;64,7;175,61;;\"Горловина 452,06 мм больше, чем у самого крупного элеватора ЭН-06 "
     "(59,00 мм); Давление на входе 20,00 Бар выше допустимого для элеватора 16,00 Бар; "
     "Температура сетевой воды 160,00 °C выше допустимой для элеватора 150,00 °C; Сопло 109,60 мм "
     "слишком велико для горловины 59,00 мм: элеватор не подмешивает; Ни один типоразмер каталога "
     "не дает расчетного смешения: нужен насос смешения\"\n"},
    {"header_alone", HEADER "\n", std::nullopt,
     "p_in;p_in_unit;p_out;p_out_unit;t_supply;t_return;load;load_unit;resistance" RESULTS "\n"},
    {"windows1251_by_iconv_read_and_written_alike",
     "Объект;" HEADER "\nШкола № 5 «Юг»;" FIRST_EXAMPLE "\n", std::nullopt,
     "Объект;" HEADER RUSSIAN_RESULTS "\nШкола № 5 «Юг»;" FIRST_EXAMPLE ";не проходит "
     "проверку;1,78;0,80;2,04;15,21;10,71;ЭН-00;4,54;ЭН-00;15,00;10,7;1,77;0,76;95,64;0,08;;;;"
     ";" SHORT_HEAD_WARNING "\n",
     true},
    // A spreadsheet saving Windows-1251, which has no ², writes «см²» as «см?».
    {"windows1251_square_centimetres_written_with_a_question_mark",
     "Объект;P1, кгс/см?;P2;Ед. изм.;T1;T2;Q;Ед. изм.;h\n"
     "ТП-8;6;4;КГС/СМ?;130;70;1;Гкал/час;1,5\n",
     std::nullopt,
     "Объект;P1, кгс/см?;P2;Ед. изм.;T1;T2;Q;Ед. изм.;h" RUSSIAN_RESULTS
     "\nТП-8;6;4;КГС/СМ?;130;70;1;Гкал/"
     "час;1,5;подобран;16,67;1,40;20,00;48,58;18,53;ЭН-05;12,10;ЭН-05;47,00;18,5;16,61;1,25;96,61;"
     "1,00;;;;;\n",
     true},
    {"russian_header_with_the_windows_labels",
     "Наименование;Давление на входе системы;Ед. изм.;Давление на выходе системы;Ед. изм.;"
     "Температура в подающем;Температура в обратном;Тепловая нагрузка;Ед. изм.;"
     "Сопротивление системы;Ед. изм.\n"
     "ТП-1;4;бар;3,8;БАР;115;70;0,08;гкал/час;1;М\n"
     "ТП-2;4;бар;3,8;бар;115;70;0,08;гкал/час;1;атм\n",
     std::nullopt,
     "Наименование;Давление на входе системы;Ед. изм.;Давление на выходе системы;Ед. изм.;"
     "Температура в подающем;Температура в обратном;Тепловая нагрузка;Ед. изм.;"
     "Сопротивление системы;Ед. изм." RUSSIAN_RESULTS "\n"
     "ТП-1;4;бар;3,8;БАР;115;70;0,08;гкал/"
     "час;1;М;не проходит "
     "проверку;1,78;0,80;2,04;15,21;10,71;ЭН-00;4,54;ЭН-00;15,00;10,7;1,77;0,76;95,64;0,08;;;;"
     ";" SHORT_HEAD_WARNING "\n"
     "ТП-2;4;бар;3,8;бар;115;70;0,08;гкал/час;1;атм;"
     "атм: физическая или техническая атмосфера? укажите кгс/см2 или кПа (Ед. изм.: «атм»);;;;;;;;"
     ";;;;;;;;;;;\n"},
    {"russian_header_with_short_forms",
     "объект;Р1;P2;Единица  давления;Т1;t2;Q;ЕД.ИЗМ.;h\n"
     "ТП-3;400;380;кПа;115;70;80;кВт;1\n",
     std::nullopt,
     "объект;Р1;P2;Единица  давления;Т1;t2;Q;ЕД.ИЗМ.;h" RUSSIAN_RESULTS "\n"
     "ТП-3;400;380;кПа;115;70;80;кВт;1;не проходит "
     "проверку;1,53;0,80;2,04;14,10;9,93;;4,54;ЭН-00;15,00;9,9;1,52;1,05;91,95;0,07;;;;;"
     "\"Располагаемого перепада недостаточно: 2,04 м при необходимых 4,54 м; Горловина 14,10 мм "
     "меньше, чем у самого малого элеватора ЭН-00 (15,00 мм); Элеватор ЭН-00 с горловиной 15,00 мм "
     "подмешивает больше расчетного: после него 91,95 °C вместо 95,00 °C\"\n"},
    {"new_unit_spellings_size_like_the_windows",
     HEADER ";resistance_unit\n"
            "4;бар;3,8;БАР;115;70;0,08;гкал/ч.;1;м вод. ст.\n"
            "0,4;мпа;380;КПА;115;70;0,093;МВТ;1;М В. СТ.\n"
            "4,079;кгс/см²;3,875;КГ/СМ²;115;70;93,04;квт;1;м\n",
     std::nullopt,
     HEADER ";resistance_unit" RESULTS "\n"
            "4;бар;3,8;БАР;115;70;0,08;гкал/ч.;1;м вод. "
            "ст.;checks_failed;1,78;0,80;2,04;15,21;10,71;ЭН-00;4,54;ЭН-00;15,00;10,7;1,77;0,76;95,"
            "64;0,08;;;;;" SHORT_HEAD_WARNING "\n"
            "0,4;мпа;380;КПА;115;70;0,093;МВТ;1;М В. "
            "СТ.;checks_failed;1,78;0,80;2,04;15,20;10,71;ЭН-00;4,54;ЭН-00;15,00;10,7;1,77;0,76;95,"
            "64;0,08;;;;;" SHORT_HEAD_WARNING "\n"
            "4,079;кгс/см²;3,875;КГ/"
            "СМ²;115;70;93,04;квт;1;м;checks_failed;1,78;0,80;2,04;15,21;10,71;ЭН-00;4,54;ЭН-00;15,"
            "00;10,7;1,77;0,76;95,64;0,08;;;;;" SHORT_HEAD_WARNING "\n"},
    // A unit column named «Ед» was once dropped and 15 kPa read as 15 m (ЭН-01, 215,04 m needed).
    {"unit_column_ed_gives_the_resistance_in_kilopascals",
     "Наименование;Давление на входе;Ед. изм.;Давление на выходе;Ед. изм.;Т1;Т2;Нагрузка;"
     "Ед. изм.;Сопротивление;Ед\n"
     "ТП-7;6;кгс/см2;4;кгс/см2;150;70;0,7;Гкал/час;15;кПа\n",
     std::nullopt,
     "Наименование;Давление на входе;Ед. изм.;Давление на выходе;Ед. изм.;Т1;Т2;Нагрузка;Ед. "
     "изм.;Сопротивление;Ед" RUSSIAN_RESULTS "\n"
     "ТП-7;6;кгс/см2;4;кгс/см2;150;70;0,7;Гкал/час;15;кПа;не проходит "
     "проверку;8,75;2,20;20,00;40,44;13,43;ЭН-04;21,93;ЭН-05;47,00;13,4;8,71;3,34;88,43;0,70;;;;;"
     "\"Располагаемого перепада недостаточно: 20,00 м при необходимых 21,93 м; Элеватор ЭН-05 с "
     "горловиной 47,00 мм подмешивает больше расчетного: после него 88,43 °C вместо 95,00 °C\"\n"},
    {"units_in_the_header_cells",
     "Объект;P1, кгс/см2;P2 (кгс/см²);Т1, °С;Т2 (°C);Нагрузка, кВт;Сопротивление (м)\n"
     "ТП-8;6;4;130;70;1163;1,5\n",
     std::nullopt,
     "Объект;P1, кгс/см2;P2 (кгс/см²);Т1, °С;Т2 (°C);Нагрузка, кВт;Сопротивление "
     "(м)" RUSSIAN_RESULTS "\n"
     "ТП-8;6;4;130;70;1163;1,5;подобран;16,67;1,40;20,00;48,58;18,53;ЭН-05;12,10;ЭН-05;47,00;18,5;"
     "16,61;1,25;96,61;1,00;;;;;\n"},
    {"resistance_in_pascals_in_its_header",
     "Наименование;P1, кгс/см2;P2, кгс/см2;Т1;Т2;Q, Гкал/ч;Сопротивление системы, Па\n"
     "ТП-7;6;4;150;70;0,7;15000\n",
     std::nullopt,
     "Наименование;P1, кгс/см2;P2, кгс/см2;Т1;Т2;Q, Гкал/ч;Сопротивление системы, "
     "Па" RUSSIAN_RESULTS "\n"
     "ТП-7;6;4;150;70;0,7;15000;не проходит "
     "проверку;8,75;2,20;20,00;40,44;13,43;ЭН-04;21,93;ЭН-05;47,00;13,4;8,71;3,34;88,43;0,70;;;;;"
     "\"Располагаемого перепада недостаточно: 20,00 м при необходимых 21,93 м; Элеватор ЭН-05 с "
     "горловиной 47,00 мм подмешивает больше расчетного: после него 88,43 °C вместо 95,00 °C\"\n"},
    {"unit_column_agrees_with_its_header_or_is_refused_naming_both",
     "Объект;Давление на входе, кПа;Ед.;P2;Единица;T1;T2;Q, Гкал/час;h, м\n"
     "ТП-9;400;кПа;380;кПа;115;70;0,08;1\n"
     "ТП-10;400;;380;кпа;115;70;0,08;1\n"
     "ТП-11;400;кгс/см2;380;кПа;115;70;0,08;1\n",
     std::nullopt,
     "Объект;Давление на входе, кПа;Ед.;P2;Единица;T1;T2;Q, Гкал/час;h, м" RUSSIAN_RESULTS "\n"
     "ТП-9;400;кПа;380;кПа;115;70;0,08;1;не проходит "
     "проверку;1,78;0,80;2,04;15,21;10,71;ЭН-00;4,54;ЭН-00;15,00;10,7;1,77;0,76;95,64;0,08;;;;"
     ";" SHORT_HEAD_WARNING "\n"
     "ТП-10;400;;380;кпа;115;70;0,08;1;не проходит "
     "проверку;1,78;0,80;2,04;15,21;10,71;ЭН-00;4,54;ЭН-00;15,00;10,7;1,77;0,76;95,64;0,08;;;;"
     ";" SHORT_HEAD_WARNING "\n"
     "ТП-11;400;кгс/см2;380;кПа;115;70;0,08;1;Единица в заголовке «Давление на входе, кПа» не та, "
     "что в столбце Ед.: «кгс/см2»;;;;;;;;;;;;;;;;;;;\n"},
    {"a_unit_in_a_column_no_rule_places_refuses_its_row",
     "name;" HEADER ";note;district\n"
     "a;" FIRST_EXAMPLE ";угловой;Север\n"
     "b;" FIRST_EXAMPLE ";кПа;Север\n",
     std::nullopt,
     "name;" HEADER ";note;district" RESULTS "\n"
     "a;" FIRST_EXAMPLE ";угловой;Север;checks_failed;1,78;0,80;2,04;15,21;10,71;ЭН-00;4,54;ЭН-00;"
     "15,00;10,7;1,77;0,76;95,64;0,08;;;;;" SHORT_HEAD_WARNING "\n"
     "b;" FIRST_EXAMPLE ";кПа;Север;Столбец «note» содержит единицу «кПа», но не стоит сразу после "
     "величины, к которой она относится;;;;;;;;;;;;;;;;;;;\n"},
    {"blanks_as_thousands_in_figures_only",
     HEADER "\n"
            "4;Бар;3,8;Бар;115;70;1 200;кВт;1\n"
            "4;Бар;3,8;Бар;115;70;1\u00A0200;кВт;1\n"
            "4;Бар;3,8;Бар;115;70;1\u202F200,5;кВт;1\n"
            "4;Бар;3,8;Бар;115;70;12 00;кВт;1\n",
     std::nullopt,
     "p_in;p_in_unit;p_out;p_out_unit;t_supply;t_return;load;load_unit;resistance" RESULTS "\n"
     "4;Бар;3,8;Бар;115;70;1 "
     "200;кВт;1;checks_failed;22,93;0,80;2,04;54,61;38,47;ЭН-05;4,54;ЭН-06;59,00;38,4;22,85;1,11;"
     "91,34;1,03;;;;;\"Располагаемого перепада недостаточно: 2,04 м при необходимых 4,54 м; "
     "Элеватор ЭН-06 с горловиной 59,00 мм подмешивает больше расчетного: после него 91,34 °C "
     "вместо 95,00 °C\"\n"
     "4;Бар;3,8;Бар;115;70;1 200;кВт;1;checks_failed;22,93;0,80;2,04;54,61;38,47;ЭН-05;4,54;ЭН-06;"
     "59,00;38,4;22,85;1,11;91,34;1,03;;;;;\"Располагаемого перепада недостаточно: 2,04 м при "
     "необходимых 4,54 м; Элеватор ЭН-06 с горловиной 59,00 мм подмешивает больше расчетного: "
     "после него 91,34 °C вместо 95,00 °C\"\n"
     "4;Бар;3,8;Бар;115;70;1 200,5;кВт;1;checks_failed;22,94;0,80;2,04;54,62;38,47;ЭН-05;4,54;ЭН-"
     "06;59,00;38,4;22,85;1,11;91,34;1,03;;;;;\"Располагаемого перепада недостаточно: 2,04 м при "
     "необходимых 4,54 м; Элеватор ЭН-06 с горловиной 59,00 мм подмешивает больше расчетного: "
     "после него 91,34 °C вместо 95,00 °C\"\n"
     "4;Бар;3,8;Бар;115;70;12 00;кВт;1;Неправильный ввод данных. Дробные числа вводятся через "
     "запятую!!! (load: «12 00»);;;;;;;;;;;;;;;;;;;\n"},
    {"trailing_empty_columns_ignored",
     HEADER ";;\n" FIRST_EXAMPLE ";;\n" FIRST_EXAMPLE "\n" FIRST_EXAMPLE ";;x\n", std::nullopt,
     HEADER RESULTS "\n" FIRST_EXAMPLE ";checks_failed;1,78;0,80;2,04;15,21;10,71;ЭН-00;4,54;ЭН-00;"
                    "15,00;10,7;1,77;0,76;95,64;0,08;;;;;" SHORT_HEAD_WARNING "\n" FIRST_EXAMPLE
                    ";checks_failed;1,78;0,80;2,04;15,21;10,71;ЭН-00;4,54;ЭН-00;"
                    "15,00;10,7;1,77;0,76;95,64;0,08;;;;;" SHORT_HEAD_WARNING "\n" FIRST_EXAMPLE
                    ";строка 4: 11 полей, а в заголовке 9 столбцов;;;;;;;;;;;;;;;;;;;\n"},
    // The design mixed-water temperature: an empty cell is 95 °C, as a table without the column
    // gives; at 105 °C the building mixes (130 − 105) / (105 − 70) = 0,71 and the schedule's edges
    // move with it: a supply at 105 °C needs no mixing, one below it and a return at it are
    // refused.
    {"mixed_water_temperature_given_empty_or_refused",
     HEADER ";t_mixed_design\n"
            "6;кг/см2;4;кгс/см2;130;70;1;Гкал/час;1,5;\n"
            "6;кг/см2;4;кгс/см2;130;70;1;Гкал/час;1,5;105\n"
            "6;кг/см2;4;кгс/см2;105;70;1;Гкал/час;1,5;105\n"
            "6;кг/см2;4;кгс/см2;104;70;1;Гкал/час;1,5;105\n"
            "6;кг/см2;4;кгс/см2;130;105;1;Гкал/час;1,5;105\n"
            "6;кг/см2;4;кгс/см2;130;70;1;Гкал/час;1,5;95 °C\n",
     std::nullopt,
     "p_in;p_in_unit;p_out;p_out_unit;t_supply;t_return;load;load_unit;resistance;t_mixed_"
     "design" RESULTS "\n"
     "6;кг/см2;4;кгс/см2;130;70;1;Гкал/"
     "час;1,5;;ok;16,67;1,40;20,00;48,58;18,53;ЭН-05;12,10;ЭН-05;47,00;18,5;16,61;1,25;96,61;1,00;;"
     ";;;\n"
     "6;кг/см2;4;кгс/см2;130;70;1;Гкал/"
     "час;1,5;105;checks_failed;16,67;0,71;20,00;41,05;18,53;ЭН-04;6,17;ЭН-05;47,00;20,9;16,65;1,"
     "25;96,68;1,00;1;24,5;7,66;;Элеватор ЭН-05 с горловиной 47,00 мм подмешивает больше "
     "расчетного: после него 96,68 °C вместо 105,00 °C\n"
     "6;кг/см2;4;кгс/см2;105;70;1;Гкал/"
     "час;1,5;105;checks_failed;28,57;0,00;20,00;41,05;24,26;ЭН-04;2,10;;;;;;;;;;;;Коэффициент "
     "смешения 0,00: при температуре сетевой воды 105,00 °C подмешивание не требуется\n"
     "6;кг/см2;4;кгс/см2;104;70;1;Гкал/час;1,5;105;Неправильный температурный график (t_supply: "
     "«104»);;;;;;;;;;;;;;;;;;;\n"
     "6;кг/см2;4;кгс/см2;130;105;1;Гкал/час;1,5;105;Неправильный температурный график (t_supply: "
     "«130»);;;;;;;;;;;;;;;;;;;\n"
     "6;кг/см2;4;кгс/см2;130;70;1;Гкал/час;1,5;95 °C;Неправильный ввод данных. Дробные числа "
     "вводятся через запятую!!! (t_mixed_design: «95 °C»);;;;;;;;;;;;;;;;;;;\n"},
    // The building's height and the reserve on mixing, each optional: 3,8 bar = 38,75 m over a
    // building of 34 m needs 39 m, at 33,75 m it is enough; a reserve of 1,15 makes u 0,92, the
    // throat 15,70 mm and the head needed 1,4 · 1,92² = 5,16 m; a reserve past 1,3 and a height
    // that is no figure are refused, naming their columns.
    {"building_height_and_mixing_reserve",
     HEADER ";building_height;mixing_reserve\n" FIRST_EXAMPLE ";34;1,15\n" FIRST_EXAMPLE
            ";33,75;\n" FIRST_EXAMPLE ";;1,31\n" FIRST_EXAMPLE ";25 м;1\n",
     std::nullopt,
     HEADER
     ";building_height;mixing_reserve" RESULTS "\n" FIRST_EXAMPLE
     ";34;1,15;checks_failed;1,78;0,92;2,04;15,70;10,71;ЭН-00;5,16;ЭН-00;15,00;10,7;1,77;"
     "0,76;95,64;0,08;;;;;\"Располагаемого перепада недостаточно: 2,04 м при необходимых 5,16 м; "
     "Давление в обратном трубопроводе 38,75 м меньше высоты здания 34,00 м с запасом 5 м: "
     "верхние приборы опорожнятся\"\n" FIRST_EXAMPLE
     ";33,75;;checks_failed;1,78;0,80;2,04;15,21;10,71;ЭН-00;4,54;ЭН-00;15,00;10,7;1,77;0,76;"
     "95,64;0,08;;;;;" SHORT_HEAD_WARNING "\n" FIRST_EXAMPLE
     ";;1,31;Неправильный запас к коэффициенту смешения: допускается от 1 до 1,3 "
     "(mixing_reserve: «1,31»);;;;;;;;;;;;;;;;;;;\n" FIRST_EXAMPLE ";25 м;1;" NOT_A_NUMBER
     " (building_height: «25 м»);;;;;;;;;;;;;;;;;;;\n"},
    // Every cell is read before the row's length is judged: one too short to reach the
    // temperature's column is refused for its length all the same.
    {"short_row_before_the_mixed_water_temperature",
     HEADER ";t_mixed_design\n"
            "6;кг/см2;4\n",
     std::nullopt,
     HEADER ";t_mixed_design" RESULTS
            "\n6;кг/см2;4;;;;;;;;строка 2: 3 поля, а в заголовке 10 столбцов;;;;;;;;;;;;;;;;;;;\n"},
    {"quoted_delimiter_in_the_header",
     "\"note; x\",p_in,p_in_unit,p_out,p_out_unit,t_supply,t_return,load,load_unit,resistance\n"
     "a; b,4,bar,3.8,bar,115,70,0.08,Gcal/h,1\n",
     std::nullopt,
     "note; x,p_in,p_in_unit,p_out,p_out_unit,t_supply,t_return,load,load_unit,resistance,"
     "status,flow_t_h,mixing,head_m,throat_mm,nozzle_mm,size,required_head_m,install_size,install_"
     "throat_mm,"
     "install_nozzle_mm,install_flow_t_h,install_mixing,install_t_mixed,install_heat_gcal_h,"
     "orifice_count,orifice_mm,orifice_head_m,unburnt_head_m,warnings\n"
     "a; "
     "b,4,bar,3.8,bar,115,70,0.08,Gcal/"
     "h,1,checks_failed,1.78,0.80,2.04,15.21,10.71,ЭН-00,4.54,ЭН-00,15.00,10.7,1.77,0.76,95.64,0."
     "08,,,,,"
     "Располагаемого перепада недостаточно: 2.04 м при необходимых 4.54 м\n"},
    // A title above the header is skipped, however the reads fall; the address is the name of a
    // table that has no other, and a figure the sizing does not read keeps its own unit column.
    {"a_title_above_the_header_and_a_figure_not_read_with_its_unit",
     "Подбор элеваторов;;\n\n;Район Северный\n"
     "Адрес;Давление в подающем трубопроводе;Ед. давления;Давление в обратном;Ед. давления;τ₁;"
     "Т2;Qгвс;Ед.;Qот;Ед. нагрузки;h\n"
     "ул. Мира, 1;6;кгс/см2;4;ати;130;70;0,2;Гкал/ч;1 000;Мкал/ч;1,5\n",
     std::nullopt,
     "Адрес;Давление в подающем трубопроводе;Ед. давления;Давление в обратном;Ед. давления;τ₁;"
     "Т2;Qгвс;Ед.;Qот;Ед. нагрузки;h" RUSSIAN_RESULTS "\n"
     "ул. Мира, 1;6;кгс/см2;4;ати;130;70;0,2;Гкал/ч;1 000;Мкал/ч;1,5;подобран;16,67;1,40;20,00;"
     "48,58;18,53;ЭН-05;12,10;ЭН-05;47,00;18,5;16,61;1,25;96,61;1,00;;;;;\n"},
    {"units_in_the_table_s_words",
     HEADER "\n"
            "4;атм;3,8;Бар;115;70;0,08;Гкал/час;1\n"
            "4;Бар;3,8;Бар;115;70;80 000;ККАЛ/Ч;1\n"
            "4;Бар;3,8;Бар;115;70;0,08;Гкал/сут;1\n",
     std::nullopt,
     HEADER RESULTS
     "\n"
     "4;атм;3,8;Бар;115;70;0,08;Гкал/час;1;атм: физическая или техническая атмосфера? "
     "укажите кгс/см2 или кПа (p_in_unit: «атм»);;;;;;;;;;;;;;;;;;;\n"
     "4;Бар;3,8;Бар;115;70;80 000;ККАЛ/Ч;1;checks_failed;" FIRST_EXAMPLE_RESULTS SHORT_HEAD_WARNING
     "\n"
     "4;Бар;3,8;Бар;115;70;0,08;Гкал/сут;1;Единица не распознана, нагрузка может быть в: "
     "МВт, Гкал/час, кВт, ккал/ч, Мкал/ч (load_unit: «Гкал/сут»);;;;;;;;;;;;;;;;;;;\n"},
};

// Every name of a unit column gives the unit of the figure right before it: 100 kPa of
// resistance are 10,20 m, which need a head of 46,26 m.
TEST(Tables, UnitColumnsByAnyOfTheirNames) {
  // The spellings differ in case, blanks and full stops, which must make no difference; «Unit» is
  // the English one.
  for (const std::string_view name : {"Ед", "Ед.", "ед.", "ЕД", "Ед. изм.", "Ед.изм.", "ед изм",
                                      "Единица", "Единицы", "Единица измерения", "Unit"}) {
    // The same name stands three times, after P1, Q and h, so only its place tells which figure it
    // belongs to, and the repetition must not be refused as a column named twice. P2 keeps a
    // p_out_unit of its own.
    const std::string header = "P1;" + std::string(name) + ";P2;p_out_unit;T1;T2;Q;" +
                               std::string(name) + ";h;" + std::string(name) + "\n";
    // If the last unit column were dropped, 100 would be read as metres and the required head
    // would be 1,4 · 100 · 1,8² = 453,60 m.
    const std::string output = SizeTable(header + "4;Бар;3,8;Бар;115;70;0,08;Гкал/час;100;кПа\n",
                                         std::nullopt, Reading::Whole);
    // The figures from the flow to the required head, searched for within the output because the
    // header line differs from name to name. The empty field between 10,71 and 46,26 is the size:
    // a throat of 8,51 mm is below the 15,00 mm of ЭН-00, the smallest elevator.
    EXPECT_NE(output.find(";1,78;0,80;2,04;8,51;10,71;;46,26;"), std::string::npos)
        << name << ": " << output;
  }
}

// CTest lists each row by what PrintTo gives.
void PrintTo(const TableCase& table, std::ostream* out) { *out << table.name; }

// An empty fixture that only carries the parameter. Instantiated under the prefix Batch, its suite
// is called Batch/Tables, apart from the plain Tables suite of the TEST above.
class Tables : public testing::TestWithParam<TableCase> {};

TEST_P(Tables, GiveTheirRowsSized) {
  const TableCase& table = GetParam();
  // The conditional has the type string_view, as a string converts to a view but not implicitly
  // the other way round. The string that Windows1251 returns dies with this statement, so its
  // bytes are copied into a string that stays; a string_view variable here would be left dangling.
  const std::string input(table.windows1251 ? Windows1251(table.input) : table.input);
  // The expected text is converted too, as the table is written in the encoding it was read in.
  const std::string output(table.windows1251 ? Windows1251(table.output) : table.output);
  for (const Reading reading : {Reading::Whole, Reading::ByteByByte}) {
    // SizeTable builds a new source and a new table for each turn, so nothing carries over from
    // the first reading to the second. The added message tells which of the two failed: a failure
    // of the second alone points to state lost where a read ends.
    EXPECT_EQ(SizeTable(input, table.decimal, reading), output)
        << (reading == Reading::Whole ? "read whole" : "read byte by byte");
  }
}

// Names each test after its case, as in Batch/Tables.GiveTheirRowsSized/header_alone, so that one
// can be picked by a filter; a new case in the array needs no further registration.
INSTANTIATE_TEST_SUITE_P(Batch, Tables, testing::ValuesIn(kTables),
                         [](const auto& info) { return std::string(info.param.name); });

// Unlike a refused row, which is written with its reason, these faults end the whole table with an
// InputError.
struct BrokenTableCase {
  std::string_view name;
  std::string_view input;
  // The exact message. The line is not part of it but travels apart in the error.
  std::string_view reason;
  // Counted from 1; nullopt when there is no line to point to, as with an empty table.
  std::optional<std::uint64_t> line;
};

// Ends the messages about missing columns, after the list of names the header does have.
#define KNOWN_NAMES " (the names the program knows: elevator-sizer-batch --help)"

const BrokenTableCase kBrokenTables[] = {
    {"empty", "", "no header line: the table is empty", std::nullopt},
    {"blank_lines_alone", "\n \r\n,,,\n\"\"\n", "no header line: the table is empty", std::nullopt},
    {"missing_columns_all_named",
     "\n"
     "p_in;p_out;p_out_unit;t_supply;load;resistance\n",
     "missing columns: «t_return», «p_in_unit», «load_unit»; the header has: «p_in», «p_out», "
     "«p_out_unit», «t_supply», «load», «resistance»" KNOWN_NAMES,
     2},
    {"missing_pressure_units_mention_the_shared_one",
     "p_in;p_out;t_supply;t_return;load;load_unit;resistance\n",
     "missing columns: «p_in_unit», «p_out_unit» («p_unit» may stand for both pressure units); "
     "the header has: «p_in», «p_out», «t_supply», «t_return», «load», «load_unit», "
     "«resistance»" KNOWN_NAMES,
     1},
    {"shared_unit_does_not_stand_for_one_missing",
     "p_in;p_in_unit;p_out;t_supply;t_return;load;load_unit;resistance;p_unit\n",
     "missing columns: «p_out_unit»; the header has: «p_in», «p_in_unit», «p_out», «t_supply», "
     "«t_return», «load», «load_unit», «resistance», «p_unit»" KNOWN_NAMES,
     1},
    {"column_named_twice", "p_in;" HEADER "\n", "the column «p_in» is named twice", 1},
    {"unclosed_quote", HEADER "\n" FIRST_EXAMPLE "\n\"4;Бар;3,8\n;Бар\n",
     "столбец 1: кавычка не закрыта", 3},
    {"quote_inside_an_unquoted_field", HEADER "\n" FIRST_EXAMPLE "\n4;Бар\";3,8\n",
     "столбец 2: кавычка внутри поля, которое не начинается с кавычки", 3},
    // The record starts on line 3 with a quote that the next line closes too early.
    {"text_after_a_closing_quote", HEADER "\n" FIRST_EXAMPLE "\n4;\"Бар\n;3,8\"x;Бар\n",
     "столбец 2: текст после закрывающей кавычки поля", 3},
    {"a_unit_column_after_a_figure_without_units",
     "Наименование;Давление на входе;Ед. изм.;Давление на выходе;Ед. изм.;Т1;Т2;Ед.;Нагрузка;"
     "Ед.;Сопротивление\n",
     "the column «Ед.» (column 8) holds units, but the column before it, «Т2», is no "
     "figure that takes a unit: a unit column stands right after the figure whose unit it gives",
     1},
    {"a_unit_column_first", "Ед. изм.;" HEADER "\n",
     "the column «Ед. изм.» (column 1) holds units, but it is the first column: a unit column "
     "stands right after the figure whose unit it gives",
     1},
    {"a_header_unit_of_another_quantity",
     "p_in;p_in_unit;p_out;p_out_unit;t_supply;t_return;Нагрузка, кгс/см2;resistance\n",
     "the column «Нагрузка, кгс/см2» gives the unit «кгс/см2», which is no unit of a heat load "
     "(its units: МВт, Гкал/час, кВт, ккал/ч, Мкал/ч)",
     1},
    {"a_temperature_in_another_unit", "p_in;p_in_unit;p_out;p_out_unit;T1, °F\n",
     "the column «T1, °F» gives the unit «°F», but it is read in °C", 1},
    {"columns_named_twice_by_two_names", "P1;" HEADER "\n",
     "the columns «P1» and «p_in» name the same input", 1},
    {"a_name_that_could_mean_two_inputs", "Наименование;Температура;Т2\n",
     "the column «Температура» may mean «температура в подающем» or «температура в обратном»: "
     "name it as one of them",
     1},
    // No row of the first ten names the columns: the first row's refusal.
    {"a_header_below_the_first_ten_rows", "1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n" HEADER "\n",
     "missing columns: «p_in», «p_out», «t_supply», «t_return», «load», «resistance», "
     "«p_in_unit», «p_out_unit», «load_unit» («p_unit» may stand for both pressure units); the "
     "header has: «1»" KNOWN_NAMES,
     1},
    // A row that names columns as a header does but with a fault outweighs a title above it.
    {"a_faulty_header_below_a_title", "Подбор элеваторов\n" HEADER ";p_in\n",
     "the column «p_in» is named twice", 2},
};

// GoogleTest finds it through the argument's namespace, so it stays beside its struct. Without it
// the value would be listed as raw bytes, among them the addresses inside the views.
void PrintTo(const BrokenTableCase& table, std::ostream* out) { *out << table.name; }

// A suite apart from Tables, as these cases have an error to check in place of an output.
class BrokenTables : public testing::TestWithParam<BrokenTableCase> {};

TEST_P(BrokenTables, StopWithTheirReasonAndLine) {
  const BrokenTableCase& table = GetParam();
  for (const Reading reading : {Reading::Whole, Reading::ByteByByte}) {
    try {
      // The output is dropped: the throw has to come from the construction of the table, for a
      // fault of the header, or from Next, for one in a later row.
      SizeTable(table.input, std::nullopt, reading);
      // Reached only if nothing was thrown. An exception of another type is not caught here and
      // fails the test by itself.
      ADD_FAILURE() << "no error";
    } catch (const batch::InputError& error) {
      EXPECT_EQ(std::string(error.what()), table.reason);
      // Both sides may hold no line, so an error that names one where none is expected fails as
      // well.
      EXPECT_EQ(error.Line(), table.line);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Batch, BrokenTables, testing::ValuesIn(kBrokenTables),
                         [](const auto& info) { return std::string(info.param.name); });

// A quote left open must not make the reader hold the rest of a large file.
TEST(BrokenTables, RecordOfMoreThanAMegabyteIsAnOpenQuote) {
  // 2 << 20 is 2 097 152 bytes behind the opening quote, twice the limit of 1 MiB, with neither a
  // closing quote nor a line end among them: only the limit can stop the record before the input
  // ends.
  const std::string input = HEADER "\n\"" + std::string(2 << 20, 'x');
  batch::TextSource source(input);
  // The header is complete, so the construction is expected to pass; an InputError thrown here,
  // outside the try, would fail the test.
  batch::Table rows(source, std::nullopt);
  try {
    batch::TableRow row;
    rows.Next(row);
    ADD_FAILURE() << "no error";
  } catch (const batch::InputError& error) {
    // The limit is reported in place of the unclosed quote that the end of the input would
    // otherwise reveal.
    EXPECT_EQ(std::string(error.what()),
              "столбец 1: запись длиннее 1 МиБ: не осталась ли кавычка открытой?");
    // The line where the record began, the one after the header, as the open quote has no end to
    // point to.
    EXPECT_EQ(error.Line(), 2U);
  }
}

// A table that reads as UTF-8 where its encoding is judged and turns out not to be further on is
// refused with the line and column, and the way to read it.
TEST(BrokenTables, BytesNotUtf8PastWhereTheEncodingIsJudged) {
  // The header is 76 bytes with its line end and each row 50, so 1 999 rows bring the text to 100
  // 026 bytes of valid UTF-8 before the first bad byte. That has to be more than is looked at when
  // the encoding is judged: with the bad row inside that part the table could be taken for one in
  // another encoding, and this error would not come.
  std::string input = HEADER "\n";
  while (input.size() < 100'000) input += FIRST_EXAMPLE "\n";
  const std::uint64_t line =
      static_cast<std::uint64_t>(std::count(input.begin(), input.end(), '\n')) + 1;
  // C3 opens a two-byte UTF-8 character, but EA is no continuation byte, so the text stops being
  // UTF-8 in the eighth field, the unit of the load. «Бар» before it is still valid, so column 8
  // and not an earlier one has to be named.
  input += "4;Бар;3,8;Бар;115;70;0,08;\xC3\xEA\xE0\xEB/\xF7\xE0\xF1;1\n";
  try {
    SizeTable(input, std::nullopt, Reading::Whole);
    ADD_FAILURE() << "no error";
  } catch (const batch::InputError& error) {
    // The message names the column and the option that would read such a table; the line is
    // checked apart.
    EXPECT_EQ(std::string(error.what()),
              "столбец 8: текст не в UTF-8 (для таблицы в Windows-1251 укажите --encoding cp1251)");
    EXPECT_EQ(error.Line(), line);
  }
}

// The same tables in --check: an installed size and nozzle in place of the load.
#define CHECK_HEADER \
  "name;p_in;p_in_unit;p_out;p_out_unit;t_supply;t_return;resistance;size;nozzle_mm"
#define CHECK_RESULTS \
  ";status;head_m;flow_t_h;mixing;t_mixed;heat_gcal_h;nozzle_for_load_mm;required_head_m;warnings"
// Ten columns by their Russian names. «Ед. изм.» stands twice, each time giving the unit of the
// pressure before it; the resistance has no unit column and is taken in metres, and the nozzle has
// its «мм» in its own header cell.
#define RUSSIAN_CHECK_HEADER                                                                                                          \
  "Наименование;Давление на входе;Ед. изм.;Давление на выходе;Ед. изм.;Т1;Т2;" \
  "Сопротивление системы;Типоразмер;Диаметр сопла, мм"
#define RUSSIAN_CHECK_RESULTS                                                                                                                        \
  ";Статус;Располагаемый перепад, м;Расход сетевой воды, т/ч;Коэффициент смешения;" \
  "Температура после элеватора, °C;Тепловая мощность, Гкал/ч;"                                        \
  "Диаметр сопла для расчетной нагрузки, мм;Необходимый перепад, м;Замечания"

// The flow follows from the given nozzle and the head: 18,5 mm at 20 m pass 16,61 t/h. ЭН-05 then
// mixes u = 1,255, so the water after it has (130 + 1,255 · 70) / 2,255 = 96,61 °C, and the heat
// is 16,608 · (130 − 70) / 1000 = 1,00 Gcal/h. A negative mixing, -0,60 for a 14 mm nozzle in
// ЭН-00, leaves the temperature and the heat empty. Thirteen result columns follow the input here,
// so a row refused for a cell has 12 delimiters after its reason.
const TableCase kCheckTables[] = {
    {"semicolons_and_decimal_commas",
     CHECK_HEADER "\n"
                  "Школа;6;кг/см2;4;кгс/см2;130;70;1,5;ЭН-05;18,5\n"
                  "Баня;6;кг/см2;4;кгс/см2;130;70;1,5;ЭН-00;14\n"
                  "Склад;6;кг/см2;6;кгс/см2;130;70;1,5;ЭН-05;18,5\n"
                  "Гараж;6;кг/см2;4;кгс/см2;130;70;1,5;ЭН-07;18,5\n"
                  "Клуб;6;кг/см2;4;кгс/см2;130;70;1,5;ЭН-05;0\n",
     std::nullopt,
     "name;p_in;p_in_unit;p_out;p_out_unit;t_supply;t_return;resistance;size;nozzle_mm;status;head_"
     "m;flow_t_h;mixing;t_mixed;heat_gcal_h;nozzle_for_load_mm;orifice_count;orifice_mm;orifice_"
     "head_m;unburnt_head_m;required_head_m;warnings\n"
     "Школа;6;кг/см2;4;кгс/см2;130;70;1,5;ЭН-05;18,5;ok;20,00;16,61;1,25;96,61;1,00;;;;;;10,68;\n"
     "Баня;6;кг/см2;4;кгс/см2;130;70;1,5;ЭН-00;14;checks_failed;20,00;9,51;-0,60;;;;;;;;0,34;Сопло "
     "14,00 мм слишком велико для горловины 15,00 мм: элеватор не подмешивает\n"
     "Склад;6;кг/см2;6;кгс/см2;130;70;1,5;ЭН-05;18,5;Неправильное давление (p_out: "
     "«6»);0,00;;;;;;;;;;;\n"
     "Гараж;6;кг/см2;4;кгс/см2;130;70;1,5;ЭН-07;18,5;Выберите типоразмер элеватора (size: "
     "«ЭН-07»);;;;;;;;;;;;\n"
     "Клуб;6;кг/см2;4;кгс/см2;130;70;1,5;ЭН-05;0;Неправильный диаметр сопла (nozzle_mm: "
     "«0»);;;;;;;;;;;;\n"},
    {"commas_decimal_points_shared_pressure_unit_and_other_spellings_of_sizes",
     "P_UNIT,p_in,p_out,t_supply,t_return,resistance,resistance_unit,Size,Nozzle_mm\n"
     "bar,17,15,160,70,1.5,m,en-05,18.5\n"
     "kgf/cm2,6,4,130,70,1.5,MW,ЭН-05,18.5\n"
     "kgf/cm2,6,4,130,70,1.5,m,эн-05,18.5\n"
     "kgf/cm2,6,4,130,70,1.5,m,EN-5,18.5\n"
     "bar,4,3.8,130,70,1.5,m,ЭН-05\n",
     std::nullopt,
     "P_UNIT,p_in,p_out,t_supply,t_return,resistance,resistance_unit,Size,Nozzle_mm,status,head_m,"
     "flow_t_h,mixing,t_mixed,heat_gcal_h,nozzle_for_load_mm,orifice_count,orifice_mm,orifice_head_"
     "m,unburnt_head_m,required_head_m,warnings\n"
     "bar,17,15,160,70,1.5,m,en-05,18.5,checks_failed,20.39,16.77,1.23,110.31,1.51,,,,,,10.47,"
     "Давление на входе 17.00 Бар выше допустимого для элеватора 16.00 Бар; Температура сетевой "
     "воды 160.00 °C выше допустимой для элеватора 150.00 °C; Элеватор ЭН-05 с горловиной 47.00 мм "
     "подмешивает меньше расчетного: после него 110.31 °C вместо 95.00 °C; Давление в обратном "
     "трубопроводе 152.96 м выше допустимого для чугунных радиаторов 60 м\n"
     "kgf/cm2,6,4,130,70,1.5,MW,ЭН-05,18.5,Выберите величну сопротивления системы "
     "(resistance_unit: «MW»),,,,,,,,,,,,\n"
     "kgf/cm2,6,4,130,70,1.5,m,эн-05,18.5,ok,20.00,16.61,1.25,96.61,1.00,,,,,,10.68,\n"
     "kgf/cm2,6,4,130,70,1.5,m,EN-5,18.5,Выберите типоразмер элеватора (Size: «EN-5»),,,,,,,,,,,,\n"
     "bar,4,3.8,130,70,1.5,m,ЭН-05,,\"строка 6: 8 полей, а в заголовке 9 столбцов\",,,,,,,,,,,,\n"},
    {"russian_header_and_titles",
     RUSSIAN_CHECK_HEADER "\nШкола;6;кг/см2;4;кгс/см2;130;70;1,5;ЭН-05;18,5\n", std::nullopt,
     "Наименование;Давление на входе;Ед. изм.;Давление на выходе;Ед. изм.;Т1;Т2;Сопротивление "
     "системы;Типоразмер;Диаметр сопла, мм;Статус;Располагаемый перепад, м;Расход сетевой воды, "
     "т/ч;Коэффициент смешения;Температура после элеватора, °C;Тепловая мощность, Гкал/ч;Диаметр "
     "сопла для расчетной нагрузки, мм;К установке: дроссельных шайб;К установке: диаметр "
     "дроссельной шайбы, мм;К установке: гасит каждая шайба, м;К установке: не погашено шайбами, "
     "м;Необходимый перепад, м;Замечания\n"
     "Школа;6;кг/см2;4;кгс/"
     "см2;130;70;1,5;ЭН-05;18,5;проверен;20,00;16,61;1,25;96,61;1,00;;;;;;10,68;\n"},
    // The check reads the design mixed-water temperature as the sizing does, here by a Russian
    // name with its unit: ЭН-05 gives 96,61 °C, below 105 °C, ЭН-04 117,99 °C, 12 % above it.
    {"mixed_water_temperature_by_its_russian_name",
     RUSSIAN_CHECK_HEADER ";Температура после элеватора, °C\n"
                          "Школа;6;кг/см2;4;кгс/см2;130;70;1,5;ЭН-05;18,5;105\n"
                          "Баня;6;кг/см2;4;кгс/см2;130;70;1,5;ЭН-04;18,5;105\n",
     std::nullopt,
     "Наименование;Давление на входе;Ед. изм.;Давление на выходе;Ед. изм.;Т1;Т2;Сопротивление "
     "системы;Типоразмер;Диаметр сопла, мм;Температура после элеватора, °C;Статус;Располагаемый "
     "перепад, м;Расход сетевой воды, т/ч;Коэффициент смешения;Температура после элеватора, "
     "°C;Тепловая мощность, Гкал/ч;Диаметр сопла для расчетной нагрузки, мм;К установке: "
     "дроссельных шайб;К установке: диаметр дроссельной шайбы, мм;К установке: гасит каждая шайба, "
     "м;К установке: не погашено шайбами, м;Необходимый перепад, м;Замечания\n"
     "Школа;6;кг/см2;4;кгс/см2;130;70;1,5;ЭН-05;18,5;105;не проходит "
     "проверку;20,00;16,61;1,25;96,61;1,00;;;;;;10,68;Элеватор ЭН-05 с горловиной 47,00 мм "
     "подмешивает больше расчетного: после него 96,61 °C вместо 105,00 °C\n"
     "Баня;6;кг/см2;4;кгс/см2;130;70;1,5;ЭН-04;18,5;105;не проходит "
     "проверку;20,00;16,61;0,25;117,99;1,00;;;;;;3,28;Элеватор ЭН-04 с горловиной 35,00 мм "
     "подмешивает меньше расчетного: после него 117,99 °C вместо 105,00 °C\n"},
    // An optional design load gives the nozzle the sizing computes for it: 1 Gcal/h, or 1163 kW,
    // needs the 18,53 mm the sizing of this building gives, also for an elevator that does not mix.
    // A load is read with its unit, which it then needs.
    {"design_load_gives_its_nozzle",
     CHECK_HEADER ";load;load_unit\n"
                  "Школа;6;кг/см2;4;кгс/см2;130;70;1,5;ЭН-05;18,5;1;Гкал/час\n"
                  "Баня;6;кг/см2;4;кгс/см2;130;70;1,5;ЭН-00;14;1163;кВт\n"
                  "Склад;6;кг/см2;4;кгс/см2;130;70;1,5;ЭН-05;18,5;;\n"
                  "Клуб;6;кг/см2;4;кгс/см2;130;70;1,5;ЭН-05;18,5;1163;\n"
                  "Гараж;6;кг/см2;4;кгс/см2;130;70;1,5;ЭН-05;18,5;1 163;бар\n"
                  "Цех;6;кг/см2;4;кгс/см2;130;70;1,5;ЭН-05;18,5;1.163;кВт\n",
     std::nullopt,
     "name;p_in;p_in_unit;p_out;p_out_unit;t_supply;t_return;resistance;size;nozzle_mm;load;load_"
     "unit;status;head_m;flow_t_h;mixing;t_mixed;heat_gcal_h;nozzle_for_load_mm;orifice_count;"
     "orifice_mm;orifice_head_m;unburnt_head_m;required_head_m;warnings\n"
     "Школа;6;кг/см2;4;кгс/см2;130;70;1,5;ЭН-05;18,5;1;Гкал/"
     "час;ok;20,00;16,61;1,25;96,61;1,00;18,53;;;;;10,68;\n"
     "Баня;6;кг/см2;4;кгс/"
     "см2;130;70;1,5;ЭН-00;14;1163;кВт;checks_failed;20,00;9,51;-0,60;;;18,53;;;;;0,34;Сопло 14,00 "
     "мм слишком велико для горловины 15,00 мм: элеватор не подмешивает\n"
     "Склад;6;кг/см2;4;кгс/см2;130;70;1,5;ЭН-05;18,5;;;ok;20,00;16,61;1,25;96,61;1,00;;;;;;10,68;\n"
     "Клуб;6;кг/см2;4;кгс/см2;130;70;1,5;ЭН-05;18,5;1163;;Выберите величну измерения нагрузки "
     "(load_unit: «»);;;;;;;;;;;;\n"
     "Гараж;6;кг/см2;4;кгс/см2;130;70;1,5;ЭН-05;18,5;1 163;бар;Выберите величну измерения нагрузки "
     "(load_unit: «бар»);;;;;;;;;;;;\n"
     "Цех;6;кг/см2;4;кгс/см2;130;70;1,5;ЭН-05;18,5;1.163;кВт;Неправильный ввод данных. Дробные "
     "числа вводятся через запятую!!! (load: «1.163»);;;;;;;;;;;;\n"},
    {"header_alone", CHECK_HEADER "\n", std::nullopt,
     "name;p_in;p_in_unit;p_out;p_out_unit;t_supply;t_return;resistance;size;nozzle_mm;status;head_"
     "m;flow_t_h;mixing;t_mixed;heat_gcal_h;nozzle_for_load_mm;orifice_count;orifice_mm;orifice_"
     "head_m;unburnt_head_m;required_head_m;warnings\n"},
};

// Shares TableCase with Tables but runs the other calculation, so its cases have an array of their
// own.
class CheckTables : public testing::TestWithParam<TableCase> {};

TEST_P(CheckTables, GiveTheirRowsChecked) {
  for (const Reading reading : {Reading::Whole, Reading::ByteByByte}) {
    // The texts go in as they are written, in UTF-8: the windows1251 flag of a case is not looked
    // at here. Check has to be named, as SizeTable sizes by default, and a header without a load
    // would then be refused.
    EXPECT_EQ(SizeTable(GetParam().input, GetParam().decimal, reading, batch::Calculation::Check),
              GetParam().output)
        << (reading == Reading::Whole ? "read whole" : "read byte by byte");
  }
}

INSTANTIATE_TEST_SUITE_P(Batch, CheckTables, testing::ValuesIn(kCheckTables),
                         [](const auto& info) { return std::string(info.param.name); });

// A header cell is folded before it is looked up, so a name written otherwise would never match;
// and a name that two inputs claimed would give the column to whichever is looked up first.
TEST(ColumnNames, AreFoldedAndEachNamesOneColumn) {
  // Collects the names over all the columns, so a name repeated within one column's list is caught
  // as well as one shared by two.
  std::set<std::string_view> seen;
  for (const batch::AcceptedColumn& column : batch::AcceptedColumns()) {
    for (const std::string_view name : column.names) {
      // Folding must leave the name as it is. If a name held a capital, no folded header cell
      // could equal it, and the column would stay unknown by that name.
      EXPECT_EQ(sizing::FoldedName(name), name);
      // insert gives false in `second` when the name is already there, and leaves the set as it
      // was.
      EXPECT_TRUE(seen.insert(name).second) << name << " names two columns";
    }
  }
}

// The building's inputs by their Russian names, the height's unit in its header cell.
TEST(ColumnNames, TheBuildingsInputsHaveTheirRussianNames) {
  // A unit after a comma, none at all, and one in brackets: all three must lead to the same input.
  // The last is the English name.
  for (const std::string_view height : {"Высота здания, м", "Высота", "building_height (m)"}) {
    // Built by hand, so no reader and no encoding take part and only the matching of names is
    // tested.
    batch::Record header;
    header.line = 1;
    // The nine columns of HEADER take the places 0 to 8, so the height stands at 9 and the reserve
    // at 10, the numbers the checks below expect.
    header.fields = {"p_in",
                     "p_in_unit",
                     "p_out",
                     "p_out_unit",
                     "t_supply",
                     "t_return",
                     "load",
                     "load_unit",
                     "resistance",
                     std::string(height),
                     "Запас к коэффициенту смешения"};
    const batch::InputColumns columns = batch::FindInputColumns(header);
    // `figures` is indexed by the input's name and holds the column's place in the header, counted
    // from 0.
    EXPECT_EQ(columns.figures[static_cast<std::size_t>(sizing::InputName::BuildingHeight)], 9U)
        << height;
    // The reserve follows the height in each turn, so it must be found whichever way the height is
    // written.
    EXPECT_EQ(columns.figures[static_cast<std::size_t>(sizing::InputName::MixingReserve)], 10U);
  }
}

// A design load takes its unit, as a sized load does: a header that gives the load without one is
// refused as a header, not each of its rows.
TEST(CheckTables, RefuseALoadWithoutItsUnitInTheHeader) {
  try {
    // The load is optional in a check, but once its column is there load_unit is needed too. In
    // design_load_gives_its_nozzle that column exists and a single cell of it is empty beside a
    // load, which refuses that row alone.
    SizeTable(CHECK_HEADER ";load\n", std::nullopt, Reading::Whole, batch::Calculation::Check);
    ADD_FAILURE() << "no error";
  } catch (const batch::InputError& error) {
    // The header's 11 names are all listed after the one that is missing.
    EXPECT_EQ(std::string(error.what()),
              "missing columns: «load_unit»; the header has: «name», «p_in», «p_in_unit», "
              "«p_out», «p_out_unit», «t_supply», «t_return», «resistance», «size», «nozzle_mm», "
              "«load»" KNOWN_NAMES);
    // The header's own line, though no row follows it.
    EXPECT_EQ(error.Line(), 1U);
  }
}

TEST(CheckTables, NameTheirMissingColumns) {
  // A header complete for a sizing, which has neither the elevator's size nor its nozzle.
  const std::string_view input = HEADER "\n";
  batch::TextSource source(input);
  try {
    // Next is not called: the error has to come from the construction, which shows that the
    // columns are matched before a row is asked for.
    batch::Table rows(source, std::nullopt, std::nullopt, batch::Calculation::Check);
    ADD_FAILURE() << "no error";
  } catch (const batch::InputError& error) {
    // Only the start is compared, up to the semicolon that closes the list of missing names, so
    // the rest may change; a third missing name would still fail.
    EXPECT_TRUE(std::string(error.what()).starts_with("missing columns: «size», «nozzle_mm»;"))
        << error.what();
  }
}

}  // namespace
