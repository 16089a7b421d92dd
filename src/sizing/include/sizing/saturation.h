#pragma once

#include <array>

#include "sizing/number.h"

// The pressure at which water boils, from the saturation-pressure equation of IAPWS-IF97
// (region 4, the Revised Release on the IAPWS Industrial Formulation 1997, equation 30), in the
// sizing's own numbers. The equation holds from 273,15 K up to the critical point.
namespace sizing {

// n1 to n10, the coefficients of the release's table 34
inline constexpr std::array<Number, 10> kSaturationCoefficients{
    0.11670521452767e4_ext,  -0.72421316703206e6_ext, -0.17073846940092e2_ext,
    0.12020824702470e5_ext,  -0.32325550322333e7_ext, 0.14915108613530e2_ext,
    -0.48232657361591e4_ext, 0.40511340542057e6_ext,  -0.23855557567849_ext,
    0.65017534844798e3_ext,
};

// The critical temperature, K, and the same in °C: at and above it water is no liquid at any
// pressure.
inline constexpr Number kCriticalTemperature = 647.096_ext;
inline constexpr Number kCriticalTemperatureCelsius = 373.946_ext;
// 0 °C in kelvin.
inline constexpr Number kZeroCelsius = 273.15_ext;

// The saturation pressure, MPa (absolute), at a temperature in kelvin from 273,15 K up to below the
// critical temperature.
Number SaturationPressure(Number kelvin);

}  // namespace sizing
