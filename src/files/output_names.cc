#include "files/output_names.h"

#include <map>
#include <optional>
#include <string_view>
#include <vector>

#include "common/error_stop.h"
#include "files/output_set.h"
#include "files/same_ignoring_case.h"

namespace ofstats {

namespace {

// A file of the game that no output may be, and how a message names it.
struct GameFile {
  std::string Name;
  std::string Words;
};

// Every file of the game, as no output may name it.
std::vector<GameFile> FilesOfTheGame() {
  std::vector<GameFile> game = {{"ORB.EXE", "the game's file ORB.EXE"}};
  for (int number = 1; number <= 50; ++number) {
    const std::string name = "ORB" + std::string(1, static_cast<char>('0' + number / 10)) +
                             static_cast<char>('0' + number % 10) + ".DAT";
    game.push_back({name, "the game's file " + name});
  }
  game.push_back({"WINNERS.ORB", "the game's file WINNERS.ORB"});
  game.push_back({"OF-STATS", "the report OF-STATS"});
  game.push_back({"OF-STATS.lock", "the report's lock OF-STATS.lock"});
  game.push_back({EarlierVersionOf("OF-STATS"),
                  "the report's earlier version " + EarlierVersionOf("OF-STATS")});
  return game;
}

// Where an entry stands: the file it is, when it exists, and the folder it
// is in (none when that is missing) with its name there.
struct Place {
  std::optional<FileIdentity> File;
  std::optional<FileIdentity> Folder;
  std::string Name;
};

// The last part of `path`, whose folder FolderOf gave as `folder` ("." for
// a path of one part).
std::string NameIn(const std::string& folder, const std::string& path) {
  if (folder.empty() || path.compare(0, folder.size(), folder) != 0) return path;
  const std::string rest = path.substr(folder.size());
  if (!rest.empty() && (rest[0] == '/' || rest[0] == '\\')) return rest.substr(1);
  if (folder.back() == '/' || folder.back() == '\\') return rest;
  return path;  // ".x": the folder "." is implied
}

// The name as a Windows folder makes its entry: without a stream named
// after ":" and without trailing dots and blanks.
std::string_view EntryName(std::string_view name) {
  name = name.substr(0, name.find(':'));
  while (!name.empty() && (name.back() == '.' || name.back() == ' ')) name.remove_suffix(1);
  return name;
}

bool SameFile(const Place& a, const Place& b) { return a.File && b.File && *a.File == *b.File; }

bool SameFolder(const Place& a, const Place& b) {
  return a.Folder && b.Folder && *a.Folder == *b.Folder;
}

// Whether the output at `output` is the game's file at `game`.
bool IsGameFile(const Place& output, const Place& game) {
  if (SameFile(output, game)) return true;
  const std::string_view name = EntryName(output.Name);
  return SameFolder(output, game) && !name.empty() && SameIgnoringCase(name, EntryName(game.Name));
}

// Whether the outputs at `a` and `b` are one file.
bool SameOutput(const Place& a, const Place& b, bool anyCase) {
  if (SameFile(a, b)) return true;
  if (!SameFolder(a, b)) return false;
  if (!anyCase) return !a.Name.empty() && a.Name == b.Name;
  const std::string_view name = EntryName(a.Name);
  return !name.empty() && SameIgnoringCase(name, EntryName(b.Name));
}

// Finds where paths stand, each folder asked once.
class Places {
 public:
  explicit Places(SystemFiles& files) : files_(files) {}

  // Where `path` stands once its links are followed. Throws ErrorStop,
  // naming it as `shown`, when that cannot be told, unless `lenient`: then
  // what cannot be told is left out.
  Place Of(const std::string& path, const std::string& shown, bool lenient) {
    // An entry that is no symbolic link is the file itself: one look
    // tells its identity, and there is no link to follow.
    Result<EntryIdentity> entry = files_.EntryIdentityOf(path);
    if (entry.Ok() && entry.Value().SymbolicLink) return Followed(path, shown, lenient);
    if (!entry.Ok() && !lenient && entry.Error().Kind != FailureKind::Missing) {
      CannotTell(shown, entry.Error());
    }
    const std::string folder = files_.FolderOf(path);
    Place place;
    if (entry.Ok()) place.File = entry.Value().Identity;
    place.Folder = FolderIdentity(folder, shown, lenient);
    place.Name = NameIn(folder, path);
    return place;
  }

  // The identity of the folder `folder`.
  std::optional<FileIdentity> FolderIdentity(const std::string& folder, const std::string& shown,
                                             bool lenient) {
    auto known = folders_.find(folder);
    if (known == folders_.end()) {
      known = folders_.emplace(folder, IdentityOf(folder, shown, lenient)).first;
    }
    return known->second;
  }

 private:
  // Where the symbolic link `path` stands once it is followed.
  Place Followed(const std::string& path, const std::string& shown, bool lenient) {
    std::string target = path;
    Result<std::string> resolved = files_.ResolveLinks(path);
    if (resolved.Ok()) {
      target = resolved.Value();
    } else if (!lenient) {
      CannotTell(shown, resolved.Error());
    }
    const std::string folder = files_.FolderOf(target);
    Place place;
    place.File = IdentityOf(target, shown, lenient);
    place.Folder = FolderIdentity(folder, shown, lenient);
    place.Name = NameIn(folder, target);
    return place;
  }

