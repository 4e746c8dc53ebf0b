/*
 * Converts between millimetres and inches, with inches as float and millimetres as double.
 */
#pragma once

namespace reportengine {

constexpr double kMmPerInch = 25.4;
constexpr double kMmPerPoint = 25.4 / 72.0;

inline float mmToInches(double mm) { return static_cast<float>(mm / kMmPerInch); }
inline double inchesToMm(float inches) { return static_cast<double>(inches) * kMmPerInch; }

}
