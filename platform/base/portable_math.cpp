#include "platform/base/portable_math.h"

#include <cmath>

namespace platform {

namespace {

// pi/2 in two parts: the first with its low 20 bits zero, so that k * kPiOver2High is exact for
// every k below 2^20, the second the rest.
constexpr double kPiOver2High = 1.57079632673412561417e+00;
constexpr double kPiOver2Low = 6.07710050650619224932e-11;
constexpr double kTwoOverPi = 6.36619772367581382433e-01;
constexpr double kTwoPi = 6.28318530717958623200e+00;
// Beyond this k * kPiOver2High is no longer exact; such angles are first cut down by whole turns.
constexpr double kLargeAngle = 1.0e6;

// Minimax polynomials on [-pi/4, pi/4], as in the classic fdlibm kernels.
double KernelSin(double x) {
  const double z = x * x;
  const double r = 8.33333333332248946124e-03 +
                   z * (-1.98412698298579493134e-04 +
                        z * (2.75573137070700676789e-06 +
                             z * (-2.50507602534068634195e-08 + z * 1.58969099521155010221e-10)));
  return x + (z * x) * (-1.66666666666666324348e-01 + z * r);
}

double KernelCos(double x) {
  const double z = x * x;
  const double r =
      z * (4.16666666666666019037e-02 +
           z * (-1.38888888888741095749e-03 +
                z * (2.48015872894767294178e-05 +
                     z * (-2.75573143513906633035e-07 +
                          z * (2.08757232129817482790e-09 + z * -1.13596475577881948265e-11)))));
  const double half = 0.5 * z;
  const double w = 1.0 - half;
  return w + (((1.0 - w) - half) + z * r);
}

// The angle as k quarter turns plus a remainder in about [-pi/4, pi/4]; k modulo 4 comes back.
int Reduce(double x, double& remainder) {
  // fmod is exact in every C library: whole turns come off without rounding.
  if (std::fabs(x) > kLargeAngle) x = std::fmod(x, kTwoPi);
  const double k = std::floor(x * kTwoOverPi + 0.5);
  remainder = (x - k * kPiOver2High) - k * kPiOver2Low;
  return static_cast<int>(static_cast<long long>(k) & 3);
}

}  // namespace

double PortableSin(double radians) {
  if (!std::isfinite(radians)) return radians - radians;  // NaN, as the C library gives
  if (radians == 0) return radians;                       // keeps the sign of zero
  double r = 0;
  switch (Reduce(radians, r)) {
    case 0:
      return KernelSin(r);
    case 1:
      return KernelCos(r);
    case 2:
      return -KernelSin(r);
    default:
      return -KernelCos(r);
  }
}

double PortableCos(double radians) {
  if (!std::isfinite(radians)) return radians - radians;
  double r = 0;
  switch (Reduce(radians, r)) {
    case 0:
      return KernelCos(r);
    case 1:
      return -KernelSin(r);
    case 2:
      return -KernelCos(r);
    default:
      return KernelSin(r);
  }
}

float PortableSin(float radians) {
  return static_cast<float>(PortableSin(static_cast<double>(radians)));
}

float PortableCos(float radians) {
  return static_cast<float>(PortableCos(static_cast<double>(radians)));
}

}  // namespace platform
