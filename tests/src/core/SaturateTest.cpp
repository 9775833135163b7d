/*
 * Checks integer sums and products that stop at the limits of their type, and counts that stay
 * between 0 and a cap.
 */
#include "core/Saturate.h"

#include <gtest/gtest.h>

#include <climits>

namespace Tovu {
namespace {

TEST(Saturate, SumsAndProductsStopAtTheLimitsAndCountsAtTheCap) {
    EXPECT_EQ(SaturatingAdd(INT_MAX, 1), INT_MAX);
    EXPECT_EQ(SaturatingAdd(INT_MIN, -1), INT_MIN);
    EXPECT_EQ(SaturatingAdd(40, -2), 38);
    EXPECT_EQ(SaturatingAdd(INT64_MAX, std::int64_t{1800}), INT64_MAX);
    // INT_MAX / 2 + 1 is 1073741824; doubled it is 2147483648, one more than an int holds.
    EXPECT_EQ(SaturatingMul(INT_MAX / 2 + 1, 2), INT_MAX);
    EXPECT_EQ(SaturatingMul(INT_MIN, 2), INT_MIN);
    EXPECT_EQ(SaturatingMul(-3, 7), -21);
    EXPECT_EQ(AddToCount(kCountCap, 1), kCountCap);
    EXPECT_EQ(AddToCount(kCountCap - 1, INT_MAX), kCountCap);
    // 3 - 10 would be -7; a count stops at 0.
    EXPECT_EQ(AddToCount(3, -10), 0);
    EXPECT_EQ(AddToCount(3, 4), 7);
}

}  // namespace
}  // namespace Tovu
