#include "engine/services/Json.h"

#include <charconv>

namespace engine {

namespace {

std::string JoinPath(const std::string& parent, const std::string& child) {
    if (child.empty()) return parent;
    if (child.front() == '[') return parent + child;
    return parent + "." + child;
}

void AppendString(std::string& out, const std::string& text) {
    bool plain = true;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte >= 0x80 || c == '"' || c == '\\') {
            plain = false;
            break;
        }
    }
    if (plain) {
        out.push_back('"');
        out.append(text);
        out.push_back('"');
    } else {
        // Escapes, and replaces invalid UTF-8 with U+FFFD instead of throwing.
        out.append(Json(text).dump(-1, ' ', false, Json::error_handler_t::replace));
    }
}

void AppendJson(std::string& out, const Json& json) {
    switch (json.type()) {
        case Json::value_t::object: {
            out.push_back('{');
            bool first = true;
            for (const auto& [key, value] : json.items()) {
                if (!first) out.push_back(',');
                first = false;
                AppendString(out, key);
                out.push_back(':');
                AppendJson(out, value);
            }
            out.push_back('}');
            break;
        }
        case Json::value_t::array: {
            out.push_back('[');
            bool first = true;
            for (const Json& value : json) {
                if (!first) out.push_back(',');
                first = false;
                AppendJson(out, value);
            }
            out.push_back(']');
            break;
        }
        case Json::value_t::string:
            AppendString(out, json.get_ref<const std::string&>());
            break;
        case Json::value_t::number_float: {
            const double value = json.get<double>();
            if (!std::isfinite(value)) {
                out.append("null");
                break;
            }
            char text[32];
            const auto written = std::to_chars(text, text + sizeof text, value);
            out.append(text, written.ptr);
            break;
        }
        default:
            out.append(json.dump(-1, ' ', false, Json::error_handler_t::replace));
            break;
    }
}

std::string Describe(const std::string& path, const std::string& message) {
    return path.empty() ? message : "'" + path + "': " + message;
}

}  // namespace

JsonError::JsonError(std::string path, std::string message)
    : std::runtime_error(Describe(path, message)), path_(std::move(path)), message_(std::move(message)) {}

namespace json_detail {

Json FloatToJson(float value) {
    if (!std::isfinite(value)) return Json(nullptr);
    // The shortest decimal that reads back as this float, stored as the double nearest to it. That
    // double's own shortest text is the same decimal, so Dump writes 0.1f as 0.1, and the double rounds
    // back to the same float when read.
    char text[32];
    const auto written = std::to_chars(text, text + sizeof text, value);
    double nearest = 0.0;
    std::from_chars(text, written.ptr, nearest);
    // Rounding decimal -> double -> float can land on the neighbour when the decimal sits right by a
    // halfway point (of all floats only +-7.038531e-26 do); those are written exactly instead.
    if (static_cast<float>(nearest) != value) nearest = static_cast<double>(value);
    return Json(nearest);
}

std::string Dump(const Json& json) {
    std::string out;
    AppendJson(out, json);
    return out;
}

void WrongType(const Json& json, const char* expected) {
    throw JsonError({}, std::string("expected ") + expected + ", got " + json.type_name());
}

void OutOfRange(const Json& json, const std::string& range) {
    throw JsonError({}, json.dump() + " is out of range (" + range + ")");
}

JsonError WithParent(const std::string& parent, const JsonError& inner) {
    return JsonError(JoinPath(parent, inner.Path()), inner.Message());
}

std::string CleanMessage(const char* what) {
    // nlohmann prefixes "[json.exception.parse_error.101] "; the rest says what and where.
    std::string_view text(what);
    if (!text.empty() && text.front() == '[') {
        if (const std::size_t end = text.find("] "); end != std::string_view::npos)
            text.remove_prefix(end + 2);
    }
    return std::string(text);
}

void RequireObject(const Json& json) {
    if (!json.is_object()) WrongType(json, "an object");
}

}  // namespace json_detail

}  // namespace engine
