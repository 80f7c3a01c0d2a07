#include "files/system_directory.h"

#include <optional>
#include <utility>
#include <vector>

#include "common/error_stop.h"
#include "files/output_names.h"
#include "files/output_set.h"
#include "files/same_ignoring_case.h"

namespace ofstats {

namespace {

// A folder that the user may pass but not read: names in it can be asked
// for, but not found in another case.
bool MayBePassedUnlisted(const Failure& failure) {
  return failure.Kind == FailureKind::Permission ||
         failure.Kind == FailureKind::PermissionOrHeldOpen;
}

}  // namespace

SystemDirectory::SystemDirectory(SystemFiles& files, std::string root)
    : files_(files), root_(std::move(root)) {}

std::unique_ptr<InputFile> SystemDirectory::FileOf(Result<OpenedFile>& opened,
                                                   const std::string& name) {
  if (opened.Ok()) {
    if (opened.Value().Status.Kind != FileKind::Regular) return nullptr;
    return std::move(opened.Value().File);
  }
  const Failure& failure = opened.Error();
  if (failure.Kind == FailureKind::Missing) return nullptr;
  const std::string message = "The file " + name + " cannot be opened (" + failure.Why + ").";
  if (failure.Kind == FailureKind::SharingViolation) throw FileHeldOpen(message);
  throw ErrorStop(message);
}

std::unique_ptr<InputFile> SystemDirectory::OpenEntry(const std::string& name) {
  Result<OpenedFile> opened = files_.OpenForReading(files_.PathIn(root_, name), name);
  return FileOf(opened, name);
}

const Result<std::vector<DirectoryEntry>>& SystemDirectory::Listing() {
  if (!listing_) {
    listing_.emplace(files_.List(root_));
    if (listing_->Ok()) {
      names_.reserve(listing_->Value().size());
      for (const DirectoryEntry& entry : listing_->Value()) names_.push_back(entry.Name);
    }
  }
  return *listing_;
}

std::unique_ptr<InputFile> SystemDirectory::OpenForReading(const std::string& upperName) {
  if (!files_.FindsNamesInAnyCase()) {
    Result<OpenedFile> exact = files_.OpenForReading(files_.PathIn(root_, upperName), upperName);
    if (exact.Ok() || exact.Error().Kind != FailureKind::Missing) return FileOf(exact, upperName);
  }
  const Result<std::vector<DirectoryEntry>>& listing = Listing();
  if (!listing.Ok() && listing.Error().Kind == FailureKind::ListingBrokenOff) {
    // Whether the name stands in the part not listed cannot be told.
    Result<std::string> full = files_.FullPath(root_);
    throw ErrorStop("The file " + upperName + " cannot be looked for, as the listing of the " +
                    "directory " + (full.Ok() ? full.Value() : root_) + " broke off (" +
                    listing.Error().Why + ").");
  }
  if (!listing.Ok()) {
    // A folder that finds names in any case still tells whether the name
    // is there; one that does not has already been asked for it.
    if (files_.FindsNamesInAnyCase()) return OpenEntry(upperName);
    const Failure& failure = listing.Error();
    if (failure.Kind == FailureKind::Missing || MayBePassedUnlisted(failure)) return nullptr;
    throw ErrorStop("The file " + upperName + " cannot be looked for, as the folder cannot be " +
                    "listed (" + failure.Why + ").");
  }
  const std::optional<size_t> chosen = ChooseEntry(names_, upperName);
  if (!chosen || listing_->Value()[*chosen].IsDirectory) return nullptr;
  return OpenEntry(names_[*chosen]);
}

std::unique_ptr<OutputSet> SystemDirectory::StartOutputs() {
  return StartOutputSet(
      files_, [this](const std::string& name) { return OutputPath(files_, root_, name); });
}

std::string SystemDirectory::RefusedOutput(std::span<const RequestedOutput> outputs) {
  if (outputs.empty()) return {};
  return ofstats::RefusedOutput(files_, root_, Listing().Ok() ? &names_ : nullptr, outputs);
}

std::unique_ptr<InputFile> SystemDirectory::OpenPathForReading(const std::string& path,
                                                               const std::string& what) {
  Result<OpenedFile> opened = files_.OpenForReading(OutputPath(files_, root_, path), path);
  if (opened.Ok()) {
    if (opened.Value().Status.Kind != FileKind::Regular) {
      throw ErrorStop("The " + what + " " + path + " is no file.");
    }
    return std::move(opened.Value().File);
  }
  if (opened.Error().Kind == FailureKind::Missing) return nullptr;
  throw ErrorStop("The " + what + " " + path + " cannot be opened (" + opened.Error().Why + ").");
}

}  // namespace ofstats
