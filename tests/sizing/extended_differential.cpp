// The software extended arithmetic against the x87 it stands in for, operation by operation, on
// operands drawn to hit what goes wrong: rounding ties, exact halves, cancellation, subnormal and
// overflowing results, zeros of both signs, infinities, and NaN quiet and signalling, whose
// result must be the x87's NaN bit for bit. Then decimal texts up to the 255 characters of a typed
// number, read both ways, and the 19-digit expansions that FormatFixed2 judges. Every difference
// is reported; the exit status is 1 when there was one.
//
// Usage: extended-differential [cases per operation] [seed]

#include <locale.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <string_view>

#include "sizing/extended.h"
#include "sizing/number.h"
#include "x87.h"

namespace {

namespace ext = sizing::extended;
using ext::Bits;

using x87::BitsOf;

long double Hardware(Bits bits) { return x87::ValueOf(bits); }

// Equal bits, NaN included: the software passes on the NaN operand the x87 does, sign and payload.
bool Same(Bits a, Bits b) { return a == b; }

std::string Show(Bits bits) {
  char text[64];
  std::snprintf(text, sizeof text, "%04x:%016llx (%.21Lg)", bits.signExponent,
                static_cast<unsigned long long>(bits.significand), Hardware(bits));
  return text;
}

class Random {
 public:
  explicit Random(std::uint64_t seed) : engine_(seed) {}

  std::uint64_t Bits64() { return engine_(); }
  int Between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(engine_); }
  bool OneIn(int n) { return Between(1, n) == 1; }

 private:
  std::mt19937_64 engine_;
};

// Significands as TestFloat draws them: random, runs of ones and zeros, a few bits set, and the
// patterns next to powers of two, which make ties and carries.
std::uint64_t Significand(Random& random) {
  switch (random.Between(0, 5)) {
    case 0:
      return random.Bits64();
    case 1: {  // one run of ones
      const int low = random.Between(0, 63);
      const int high = random.Between(low, 63);
      const std::uint64_t ones =
          high - low == 63 ? ~std::uint64_t{0} : ((std::uint64_t{1} << (high - low + 1)) - 1);
      return ones << low;
    }
    case 2: {  // a few bits
      std::uint64_t bits = 0;
      for (int i = random.Between(1, 3); i > 0; --i)
        bits |= std::uint64_t{1} << random.Between(0, 63);
      return bits;
    }
    case 3:  // a power of two, or one step beside it
      return (std::uint64_t{1} << 63) + static_cast<std::uint64_t>(random.Between(-1, 1));
    case 4:
      return ~std::uint64_t{0} - static_cast<std::uint64_t>(random.Between(0, 3));
    default:  // the top and the bottom bits only: a tie once shifted
      return (std::uint64_t{1} << 63) | (random.Bits64() & 0xFF) |
             (std::uint64_t{1} << random.Between(0, 62));
  }
}

constexpr int kBias = 16383;
constexpr int kMaxField = 0x7FFE;

// A valid x87 encoding (no unnormals or pseudo-denormals, which the software never makes) with
// the given exponent field, clamped to the format.
Bits Encode(bool negative, int field, std::uint64_t significand) {
  if (field <= 0) {
    field = 0;
    significand &= ~ext::kIntegerBit;
  } else if (field > kMaxField) {
    return ext::Infinity(negative);
  } else {
    significand |= ext::kIntegerBit;
  }
  return {significand, static_cast<std::uint16_t>(field | (negative ? ext::kSignBit : 0))};
}

Bits NaN(bool negative, bool quiet, std::uint64_t payload) {
  payload &= ext::kQuietBit - 1;
  if (!quiet && payload == 0) payload = 1;  // a signalling NaN needs a payload to be no infinity
  return {ext::kIntegerBit | (quiet ? ext::kQuietBit : 0) | payload,
          static_cast<std::uint16_t>(0x7FFF | (negative ? ext::kSignBit : 0))};
}

Bits Special(Random& random) {
  const bool negative = random.OneIn(2);
  switch (random.Between(0, 4)) {
    case 0:
      return ext::Zero(negative);
    case 1:
      return ext::Infinity(negative);
    case 2:
      return NaN(negative, true, random.Bits64());
    case 3:
      return NaN(negative, false, random.Bits64());
    default:
      return ext::FromInteger(1, negative);
  }
}

