#include "sizing/saturation.h"

#include "sizing/arithmetic.h"

namespace sizing {

using namespace checked;

// ϑ = T + n9 / (T − n10); A = ϑ² + n1 ϑ + n2, B = n3 ϑ² + n4 ϑ + n5, C = n6 ϑ² + n7 ϑ + n8;
// p = (2C / (−B + √(B² − 4AC)))⁴, with T* = 1 K and p* = 1 MPa.
Number SaturationPressure(Number kelvin) {
  const auto& n = kSaturationCoefficients;
  const Number theta = Add(kelvin, Divide(n[8], Subtract(kelvin, n[9])));
  const Number thetaSquared = Multiply(theta, theta);
  const auto quadratic = [&](Number square, Number linear, Number constant) {
    return Add(Add(Multiply(square, thetaSquared), Multiply(linear, theta)), constant);
  };
  const Number a = quadratic(1, n[0], n[1]);
  const Number b = quadratic(n[2], n[3], n[4]);
  const Number c = quadratic(n[5], n[6], n[7]);
  const Number root = SquareRoot(Subtract(Multiply(b, b), Multiply(Multiply(4, a), c)));
  const Number ratio = Divide(Multiply(2, c), Add(-b, root));
  const Number squared = Multiply(ratio, ratio);
  return Multiply(squared, squared);
}

}  // namespace sizing
