// The rule that the outputs of a run (the web page, the data and whatever
// else an option writes) never replace the game's own files, nor one
// another, whatever spelling names them.
//
// The game's files are ORB.EXE, ORB01.DAT to ORB50.DAT, WINNERS.ORB, the
// report OF-STATS and its lock OF-STATS.lock, in the game directory and in
// any letter case. An output may be none of them, nor the same file as
// another output, nor another output's lock (its FILE.lock). Two paths name
// the same file when both exist and have one identity (a symbolic link, a
// hard link, another spelling of the path), or when they stand in folders of
// one identity under the same name: any letter case for a game's file, and
// on a system that finds names in any case for two outputs. A name is taken
// as a Windows folder takes it (trailing dots and blanks and a stream after
// ":" dropped), for the game's files on every system, so that a FILE refused
// on one system is refused on all. Symbolic links of an output's or a game
// file's name are followed first, as the replacement follows them.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "files/directory.h"
#include "files/system_files.h"

namespace ofstats {

// The path at which the output `file` is written: `file` itself when it
// starts at the root of a file system, a drive or a network share,
// otherwise `file` in the folder `root`.
std::string OutputPath(const SystemFiles& files, const std::string& root, const std::string& file);

// Why `outputs` may not be written in the game directory `root`, whose
// entries' names `listing` holds (null when it cannot be listed: then the
// game's files are looked for under their exact names), so that the folder
// is listed once for the run: one
// sentence naming the output, the file it would be and the option with its
// FILE ("The data cannot be the game's file WINNERS.ORB (--json
// ./winners.orb)."); empty when they may be written. Throws ErrorStop when
// an output's identity cannot be told (other than for a missing file or
// folder, which the replacement refuses later). A game's file whose
// identity cannot be told is compared by its name alone.
std::string RefusedOutput(SystemFiles& files, const std::string& root,
                          const std::vector<std::string>* listing,
                          std::span<const RequestedOutput> outputs);

}  // namespace ofstats
