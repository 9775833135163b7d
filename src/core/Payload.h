#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <variant>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/Math.h"

namespace Tovu {

class Payload;

// A callback carried by a payload (panel opening hands its callbacks over this way); it gets
// the arguments of its call as a payload of their own.
using PayloadCallback = std::function<void(const Payload& args)>;

// One element: null, boolean, 32-bit integer, text, world position or callback.
using PayloadValue =
    std::variant<std::monostate, bool, std::int32_t, std::string, Engine::Vector3, PayloadCallback>;

// A payload element missing or of another kind than the reader expects.
class PayloadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The ordered values a message carries. Elements live inline, so building and sending a
// payload needs no heap (short texts included); the message table never needs more than a
// handful.
class Payload {
public:
    static constexpr std::size_t kCapacity = 8;

    Payload() = default;
    Payload(std::initializer_list<PayloadValue> values);

    // The one payload of every message that carries nothing.
    static const Payload& Empty();

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    // Throws std::length_error past kCapacity: a payload layout is fixed by its message.
    void Add(PayloadValue value);

    // Element i, or PayloadError when there is none.
    const PayloadValue& At(std::size_t i) const;
    bool IsNull(std::size_t i) const;

    // Typed reads; each throws PayloadError naming the element and the kinds involved.
    bool GetBool(std::size_t i) const { return Get<bool>(i); }
    std::int32_t GetInt(std::size_t i) const { return Get<std::int32_t>(i); }
    const std::string& GetString(std::size_t i) const { return Get<std::string>(i); }
    const Engine::Vector3& GetPosition(std::size_t i) const { return Get<Engine::Vector3>(i); }
    const PayloadCallback& GetCallback(std::size_t i) const { return Get<PayloadCallback>(i); }

    template <class T>
    const T& Get(std::size_t i) const {
        const PayloadValue& v = At(i);
        if (const T* t = std::get_if<T>(&v))
            return *t;
        throw PayloadError(fmt::format("element {} is {}, expected {}", i, KindName(v.index()),
                                       KindName(PayloadValue(T{}).index())));
    }

    static std::string_view KindName(std::size_t variantIndex);

private:
    std::array<PayloadValue, kCapacity> values_{};
    std::size_t size_ = 0;
};

// Runs `body` (which reads a payload) inside the guard every handler uses: a malformed payload
// is logged as `prefix` ("参数错误", "参数错误：" or "参数错误:") followed by the failure text,
// and otherwise ignored. Returns false when the body failed.
template <class F>
bool GuardPayload(std::string_view prefix, F&& body) {
    try {
        body();
        return true;
    } catch (const std::exception& e) {
        Engine::Log::Error("{}{}", prefix, e.what());
        return false;
    }
}

// Reads the first sizeof...(T) elements into `out...` inside the guard; on a malformed payload
// logs and leaves every output untouched.
template <class... T>
bool TryUnpack(const Payload& payload, std::string_view prefix, T&... out) {
    return GuardPayload(prefix, [&] {
        [&]<std::size_t... I>(std::index_sequence<I...>) {
            std::tuple<T...> values{payload.Get<T>(I)...};
            std::tie(out...) = std::move(values);
        }
        (std::index_sequence_for<T...>{});
    });
}

}  // namespace Tovu
