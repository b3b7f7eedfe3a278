/*
 * Turns the query parameters into a checked project query. All three keys are fetched first and
 * their values tested afterwards, so a missing key is reported ahead of a malformed one, and the
 * first fault ends the parse. Other keys are ignored.
 */
#include "backend/http/ProjectQuery.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <charconv>

#include "backend/EnumNames.h"
#include "core/SharedEnums.h"

namespace backend {

namespace {

constexpr size_t kMaxVersionLength = 32;

// The one value of `key`; nullopt with `error` set when it is absent or given more than once.
std::optional<std::string> Single(const std::multimap<std::string, std::string>& params,
                                  const std::string& key, std::string& error) {
    auto [first, last] = params.equal_range(key);
    if (first == last) {
        error = fmt::format("query key '{}' is missing", key);
        return std::nullopt;
    }
    if (std::next(first) != last) {
        error = fmt::format("query key '{}' is given more than once", key);
        return std::nullopt;
    }
    return first->second;
}

bool IsVersion(const std::string& text) {
    return !text.empty() && text.size() <= kMaxVersionLength &&
           std::all_of(text.begin(), text.end(), [](unsigned char c) {
               // The lambda takes unsigned char because isalnum is undefined for negative values,
               // which a plain char above 127 can be.
               return std::isalnum(c) || c == '.' || c == '+' || c == '-' || c == '_';
           });
}

}  // namespace

std::optional<ProjectQuery> ProjectQuery::Parse(
    const std::multimap<std::string, std::string>& params, std::string& error) {
    std::optional<std::string> pid = Single(params, "pid", error);
    if (!pid) return std::nullopt;
    std::optional<std::string> platform = Single(params, "platform", error);
    if (!platform) return std::nullopt;
    std::optional<std::string> version = Single(params, "version", error);
    if (!version) return std::nullopt;

    ProjectQuery query;
    // from_chars skips no blanks and takes no plus sign, and stopping early counts as a fault:
    // "42x" leaves `end` at the x, "-1" parses but is below 0, and 2147483648 overflows int32_t.
    auto [end, fault] = std::from_chars(pid->data(), pid->data() + pid->size(), query.projectId);
    if (fault != std::errc() || end != pid->data() + pid->size() || query.projectId < 0) {
        error = "pid must be a project number";
        return std::nullopt;
    }
    if (!IsEnumName<quillon::shared::Platforms>(*platform)) {
        error = "platform must be Google, Apple, Amazon or UDP";
        return std::nullopt;
    }
    if (!IsVersion(*version)) {
        error = "version must be 1 to 32 letters, digits or .+-_";
        return std::nullopt;
    }
    // Moved only now, after the checks above have read them.
    query.platform = std::move(*platform);
    query.version = std::move(*version);
    return query;
}

}  // namespace backend
