// SQLite's memory, kept by the store: blocks come from size-classed free lists that are filled from the system
// a run at a time and never given back, so that once the first commits have been made, a commit in the middle
// of play (the best score going up with every hit) asks the system for nothing, and neither does the first
// checkpoint of the write-ahead log, whose blocks' classes are filled ahead.
//
// What it guarantees:
// - useRecycledSqliteMemory() takes effect before SQLite is first used in the process and is a no-op after;
//   every path that opens a database calls it first.
// - Blocks are 16-byte aligned; sizes up to 1 MiB are recycled (a checkpoint's buffers too), bigger ones go
//   to the system and back.
// - SQLite may call in from any thread: the lists are guarded by a lock.
#pragma once

namespace nf {

void useRecycledSqliteMemory();

}  // namespace nf
