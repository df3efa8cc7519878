// Fixed HP-GL instruction tables of the plotter driver: tick marks, point
// symbols and line types. Data only; the driver picks an entry by number.
#pragma once

#include <array>
#include <string_view>

namespace velmora {

// Tick marks, drawn from the current pen position and back (page units).
inline constexpr std::string_view kTickUp = "PD;PR0,.08;PU;PR0,-.08;";
inline constexpr std::string_view kTickDown = "PD;PR0,-.08;PU;PR0,.08;";
inline constexpr std::string_view kTickRight = "PD;PR.08,0;PU;PR-.08,0;";
inline constexpr std::string_view kTickLeft = "PD;PR-.08,0;PU;PR.08,0;";

// Instructions sent after the move to each point of a point set, relative to
// the point; entry k is symbol k, entry 0 (no symbol) is empty. Symbols 5 and
// 6 are two instructions sent on one line.
inline constexpr std::array<std::string_view, 7> pointSymbols = {
    "",
    "CI.030,30;",
    "PR-.040,.000;PD;AR.040,.000,-270,30;AR-.008,.032,240,30;PU;",
    "PR-.036,.020;PD.072,.000,-.036,-.062,-.036,.062;PU;",
    "PR-.024,-.024;PD.048,.000,.000,.048,-.048,.000,.000,-.048;PU;",
    "PR-.028,.040;PD.010,-.032,-.028,-.022,.036,.000,.010,-.032,.010,.032,.036,.000,-.028,.022,"
    ".010,.032;PD-.028,-.020,-.028,.020;PU;",
    "PR.000,-.048;PD-.014,.024,-.026,.000,.012,.024,-.012,.024,.026,.000,.014,.024;"
    "PD.014,-.024,.026,.000,-.012,-.024,.012,-.024,-.026,.000,-.014,-.024;PU;",
};

// Line type sent when a line set starts; entry k is line set code -k. Code -7
// (a text record) sends none.
inline constexpr std::array<std::string_view, 7> lineTypes = {
    "", "LT;", "LT2;", "LT1,1;", "LT4;", "LT5;", "LT6;",
};

inline constexpr int kSymbolCount = 6;
inline constexpr int kLineTypeCount = 6;
inline constexpr int kTextRecordCode = 7;  // line set code -7

}  // namespace velmora
