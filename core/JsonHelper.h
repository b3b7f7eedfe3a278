#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "core/JsonReader.h"
#include "core/JsonWriter.h"
#include "engine/log/Log.h"

namespace quillon::shared {

// Top-level JSON arrays as the wrapped object {"Data": [...]}, the shape our records travel in.
class JsonHelper {
public:
    template <typename T>
    struct Wrapper {
        std::vector<T> Data;

        static void Read(JsonReader& reader, const nlohmann::json& value, Wrapper& out) {
            reader.Field(value, "Data", out.Data);
        }
        nlohmann::ordered_json ToJson() const { return {{"Data", ToJsonValue(Data)}}; }
    };

    // The Data array of `json`; empty, with an error logged, when the text cannot be read.
    template <typename T>
    static std::vector<T> FromJson(std::string_view json) {
        Wrapper<T> wrapper;
        std::string error;
        if (!JsonReader::Parse(json, wrapper, error, "JsonHelper")) {
            engine::Log::Error(error);
            return {};
        }
        return std::move(wrapper.Data);
    }

    template <typename T>
    static std::string ToJson(const std::vector<T>& array, bool prettyPrint = false) {
        return Wrapper<T>{array}.ToJson().dump(prettyPrint ? 4 : -1);
    }
};

}  // namespace quillon::shared