// Beside a NaN, a NaN that ties with it in all but one of what the x87 chooses by: quietness,
// significand and sign.
Bits RivalNaN(Random& random, Bits nan) {
  const bool negative = ext::IsNegative(nan);
  const bool quiet = !ext::IsSignalling(nan);
  switch (random.Between(0, 3)) {
    case 0:
      return NaN(!negative, quiet, nan.significand);
    case 1:
      return NaN(negative, !quiet, nan.significand);
    case 2:
      return NaN(negative, quiet, nan.significand + (random.OneIn(2) ? 1 : -1));
    default:
      return Special(random);
  }
}

int AnyField(Random& random) {
  switch (random.Between(0, 4)) {
    case 0:
      return random.Between(0, kMaxField);
    case 1:
      return random.Between(0, 70);  // subnormals and the smallest normals
    case 2:
      return random.Between(kMaxField - 70, kMaxField);
    default:
      return kBias + random.Between(-80, 80);
  }
}

Bits First(Random& random) {
  if (random.OneIn(20)) return Special(random);
  return Encode(random.OneIn(2), AnyField(random), Significand(random));
}

// A second operand whose exponent is tied to the first's, so that sums cancel or round at a
// tie, and products and quotients land beside overflow, underflow and the subnormals.
enum class Operation { Add, Subtract, Multiply, Divide, SquareRoot, Compare };

Bits Second(Random& random, Bits first, Operation operation) {
  if (ext::IsNaN(first) && random.OneIn(2)) return RivalNaN(random, first);
  if (random.OneIn(20)) return Special(random);
  const int field = ext::ExponentField(first);
  int other = AnyField(random);
  if (random.OneIn(2)) {
    const int near = random.Between(-3, 3) + (random.OneIn(2) ? 0 : random.Between(-70, 70));
    switch (operation) {
      case Operation::Multiply: {  // the product near overflow, near 1 or among the subnormals
        static constexpr int kTargets[] = {kMaxField + kBias, 2 * kBias, kBias - 64, kBias};
        other = kTargets[random.Between(0, 3)] - field + near;
        break;
      }
      case Operation::Divide: {
        // The quotient's exponent field is about field − other + kBias.
        static constexpr int kQuotientFields[] = {kMaxField, kBias, 0, -40};
        other = field + kBias - kQuotientFields[random.Between(0, 3)] + near;
        break;
      }
      default:
        other = field + near;
        break;
    }
  }
  std::uint64_t significand = Significand(random);
  if (random.OneIn(4)) significand = first.significand ^ (random.Bits64() & 0xF);  // cancellation
  return Encode(random.OneIn(2), other, significand);
}

struct Tally {
  long cases = 0;
  long differences = 0;

  void Count(bool same, const std::function<std::string()>& describe) {
    ++cases;
    if (same) return;
    if (++differences <= 10) std::printf("  DIFFERENCE %s\n", describe().c_str());
  }
};

int Report(const char* what, const Tally& tally) {
  std::printf("%-28s %10ld cases, %ld differences\n", what, tally.cases, tally.differences);
  return tally.differences == 0 ? 0 : 1;
}

int CheckOperations(Random& random, long cases) {
  struct Binary {
    const char* name;
    Operation operation;
    Bits (*software)(Bits, Bits);
    long double (*hardware)(long double, long double);
  };
  static const Binary kBinary[] = {
      {"add", Operation::Add, ext::Add, [](long double a, long double b) { return a + b; }},
      {"subtract", Operation::Subtract, ext::Subtract,
       [](long double a, long double b) { return a - b; }},
      {"multiply", Operation::Multiply, ext::Multiply,
       [](long double a, long double b) { return a * b; }},
      {"divide", Operation::Divide, ext::Divide,
       [](long double a, long double b) { return a / b; }},
  };
  int failed = 0;
  for (const Binary& operation : kBinary) {
    Tally tally;
    for (long i = 0; i < cases; ++i) {
      const Bits a = First(random);
      const Bits b = Second(random, a, operation.operation);
      const Bits software = operation.software(a, b);
      const Bits hardware = BitsOf(operation.hardware(Hardware(a), Hardware(b)));
      tally.Count(Same(software, hardware), [&] {
        return std::string(operation.name) + " " + Show(a) + " " + Show(b) + ": x87 " +
               Show(hardware) + ", software " + Show(software);
      });
    }
    failed |= Report(operation.name, tally);
  }

  Tally roots;
  for (long i = 0; i < cases; ++i) {
    const Bits a = First(random);
    const Bits software = ext::SquareRoot(a);
    const Bits hardware = BitsOf(std::sqrt(Hardware(a)));
    roots.Count(Same(software, hardware), [&] {
      return "sqrt " + Show(a) + ": x87 " + Show(hardware) + ", software " + Show(software);
    });
  }
  failed |= Report("square root", roots);

  Tally comparisons;
  for (long i = 0; i < cases; ++i) {
    const Bits a = First(random);
    const Bits b = random.OneIn(8) ? a : Second(random, a, Operation::Compare);
    const long double x = Hardware(a);
    const long double y = Hardware(b);
    const std::partial_ordering software = ext::Compare(a, b);
    const bool same =
        (software < 0) == (x < y) && (software == 0) == (x == y) && (software > 0) == (x > y);
    comparisons.Count(same, [&] { return "compare " + Show(a) + " " + Show(b); });
  }
  failed |= Report("compare", comparisons);
  return failed;
}

