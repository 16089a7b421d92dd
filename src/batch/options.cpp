/*
 * Turns the command line into a Command that the caller acts on, and builds the help text.
 * ParseCommandLine walks the options with getopt_long, and small converters turn each value into a
 * typed one or into nothing, which becomes a usage error. Rules that involve two options or the
 * input's name are checked after the walk, so they hold in whatever order the options came.
 * Nothing is printed and no file is opened: errors travel back as text in the Command. The walk
 * uses getopt's global variables, so two threads must not parse at once.
 */
#include "batch/options.h"

#include <getopt.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <filesystem>
#include <string_view>

#include "batch/columns.h"
#include "batch/text.h"
#include "batch/translation.h"
#include "sizing/ascii.h"
#include "sizing/units.h"

namespace batch {
namespace {

// Codes for options without a short letter. They start at 256, above every character code, so none
// can be mistaken for a letter, or for the ':' and '?' that getopt_long returns for errors.
enum LongOnly {
  kForce = 256,
  kDecimal,
  kEncoding,
  kSheet,
  kSheets,
  kHeaderRow,
  kCheck,
  kNoByteOrderMark,
  kVersion
};

// Every unit with each text that names it, a line each.
std::string UnitSpellingsHelp() {
  std::string help;
  for (const sizing::UnitSpellings& unit : sizing::EveryUnitSpelling()) {
    help += "  " + Joined(unit.texts, ", ") + "\n";
  }
  return help;
}

// The null third field makes getopt_long return the fourth, so a long option and its letter reach
// the same case below. The row of zeros ends the table for getopt_long and must stay last; a new
// option also raises the array's size.
constexpr std::array<option, 15> kOptions{{
    {"jobs", required_argument, nullptr, 'j'},
    {"output", required_argument, nullptr, 'o'},
    {"force", no_argument, nullptr, kForce},
    {"decimal", required_argument, nullptr, kDecimal},
    {"delimiter", required_argument, nullptr, 'd'},
    {"encoding", required_argument, nullptr, kEncoding},
    {"sheet", required_argument, nullptr, kSheet},
    {"sheets", required_argument, nullptr, kSheets},
    {"header-row", required_argument, nullptr, kHeaderRow},
    {"check", no_argument, nullptr, kCheck},
    {"no-bom", no_argument, nullptr, kNoByteOrderMark},
    {"quiet", no_argument, nullptr, 'q'},
    {"help", no_argument, nullptr, 'h'},
    {"version", no_argument, nullptr, kVersion},
    {nullptr, 0, nullptr, 0},
}};

// Written in lower case and with the dot, because FormatOf compares them with a lowered
// std::filesystem extension, which keeps its dot.
constexpr std::array<std::pair<std::string_view, OutputFormat>, 2> kExtensions{{
    {".csv", OutputFormat::Csv},
    {".xlsx", OutputFormat::Xlsx},
}};

// Judges by the last extension alone: "Table.XLSX" gives Xlsx, "a.csv.bak" gives nothing. A file
// called just ".csv" has no extension for std::filesystem and gives nothing either.
std::optional<OutputFormat> FormatOf(const std::string& path) {
  const std::string extension =
      sizing::ascii::Lowered(std::filesystem::path(path).extension().string());
  for (const auto& [known, format] : kExtensions) {
    if (extension == known) return format;
  }
  return std::nullopt;
}

std::optional<char32_t> DecimalOf(std::string_view text) {
  if (text == ",") return U',';
  if (text == ".") return U'.';
  return std::nullopt;
}

// A tab can be given as the word, which is easier to type in a shell, or as the character itself.
// The whole text must match, so ";;" and an empty value are refused.
std::optional<char> DelimiterOf(std::string_view text) {
  if (text == ";" || text == ",") return text.front();
  if (text == "tab" || text == "\t") return '\t';
  return std::nullopt;
}

// The message for --jobs in ParseCommandLine repeats this number in words, so the two change
// together.
constexpr unsigned kMostWorkers = 256;

// A whole number from 1 to `most`, written in digits alone.
template <typename Whole>
std::optional<Whole> CountOf(std::string_view text, Whole most) {
  // The type comes from the limit passed in, so each caller gets the width of its own constant.
  Whole count = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), count);
  // from_chars stops at the first character that is no digit, so "12x" is caught by `end`, while
  // an empty text, a sign, a leading blank or an overflow is caught by `error` or by `end`. "0"
  // parses and fails the lower bound.
  if (error != std::errc() || end != text.data() + text.size() || count < 1 || count > most) {
    return std::nullopt;
  }
  return count;
}

