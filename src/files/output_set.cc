#include "files/output_set.h"

#include <optional>
#include <utility>
#include <vector>

#include "common/error_stop.h"
#include "files/report_replacement.h"

namespace ofstats {

namespace {

// What the step says of the other files when several are replaced.
constexpr const char* kEveryFileLeft = "every file is left as it was";

std::string Named(const FileReplacement& output, bool capital = true) {
  return NamedOutput(output.Kind(), output.Name(), capital);
}

class TogetherOutputs : public OutputSet {
 public:
  TogetherOutputs(SystemFiles& files, std::function<std::string(const std::string&)> pathOf)
      : files_(files), pathOf_(std::move(pathOf)) {}

  ReportOutput& Add(const OutputKind& kind, const std::string& name) override {
    std::unique_ptr<FileReplacement> added = StartReplacement(files_, kind, name, pathOf_(name));
    // The name another output's earlier version is kept under while the
    // files are put in place is no output's own.
    for (const std::unique_ptr<FileReplacement>& output : outputs_) {
      const bool addedIsEarlier = added->Target() == Earlier(*output);
      if (addedIsEarlier || Earlier(*added) == output->Target()) {
        const FileReplacement& kept = addedIsEarlier ? *output : *added;
        const FileReplacement& other = addedIsEarlier ? *added : *output;
        throw ErrorStop(Named(other) + " cannot be replaced: " + ShownPath(Earlier(kept)) +
                        " is where " + Named(kept, false) +
                        " is kept while the files are put in place; nothing is written.");
      }
    }
    outputs_.push_back(std::move(added));
    if (outputs_.size() > 1) {
      for (const std::unique_ptr<FileReplacement>& output : outputs_)
        output->SayLeft(kEveryFileLeft);
    }
    return *outputs_.back();
  }

  void PutInPlaceTogether() override {
    for (const std::unique_ptr<FileReplacement>& output : outputs_) output->Prepare();
    const std::unique_ptr<HeldEndings> held = files_.HoldEndings();
    const std::vector<bool> existing = CheckBeforeAnythingMoves();
    std::vector<Placed> placed;
    for (size_t i = 0; i < outputs_.size(); ++i) {
      Placed place{outputs_[i].get(), std::nullopt, existing[i]};
      if (existing[i] && i + 1 < outputs_.size()) {
        Result<KeptAs> kept = KeepEarlierVersion(*place.Output);
        if (!kept.Ok()) {
          // A file that another program holds is not moved aside, and stays.
          Stop(placed, *place.Output,
               kept.Error().Kind == FailureKind::SharingViolation
                   ? "it is in use by another program: " + ReasonOf(kept.Error())
                   : "its earlier version cannot be kept as " + ShownPath(Earlier(*place.Output)) +
                         ": " + ReasonOf(kept.Error()));
        }
        place.Kept = kept.Value();
      }
      Result<Done> renamed = place.Output->PutInPlace();
      if (!renamed.Ok()) {
        // Its own earlier version goes back under its name first.
        Stop(placed, *place.Output, ReasonOf(renamed.Error()), TakeBackKeeping(place));
      }
      placed.push_back(place);
    }
    // Every one is in place. An earlier version that cannot be removed is
    // left for the next run, which removes it before its own step.
    for (const Placed& place : placed) {
      if (place.Kept) files_.Remove(Earlier(*place.Output));
    }
  }

 private:
  struct Placed {
    FileReplacement* Output;
    std::optional<KeptAs> Kept;  // how its earlier version is kept, if it is
    bool HadEarlier;
  };

  static std::string Earlier(const FileReplacement& output) {
    return EarlierVersionOf(output.Target());
  }

  // Keeps the earlier version of `output`'s target beside it. Where a file
  // that another program holds keeps every name it has, it is moved aside:
  // a second name made just before another program opens the file could
  // not be removed again if the output then cannot be put in place, while
  // the move fails with the file held and leaves everything as it was.
  // Elsewhere it gets a second name, so that the target never goes missing.
  Result<KeptAs> KeepEarlierVersion(const FileReplacement& output) {
    if (!files_.HeldFileKeepsItsNames()) return files_.KeepBeside(output.Target(), Earlier(output));
    Result<Done> moved = files_.Rename(output.Target(), Earlier(output));
    if (!moved.Ok()) return moved.Error();
    return KeptAs::MovedAside;
  }

