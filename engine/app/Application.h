#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {

class DataFolderLock;
class Runtime;

// What the game knows of the program around it: data folder, product identity, platform, and
// the doors out (open an address, quit). Owned by the Runtime. The pause, focus and quit
// notifications reach components through the Runtime (OnApplicationPause, OnApplicationFocus,
// OnApplicationQuit).
class Application {
public:
    // `dataDir` empty: $QUILLON_DATA_DIR, else $XDG_DATA_HOME/<company>/<product>, else
    // ~/.local/share/<company>/<product>. The folder is created on first use.
    Application(Runtime& runtime, std::string dataDir, bool headless);

    // Resolved and created on the first call. A folder that cannot be created logs an error and
    // the path is returned anyway, so callers fail at their own write with their own message.
    const std::string& persistentDataPath();
    // The lock on the data folder, tried on the first call and held as long as the runtime.
    const DataFolderLock& dataFolderLock();
    const std::string& productName() const { return m_productName; }
    const std::string& companyName() const { return m_companyName; }
    const std::string& version() const { return m_version; }
    // Application identifier, e.g. "com.quillon.game".
    const std::string& identifier() const { return m_identifier; }
    // "LinuxPlayer" on the desktop; a port reports its own.
    const std::string& platform() const { return m_platform; }
    bool isHeadless() const { return m_headless; }

    // Set from the project file when content is opened. Forgets a data path resolved from the
    // old names, so call it before anything (the prefs) has used the folder.
    void SetProduct(std::string companyName, std::string productName, std::string version,
                    std::string identifier);

    // Opens `url` in the desktop's browser: `xdg-open URL` started detached, without a shell, so
    // the address cannot smuggle in a command; the child is reaped in the background. Only http,
    // https, mailto and market addresses without control characters are opened; others are
    // refused with an error. Headless runs only record. Every call, refused or not, is recorded
    // in openedUrls() for tests.
    void OpenURL(const std::string& url);
    const std::vector<std::string>& openedUrls() const { return m_openedUrls; }
    // Asks the runtime to quit after this frame (OnApplicationQuit runs once).
    void Quit();

private:
    std::string ResolveDataPath() const;

    Runtime& m_runtime;
    std::string m_dataDirOption;
    std::string m_dataPath;
    bool m_headless;
    std::string m_productName = "Game";
    std::string m_companyName = "QuillonGames";
    std::string m_version = "1.0";
    std::string m_identifier = "com.quillon.game";
    std::string m_platform = "LinuxPlayer";
    std::vector<std::string> m_openedUrls;
    std::shared_ptr<DataFolderLock> m_dataFolderLock;
};

}  // namespace engine
