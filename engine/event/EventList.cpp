/*
 * Turns a JSON list of calls into method calls bound to objects, runs them and writes them back.
 * ReadCalls checks the shape of each entry at once and defers Bind, which looks up the object,
 * component type and method by name. A malformed entry fails the read, while a call that does not
 * bind is logged and left out. InvokeCalls resolves each target anew and runs its method through
 * RunEventListener, so a listener that throws does not stop the ones after it.
 */
#include "engine/event/EventList.h"

#include "engine/core/Object.h"
#include "engine/log/Log.h"
#include "engine/reflect/ReadContext.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {
namespace {

using nlohmann::json;

// One call as written in the JSON, its names not yet looked up. `argument` points into the parsed
// document, which must therefore outlive the deferred Bind; it is null when the key is absent.
struct AuthoredCall {
    std::string target;
    std::string component;
    std::string method;
    const json* argument = nullptr;
};

bool ReadString(const json& authored, const char* key, std::string& out, ReadContext& context) {
    FieldScope scope(context, std::string(".") + key);
    auto found = authored.find(key);
    if (found == authored.end()) return context.Fail("missing");
    if (!found->is_string()) return context.Fail("expected a string");
    out = found->get<std::string>();
    return true;
}

bool ReadAuthoredCall(const json& authored, AuthoredCall& call, ReadContext& context) {
    if (!authored.is_object())
        return context.Fail("expected {\"target\", \"component\", \"method\", \"argument\"}");
    // Unknown keys are errors, so a misspelled "argument" is reported instead of being silently
    // ignored.
    for (const auto& [key, value] : authored.items()) {
        if (key != "target" && key != "component" && key != "method" && key != "argument") {
            FieldScope scope(context, "." + key);
            return context.Fail("unknown key");
        }
    }
    auto target = authored.find("target");
    // The target is either a plain path or {"ref": path}; anything else falls to ReadString, which
    // reports it.
    if (target != authored.end() && target->is_object() && target->contains("ref")) {
        FieldScope scope(context, ".target");
        if (!(*target)["ref"].is_string())
            return context.Fail("expected {\"ref\": \"Path/To/Object\"}");
        call.target = (*target)["ref"].get<std::string>();
    } else if (!ReadString(authored, "target", call.target, context)) {
        return false;
    }
    if (!ReadString(authored, "component", call.component, context)) return false;
    if (!ReadString(authored, "method", call.method, context)) return false;
    auto argument = authored.find("argument");
    if (argument != authored.end()) call.argument = &*argument;
    return true;
}

// The authored argument as `kind`; object arguments are paths resolved in the file's space.
std::optional<Value> ArgumentValue(const json& argument, ValueKind kind, ReadContext& context) {
    switch (kind) {
        case ValueKind::Bool:
            if (argument.is_boolean()) return Value(argument.get<bool>());
            break;
        case ValueKind::Int:
            if (argument.is_number_integer()) return Value(argument.get<int>());
            break;
        case ValueKind::Float:
            // Takes whole numbers too: 3 becomes 3.0, whereas 3.0 is refused for an Int parameter.
            if (argument.is_number()) return Value(argument.get<float>());
            break;
        case ValueKind::String:
            if (argument.is_string()) return Value(argument.get<std::string>());
            break;
        case ValueKind::Object: {
            // Accepts the same two forms as a target. A path that finds no object yields no value,
            // which Bind reports as a wrong argument.
            const json* path =
                argument.is_object() && argument.contains("ref") ? &argument["ref"] : &argument;
            if (!path->is_string()) break;
            Object* object = context.FindObject(path->get<std::string>());
            if (object) return Value(Ref<Object>(object));
            break;
        }
        case ValueKind::None:
            break;
    }
    return std::nullopt;
}

// Checks one call against the registry and the objects of the file; an empty message means it
// binds.
std::string Bind(const AuthoredCall& authored, ValueKind invoked, ReadContext& context,
                 PersistentCall& call) {
    Object* target = context.FindObject(authored.target);
    if (!target) return fmt::format("no object '{}' in this file", authored.target);
    const TypeInfo* type = context.registry().FindByName(authored.component);
    if (!type || !type->fromObject)
        return fmt::format("unknown component type '{}'", authored.component);
    if (!type->fromObject(*target))
        return fmt::format("'{}' has no {} component", authored.target, authored.component);
    const MethodInfo* method = type->FindMethod(authored.method);
    if (!method) return fmt::format("no method '{}' on '{}'", authored.method, authored.component);
    // Keeps the object and the type rather than a component pointer; InvokeCalls fetches the
    // component again each time.
    call.target = Ref<Object>(target);
    call.type = type;
    call.method = method;
    if (method->parameter == ValueKind::None) {
        if (authored.argument) return fmt::format("method '{}' takes no argument", authored.method);
        return {};
    }
    // An authored argument takes precedence over the value the event is invoked with, so the
    // event's own kind does not matter here.
    if (authored.argument) {
        call.argument = ArgumentValue(*authored.argument, method->parameter, context);
        if (!call.argument)
            return fmt::format("method '{}' takes {} argument", authored.method,
                               ValueKindName(method->parameter));
        return {};
    }
    // Without an authored argument the event's value must fit. An Int event can drive a Float
    // method, but a Float event cannot drive an Int one.
    bool fits = invoked == method->parameter ||
                (invoked == ValueKind::Int && method->parameter == ValueKind::Float);
    if (!fits)
        return fmt::format("method '{}' needs {} argument", authored.method,
                           ValueKindName(method->parameter));
    return {};
}

json ArgumentJson(const Value& value) {
    switch (value.kind()) {
        case ValueKind::Bool:
            return value.AsBool();
        case ValueKind::Int:
            return value.AsInt();
        case ValueKind::Float:
            return value.AsFloat();
        case ValueKind::String:
            return value.AsString();
        case ValueKind::Object: {
            Object* object = value.AsObject().get();
            // Written as a plain path, a form ArgumentValue reads back; null when the object is
            // gone.
            return object ? json(object->path()) : json(nullptr);
        }
        case ValueKind::None:
            break;
    }
    return nullptr;
}

}  // namespace

