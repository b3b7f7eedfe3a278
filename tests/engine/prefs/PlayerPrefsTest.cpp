/*
 * Checks the preference store against real SQLite files on disk. The fixture gives a test its own
 * temporary folder; many tests write through one PlayerPrefs, let it close at the end of a scope,
 * and open a second on the same path, so that the values must come from the file. ReadRaw looks at
 * single rows through a separate connection, which shows what is committed while the store is
 * still open. Later tests cover stores that cannot be opened, a linked file and the path a Runtime
 * uses.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/log/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/runtime/Runtime.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

class PlayerPrefsTest : public ::testing::Test {
protected:
    // The process id and the test name together keep tests that run side by side out of each
    // other's folders. Removing the folder first clears what an aborted run with the same id may
    // have left.
    PlayerPrefsTest() {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        m_dir =
            fs::temp_directory_path() / ("prefs-" + std::to_string(getpid()) + "-" + test->name());
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
    }
    // Stores are locals of the test body, which ends before the fixture is destroyed, so their
    // files are closed by the time the folder goes.
    ~PlayerPrefsTest() override { fs::remove_all(m_dir); }
    std::string DbPath() const { return (m_dir / "prefs.db").string(); }

    // Reads a row through a separate connection, as a later process would see it.
    std::string ReadRaw(const std::string& key) const {
        sqlite3* db = nullptr;
        // Read-only, so that looking at the database can neither create nor change it.
        sqlite3_open_v2(DbPath().c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_stmt* statement = nullptr;
        // Kind and value come back as one string: the integer 7 reads "0:7", and a float starts
        // with "1:".
        sqlite3_prepare_v2(db, "SELECT kind || ':' || value FROM prefs WHERE key = ?1", -1,
                           &statement, nullptr);
        sqlite3_bind_text(statement, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        // Stays in place when no row matches, which keeps a missing key distinct from an empty
        // value.
        std::string row = "<none>";
        if (sqlite3_step(statement) == SQLITE_ROW)
            row = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        // The column text belongs to the statement, so it has to be copied into row before this
        // call frees it.
        sqlite3_finalize(statement);
        sqlite3_close(db);
        return row;
    }

    fs::path m_dir;
};

TEST_F(PlayerPrefsTest, EachTypeRoundTripsAndSurvivesReopening) {
    {
        PlayerPrefs prefs(DbPath());
        prefs.SetInt("coins", -42);
        prefs.SetFloat("volume", 0.3f);
        prefs.SetString("name", "Ünïcode \"name\"\nline two");
        prefs.SetInt("level", 1);
        prefs.SetInt("level", 7);  // overwrite
        EXPECT_EQ(prefs.GetInt("coins"), -42);
        EXPECT_EQ(ReadRaw("level"), "0:7") << "a set is committed before it returns";
        // Just the kind is checked here; the exact value is covered by the comparison after
        // reopening.
        EXPECT_EQ(ReadRaw("volume").substr(0, 2), "1:");
    }
    PlayerPrefs reopened(DbPath());
    EXPECT_EQ(reopened.GetInt("coins"), -42);
    // 0.3f has no exact decimal or binary form, so a store that kept too few digits would fail
    // this exact comparison.
    EXPECT_EQ(reopened.GetFloat("volume"), 0.3f) << "floats come back bit-exact";
    EXPECT_EQ(reopened.GetString("name"), "Ünïcode \"name\"\nline two");
    EXPECT_EQ(reopened.GetInt("level"), 7);
    EXPECT_EQ(reopened.GetInt("missing", 5), 5);
    EXPECT_EQ(reopened.GetString("missing", "fallback"), "fallback");
}

TEST_F(PlayerPrefsTest, ReadingAKeyWithAnotherTypeGivesTheDefault) {
    PlayerPrefs prefs(DbPath());
    prefs.SetFloat("speed", 2.5f);
    prefs.SetString("count", "3");
    EXPECT_TRUE(prefs.HasKey("speed"));
    EXPECT_EQ(prefs.GetInt("speed", -1), -1);
    EXPECT_EQ(prefs.GetString("speed", "none"), "none");
    // The text "3" looks like a number but is not converted; a key of another type gives the
    // caller's default.
    EXPECT_EQ(prefs.GetInt("count", -1), -1);
    prefs.SetInt("speed", 4);  // a set replaces the type too
    EXPECT_EQ(prefs.GetInt("speed"), 4);
    EXPECT_EQ(prefs.GetFloat("speed", -1.0f), -1.0f);
}

TEST_F(PlayerPrefsTest, DeletesAreDurable) {
    {
        PlayerPrefs prefs(DbPath());
        prefs.SetInt("a", 1);
        prefs.SetInt("b", 2);
        prefs.SetString("c", "3");
        prefs.DeleteKey("a");
        // Deleting a key that was never set must leave the others alone.
        prefs.DeleteKey("never-set");
        EXPECT_FALSE(prefs.HasKey("a"));
        // The row is gone from the file while the store is still open and before any Save.
        EXPECT_EQ(ReadRaw("a"), "<none>");
    }
    {
        PlayerPrefs prefs(DbPath());
        EXPECT_FALSE(prefs.HasKey("a"));
        EXPECT_TRUE(prefs.HasKey("b"));
        prefs.DeleteAll();
        EXPECT_FALSE(prefs.HasKey("b"));
        // A set after DeleteAll shows that the store stays usable and that just the earlier keys
        // are gone.
        prefs.SetInt("after", 1);
        prefs.Save();
    }
    PlayerPrefs prefs(DbPath());
    EXPECT_FALSE(prefs.HasKey("b"));
    EXPECT_FALSE(prefs.HasKey("c"));
    EXPECT_EQ(prefs.GetInt("after"), 1);
}

TEST_F(PlayerPrefsTest, KeysAndValuesThatLookLikeSqlAreStoredVerbatim) {
    // Pasted into a statement, the quote and bracket would end it and start another; stored as
    // plain data, the text comes back unchanged.
    const std::string key = "x'); DROP TABLE prefs; --\"";
    const std::string value = "'; DELETE FROM prefs WHERE '1'='1";
    {
        PlayerPrefs prefs(DbPath());
        prefs.SetString(key, value);
        prefs.SetInt("other", 9);
        // As part of a statement this condition would match every row, so the two values read
        // below show that it was taken as a key.
        prefs.DeleteKey("' OR '1'='1");
    }
    PlayerPrefs prefs(DbPath());
    EXPECT_EQ(prefs.GetString(key), value);
    EXPECT_EQ(prefs.GetInt("other"), 9);
}

TEST_F(PlayerPrefsTest, AStoreThatCannotOpenLogsOnceAndKeepsValuesInMemory) {
    std::ofstream(m_dir / "file") << "a file where a folder should be";
    // The two paths fail differently: one goes through a regular file as if it were a folder, the
    // other names an existing file whose content is not an SQLite database.
    std::ofstream(m_dir / "garbage.db") << std::string(4096, 'x');
    for (fs::path path : {m_dir / "file" / "prefs.db", m_dir / "garbage.db"}) {
        // Created before the store, so that an error logged while opening is caught too.
        LogCapture log;
        PlayerPrefs prefs(path.string());
        prefs.SetInt("coins", 3);
        prefs.SetString("name", "memory");
        prefs.DeleteKey("name");
        prefs.DeleteAll();
        prefs.SetFloat("volume", 0.5f);
        prefs.Save();
        EXPECT_EQ(prefs.GetFloat("volume"), 0.5f);
        EXPECT_FALSE(prefs.HasKey("coins"));
        // Six calls were made on the broken store, yet the failure is reported one time and not
        // once per call.
        ASSERT_EQ(log.Lines().size(), 1u) << path;
        EXPECT_EQ(log.Lines()[0].level, LogLevel::Error);
        EXPECT_NE(log.Lines()[0].message.find("'" + path.string() + "'"), std::string::npos)
            << log.Lines()[0].message;
    }
}

TEST_F(PlayerPrefsTest, APlantedLinkIsRefusedAndItsTargetLeftAsItWas) {
    fs::path target = m_dir / "elsewhere.db";
    {
        // A real store is written and closed first, so the bytes read below are those of a
        // finished file.
        PlayerPrefs original(target.string());
        original.SetInt("coins", 7);
    }
    fs::create_symlink(target, DbPath());
    std::string before;
    {
        std::ifstream in(target, std::ios::binary);
        before.assign(std::istreambuf_iterator<char>(in), {});
    }
    LogCapture log;
    {
        PlayerPrefs prefs(DbPath());
        EXPECT_FALSE(prefs.HasKey("coins")) << "nothing is read through the link";
        prefs.SetInt("coins", 1000);
        EXPECT_EQ(prefs.GetInt("coins"), 1000) << "values still live for the session";
    }
    EXPECT_EQ(log.Count("'" + DbPath() + "'"), 1u);
    // The store has closed by now, so the comparison also covers anything written on closing.
    std::ifstream in(target, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), before);
}

TEST_F(PlayerPrefsTest, TheRuntimeKeepsPrefsInItsDataFolder) {
    {
        Runtime runtime(RuntimeOptions{.dataDir = (m_dir / "data").string()});
        // No Save is called: the value has to reach the file by the set or by the end of the
        // runtime.
        runtime.prefs().SetInt("launches", 1);
    }
    EXPECT_TRUE(fs::exists(m_dir / "data" / "prefs.db"));
    Runtime runtime(RuntimeOptions{.dataDir = (m_dir / "data").string()});
    EXPECT_EQ(runtime.prefs().GetInt("launches"), 1);
}

}  // namespace
}  // namespace engine