  std::optional<FileIdentity> IdentityOf(const std::string& path, const std::string& shown,
                                         bool lenient) {
    Result<FileIdentity> identity = files_.IdentityOf(path);
    if (identity.Ok()) return identity.Value();
    if (!lenient && identity.Error().Kind != FailureKind::Missing) {
      CannotTell(shown, identity.Error());
    }
    return std::nullopt;
  }

  [[noreturn]] static void CannotTell(const std::string& shown, const Failure& failure) {
    throw ErrorStop(shown + " cannot be looked at (" + failure.Why + "); nothing is written.");
  }

  SystemFiles& files_;
  std::map<std::string, std::optional<FileIdentity>> folders_;
};

// A game's file and the places its name stands for: its name in the game
// directory, and each entry of that name in any case, links followed.
struct GamePlaces {
  const GameFile* File;
  std::vector<Place> At;
};

std::vector<GamePlaces> PlacesOfTheGame(SystemFiles& files, const std::string& root,
                                        const std::vector<std::string>* listing,
                                        const std::vector<GameFile>& gameFiles, Places& places) {
  const std::optional<FileIdentity> rootIdentity =
      places.FolderIdentity(root, "The game directory", false);
  std::vector<GamePlaces> game;
  for (const GameFile& file : gameFiles) {
    game.push_back({&file, {Place{{}, rootIdentity, file.Name}}});
  }
  for (GamePlaces& each : game) {
    if (listing == nullptr) {
      // The exact name at least; a folder that finds names in any case
      // finds the others too.
      each.At.push_back(places.Of(files.PathIn(root, each.File->Name), "", true));
      continue;
    }
    for (const std::string& name : *listing) {
      if (SameIgnoringCase(name, each.File->Name)) {
        each.At.push_back(places.Of(files.PathIn(root, name), "", true));
      }
    }
  }
  return game;
}

// "The web page" for "web page".
std::string Named(const RequestedOutput& output) { return "The " + output.What; }

std::string AsGiven(const RequestedOutput& output) { return output.Option + " " + output.File; }

}  // namespace

// A path from the root of a file system ("/srv/page.html"), of a drive
// ("C:\\www\\page.html") or a network share ("\\\\host\\share").
std::string OutputPath(const SystemFiles& files, const std::string& root, const std::string& file) {
  if (!file.empty() && (file[0] == '/' || file[0] == '\\')) return file;
  const bool letter = file.size() >= 3 &&
                      ((file[0] >= 'A' && file[0] <= 'Z') || (file[0] >= 'a' && file[0] <= 'z'));
  if (letter && file[1] == ':' && (file[2] == '/' || file[2] == '\\')) return file;
  return files.PathIn(root, file);
}

std::string RefusedOutput(SystemFiles& files, const std::string& root,
                          const std::vector<std::string>* listing,
                          std::span<const RequestedOutput> outputs) {
  Places places(files);
  std::vector<Place> targets;
  std::vector<Place> locks;
  std::vector<Place> earlier;
  for (const RequestedOutput& output : outputs) {
    const Place& target = targets.emplace_back(
        places.Of(OutputPath(files, root, output.File), Named(output) + " " + output.File, false));
    locks.push_back(Place{{}, target.Folder, target.Name + ".lock"});
    earlier.push_back(Place{{}, target.Folder, EarlierVersionOf(target.Name)});
  }
  const std::vector<GameFile> gameFiles = FilesOfTheGame();
  const std::vector<GamePlaces> game = PlacesOfTheGame(files, root, listing, gameFiles, places);
  const bool anyCase = files.FindsNamesInAnyCase();
  for (size_t i = 0; i < outputs.size(); ++i) {
    for (const GamePlaces& file : game) {
      for (const Place& at : file.At) {
        if (IsGameFile(targets[i], at)) {
          return Named(outputs[i]) + " cannot be " + file.File->Words + " (" + AsGiven(outputs[i]) +
                 ").";
        }
      }
    }
    for (size_t j = 0; j < outputs.size(); ++j) {
      if (j < i && SameOutput(targets[j], targets[i], anyCase)) {
        return Named(outputs[j]) + " and the " + outputs[i].What + " cannot be one file (" +
               AsGiven(outputs[j]) + ", " + AsGiven(outputs[i]) + ").";
      }
      if (j != i && SameOutput(targets[i], locks[j], anyCase)) {
        return Named(outputs[i]) + " cannot be the lock of the " + outputs[j].What + " (" +
               AsGiven(outputs[i]) + ", " + AsGiven(outputs[j]) + ").";
      }
      if (j != i && SameOutput(targets[i], earlier[j], anyCase)) {
        return Named(outputs[i]) + " cannot be the earlier version of the " + outputs[j].What +
               " (" + AsGiven(outputs[i]) + ", " + AsGiven(outputs[j]) + ").";
      }
    }
  }
  return {};
}

}  // namespace ofstats
