#pragma once
#include <algorithm>
#include <concepts>
#include <cstdint>
#include <limits>

namespace Tovu {

// The most any counter or balance of the player holds. Nine digits fit every label, and a match,
// a reward or a level number (wins + 1) on top of it can never leave the range of an int.
inline constexpr int kCountCap = 999'999'999;

// a + b, stopping at the limits of the type instead of overflowing.
template <std::signed_integral T>
constexpr T SaturatingAdd(T a, T b) {
    T sum{};
    if (!__builtin_add_overflow(a, b, &sum))
        return sum;
    return b > 0 ? std::numeric_limits<T>::max() : std::numeric_limits<T>::min();
}

// a × b, stopping at the limits of the type instead of overflowing.
template <std::signed_integral T>
constexpr T SaturatingMul(T a, T b) {
    T product{};
    if (!__builtin_mul_overflow(a, b, &product))
        return product;
    return (a < 0) == (b < 0) ? std::numeric_limits<T>::max() : std::numeric_limits<T>::min();
}

// A count or balance after adding `amount`: held to 0 ... kCountCap.
constexpr int AddToCount(int count, int amount) {
    return std::clamp(SaturatingAdd(count, amount), 0, kCountCap);
}

}  // namespace Tovu
