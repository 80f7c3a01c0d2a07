// What the process sets up before a run.
#pragma once

#include <string>
#include <vector>

namespace ofstats {

// Prepares the process for a run: a closed pipe on standard output and a
// file-size limit on the report show as failed writes (error stops) rather
// than ending the program at once; the allocator takes memory from the
// system in large steps and keeps what is freed, one heap for every thread.
void PrepareProcess();

// The program's arguments after its name, in UTF-8. POSIX gives them as
// `argv`; on Windows they are read as Unicode from the process's command
// line, since `argv` holds them in the ANSI code page, where a name's other
// characters are lost.
std::vector<std::string> ProgramArguments(int argc, char** argv);

// Makes the folder `path` (UTF-8) the current directory. Returns the
// system's reason when it cannot, empty when it did.
std::string EnterDirectory(const std::string& path);

}  // namespace ofstats
