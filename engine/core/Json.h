#pragma once
#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace engine {

/// The engine's JSON documents: `json` where key order does not matter, `ordered_json` where a
/// written text must keep it. Every reader of a file or a stored text parses through ParseJson.
using json = nlohmann::json;
using ordered_json = nlohmann::ordered_json;

/// What ParseJson refuses.
struct JsonReadOptions {
    /// Arrays and objects inside one another. A deeper text is refused at the first bracket past
    /// the bound, before any of it is built, so no later copy, walk or teardown of a document
    /// recurses further than this (ordered_json copies nested values recursively).
    int maxDepth = 128;
    /// A member name repeated inside one object is an error that names it. Off, the last one wins
    /// (for reading what can be salvaged from a text already known to be damaged).
    bool refuseRepeatedKeys = true;
};

/// Parses text as one JSON value into out. Returns "" or one line: "malformed JSON: " with the line
/// and column of a syntax error, or "<JSON path>: " and the bound it broke; either quotes at most a
/// short excerpt of the text. On an error out is null. Never throws, never recurses on the
/// text's nesting.
std::string ParseJson(std::string_view text, json& out, const JsonReadOptions& options = {});
std::string ParseJson(std::string_view text, ordered_json& out, const JsonReadOptions& options = {});

/// Outside text quoted in a message: at most max bytes (cut with "..."), control and non-ASCII
/// bytes written as \xNN, so a hostile input can neither flood a log line nor break it in two.
std::string Excerpt(std::string_view text, size_t max = 40);

}  // namespace engine
