#pragma once

// An SQLite file layer over the system's that tests use to break the database under the
// code: installed as the default, it refuses to open main database files whose owner may
// not read them (as for an ordinary user, since tests may run as root), and fails reads
// once a budget of reads is spent.
namespace FailingVfs {

void install();
// Reads from now on that succeed before every further read fails; negative: no limit.
void failReadsAfter(long reads);
long readsSoFar();

}
