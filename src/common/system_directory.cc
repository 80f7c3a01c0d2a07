/*
 * Finds files in one folder by upper-case name and starts report replacements there.
 * OpenForReading tries the exact name first where case matters, then lists the folder, lets
 * ChooseEntry pick, and opens the pick through OpenEntry, which turns failures and non-regular
 * files into null.
 */
#include "common/system_directory.h"

#include <optional>
#include <utility>
#include <vector>

#include "common/report_replacement.h"
#include "common/same_ignoring_case.h"

namespace ofstats {

SystemDirectory::SystemDirectory(SystemFiles& files, std::string root)
    : files_(files), root_(std::move(root)) {}

std::unique_ptr<InputFile> SystemDirectory::OpenEntry(const std::string& name) {
  Result<OpenedFile> opened = files_.OpenForReading(files_.PathIn(root_, name), name);
  if (!opened.Ok() || opened.Value().Status.Kind != FileKind::Regular) return nullptr;
  return std::move(opened.Value().File);
}

std::unique_ptr<InputFile> SystemDirectory::OpenForReading(const std::string& upperName) {
  if (!files_.FindsNamesInAnyCase()) {
    Result<OpenedFile> exact = files_.OpenForReading(files_.PathIn(root_, upperName), upperName);
    if (exact.Ok()) {
      if (exact.Value().Status.Kind != FileKind::Regular) return nullptr;
      return std::move(exact.Value().File);
    }
    // Only a missing name goes on to the listing; when the exact name fails in another way, no
    // entry spelled in another case is taken instead.
    if (exact.Error().Kind != FailureKind::Missing) return nullptr;
  }
  Result<std::vector<DirectoryEntry>> listing = files_.List(root_);
  if (!listing.Ok()) {
    const bool passable = listing.Error().Kind == FailureKind::Permission ||
                          listing.Error().Kind == FailureKind::PermissionOrHeldOpen;
    // Where case matters, the exact name was already found missing above, so it is not asked for
    // again.
    return files_.FindsNamesInAnyCase() && passable ? OpenEntry(upperName) : nullptr;
  }
  std::vector<std::string> names;
  names.reserve(listing.Value().size());
  for (const DirectoryEntry& entry : listing.Value()) names.push_back(entry.Name);
  // The index fits both names and the listing, as names was filled in the same order.
  const std::optional<size_t> chosen = ChooseEntry(names, upperName);
  if (!chosen || listing.Value()[*chosen].IsDirectory) return nullptr;
  return OpenEntry(names[*chosen]);
}

namespace {

// A path from the root of a file system ("/srv/page.html"), of a drive
// ("C:\\www\\page.html") or a network share ("\\\\host\\share").
bool IsAbsolutePath(const std::string& path) {
  if (!path.empty() && (path[0] == '/' || path[0] == '\\')) return true;
  // "C:page.html" has no slash after the colon, so it counts as relative and is joined to root_.
  const bool letter = path.size() >= 3 &&
                      ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
  return letter && path[1] == ':' && (path[2] == '/' || path[2] == '\\');
}

}  // namespace

std::unique_ptr<ReportOutput> SystemDirectory::CreateReport(const std::string& name) {
  const std::string path = IsAbsolutePath(name) ? name : files_.PathIn(root_, name);
  return StartReportReplacement(files_, name, path);
}

}  // namespace ofstats
