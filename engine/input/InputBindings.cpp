/*
 * Turns the project file's input section into lists of axis and button bindings, gathering errors
 * instead of stopping at the first. ParseInputBindings creates one BindingReader, whose checks log
 * and count each problem, and hands it to ReadAxes and ReadButtons. These walk the entries and
 * keep the ones that pass every check. The final result comes from the error count, so the lists
 * can hold good entries even when it is false.
 */
#include "engine/input/InputBindings.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/log/Log.h"

namespace engine {
namespace {

using nlohmann::json;

// Reports errors under one file and counts them, so the caller learns whether any occurred.
class BindingReader {
public:
    // Keeps a reference, so the file name must outlive the reader.
    explicit BindingReader(const std::string& file) : m_file(file) {}
    bool ok() const { return m_errors == 0; }

    void Error(const std::string& field, const std::string& what) {
        ++m_errors;
        Log::Error("{} › {}: {}", m_file, field, what);
    }

    // False (and an error) when `entry` has a field outside `allowed`.
    bool OnlyKnownFields(const json& entry, const std::string& at,
                         std::initializer_list<const char*> allowed) {
        // The loop goes on after a hit, so each unknown field of the entry gets its own error.
        bool clean = true;
        for (const auto& item : entry.items()) {
            const std::string& key = item.key();
            bool known = std::any_of(allowed.begin(), allowed.end(),
                                     [&](const char* name) { return key == name; });
            if (!known) {
                Error(at + "." + key, "unknown field");
                clean = false;
            }
        }
        return clean;
    }

    bool Name(const json& entry, const std::string& at, std::set<std::string>& seen,
              std::string& name) {
        auto found = entry.find("name");
        // The comma runs Error for its logging and counting, then yields false as the return
        // value.
        if (found == entry.end()) return Error(at + ".name", "missing"), false;
        if (!found->is_string() || found->get<std::string>().empty())
            return Error(at + ".name", "expected a non-empty string"), false;
        name = found->get<std::string>();
        // The first entry keeps a name. It is reserved here even if that entry fails another
        // check, so a later entry of the same name is still reported as a duplicate.
        if (!seen.insert(name).second)
            return Error(at + ".name", "'" + name + "' is already bound"), false;
        return true;
    }

    bool Keys(const json& entry, const std::string& at, const char* field,
              std::vector<std::string>& keys) {
        auto found = entry.find(field);
        // An absent list is fine: an axis may be driven by the mouse alone.
        if (found == entry.end()) return true;
        std::string path = at + "." + field;
        if (!found->is_array()) return Error(path, "expected an array of key names"), false;
        for (size_t i = 0; i < found->size(); ++i) {
            const json& key = (*found)[i];
            // Stops at the first bad key. Keys read before it stay in `keys`, but the caller drops
            // the whole entry.
            if (!key.is_string() || key.get<std::string>().empty())
                return Error(path + "[" + std::to_string(i) + "]", "expected a key name"), false;
            keys.push_back(key.get<std::string>());
        }
        return true;
    }

    // Both fields are optional; when absent, the binding keeps its defaults of no mouse axis and
    // sensitivity 1.
    bool Mouse(const json& entry, const std::string& at, InputBinding& axis) {
        if (auto mouse = entry.find("mouse"); mouse != entry.end()) {
            static const std::set<std::string> kAxes = {"x", "y", "wheel"};
            if (!mouse->is_string() || !kAxes.count(mouse->get<std::string>()))
                return Error(at + ".mouse", "expected \"x\", \"y\" or \"wheel\""), false;
            axis.mouseAxis = mouse->get<std::string>();
        }
        if (auto sensitivity = entry.find("sensitivity"); sensitivity != entry.end()) {
            if (!sensitivity->is_number())
                return Error(at + ".sensitivity", "expected a number"), false;
            axis.sensitivity = sensitivity->get<float>();
        }
        return true;
    }

    // The array `field` of the section, or null (with an error when it is not an array).
    const json* List(const json& section, const char* field) {
        auto found = section.find(field);
        if (found == section.end()) return nullptr;
        // Points into the section, so it is valid as long as the caller's JSON is.
        if (found->is_array()) return &*found;
        Error(std::string("input.") + field, "expected an array");
        return nullptr;
    }

private:
    const std::string& m_file;
    int m_errors = 0;
};

void ReadAxes(BindingReader& reader, const json& list, std::vector<InputBinding>& axes,
              std::set<std::string>& seen) {
    for (size_t i = 0; i < list.size(); ++i) {
        std::string at = "input.axes[" + std::to_string(i) + "]";
        const json& entry = list[i];
        if (!entry.is_object()) {
            reader.Error(at, "expected an object");
            continue;
        }
        InputBinding axis;
        bool good = reader.OnlyKnownFields(
            entry, at, {"name", "positive", "negative", "mouse", "sensitivity"});
        // The check stands left of `&&` so that it runs even when `good` is already false.
        // Swapped, the first error would short-circuit the rest and hide further problems in the
        // same entry.
        good = reader.Name(entry, at, seen, axis.name) && good;
        good = reader.Keys(entry, at, "positive", axis.positiveKeys) && good;
        good = reader.Keys(entry, at, "negative", axis.negativeKeys) && good;
        good = reader.Mouse(entry, at, axis) && good;
        if (good) axes.push_back(std::move(axis));
    }
}

void ReadButtons(BindingReader& reader, const json& list, std::vector<InputBinding>& buttons,
                 std::set<std::string>& seen) {
    for (size_t i = 0; i < list.size(); ++i) {
        std::string at = "input.buttons[" + std::to_string(i) + "]";
        const json& entry = list[i];
        if (!entry.is_object()) {
            reader.Error(at, "expected an object");
            continue;
        }
        InputBinding button;
        // A button has no "negative", "mouse" or "sensitivity"; such a field is unknown here and
        // rejects the entry.
        bool good = reader.OnlyKnownFields(entry, at, {"name", "keys"});
        good = reader.Name(entry, at, seen, button.name) && good;
        good = reader.Keys(entry, at, "keys", button.positiveKeys) && good;
        if (good) buttons.push_back(std::move(button));
    }
}

}  // namespace

// Appends to `axes` and `buttons` without clearing them, so callers who want just this file's
// bindings pass empty lists.
bool ParseInputBindings(const json& inputSection, const std::string& file,
                        std::vector<InputBinding>& axes, std::vector<InputBinding>& buttons) {
    BindingReader reader(file);
    if (!inputSection.is_object()) {
        reader.Error("input", "expected an object with \"axes\" and \"buttons\"");
        return false;
    }
    // The result can be ignored, as the reader has counted the error; known lists are still read.
    reader.OnlyKnownFields(inputSection, "input", {"axes", "buttons"});
    // Axes and buttons are read by the same names, so one name may not serve both.
    std::set<std::string> seen;
    if (const json* list = reader.List(inputSection, "axes")) ReadAxes(reader, *list, axes, seen);
    if (const json* list = reader.List(inputSection, "buttons"))
        ReadButtons(reader, *list, buttons, seen);
    return reader.ok();
}

}  // namespace engine
