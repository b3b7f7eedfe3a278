#pragma once

#include <string>
#include <vector>

namespace sdk::gameanalytics {

// One call the client accepted, with its arguments as text in call order (enumerations by
// name). The upload is made from these; tests read them too.
struct RecordedEvent {
    std::string kind;  // "design", "progression", "resource", "ad"
    std::vector<std::string> arguments;
    double time = 0.0;  // [seconds, real time] when it was made

    bool operator==(const RecordedEvent& other) const {
        return kind == other.kind && arguments == other.arguments;
    }
};

}  // namespace sdk::gameanalytics
