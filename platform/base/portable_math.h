// Sine and cosine computed the same way on every platform. The C library's own differ in the last
// bit between glibc (the native builds) and musl (the browser build), and compilers fold calls
// with constant arguments with yet another library, so state computed from them drifts apart
// between builds of one program. These use only additions, multiplications and IEEE rounding, in
// double precision, and round once at the end: the same bits everywhere, within an ulp of the
// exact value for the angles a game uses (well below a million radians).
#pragma once

namespace platform {

float PortableSin(float radians);
float PortableCos(float radians);
double PortableSin(double radians);
double PortableCos(double radians);

}  // namespace platform
