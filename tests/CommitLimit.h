// Lets a test refuse every commit to an SQLite file after the first few, so that prefs.db is left exactly as a
// kill after those commits would leave it. Every connection the process opens afterwards obeys the limit.
#pragma once
#include <sqlite3.h>

#include "engine/SqliteMemory.h"

namespace nf::test {

class CommitLimit {
public:
    // Connections opened from now on (a runtime's store: make it after this) take the limit.
    CommitLimit() {
        useRecycledSqliteMemory();  // before SQLite starts, as the store would have it
        static const bool registered = sqlite3_auto_extension(reinterpret_cast<void (*)()>(&attach)) == SQLITE_OK;
        (void)registered;
    }
    ~CommitLimit() { left() = unlimited; }
    CommitLimit(const CommitLimit&) = delete;
    CommitLimit& operator=(const CommitLimit&) = delete;

    // The next `commits` commits go through, every one after them is rolled back.
    void allow(int commits) { left() = commits; }
    void lift() { left() = unlimited; }

private:
    static constexpr int unlimited = -1;
    static int& left() {
        static int commits = unlimited;
        return commits;
    }
    static int onCommit(void*) {
        int& commits = left();
        if (commits == unlimited) return 0;
        if (commits == 0) return 1;  // non-zero turns the commit into a rollback
        --commits;
        return 0;
    }
    static int attach(sqlite3* db, char**, const sqlite3_api_routines*) {
        sqlite3_commit_hook(db, &onCommit, nullptr);
        return SQLITE_OK;
    }
};

}  // namespace nf::test
