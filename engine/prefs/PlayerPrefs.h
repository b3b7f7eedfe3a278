#pragma once

#include <memory>
#include <string>

namespace engine {

// Key-value preferences in an SQLite file ("prefs.db") in the persistent data folder. Every set
// is committed before it returns, so a crash loses nothing; Save() exists for callers written
// against stores that batch. A store that cannot be opened logs an error once and keeps values
// in memory for the session. Main thread only.
//
// Each key keeps the type it was last set with: a read with another type (GetInt of a key set
// with SetFloat) returns the default, and HasKey is true whatever the type.
class PlayerPrefs {
public:
    explicit PlayerPrefs(std::string databasePath);
    ~PlayerPrefs();
    PlayerPrefs(const PlayerPrefs&) = delete;
    PlayerPrefs& operator=(const PlayerPrefs&) = delete;

    bool HasKey(const std::string& key) const;
    int GetInt(const std::string& key, int defaultValue = 0) const;
    float GetFloat(const std::string& key, float defaultValue = 0.0f) const;
    std::string GetString(const std::string& key, const std::string& defaultValue = "") const;
    void SetInt(const std::string& key, int value);
    void SetFloat(const std::string& key, float value);
    void SetString(const std::string& key, const std::string& value);
    void DeleteKey(const std::string& key);
    void DeleteAll();
    // Folds the write-ahead log into the database file; values are durable without it.
    void Save();

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace engine