// A sheet has at most this many rows; a CSV line past it is no header anyone writes.
constexpr std::uint64_t kMostHeaderRow = 1'048'576;

// Starts from a fresh Command, so options read before the mistake are not passed on.
Command UsageError(std::string error) {
  Command command;
  command.action = Command::Action::UsageError;
  command.error = std::move(error);
  return command;
}

Command Only(Command::Action action) {
  Command command;
  command.action = action;
  return command;
}

}  // namespace

// The action is not set on success: the Command keeps its initial one. When an option is repeated,
// the last value stands.
Command ParseCommandLine(int argc, char* argv[]) {
  Command command;
  Options& options = command.options;
  opterr = 0;  // the messages below name the program the same way whatever argv[0] is
  // Zero rather than one tells glibc to reset its hidden position inside a word as well, which an
  // earlier parse that returned midway may have left behind.
  optind = 0;  // from the start, also when parsed a second time
  for (;;) {
    // A leading ':' makes a missing value its own case.
    const int option = getopt_long(argc, argv, ":o:d:j:qh", kOptions.data(), nullptr);
    if (option == -1) break;
    switch (option) {
      case 'o':
        options.output = optarg;
        break;
      case 'q':
        options.quiet = true;
        break;
      case kForce:
        options.force = true;
        break;
      case kDecimal:
        // The value is checked at once, so the first bad one ends the parse and later options are
        // not looked at.
        options.decimal = DecimalOf(optarg);
        if (!options.decimal) return UsageError(_("--decimal takes , or ."));
        break;
      case 'd':
        options.delimiter = DelimiterOf(optarg);
        if (!options.delimiter) return UsageError(_("--delimiter takes ; or , or tab"));
        break;
      case 'j':
        options.workers = CountOf(optarg, kMostWorkers);
        if (!options.workers) return UsageError(_("--jobs takes a number from 1 to 256"));
        break;
      case kEncoding:
        options.encoding = EncodingNamed(optarg);
        if (!options.encoding) return UsageError(_("--encoding takes utf-8 or cp1251"));
        break;
      case kSheet:
        options.sheet = optarg;
        break;
      case kSheets:
        options.sheets = optarg;
        break;
      case kHeaderRow:
        options.headerRow = CountOf(optarg, kMostHeaderRow);
        if (!options.headerRow) return UsageError(_("--header-row takes a row number from 1"));
        break;
      case kCheck:
        options.check = true;
        break;
      case kNoByteOrderMark:
        options.byteOrderMark = false;
        break;
      case 'h':
        // Returns before the input is checked, so --help works without a file. An error earlier on
        // the line still wins: "--jobs 0 --help" is a usage error, "--help --jobs 0" shows the
        // help.
        return Only(Command::Action::Help);
      case kVersion:
        return Only(Command::Action::Version);
      case ':':
        // The option was the last word and getopt has already stepped past it, so it stands at
        // optind - 1. For "-qo" the whole word is shown.
        return UsageError(std::string(argv[optind - 1]) + _(" needs a value"));
      // In a group such as "-xq" optind has not moved on yet, so the position would name the word
      // before; optopt gives 'x'. The upper bound keeps codes such as kForce, set for "--force=x",
      // from being cut down to a character. The braces make a string of two characters, where
      // parentheses would repeat the second one 45 times.
      default:
        // getopt names an unknown short option in optopt; an unknown long one only by position.
        return UsageError(_("unknown option ") + (optopt > 0 && optopt < 128
                                                      ? std::string{'-', static_cast<char>(optopt)}
                                                      : std::string(argv[optind - 1])));
    }
  }
  // By default glibc moves the options ahead of the other words, so what remains from optind on is
  // the input, wherever it stood. A lone "-" counts as such a word, not as an option.
  if (argc - optind != 1) {
    return UsageError(argc == optind ? _("no input file (- reads standard input)")
                                     : _("one input file only"));
  }
  options.input = argv[optind];
  if (options.output) {
    const std::optional<OutputFormat> format = FormatOf(*options.output);
    if (!format) return UsageError(_("the output's name must end in .xlsx or .csv"));
    options.format = *format;
  }
  if (options.sheets) {
    // An unknown extension gives an empty optional, which also differs from Xlsx, so one test
    // refuses both it and .csv.
    if (FormatOf(*options.sheets) != OutputFormat::Xlsx) {
      return UsageError(_("the name after --sheets must end in .xlsx"));
    }
    if (options.check) return UsageError(_("--sheets gives sizing sheets, not --check's"));
    // The names are compared as they were typed. Without --output the other side is empty and
    // equals no name.
    if (options.sheets == options.output) {
      return UsageError(_("--sheets needs another file than the output"));
    }
  }
  return command;
}

