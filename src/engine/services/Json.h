#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

// JSON for plain records (saves, content, HTTP bodies) on nlohmann::ordered_json.
//
//     struct Reward { int coins = 0; float chance = 0.5f; Kind kind = Kind::Gold; std::vector<int> tiles; };
//     KEMET_JSON_RECORD(Reward, coins, chance, kind, tiles)   // at namespace scope, same namespace as Reward
//
//     std::string text = engine::ToJson(reward);              // {"coins":3,"chance":0.5,"kind":1,"tiles":[]}
//     engine::JsonResult<Reward> read = engine::FromJson<Reward>(text);
//     if (!read) engine::Log::Error(read.error);
//
// Writing: keys in declaration order, enums as their integer value, floats in the shortest text that
// reads back to the same float (0.1f is 0.1), non-finite floats as null (JSON has no NaN), vectors as
// arrays, std::optional as the value or null, std::map<std::string, T> as an object, records nested.
// Reading: keys in any order, unknown keys ignored, a missing key keeps the field's default, and a value
// of the wrong type (or an integer out of the field's range) fails the whole read with the field's path.

namespace engine {

using Json = nlohmann::ordered_json;

template <class T>
struct JsonResult {
    std::optional<T> value;
    std::string error;  // empty on success

    explicit operator bool() const { return value.has_value(); }
};

// A value that does not fit the field it is read into. Only seen inside FromJson, which turns it into
// JsonResult::error; code calling from_json directly catches it.
class JsonError : public std::runtime_error {
  public:
    JsonError(std::string path, std::string message);

    const std::string& Path() const { return path_; }  // "items[2].count", empty at the top
    const std::string& Message() const { return message_; }

  private:
    std::string path_;
    std::string message_;
};

namespace json_detail {

Json FloatToJson(float value);
// nlohmann's dump, except that floating-point numbers are written as std::to_chars writes them: the
// shortest text that reads back the same (1 rather than 1.0, 1e+20 rather than 100000000000000000000.0).
std::string Dump(const Json& json);
[[noreturn]] void WrongType(const Json& json, const char* expected);
[[noreturn]] void OutOfRange(const Json& json, const std::string& range);
JsonError WithParent(const std::string& parent, const JsonError& inner);
std::string CleanMessage(const char* what);
void RequireObject(const Json& json);

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

template <class T>
struct IsStringMap : std::false_type {};
template <class T, class C, class A>
struct IsStringMap<std::map<std::string, T, C, A>> : std::true_type {};

template <class T>
Json Write(const T& value) {
    if constexpr (std::is_same_v<T, bool>) {
        return Json(value);
    } else if constexpr (std::is_same_v<T, float>) {
        return FloatToJson(value);
    } else if constexpr (std::is_enum_v<T>) {
        return Json(static_cast<std::underlying_type_t<T>>(value));
    } else if constexpr (std::is_arithmetic_v<T>) {
        return Json(value);
    } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
        return Json(std::string(std::string_view(value)));
    } else if constexpr (IsVector<T>::value) {
        Json array = Json::array();
        // Through value_type so std::vector<bool>'s proxies convert too.
        for (const auto& item : value)
            array.push_back(Write<typename T::value_type>(item));
        return array;
    } else if constexpr (IsOptional<T>::value) {
        return value.has_value() ? Write(*value) : Json(nullptr);
    } else if constexpr (IsStringMap<T>::value) {
        Json object = Json::object();
        for (const auto& [key, item] : value)
            object[key] = Write(item);
        return object;
    } else {
        return Json(value);  // a record: to_json from KEMET_JSON_RECORD
    }
}

template <class T>
[[noreturn]] void IntegerOutOfRange(const Json& json) {
    OutOfRange(json, std::to_string(+std::numeric_limits<T>::min()) + " to " +
                         std::to_string(+std::numeric_limits<T>::max()));
}

template <class T>
void ReadInteger(const Json& json, T& out) {
    if (json.is_number_unsigned()) {
        const uint64_t u = json.get<uint64_t>();
        if (!std::in_range<T>(u)) IntegerOutOfRange<T>(json);
        out = static_cast<T>(u);
    } else if (json.is_number_integer()) {
        const int64_t s = json.get<int64_t>();
        if (!std::in_range<T>(s)) IntegerOutOfRange<T>(json);
        out = static_cast<T>(s);
    } else if (json.is_number_float()) {
        // 3.0 from another writer is fine; 3.5 is not a whole number.
        const double d = json.get<double>();
        if (std::trunc(d) != d) WrongType(json, "a whole number");
        if (!(d >= -9223372036854775808.0 && d < 9223372036854775808.0) ||
            !std::in_range<T>(static_cast<int64_t>(d))) {
            IntegerOutOfRange<T>(json);
        }
        out = static_cast<T>(static_cast<int64_t>(d));
    } else {
        WrongType(json, "a whole number");
    }
}

template <class T>
void Read(const Json& json, T& out) {
    if constexpr (std::is_same_v<T, bool>) {
        if (!json.is_boolean()) WrongType(json, "true or false");
        out = json.get<bool>();
    } else if constexpr (std::is_floating_point_v<T>) {
        if (!json.is_number()) WrongType(json, "a number");
        const double d = json.get<double>();
        if constexpr (std::is_same_v<T, float>) {
            // Past FLT_MAX plus half a step the value would round to infinity.
            static const double kLimit = std::numeric_limits<float>::max() + std::ldexp(1.0, 103);
            if (std::abs(d) >= kLimit) OutOfRange(json, "too large for a float");
        }
        out = static_cast<T>(d);
    } else if constexpr (std::is_enum_v<T>) {
        std::underlying_type_t<T> raw{};
        ReadInteger(json, raw);
        out = static_cast<T>(raw);
    } else if constexpr (std::is_integral_v<T>) {
        ReadInteger(json, out);
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!json.is_string()) WrongType(json, "a string");
        out = json.get_ref<const std::string&>();
    } else if constexpr (IsVector<T>::value) {
        if (!json.is_array()) WrongType(json, "an array");
        T items;
        items.reserve(json.size());
        for (std::size_t i = 0; i < json.size(); ++i) {
            typename T::value_type item{};
            try {
                Read(json[i], item);
            } catch (const JsonError& e) {
                throw WithParent("[" + std::to_string(i) + "]", e);
            }
            items.push_back(std::move(item));
        }
        out = std::move(items);
    } else if constexpr (IsOptional<T>::value) {
        if (json.is_null()) {
            out.reset();
        } else {
            typename T::value_type item{};
            Read(json, item);
            out = std::move(item);
        }
    } else if constexpr (IsStringMap<T>::value) {
        if (!json.is_object()) WrongType(json, "an object");
        T items;
        for (const auto& [key, element] : json.items()) {
            typename T::mapped_type item{};
            try {
                Read(element, item);
            } catch (const JsonError& e) {
                throw WithParent(key, e);
            }
            items[key] = std::move(item);
        }
        out = std::move(items);
    } else {
        json.get_to(out);  // a record: from_json from KEMET_JSON_RECORD
    }
}