locale_t CLocale() {
  static const locale_t locale = newlocale(LC_ALL_MASK, "C", locale_t{});
  return locale;
}

std::string Digits(Random& random, int count) {
  std::string digits;
  for (int i = 0; i < count; ++i) digits += static_cast<char>('0' + random.Between(0, 9));
  return digits;
}

// The longest text ParseNumber reads, and the most digits that leave room in it for a sign, a
// leading zero, a point and an exponent: "-0.e-99999".
constexpr int kMaxNumeralLength = 255;
constexpr int kMaxDigits = kMaxNumeralLength - 10;

// digits × 10^exponent.
struct Decimal {
  std::string digits;
  int exponent = 0;
};

void MultiplyDigits(std::string& decimal, int factor) {
  int carry = 0;
  for (auto it = decimal.rbegin(); it != decimal.rend(); ++it) {
    const int product = (*it - '0') * factor + carry;
    *it = static_cast<char>('0' + product % 10);
    carry = product / 10;
  }
  for (; carry != 0; carry /= 10) decimal.insert(0, 1, static_cast<char>('0' + carry % 10));
}

// The exact decimal of (2m + 1) · 2^e with a 64-bit m: the midpoint between two neighbours, the
// hardest text to read. Above 1 an integer of up to 41 digits; below, (2m + 1) · 5^−e · 10^e, a
// fraction of up to 230 digits.
Decimal Midpoint(Random& random) {
  const ext::U128 odd = (ext::U128{random.Bits64() | ext::kIntegerBit} << 1) + 1;
  Decimal midpoint;
  for (ext::U128 rest = odd; rest != 0; rest /= 10)
    midpoint.digits.insert(0, 1, static_cast<char>('0' + rest % 10));
  if (random.OneIn(2)) {
    for (int i = random.Between(0, 70); i > 0; --i) MultiplyDigits(midpoint.digits, 2);
  } else {
    midpoint.exponent = -random.Between(1, 300);
    for (int i = midpoint.exponent; i < 0; ++i) MultiplyDigits(midpoint.digits, 5);
  }
  switch (random.Between(0, 3)) {
    case 0: {  // one step beside it
      char& last = midpoint.digits.back();
      last = last == '9' ? '8' : static_cast<char>(last + 1);
      break;
    }
    case 1: {  // a hair above it, as far out as the text allows
      const int zeros =
          random.Between(0, kMaxDigits - 1 - static_cast<int>(midpoint.digits.size()));
      midpoint.digits += std::string(static_cast<std::size_t>(zeros), '0') + "1";
      midpoint.exponent -= zeros + 1;
      break;
    }
    default:
      break;
  }
  return midpoint;
}

// Random digits, mostly up to 40 and now and then up to the cap, at a magnitude across the whole
// range: around 1, anywhere, around the largest number, and among the subnormals and below.
Decimal RandomDigits(Random& random) {
  Decimal value{
      Digits(random, random.OneIn(4) ? random.Between(41, kMaxDigits) : random.Between(1, 40))};
  static constexpr std::pair<int, int> kMagnitudes[] = {
      {-30, 30}, {-4950, 4950}, {4925, 4940}, {-4990, -4900}};
  const auto [low, high] = kMagnitudes[random.Between(0, 3)];
  value.exponent = random.Between(low, high) - static_cast<int>(value.digits.size());
  return value;
}

// The same value with zeros before and after its digits, up to the cap.
void Pad(Random& random, Decimal& value) {
  const int room = kMaxDigits - static_cast<int>(value.digits.size());
  const int leading = random.Between(0, room);
  const int trailing = random.Between(0, room - leading);
  value.digits = std::string(static_cast<std::size_t>(leading), '0') + value.digits +
                 std::string(static_cast<std::size_t>(trailing), '0');
  value.exponent -= trailing;
}

