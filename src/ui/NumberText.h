#pragma once
#include <string>

/// A float written as the screens show numbers: as few significant digits as the single-precision
/// value needs (at most 7), plain digits while the decimal exponent lies in [-4, 7), else exponent
/// form with an upper-case E and a signed two-digit exponent: 1.5 -> "1.5", 100 -> "100",
/// 12345678 -> "1.234568E+07".
std::string GeneralNumberText(float value);
