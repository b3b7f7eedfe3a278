/*
 * Compile-time tests for std::optional and std::vector, made by partial specialisation; a const or
 * reference-qualified type gives false.
 */
#pragma once

#include <optional>
#include <type_traits>
#include <vector>

namespace quillon::shared {

template <typename T>
struct IsOptional : std::false_type {};
template <typename U>
struct IsOptional<std::optional<U>> : std::true_type {};

template <typename T>
struct IsVector : std::false_type {};
template <typename U, typename A>
struct IsVector<std::vector<U, A>> : std::true_type {};

}  // namespace quillon::shared