// A numeral of at most kMaxDigits digits with its point anywhere and the exponent to match.
std::string RandomNumeral(Random& random) {
  Decimal value = random.OneIn(4) ? Midpoint(random) : RandomDigits(random);
  if (random.OneIn(8)) Pad(random, value);
  const std::string& digits = value.digits;
  const std::size_t point =
      static_cast<std::size_t>(random.Between(0, static_cast<int>(digits.size())));
  std::string numeral = digits.substr(0, point) + "." + digits.substr(point);
  if (point == 0 && random.OneIn(2)) numeral.insert(0, "0");
  if (numeral.back() == '.' && random.OneIn(2)) numeral.pop_back();
  return numeral + (random.OneIn(2) ? "e" : "E") +
         std::to_string(value.exponent + static_cast<int>(digits.size() - point));
}

int CheckReading(Random& random, long cases) {
  Tally software;
  Tally parsed;
  for (long i = 0; i < cases; ++i) {
    const std::string numeral = RandomNumeral(random);
    const bool negative = random.OneIn(2);
    const std::string signedNumeral = (negative ? "-" : "") + numeral;
    const Bits expected = BitsOf(strtold_l(signedNumeral.c_str(), nullptr, CLocale()));
    const std::optional<Bits> read = ext::FromDecimal(numeral, negative);
    software.Count(read && Same(*read, expected), [&] {
      return numeral + ": C library " + Show(expected) + ", software " +
             (read ? Show(*read) : "no number");
    });

    // The sizing's own reading, under a decimal point and under a decimal comma.
    std::string comma = signedNumeral;
    if (const std::size_t point = comma.find('.'); point != std::string::npos) comma[point] = ',';
    for (const auto& [text, separators] : {std::pair{signedNumeral, sizing::Separators{U'.', U','}},
                                           std::pair{comma, sizing::Separators{U',', U' '}}}) {
      const std::optional<sizing::Number> value = sizing::ParseNumber(text, separators);
      parsed.Count(value.has_value() && Same(value->Bits(), expected), [&] {
        return text + ": C library " + Show(expected) + ", ParseNumber " +
               (value ? Show(value->Bits()) : "no number");
      });
    }
  }
  return Report("decimal reading", software) | Report("ParseNumber", parsed);
}

// What FormatFixed2 judges: the 19 significant digits of a magnitude, from the C++ library.
ext::DecimalDigits HardwareDigits(long double magnitude) {
  char buffer[64];
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, magnitude,
                                 std::chars_format::scientific, ext::kDecimalDigits - 1)
                       .ptr;
  const char* mark = std::find(buffer, end, 'e');
  std::string significand(buffer, static_cast<std::size_t>(mark - buffer));
  significand.erase(1, 1);
  return {std::stoull(significand),
          std::stoi(std::string(mark + 1, static_cast<std::size_t>(end - mark - 1)))};
}

int CheckDigits(Random& random, long cases) {
  Tally tally;
  for (long i = 0; i < cases; ++i) {
    Bits value = ext::Abs(First(random));
    if (ext::IsNaN(value) || ext::IsInf(value)) continue;
    // Integers of 20 digits and values a hair off a decimal half, as well as any value.
    if (random.OneIn(4)) value = BitsOf(static_cast<long double>(random.Bits64()));
    if (random.OneIn(4)) {
      const long double half = static_cast<long double>(random.Between(0, 1000000)) / 200 + 0.005L;
      value = BitsOf(half);
    }
    const ext::DecimalDigits software = ext::ScientificDigits(value);
    const ext::DecimalDigits hardware = HardwareDigits(Hardware(value));
    tally.Count(software.digits == hardware.digits && software.exponent == hardware.exponent, [&] {
      return Show(value) + ": library " + std::to_string(hardware.digits) + "e" +
             std::to_string(hardware.exponent) + ", software " + std::to_string(software.digits) +
             "e" + std::to_string(software.exponent);
    });
  }
  return Report("19-digit expansion", tally);
}

}  // namespace

int main(int argc, char** argv) {
  const long cases = argc > 1 ? std::atol(argv[1]) : 1'000'000;
  const std::uint64_t seed = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 20261215;
  Random random(seed);
  std::printf("seed %llu, %ld cases per operation\n", static_cast<unsigned long long>(seed), cases);
  int failed = CheckOperations(random, cases);
  failed |= CheckReading(random, cases / 20);
  failed |= CheckDigits(random, cases / 10);
  return failed;
}
