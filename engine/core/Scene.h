#pragma once

#include <string>
#include <vector>

namespace engine {

class Object;

// A loaded scene: its name and its root objects. Owned by the Runtime; the persistent scene
// ("DontDestroyOnLoad") holds the objects that survive scene changes.
class Scene {
public:
    const std::string& name() const { return m_name; }
    // The file it was loaded from; empty for scenes made in code.
    const std::string& path() const { return m_path; }
    int handle() const { return m_handle; }
    bool isLoaded() const { return m_loaded; }
    size_t rootCount() const { return m_roots.size(); }
    // Valid within the current call only; keep Refs across frames.
    const std::vector<Object*>& GetRootObjects() const { return m_roots; }

private:
    friend class Runtime;
    friend class Transform;
    friend class SceneManager;
    Scene(std::string name, int handle) : m_name(std::move(name)), m_handle(handle) {}

    std::string m_name;
    std::string m_path;
    int m_handle;
    bool m_loaded = true;
    std::vector<Object*> m_roots;
};

}  // namespace engine
