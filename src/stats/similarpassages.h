// Similar passages: where else a passage stands in the work, allowing for
// substituted, added and dropped characters and for variant forms, each
// place with the alignment that names every difference.
//
// Punctuation, line breaks and tags are left out on both sides
// (passagetext.h); a passage may run on from one page into the next page of
// the same volume. Candidates come from the index (similarseeds.h), are
// aligned with the text of their pages (alignment.h), and the best places
// that do not overlap are kept.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "data/error.h"
#include "data/indexset.h"
#include "query/query.h"
#include "stats/alignment.h"
#include "stats/passagewindow.h"

namespace nadr {

struct SimilarOptions {
  // Variant characters agree (marked as variants) and are looked up by group.
  bool variants = true;
  // The scope of the index searched: its characters are the text compared.
  Scope scope = Scope::kWhole;
  // Places scoring below this (0..100, see SimilarPassage::score) are left out.
  double minScore = 50;
  // At most this many places, best first; 0 for all.
  std::size_t top = 20;
  // Places that start in documents [firstDoc, endDoc).
  std::uint32_t firstDoc = 0;
  std::uint32_t endDoc = UINT32_MAX;
  // Which pages a passage may run on across; none given: no page runs on.
  const VolumeRuns* volumes = nullptr;
  // Set from another thread to stop early; the result then says cancelled.
  const std::atomic<bool>* cancel = nullptr;
  // Called on the searching thread with the share of the work done (0..1).
  std::function<void(double)> progress;
};

// One character of the found text.
struct FoundChar {
  std::uint32_t codePoint = 0;
  std::uint32_t doc = 0;
  std::uint32_t position = 0;  // index position in `doc`
};

struct SimilarStep {
  AlignOp op = AlignOp::kSame;
  // The passage character's index and code point; for an added character
  // the index of the passage character it stands before, and code point 0.
  std::uint32_t passageIndex = 0;
  std::uint32_t passageChar = 0;
  // The text character; all 0 for a dropped passage character.
  FoundChar text;
};

struct SimilarPassage {
  // The found span: its first character at `start` of `doc`, its last at
  // `end` of `endDoc` (a later page of the same volume when it runs on).
  std::uint32_t doc = 0, start = 0;
  std::uint32_t endDoc = 0, end = 0;
  // The alignment's score as a share of a perfect one (every passage
  // character the same): 100 for an exact copy, lower for every edit.
  double score = 0;
  int alignmentScore = 0;  // the sum of the steps' scores (alignment.h)
  // The aligned part of the passage, [passageBegin, passageEnd): all of it
  // unless the text shares only a stretch of it.
  std::uint32_t passageBegin = 0, passageEnd = 0;
  std::vector<SimilarStep> steps;

  std::size_t Differences() const;  // steps that are not kSame
  // Numbers the place's documents `by` later (earlier when negative): from
  // a library member's numbering to the library's and back.
  void MoveDocs(std::int64_t by);
};

struct SimilarResult {
  std::vector<SimilarPassage> passages;  // best first; equal scores by fewer differences, then place
  std::size_t candidates = 0;            // places aligned
  bool cancelled = false;
};

// Finds the places of `passage` (counted characters, passagetext.h) in the
// open index (of `options.scope`). A passage outside kMinPassageLength ..
// kMaxPassageLength is a usage error.
Status FindSimilarPassages(const CIndex& index, std::span<const std::uint32_t> passage, const SimilarOptions& options,
                           SimilarResult& result);
// The same over a library's members, with the documents, range and volumes
// numbered in the set: the candidates are found as in one data set of the
// same texts, each aligned in its member, and a place never runs on from
// one member into the next.
Status FindSimilarPassages(const IndexSet& indexes, std::span<const std::uint32_t> passage,
                           const SimilarOptions& options, SimilarResult& result);

}  // namespace nadr
