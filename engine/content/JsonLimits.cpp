/*
 * Two checks on JSON that is already parsed, both answering with the first problem found, or with
 * "" when there is none. CheckJsonLimits walks the document depth first on a stack of its own,
 * whose keys also spell the path of a bad number; CheckKeys looks at one object's own keys and
 * does not descend.
 */
#include "engine/content/JsonLimits.h"

#include <cfloat>
#include <cmath>
#include <vector>

namespace engine {
namespace {

// One open container of the walk: where it sits (for the error's path) and how far it has got.
struct Frame {
    const json* node;
    json::const_iterator it;
    size_t index = 0;
    std::string key;  // this container's key or index in its parent
};

// stack[0] is the document itself and has no key, so the path starts at the second frame: for 1e39
// in {"a": [1, 1e39]} the frames hold "" and "a", last is "1", and the result is "/a/1".
std::string PathOf(const std::vector<Frame>& stack, const std::string& last) {
    std::string p;
    for (size_t i = 1; i < stack.size(); ++i)
        p += "/" + stack[i].key;
    return p + "/" + last;
}

}  // namespace

std::string CheckJsonLimits(const json& doc) {
    if (!doc.is_structured()) return {};
    // Iterative, like every walk of outside data.
    std::vector<Frame> stack;
    stack.push_back({&doc, doc.cbegin(), 0, ""});
    while (!stack.empty()) {
        Frame& f = stack.back();
        if (f.it == f.node->cend()) {
            stack.pop_back();
            continue;
        }
        const json& v = *f.it;
        std::string key = f.node->is_object() ? f.it.key() : std::to_string(f.index);
        // Advance before a child is pushed: push_back may move the frames and leave f dangling. v
        // refers to the document and stays valid.
        ++f.it;
        ++f.index;
        if (v.is_number_float()) {
            const double d = v.get<double>();
            // 1e39 is a finite double but lies above FLT_MAX, about 3.4e38, so it is refused.
            if (!std::isfinite(d) || std::fabs(d) > double(FLT_MAX))
                return PathOf(stack, key) + ": the number is outside the range of a float";
        } else if (v.is_structured()) {
            stack.push_back({&v, v.cbegin(), 0, std::move(key)});
        }
    }
    return {};
}

std::string CheckKeys(const json& obj, std::initializer_list<std::string_view> allowed,
                      const std::string& path, std::string_view what) {
    if (!obj.is_object()) return {};
    for (auto it = obj.begin(); it != obj.end(); ++it) {
        bool known = false;
        for (std::string_view k : allowed)
            known = known || it.key() == k;
        if (known) continue;
        std::string list;
        for (std::string_view k : allowed)
            list.append(list.empty() ? "" : ", ").append(k);
        return path + "/" + it.key() + ": unknown key '" + it.key() + "' of " + std::string(what) + " (" +
               list + ")";
    }
    return {};
}

}  // namespace engine