bool EventListBase::ReadCalls(const json& value, ReadContext& context, ValueKind invoked) {
    m_calls.clear();
    // Marks binds deferred by earlier reads as stale. If a list is read twice before they run,
    // those of the first read see 1 against 2 and add nothing, so no call appears twice.
    uint64_t generation = ++m_readGeneration;
    if (value.is_null()) return true;
    if (!value.is_array()) return context.Fail("expected a list of calls");
    for (size_t i = 0; i < value.size(); ++i) {
        FieldScope scope(context, fmt::format("[{}]", i));
        AuthoredCall authored;
        if (!ReadAuthoredCall(value[i], authored, context)) return false;
        // Copies the entry, which ends with this loop pass, but captures the list by address, so
        // the list must stay in place until the deferred step has run.
        context.Defer([this, authored, invoked, generation](ReadContext& at) {
            if (generation != m_readGeneration) return true;
            PersistentCall call;
            std::string mismatch = Bind(authored, invoked, at, call);
            if (mismatch.empty()) {
                m_calls.push_back(std::move(call));
            } else {
                // A bad binding costs that call only; the rest of the file still loads.
                FieldScope method(at, ".method");
                Log::Error(at.Describe(mismatch));
            }
            return true;
        });
    }
    return true;
}

json EventListBase::WriteCalls() const {
    json calls = json::array();
    for (const PersistentCall& call : m_calls) {
        Object* target = call.target.get();
        // A call whose target is gone is still written, with an empty path.
        json entry = {{"target", target ? target->path() : std::string()},
                      {"component", call.type ? call.type->name : std::string()},
                      {"method", call.method ? call.method->name : std::string()}};
        if (call.argument) entry["argument"] = ArgumentJson(*call.argument);
        calls.push_back(std::move(entry));
    }
    return calls;
}

void EventListBase::InvokeCalls(const Value* invoked) const {
    // Runs over a copy, since a called method may cause this list to be read again, which would
    // clear it during the loop.
    std::vector<PersistentCall> calls = m_calls;
    for (const PersistentCall& call : calls) {
        Object* target = call.target.get();
        if (!target || !call.method) continue;
        // The component may have gone since binding even if its object remains; such a call is
        // skipped without an error.
        void* self = call.type->fromObject(*target);
        if (!self) continue;
        Value argument;
        if (call.method->parameter != ValueKind::None) {
            // The stored argument comes first, then the event's value converted to the parameter's
            // kind. With neither, the call is logged and skipped.
            std::optional<Value> given =
                call.argument
                    ? call.argument
                    : (invoked ? invoked->ConvertTo(call.method->parameter) : std::nullopt);
            if (!given || given->kind() != call.method->parameter) {
                Log::Error("Event call {}.{} on '{}': no {} argument to pass", call.type->name,
                           call.method->name, target->path(),
                           ValueKindName(call.method->parameter));
                continue;
            }
            argument = *given;
        }
        // The label is built before the method runs, so it never has to ask the path of a target
        // the method has destroyed.
        RunEventListener([&] { call.method->invoke(self, argument); },
                         fmt::format("Event call {}.{} on '{}'", call.type->name, call.method->name,
                                     target->path()));
    }
}

// Lets no exception out, whatever its type, so the caller's loop can go on. `what` is only a view
// and must stay valid until this returns.
void RunEventListener(const std::function<void()>& run, std::string_view what) {
    try {
        run();
    } catch (const std::exception& error) {
        Log::Error("{} failed: {}", what, error.what());
    } catch (...) {
        Log::Error("{} failed with an unknown exception", what);
    }
}

}  // namespace engine
