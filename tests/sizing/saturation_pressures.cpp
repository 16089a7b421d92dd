#include <cstdio>

#include "sizing/saturation.h"

// The core's saturation pressure, MPa, at every whole degree from 1 °C to 373 °C, one "°C MPa" a
// line, for saturation_against_iapws.py to compare with python3-iapws.
int main() {
  for (int celsius = 1; celsius <= 373; ++celsius) {
    const sizing::Number kelvin = sizing::kZeroCelsius + sizing::Number(celsius);
    std::printf("%d %.17g\n", celsius, static_cast<double>(sizing::SaturationPressure(kelvin)));
  }
  return 0;
}