std::string Usage() {
  // Each literal is the key of its translation, so changing even a blank in it means changing the
  // catalogues too. The lists of units and column names are generated and stand between the
  // translated pieces. The second piece opens with a line break because the unit list already ends
  // its last line, which leaves a blank line between them.
  return _(R"(Usage: elevator-sizer-batch [options] INPUT
Sizes the water-jet elevator of every substation in a CSV table or .xlsx workbook.

INPUT is a CSV file, or - for standard input, in UTF-8 or Windows-1251, or a
workbook (.xlsx), whose first sheet is read unless --sheet names another, with a header
row naming the columns p_in, p_in_unit, p_out, p_out_unit, t_supply, t_return, load,
load_unit, resistance and, optionally, resistance_unit, t_mixed_design (the design
mixed-water temperature, 95 when absent), building_height (m, which the return
pressure must exceed by 5 m), mixing_reserve (1 to 1.3 on the mixing coefficient, 1
when absent), name and address (p_unit may stand for both pressure units), in any
letter case, or by the Russian names below. Every row is written back
with the columns status, flow_t_h, mixing, head_m, throat_mm, nozzle_mm, size,
required_head_m, install_size, install_throat_mm, install_nozzle_mm,
install_flow_t_h, install_mixing, install_t_mixed, install_heat_gcal_h, orifice_count,
orifice_mm, orifice_head_m, unburnt_head_m (the orifice before the elevator to install)
and warnings added; under a Russian header with Russian titles. A row's status is ok,
checks_failed when a check of the design or of the elevator to install failed, or why
the row was refused.

With --check, every row is an elevator already installed: the columns size (ЭН-00 ...
ЭН-06, or EN-00 ... EN-06) and nozzle_mm are read too, load and load_unit only where
the table has them, and the columns added are status, head_m, flow_t_h, mixing,
t_mixed, heat_gcal_h, nozzle_for_load_mm (the nozzle for the load), the orifice's
four columns, required_head_m and warnings.

Options:
  -o, --output FILE   write FILE, a workbook (.xlsx) or CSV (.csv) by its extension;
                      without it, CSV goes to standard output
      --force         replace FILE when it exists
      --decimal , | . the input's decimal separator (default: , for a table
                      separated by ;  and . for one separated by ,)
  -d, --delimiter ; | , | tab  the fields' delimiter (default: ; when the header
                      line holds one outside quotes, , otherwise)
      --encoding utf-8 | cp1251  the input's encoding (default: UTF-8 when it reads
                      as UTF-8, Windows-1251 otherwise); CSV is written in the same
      --no-bom        UTF-8 CSV without the byte-order mark by which spreadsheets
                      know its encoding
      --sheet NAME    the sheet of a workbook to read (default: the first)
      --sheets FILE   also write FILE (.xlsx): the fitters' list of nozzles and
                      orifices, then a calculation sheet for every row sized, named
                      after its name column, each to print on an A4 page and sign
      --header-row N  the header is the table's row N, counted from 1 (default: the
                      first of the first 10 rows that names the columns; the rows
                      above it are skipped, and the summary says so)
      --check         check installed elevators instead of sizing them
  -j, --jobs N         size rows on N threads (default: one per core); 1 uses none
  -q, --quiet         no summary or progress on standard error
  -h, --help          show this help
      --version       show the version

Units, in any letter case, with or without blanks and full stops; the resistance
without a unit is in metres:
)") + UnitSpellingsHelp() +
         _(R"(
A figure's unit is given by a unit column right after the figure's own (named as
the last line below: «Ед.», «Ед. изм.», «Единица»...), or in the figure's header
cell after a comma or in brackets: «P1, кгс/см2», «Сопротивление (м)». Other
columns are copied as they are, a unit column right after one of them with it, and
the summary names them. Column names, compared in any letter case, with ё as е and
blanks collapsed; a name that could mean two inputs («Давление») is refused:
)") + HeaderNamesHelp() +
         _(R"(
Exit status: 0 every row sized (or checked), 3 output written but some rows refused,
1 input or output error (nothing written), 2 usage error.
)");
}

}  // namespace batch
