#pragma once
// The one number form of every JSON writer, and JSON values compared by meaning: the free JSON of
// the search-engine resources, the generated clients and the normalized JSON attributes share them,
// so that what one writes another reads back as the same value and calls equal.
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace common {

// Appends the shortest digits that read back as `v`: plain decimal for 0 and for magnitudes from
// 1e-6 up to 2^53, exponent form with as few exponent digits as needed otherwise (1e-7, 1.5e+21,
// 1.152921504606847e+18). From 2^53 on, shortest digits padded with zeros would name another
// integer (2^60 as 1152921504606847000), and readers that keep 64-bit integers take them as such;
// below 2^53 the plain form of a whole double is that integer exactly. False for NaN and infinities.
bool AppendJsonDouble(std::string& out, double v);

// One text per number value, equal exactly where JsonDeepEqual finds two numbers equal: a whole
// value that fits 64 bits in decimal (the double 2^60 as 1152921504606846976, -0 as 0), any other
// in the form of AppendJsonDouble.
std::string JsonNumberText(const nlohmann::json& number);

// Deep equality of decoded JSON. Numbers are equal when they have the same value, without rounding
// either side: 1, 1.0 and 1e0 are equal, 1e21 and 1000000000000000000000 are equal, the integer
// 1152921504606846976 equals the double 2^60, but the integers 9007199254740993 and
// 9007199254740992 differ, and so do 9007199254740993 and the double 2^53 (a comparison through the
// nearest double would make both of them equal to it and equality intransitive). 0 and -0 are
// equal. Map key order plays no part; values of different kinds are never equal (1 and "1").
bool JsonDeepEqual(const nlohmann::json& a, const nlohmann::json& b);

}  // namespace common
