// The number texts on hard cases worked out with exact rational arithmetic
// (number_text_cases.py prints the tables), and on random sweeps against
// texts made from the whole decimal expansion (support/exact_decimal.h).
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>

#include "platform/number_format.h"
#include "support/exact_decimal.h"

namespace velmora {
namespace {

// Exact ties, powers of ten and their neighbours, the ends of the single
// range, subnormals, roundings that carry into the next digit, and plotter
// roundings that lie halfway between two singles.
TEST(NumberTextHardCases, GeneralAndPlotterForms) {
  struct Case {
    float value;
    const char* general;
    const char* plotter;
  };
  const Case cases[] = {
      {0x1.0000080000000p+20f, " 1048576 ", " 1048576"},            // tie, even below
      {0x1.00000a0000000p+20f, " 1048577 ", " 1048577"},            // just above: tie, even below
      {0x1.0000060000000p+20f, " 1048576 ", " 1048576"},            // just below: tie, even below
      {0x1.0000180000000p+20f, " 1048578 ", " 1048578"},            // tie, odd rounds up
      {0x1.00001a0000000p+20f, " 1048578 ", " 1048578"},            // just above: tie, odd rounds up
      {0x1.0000160000000p+20f, " 1048577 ", " 1048577"},            // just below: tie, odd rounds up
      {0x1.e240400000000p+16f, " 123456.2 ", " 123456.2"},          // tie at a quarter
      {0x1.e240420000000p+16f, " 123456.3 ", " 123456.3"},          // just above: tie at a quarter
      {0x1.e2403e0000000p+16f, " 123456.2 ", " 123456.2"},          // just below: tie at a quarter
      {0x1.e240c00000000p+16f, " 123456.8 ", " 123456.8"},          // tie at three quarters, up
      {0x1.e240c20000000p+16f, " 123456.8 ", " 123456.8"},          // just above: tie at three quarters, up
      {0x1.e240be0000000p+16f, " 123456.7 ", " 123456.7"},          // just below: tie at three quarters, up
      {0x1.78c2960000000p+23f, " 1.234568E+07 ", " 1.234568E+07"},  // tie of a whole number
      {0x1.78c2980000000p+23f, " 1.234568E+07 ", " 1.234568E+07"},  // just above: tie of a whole number
      {0x1.78c2940000000p+23f, " 1.234567E+07 ", " 1.234567E+07"},  // just below: tie of a whole number
      {0x1.fffffe0000000p+23f, " 1.677722E+07 ", " 1.677722E+07"},  // largest odd whole single
      {0x1.0000000000000p+24f, " 1.677722E+07 ", " 1.677722E+07"},  // just above: largest odd whole single
      {0x1.fffffc0000000p+23f, " 1.677721E+07 ", " 1.677721E+07"},  // just below: largest odd whole single
      {0x1.312d000000000p+23f, " 1E+07 ", " 1E+07"},                // tie that carries into 1E+07
      {0x1.312d020000000p+23f, " 1E+07 ", " 1E+07"},       // just above: tie that carries into 1E+07
      {0x1.312cfe0000000p+23f, " 9999999 ", " 9999999"},   // just below: tie that carries into 1E+07
      {0x1.0000000000000p-1f, " .5 ", " .5"},              // half
      {0x1.0000020000000p-1f, " .5000001 ", " .5000001"},  // just above: half
      {0x1.fffffe0000000p-2f, " .5 ", " .5"},              // just below: half
      {0x1.0000000000000p-10f, " 9.765625E-04 ", " 9.765625E-04"},  // power of two
      {0x1.0000020000000p-10f, " 9.765626E-04 ", " 9.765626E-04"},  // just above: power of two
      {0x1.fffffe0000000p-11f, " 9.765624E-04 ", " 9.765624E-04"},  // just below: power of two
      {0x1.0000000000000p-20f, " 9.536743E-07 ", " 9.536743E-07"},  // power of two with many digits
      {0x1.0000020000000p-20f, " 9.536744E-07 ",
       " 9.536744E-07"},  // just above: power of two with many digits
      {0x1.fffffe0000000p-21f, " 9.536743E-07 ",
       " 9.536743E-07"},  // just below: power of two with many digits
      {0x1.0000020000000p+24f, " 1.677722E+07 ",
       " 1.677722E+07"},  // just above: power of two above seven digits
      {0x1.0000000000000p+100f, " 1.267651E+30 ", " 1.267651E+30"},   // large power of two
      {0x1.0000020000000p+100f, " 1.267651E+30 ", " 1.267651E+30"},   // just above: large power of two
      {0x1.fffffe0000000p+99f, " 1.267651E+30 ", " 1.267651E+30"},    // just below: large power of two
      {0x1.0000000000000p-149f, " 1.401298E-45 ", " 1E-45"},          // 1E-45
      {0x1.0000000000000p-148f, " 2.802597E-45 ", " 3E-45"},          // above 1E-45
      {0x1.c000000000000p-147f, " 9.809089E-45 ", " 1E-44"},          // 1E-44
      {0x1.0000000000000p-146f, " 1.121039E-44 ", " 1.1E-44"},        // above 1E-44
      {0x1.8000000000000p-147f, " 8.407791E-45 ", " 8E-45"},          // below 1E-44
      {0x1.b38fb80000000p-127f, " 9.999999E-39 ", " 1E-38"},          // 1E-38
      {0x1.b38fbc0000000p-127f, " 1E-38 ", " 1E-38"},                 // above 1E-38
      {0x1.b38fb40000000p-127f, " 9.999998E-39 ", " 9.999998E-39"},   // below 1E-38
      {0x1.1039d40000000p-123f, " 1E-37 ", " 1E-37"},                 // 1E-37
      {0x1.1039d60000000p-123f, " 1E-37 ", " 1E-37"},                 // above 1E-37
      {0x1.1039d20000000p-123f, " 9.999999E-38 ", " 9.999999E-38"},   // below 1E-37
      {0x1.b7cdfe0000000p-34f, " 1E-10 ", " 1E-10"},                  // 1E-10
      {0x1.b7ce000000000p-34f, " 1E-10 ", " 1E-10"},                  // above 1E-10
      {0x1.b7cdfc0000000p-34f, " 9.999999E-11 ", " 9.999999E-11"},    // below 1E-10
      {0x1.5798ee0000000p-27f, " 1E-08 ", " 1E-08"},                  // 1E-8
      {0x1.5798f00000000p-27f, " 1E-08 ", " 1E-08"},                  // above 1E-8
      {0x1.5798ec0000000p-27f, " 9.999999E-09 ", " 9.999999E-09"},    // below 1E-8
      {0x1.ad7f2a0000000p-24f, " .0000001 ", " .0000001"},            // 1E-7
      {0x1.ad7f2c0000000p-24f, " .0000001 ", " .0000001"},            // above 1E-7
      {0x1.ad7f280000000p-24f, " 9.999999E-08 ", " 9.999999E-08"},    // below 1E-7
      {0x1.4f8b580000000p-17f, " .00001 ", " .00001"},                // 1E-5
      {0x1.4f8b5a0000000p-17f, " .00001 ", " .00001"},                // above 1E-5
      {0x1.4f8b560000000p-17f, " 9.999999E-06 ", " 9.999999E-06"},    // below 1E-5
      {0x1.a36e2e0000000p-14f, " .0001 ", " .0001"},                  // 1E-4
      {0x1.a36e300000000p-14f, " .0001 ", " .0001"},                  // above 1E-4
      {0x1.a36e2c0000000p-14f, " 9.999999E-05 ", " 9.999999E-05"},    // below 1E-4
      {0x1.99999a0000000p-4f, " .1 ", " .1"},                         // 1E-1
      {0x1.99999c0000000p-4f, " .1 ", " .1"},                         // above 1E-1
      {0x1.9999980000000p-4f, " 9.999999E-02 ", " 9.999999E-02"},     // below 1E-1
      {0x1.0000000000000p+0f, " 1 ", " 1"},                           // 1E0
      {0x1.0000020000000p+0f, " 1 ", " 1"},                           // above 1E0
      {0x1.fffffe0000000p-1f, " .9999999 ", " .9999999"},             // below 1E0
      {0x1.4000000000000p+3f, " 10 ", " 10"},                         // 1E1
      {0x1.4000020000000p+3f, " 10 ", " 10"},                         // above 1E1
      {0x1.3ffffe0000000p+3f, " 9.999999 ", " 9.999999"},             // below 1E1
      {0x1.e848000000000p+19f, " 1000000 ", " 1000000"},              // 1E6
      {0x1.e848020000000p+19f, " 1000000 ", " 1000000"},              // above 1E6
      {0x1.e847fe0000000p+19f, " 999999.9 ", " 999999.9"},            // below 1E6
      {0x1.7d78400000000p+26f, " 1E+08 ", " 1E+08"},                  // 1E8
      {0x1.7d78420000000p+26f, " 1E+08 ", " 1E+08"},                  // above 1E8
      {0x1.7d783e0000000p+26f, " 9.999999E+07 ", " 9.999999E+07"},    // below 1E8
      {0x1.2a05f20000000p+33f, " 1E+10 ", " 1E+10"},                  // 1E10
      {0x1.2a05f40000000p+33f, " 1E+10 ", " 1E+10"},                  // above 1E10
      {0x1.2a05f00000000p+33f, " 9.999999E+09 ", " 9.999999E+09"},    // below 1E10
      {0x1.0f0cf00000000p+73f, " 1E+22 ", " 1E+22"},                  // 1E22
      {0x1.0f0cf20000000p+73f, " 1E+22 ", " 1E+22"},                  // above 1E22
      {0x1.0f0cee0000000p+73f, " 9.999999E+21 ", " 9.999999E+21"},    // below 1E22
      {0x1.52d02c0000000p+76f, " 1E+23 ", " 1E+23"},                  // 1E23
      {0x1.52d02e0000000p+76f, " 1E+23 ", " 1E+23"},                  // above 1E23
      {0x1.52d02a0000000p+76f, " 9.999999E+22 ", " 9.999999E+22"},    // below 1E23
      {0x1.93e5940000000p+99f, " 1E+30 ", " 1E+30"},                  // 1E30
      {0x1.93e5960000000p+99f, " 1E+30 ", " 1E+30"},                  // above 1E30
      {0x1.93e5920000000p+99f, " 9.999999E+29 ", " 9.999999E+29"},    // below 1E30
      {0x1.2ced320000000p+126f, " 1E+38 ", " 1E+38"},                 // 1E38
      {0x1.2ced340000000p+126f, " 1E+38 ", " 1E+38"},                 // above 1E38
      {0x1.2ced300000000p+126f, " 9.999999E+37 ", " 9.999999E+37"},   // below 1E38
      {0x1.fffffe0000000p+127f, " 3.402823E+38 ", " 3.402823E+38"},   // largest single
      {-0x1.fffffe0000000p+127f, "-3.402823E+38 ", "-3.402823E+38"},  // largest single
      {0x1.0000000000000p-126f, " 1.175494E-38 ", " 1.175494E-38"},   // smallest normal
      {0x1.fffffc0000000p-127f, " 1.175494E-38 ", " 1.175494E-38"},   // largest subnormal
      {0x1.8000000000000p-148f, " 4.203895E-45 ", " 4E-45"},          // three smallest subnormals
      {0x1.2345000000000p-133f, " 1.044878E-40 ", " 1.04488E-40"},    // subnormal
      {0x1.0000000000000p-127f, " 5.877472E-39 ", " 5.877472E-39"},   // half the smallest normal
      {0x1.869ffe0000000p+16f, " 99999.99 ", " 99999.99"},            // nines to 1E+05
      {0x1.3c0ca20000000p+0f, " 1.234568 ", " 1.234568"},             // rounds the seventh digit up
      {-0x1.ba78100000000p+1f, "-3.456789 ", "-3.456789"},            // negative, rounds down
      {0x1.00038c0000000p+33f, " 8.590399E+09 ",
       " 8.5904E+09"},  // halfway between singles, reads back as the even one
      {0x1.00038e0000000p+33f, " 8.590401E+09 ", " 8.590401E+09"},  // odd neighbour of a halfway case
      {0x1.0008700000000p+33f, " 8.591041E+09 ",
       " 8.59104E+09"},  // halfway between singles, reads back as the even one
      {0x1.0008720000000p+33f, " 8.591042E+09 ", " 8.591042E+09"},  // odd neighbour of a halfway case
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hexfloat << c.value);
    EXPECT_EQ(generalNumber(c.value), c.general);
    EXPECT_EQ(plotterNumber(c.value), c.plotter);
  }
}

// Ties away from zero in fixed and exponent fields, values whose digits no
// longer fit 64 bits, the ends of the double range, long exponent fields.
TEST(NumberTextHardCases, PictureFields) {
  struct Case {
    const char* picture;
    double value;
    const char* expected;
  };
  const Case cases[] = {
      {"##.##", 0x1.0000000000000p-3, " 0.13"},
      {"##.##", 0x1.8000000000000p-2, " 0.38"},
      {"##.##", -0x1.8000000000000p-2, "-0.38"},
      {"##.##", 0x1.0147ae147ae14p+0, " 1.00"},
      {"##.##", 0x1.47ae147ae147bp-8, " 0.01"},
      {"##.##", 0x1.47ae147ae147ap-8, " 0.00"},
      {"##.##", 0x1.3fd70a3d70a3dp+3, " 9.99"},
      {"##.##", 0x0.0000000000001p-1022, " 0.00"},
      {"##.##", -0x0.0000000000001p-1022, " 0.00"},
      {"##.##", 0x1.1c37937e08000p+53, "%10000000000000000.00"},
      {"##.##", 0x1.0624dd2f1a9fcp+54, "%18446744073709552.00"},
      {"##.##", 0x1.0624dd2f1a9fdp+54, "%18446744073709556.00"},
      {"##.##", 0x1.6345785d8a000p+56, "%100000000000000000.00"},
      {"##.##", 0x1.fffffffffffffp+1023,
       "%179769313486231570814527423731704356798070567525844996598917476803157260780028538760589558632766878171540458953514382464234321326889464182768467546703537516986049910576551282076245490090389328944075868508455133942304583236903222948165808559332123348274797826204144723168738177180919299881250404026184124858368.00"},
      {"  x.## =", 0x1.47ae147ae147bp-8, "  x.01 ="},
      {"  x.## =", 0x1.fd70a3ce73378p-1, "  x.99 ="},
      {"##) ", 0x1.0000000000000p-1, " 1) "},
      {"##) ", 0x1.8000000000000p+0, " 2) "},
      {"##) ", 0x1.4000000000000p+1, " 3) "},
      {"##) ", 0x1.8e00000000000p+6, "%100) "},
      {"(##.##^^^^ )", 0x1.2000000000000p+0, "( 1.13E+00 )"},
      {"(##.##^^^^ )", -0x1.2000000000000p+0, "(-1.13E+00 )"},
      {"(##.##^^^^ )", 0x1.1d70a3d70a3d7p+0, "( 1.11E+00 )"},
      {"(##.##^^^^ )", 0x1.3fd70a3d70a3dp+3, "( 9.99E+00 )"},
      {"(##.##^^^^ )", 0x1.0000000000000p-10, "( 9.77E-04 )"},
      {"(##.##^^^^ )", 0x1.fffffffffffffp+1023, "(%1.80E+308 )"},
      {"(##.##^^^^ )", 0x0.0000000000001p-1022, "(%4.94E-324 )"},
      {"(##.##^^^^ )", 0x1.0000000000000p-1022, "(%2.23E-308 )"},
      {"(##.##^^^^ )", 0x1.17f7d4ed8c33ep-329, "( 1.00E-99 )"},
      {"(##.##^^^^ )", 0x1.17d3feeef7033p-329, "(%9.99E-100 )"},
      {"(##.##^^^^ )", 0x1.247cdbe3e95f2p+332, "(%1.00E+100 )"},
      {"##.################^^^^", 0x1.999999999999ap-4, " 1.0000000000000001E-01"},
      {"##.#################^^^^", 0x1.999999999999ap-4, " 1.00000000000000006E-01"},
      {"##.################^^^^", 0x0.0000000000001p-1022, "%4.9406564584124654E-324"},
      {"#.##################", 0x1.999999999999ap-4, "0.100000000000000006"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(pictureNumber(c.picture, c.value), c.expected)
        << c.picture << " " << std::hexfloat << c.value;
  }
}

void expectLikeExpansion(float v) {
  ASSERT_EQ(generalNumber(v), reference::generalText(v)) << std::hexfloat << v;
  ASSERT_EQ(plotterNumber(v), reference::plotterText(v)) << std::hexfloat << v;
}

// Every bit pattern of a finite single equally likely: every binade.
TEST(NumberTextSweep, RandomSinglesMatchExpansion) {
  std::mt19937 random(1103515245);
  for (int i = 0; i < 40000; ++i) {
    const float v = std::bit_cast<float>(static_cast<uint32_t>(random()));
    if (std::isfinite(v)) expectLikeExpansion(v);
  }
}

// Values like those of the plots and the plotter's page: lifetimes with two
// decimals, fractions, page units in thousandths; and short binary
// fractions, whose expansions end early and so meet exact ties.
TEST(NumberTextSweep, PlotValuesAndTiesMatchExpansion) {
  std::mt19937 random(8000);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  for (int i = 0; i < 20000; ++i) {
    expectLikeExpansion(static_cast<float>(std::round(unit(random) * 150000.0) / 100.0));
    expectLikeExpansion(static_cast<float>(unit(random)));
    expectLikeExpansion(static_cast<float>(std::round(unit(random) * 1e7) / 1000.0));
    const auto m = static_cast<float>(random() % (1u << 24));
    expectLikeExpansion(std::ldexp(m, static_cast<int>(random() % 40) - 20));
  }
}

}  // namespace
}  // namespace velmora