template <class T>
void ReadField(const Json& object, const char* name, T& out) {
    const auto it = object.find(name);
    if (it == object.end()) return;
    try {
        Read(*it, out);
    } catch (const JsonError& e) {
        throw WithParent(name, e);
    }
}

}  // namespace json_detail

// Compact, on one line.
template <class T>
std::string ToJson(const T& value) {
    return json_detail::Dump(json_detail::Write(value));
}

// Never throws: bad text, a wrong type or a bad value gives an empty value and the reason.
template <class T>
JsonResult<T> FromJson(std::string_view text) {
    JsonResult<T> result;
    try {
        const Json json = Json::parse(text.begin(), text.end());
        T value{};
        json_detail::Read(json, value);
        result.value = std::move(value);
    } catch (const JsonError& e) {
        result.error = e.what();
    } catch (const std::exception& e) {
        result.error = json_detail::CleanMessage(e.what());
    } catch (...) {
        result.error = "unknown error while reading JSON";
    }
    return result;
}

}  // namespace engine

// Calls m(field) for each field, up to 256 of them (C++20 __VA_OPT__ recursion).
#define KEMET_JSON_PARENS ()
#define KEMET_JSON_EXPAND(...) \
    KEMET_JSON_EXPAND4(KEMET_JSON_EXPAND4(KEMET_JSON_EXPAND4(KEMET_JSON_EXPAND4(__VA_ARGS__))))
#define KEMET_JSON_EXPAND4(...) \
    KEMET_JSON_EXPAND3(KEMET_JSON_EXPAND3(KEMET_JSON_EXPAND3(KEMET_JSON_EXPAND3(__VA_ARGS__))))
#define KEMET_JSON_EXPAND3(...) \
    KEMET_JSON_EXPAND2(KEMET_JSON_EXPAND2(KEMET_JSON_EXPAND2(KEMET_JSON_EXPAND2(__VA_ARGS__))))
#define KEMET_JSON_EXPAND2(...) \
    KEMET_JSON_EXPAND1(KEMET_JSON_EXPAND1(KEMET_JSON_EXPAND1(KEMET_JSON_EXPAND1(__VA_ARGS__))))
#define KEMET_JSON_EXPAND1(...) __VA_ARGS__
#define KEMET_JSON_FOR_EACH(m, ...) __VA_OPT__(KEMET_JSON_EXPAND(KEMET_JSON_FOR_EACH_STEP(m, __VA_ARGS__)))
#define KEMET_JSON_FOR_EACH_STEP(m, first, ...) \
    m(first) __VA_OPT__(KEMET_JSON_FOR_EACH_AGAIN KEMET_JSON_PARENS(m, __VA_ARGS__))
#define KEMET_JSON_FOR_EACH_AGAIN() KEMET_JSON_FOR_EACH_STEP

#define KEMET_JSON_WRITE_FIELD(field) kemetJson[#field] = ::engine::json_detail::Write(kemetValue.field);
#define KEMET_JSON_READ_FIELD(field) ::engine::json_detail::ReadField(kemetJson, #field, kemetValue.field);

// Defines to_json / from_json for a plain struct; place it after the struct, in the struct's namespace.
#define KEMET_JSON_RECORD(Type, ...)                                                            \
    [[maybe_unused]] inline void to_json(::engine::Json& kemetJson, const Type& kemetValue) {   \
        (void)kemetValue;                                                                       \
        kemetJson = ::engine::Json::object();                                                   \
        KEMET_JSON_FOR_EACH(KEMET_JSON_WRITE_FIELD, __VA_ARGS__)                                \
    }                                                                                           \
    [[maybe_unused]] inline void from_json(const ::engine::Json& kemetJson, Type& kemetValue) { \
        (void)kemetValue;                                                                       \
        ::engine::json_detail::RequireObject(kemetJson);                                        \
        KEMET_JSON_FOR_EACH(KEMET_JSON_READ_FIELD, __VA_ARGS__)                                 \
    }