  // What is left as it was after an error stop of the step.
  std::string Left() const {
    if (outputs_.size() > 1) return kEveryFileLeft;
    return std::string(outputs_.front()->Kind().Earlier) + " is left as it was";
  }

  // Whether each target exists; stops the run, nothing moved, when one that
  // exists cannot be replaced or a killed run's earlier version of it
  // cannot be removed.
  std::vector<bool> CheckBeforeAnythingMoves() {
    std::vector<bool> existing;
    for (const std::unique_ptr<FileReplacement>& output : outputs_) {
      Result<FileStatus> status = files_.Stat(output->Target());
      if (!status.Ok()) {
        throw ErrorStop(Named(*output) + " cannot be replaced (" + status.Error().Why + "); " +
                        Left() + ".");
      }
      existing.push_back(status.Value().Kind != FileKind::Missing);
      if (existing.back()) {
        Result<Done> writable = files_.CheckWritable(output->Target());
        if (!writable.Ok()) {
          const char* problem = writable.Error().Kind == FailureKind::SharingViolation
                                    ? " is in use by another program ("
                                    : " is not writable (";
          throw ErrorStop(Named(*output) + problem + ReasonOf(writable.Error()) + "); " + Left() +
                          ".");
        }
      }
      Result<Done> removed = files_.Remove(Earlier(*output));
      if (!removed.Ok()) {
        throw ErrorStop(Named(*output) + " cannot be put in place (" + ShownPath(Earlier(*output)) +
                        ", left by a run that was stopped, cannot be removed: " +
                        ReasonOf(removed.Error()) + "); " + Left() + ".");
      }
    }
    return existing;
  }

  // The output of `place` was not put in place: its earlier version, kept
  // beside it, is given up or put back under its name. Says what failed,
  // or "" when nothing did.
  std::string TakeBackKeeping(Placed& place) {
    if (!place.Kept) return "";
    if (*place.Kept == KeptAs::SecondName) {
      Result<Done> removed = files_.Remove(Earlier(*place.Output));
      if (!removed.Ok()) {
        return ShownPath(Earlier(*place.Output)) + ", a second name of " +
               Named(*place.Output, false) + " as it was, cannot be removed (" +
               ReasonOf(removed.Error()) + ")";
      }
      place.Kept.reset();
      return "";
    }
    Result<Done> back = files_.Rename(Earlier(*place.Output), place.Output->Target());
    if (back.Ok()) {
      place.Kept.reset();
      return "";
    }
    return NotPutBack(place, back.Error());
  }

  // What a file that cannot be put back is, in words.
  static std::string NotPutBack(const Placed& place, const Failure& failure) {
    if (!place.HadEarlier) {
      return Named(*place.Output, false) + ", which is new, cannot be removed (" +
             ReasonOf(failure) + ")";
    }
    return Named(*place.Output, false) + " cannot be put back (" + ReasonOf(failure) +
           "): its earlier version is " + ShownPath(Earlier(*place.Output));
  }

  // Puts back every file of `placed`, latest first, and stops the run with
  // the one message: `output` cannot be put in place for `why`, and what
  // could not be put back (`notBack` of `output` itself, if anything).
  [[noreturn]] void Stop(const std::vector<Placed>& placed, const FileReplacement& output,
                         const std::string& why, const std::string& notBack = "") {
    std::vector<std::string> failures;
    for (auto place = placed.rbegin(); place != placed.rend(); ++place) {
      Result<Done> back = place->Kept
                              ? files_.Rename(Earlier(*place->Output), place->Output->Target())
                              : files_.Remove(place->Output->Target());
      if (!back.Ok()) failures.push_back(NotPutBack(*place, back.Error()));
    }
    if (!notBack.empty()) failures.insert(failures.begin(), notBack);
    std::string message = Named(output) + " cannot be put in place (" + why + "); ";
    if (failures.empty()) throw ErrorStop(message + Left() + ".");
    for (const std::string& failure : failures) message += failure + "; ";
    throw ErrorStop(message + "every other file is left as it was.");
  }

  SystemFiles& files_;
  std::function<std::string(const std::string&)> pathOf_;
  std::vector<std::unique_ptr<FileReplacement>> outputs_;
};

}  // namespace

std::string EarlierVersionOf(const std::string& target) { return target + ".earlier"; }

std::unique_ptr<OutputSet> StartOutputSet(
    SystemFiles& files, std::function<std::string(const std::string& name)> pathOf) {
  return std::make_unique<TogetherOutputs>(files, std::move(pathOf));
}

}  // namespace ofstats
