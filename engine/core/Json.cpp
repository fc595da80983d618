#include "engine/core/Json.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace engine {

namespace {

// Appending a member without the container's own lookup: ordered_map searches linearly, which
// would make a large object quadratic. Repeated names are caught before this is called.
template <class Map>
auto& AppendMember(Map& m, std::string&& key) {
    if constexpr (requires { m.emplace_back(std::move(key), typename Map::mapped_type()); }) {
        m.emplace_back(std::move(key), typename Map::mapped_type());
        return m.back().second;
    } else {
        return m.emplace_hint(m.end(), std::move(key), typename Map::mapped_type())->second;
    }
}

// Above this many members a name set is kept beside the object; below it a scan is cheaper.
constexpr size_t kScanMembers = 16;

// Builds the document as the parser reads it, with the bounds checked on the way in. An
// iterative parser (nlohmann's) drives it, so nothing here recurses either.
template <class Json>
class BoundedBuilder {
  public:
    using Int = typename Json::number_integer_t;
    using Unsigned = typename Json::number_unsigned_t;
    using Float = typename Json::number_float_t;
    using String = typename Json::string_t;
    using Binary = typename Json::binary_t;
    using Object = typename Json::object_t;

    BoundedBuilder(Json& root, const JsonReadOptions& o) : root_(root), options_(o) {}

    bool null() { return Put(Json(nullptr)) != nullptr; }
    bool boolean(bool v) { return Put(Json(v)) != nullptr; }
    bool number_integer(Int v) { return Put(Json(v)) != nullptr; }
    bool number_unsigned(Unsigned v) { return Put(Json(v)) != nullptr; }
    bool number_float(Float v, const String&) { return Put(Json(v)) != nullptr; }
    bool string(String& v) { return Put(Json(std::move(v))) != nullptr; }
    bool binary(Binary& v) { return Put(Json::binary(std::move(v))) != nullptr; }

    bool start_object(size_t) { return Open(Json::object()); }
    bool start_array(size_t) { return Open(Json::array()); }
    bool end_object() { return Close(); }
    bool end_array() { return Close(); }

    bool key(String& k) {
        Frame& f = open_.back();
        Object& obj = f.node->template get_ref<Object&>();
        const bool again = Repeated(f, obj, k);
        if (again && options_.refuseRepeatedKeys) {
            error_ = Where() + ": the key \"" + Excerpt(k) + "\" appears twice in one object";
            return false;
        }
        f.last = k;
        // Salvaging: the last value of a repeated name wins, as in the plain parser.
        slot_ = again ? &obj.find(k)->second : &AppendMember(obj, std::move(k));
        return true;
    }

    bool parse_error(size_t, const std::string&, const nlohmann::detail::exception& e) {
        error_ = Syntax(e.what());
        return false;
    }

    const std::string& error() const { return error_; }

  private:
    struct Frame {
        Json* node;
        std::string last;                       // the last key of an object, for the path in messages
        size_t count = 0;                       // elements of an array so far
        std::unordered_set<std::string> names;  // filled once an object outgrows a scan
    };

    bool Repeated(Frame& f, const Object& obj, const String& k) {
        if (obj.size() < kScanMembers) return obj.find(k) != obj.end();
        if (f.names.empty())
            for (auto& member : obj)
                f.names.insert(member.first);
        return !f.names.insert(k).second;
    }

    // Places a value where the parser is: the root, the next array element or the last key's slot.
    Json* Put(Json&& v) {
        if (open_.empty()) {
            root_ = std::move(v);
            return &root_;
        }
        Frame& f = open_.back();
        if (f.node->is_array()) {
            ++f.count;
            f.node->push_back(std::move(v));
            return &f.node->back();
        }
        *slot_ = std::move(v);
        return slot_;
    }

    bool Open(Json&& container) {
        if (static_cast<int>(open_.size()) >= options_.maxDepth) {
            error_ = Where() + ": nested deeper than " + std::to_string(options_.maxDepth) + " levels";
            return false;
        }
        Json* at = Put(std::move(container));
        open_.push_back({at, {}, 0, {}});
        return true;
    }

    bool Close() {
        open_.pop_back();
        return true;
    }

    // The JSON path of the container being read; a long one keeps its first and last steps.
    std::string Where() const {
        std::vector<std::string> steps;
        for (size_t i = 0; i + 1 < open_.size(); ++i) {
            const Frame& f = open_[i];
            steps.push_back(f.node->is_array() ? std::to_string(f.count - 1) : Excerpt(f.last, 24));
        }
        std::string path;
        for (size_t i = 0; i < steps.size(); ++i) {
            if (steps.size() > 8 && i == 4) {
                path += "/...";
                i = steps.size() - 3;
            }
            path += "/" + steps[i];
        }
        return path.empty() ? "/" : path;
    }

    // nlohmann's message without its tag, and with the token it quotes cut short (a string
    // that never closes is quoted whole).
    static std::string Syntax(std::string what) {
        if (what.rfind("[json.exception.", 0) == 0)
            if (size_t close = what.find("] "); close != std::string::npos) what.erase(0, close + 2);
        for (const std::string open : {"last read: '", "parsing '"}) {
            const size_t at = what.find(open);
            if (at == std::string::npos) continue;
            const size_t start = at + open.size();
            size_t end = what.rfind("'; expected");
            if (end == std::string::npos || end < start) end = what.rfind('\'');
            if (end == std::string::npos || end < start) break;
            what = what.substr(0, start) + Excerpt(std::string_view(what).substr(start, end - start)) +
                   what.substr(end);
            break;
        }
        return "malformed JSON: " + what;
    }

    Json& root_;
    const JsonReadOptions& options_;
    std::vector<Frame> open_;
    Json* slot_ = nullptr;
    std::string error_;
};

template <class Json>
std::string Parse(std::string_view text, Json& out, const JsonReadOptions& options) {
    out = Json();
    BoundedBuilder<Json> builder(out, options);
    const bool ok =
        Json::sax_parse(text.begin(), text.end(), &builder, nlohmann::detail::input_format_t::json,
                        /*strict=*/true);
    if (ok) return {};
    out = Json();
    return builder.error().empty() ? std::string("malformed JSON") : builder.error();
}

}  // namespace

std::string ParseJson(std::string_view text, json& out, const JsonReadOptions& options) {
    return Parse(text, out, options);
}

std::string ParseJson(std::string_view text, ordered_json& out, const JsonReadOptions& options) {
    return Parse(text, out, options);
}

std::string Excerpt(std::string_view text, size_t max) {
    std::string out;
    for (unsigned char c : text) {
        if (out.size() >= max) {
            out += "...";
            break;
        }
        if (c >= 0x20 && c < 0x7f && c != '\\') {
            out += char(c);
        } else {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02x", c);
            out += buf;
        }
    }
    return out;
}

}  // namespace engine
