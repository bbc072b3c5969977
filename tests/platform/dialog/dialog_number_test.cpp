/*
 * Checks ParseDialogNumber on a table of texts. Leading blanks and tabs are skipped, then one
 * optional sign, then decimal digits up to the first other character, with the value reduced
 * modulo 2^16 into int16_t. Texts without a leading digit after the optional sign, and null, read
 * as zero.
 */
#include <gtest/gtest.h>

#include "platform/dialog/private/dialog_number.h"

namespace {

struct NumberCase {
  const char* text;
  int16_t expected;
};

void PrintTo(const NumberCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }

class DialogNumberTable : public ::testing::TestWithParam<NumberCase> {};

TEST_P(DialogNumberTable, ReadsDecimalCutTo16Bits) {
  EXPECT_EQ(ParseDialogNumber(GetParam().text), GetParam().expected) << GetParam().text;
}

// 40000 gives 40000 - 65536 = -25536, and -40000 gives its negation, 25536. Negated text gives the
// negated result, as 2770 and -2770 show.
INSTANTIATE_TEST_SUITE_P(
    Texts, DialogNumberTable,
    ::testing::Values(NumberCase{"12", 12}, NumberCase{"12abc", 12}, NumberCase{"abc", 0},
                      NumberCase{"", 0}, NumberCase{"  -7", -7}, NumberCase{"+5", 5},
                      NumberCase{"-", 0}, NumberCase{"+-5", 0}, NumberCase{"- 5", 0},
                      NumberCase{"1 2", 1}, NumberCase{"\t 8", 8}, NumberCase{"32767", 32767},
                      NumberCase{"32768", -32768}, NumberCase{"40000", -25536},
                      NumberCase{"-40000", 25536}, NumberCase{"65536", 0},
                      NumberCase{"-32768", -32768}, NumberCase{"0012", 12},
                      // 10^29 + 7 is 7 modulo 2^16 (2^16 divides 10^16).
                      NumberCase{"100000000000000000000000000007", 7},
                      NumberCase{"123456789012345678901234567890", 2770},
                      NumberCase{"-123456789012345678901234567890", -2770}));

TEST(DialogNumber, NullTextIsZero) { EXPECT_EQ(ParseDialogNumber(nullptr), 0); }

}  // namespace
