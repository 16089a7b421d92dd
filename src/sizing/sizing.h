#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "sizing/number.h"
#include "sizing/units.h"

namespace sizing {

enum class Edit { InPressure, OutPressure, TemprHigh, TemprLow, HeatLoad, PressureDrop };

// What the sizing needs from the window around it. The window implements it; tests use a plain
// fake.
class SizingHost {
 public:
  virtual ~SizingHost() = default;

  virtual std::string EditText(Edit edit) const = 0;
  // 0 is "no unit chosen"; the sizing refuses any position without a table entry.
  virtual int UnitPosition(UnitList list) const = 0;
  // Read afresh for each run, so a change of the user's settings applies to the next Select.
  virtual Separators NumberSeparators() const = 0;

  virtual void ClearResult() = 0;
  virtual void AppendResultLine(std::string_view line) = 0;
  // Shows a refusal in a modal box and returns once the user has closed it.
  virtual void ShowError(std::string_view message) = 0;
};

// The figures of the last run. Each run overwrites the fields it reaches and leaves the rest as an
// earlier run left them; only SizeIndex is read from outside.
struct SizingState {
  Number PressureDrop = 0;
  Number HeatLoad = 0;  // as typed, then Gcal/h once converted
  Number TemprHigh = 0;
  Number TemprLow = 0;
  Number OutPressure = 0;  // as typed, then metres of water column once converted
  Number InPressure = 0;
  Number AvailableHead = 0;
  Number WaterFlow = 0;
  Number MixingCoefficient = 0;
  Number ThroatDiameter = 0;
  Number NozzleDiameter = 0;
  // -1 while a run has not reached its end (a refusal or an arithmetic fault stopped it), otherwise
  // the number of catalogue rows whose throat does not exceed the computed one (0 to 7).
  std::int32_t SizeIndex = 0;
};

// A division by zero, an invalid operation or an overflow in the sizing's arithmetic. The sizing
// does not catch it: it ends the run and reaches the application's general error report.
class FloatingPointError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
  explicit FloatingPointError(std::string_view what) : std::runtime_error(std::string(what)) {}
};

// The nine lines of a complete run, in the order the report copies them.
inline constexpr int kResultLineCount = 9;

// Checks the inputs, sizes the elevator and writes the result lines, or shows the first refusal.
void RunSizing(SizingHost& host, SizingState& state);

}  // namespace sizing
