#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <utility>

namespace backend {

// Project answers already written, per project and platform, each valid for the project
// revision it was made at: a fetch then costs one lookup of the revision instead of reading and
// writing the whole record. Holds only answers of projects that exist. Thread-safe.
class AnswerCache {
public:
    using Body = std::shared_ptr<const std::string>;

    // The answer made at `revision`; null when there is none or it is older.
    Body Find(int32_t projectId, const std::string& platform, int64_t revision) const {
        std::shared_lock lock(m_mutex);
        auto found = m_answers.find({projectId, platform});
        if (found == m_answers.end() || found->second.first != revision) return nullptr;
        return found->second.second;
    }
    void Store(int32_t projectId, const std::string& platform, int64_t revision, Body body) {
        std::unique_lock lock(m_mutex);
        m_answers[{projectId, platform}] = {revision, std::move(body)};
    }

private:
    mutable std::shared_mutex m_mutex;
    std::map<std::pair<int32_t, std::string>, std::pair<int64_t, Body>> m_answers;
};

}  // namespace backend
