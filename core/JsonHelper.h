#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/log/Log.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/runtime/Runtime.h"

namespace quillon::shared {

// Backend answers, the save record and the editor-side meta file as JSON text, through the
// current runtime's type registry (the records register with their library's RegisterTypes).
// Reading is lenient: keys in any letter case, unknown keys ignored, a missing key or a null
// leaves the field as it is, 3.0 counts as a whole number. Top-level arrays travel as the
// wrapped object {"Data": [...]}.
class JsonHelper {
public:
    // Reads `text` into `record`. On failure `record` is unchanged and `error` names the field
    // below `root`: "Project.AdConfigs[1].ConfigData.AdTimer: expected a number, got string".
    template <typename T>
    static bool ReadRecord(std::string_view text, T& record, std::string& error,
                           std::string_view root) {
        T read = record;
        if (!ReadText(text, root, error, [&](const nlohmann::json& value, engine::ReadContext& at) {
                return at.registry().ReadRecord(value, read, at);
            }))
            return false;
        record = std::move(read);
        return true;
    }

    // The record's fields in declaration order; null, with an error logged, when the record
    // type is not registered in the current runtime.
    template <typename T>
    static nlohmann::ordered_json WriteRecord(const T& record) {
        const engine::TypeRegistry* registry = Registry();
        if (registry && registry->Find<T>()) return registry->WriteRecord(record);
        engine::Log::Error("JsonHelper: {} is not a registered record of this runtime",
                           typeid(T).name());
        return nullptr;
    }

    // The Data array of `json`; empty, with an error logged, when the text cannot be read.
    template <typename T>
    static std::vector<T> FromJson(std::string_view json) {
        std::vector<T> data;
        std::string error;
        bool read = ReadText(json, "JsonHelper", error,
                             [&](const nlohmann::json& value, engine::ReadContext& at) {
                                 return ReadData(value, data, at);
                             });
        if (!read) {
            engine::Log::Error(error);
            return {};
        }
        return data;
    }

    template <typename T>
    static std::string ToJson(const std::vector<T>& array, bool prettyPrint = false) {
        const engine::TypeRegistry* registry = Registry();
        if (!registry) return {};
        nlohmann::ordered_json wrapped = {{"Data", engine::codec::WriteValue(array, *registry)}};
        return wrapped.dump(prettyPrint ? 4 : -1);
    }

private:
    // The current runtime's registry; null, with an error logged, when no runtime exists.
    static const engine::TypeRegistry* Registry() {
        engine::Runtime* runtime = engine::Runtime::Current();
        if (!runtime) engine::Log::Error("JsonHelper: records are read and written in a runtime");
        return runtime ? &runtime->types() : nullptr;
    }

    // Parses `text` and hands it to `read` with a lenient context rooted at `root`.
    template <typename Read>
    static bool ReadText(std::string_view text, std::string_view root, std::string& error,
                         Read read) {
        engine::Runtime* runtime = engine::Runtime::Current();
        if (!runtime) {
            error = std::string(root) + ": records are read in a runtime";
            return false;
        }
        nlohmann::json value = nlohmann::json::parse(text, nullptr, false);
        if (value.is_discarded()) {
            error = std::string(root) + ": malformed JSON";
            return false;
        }
        engine::ReadContext context(runtime->types(), nullptr, "");
        context.policy = engine::ReadPolicy::Lenient;
        context.fieldPath = root;
        if (read(value, context)) return true;
        error = context.error();
        return false;
    }

    template <typename T>
    static bool ReadData(const nlohmann::json& value, std::vector<T>& data,
                         engine::ReadContext& context) {
        if (!value.is_object())
            return context.Fail("expected an object, {}", engine::codec::Got(value));
        const nlohmann::json* list = engine::codec::FindKey(value, "Data", context.policy);
        if (!list) return true;
        engine::FieldScope scope(context, ".Data");
        return engine::codec::ReadValue(*list, data, context);
    }
};

}  // namespace quillon::shared
