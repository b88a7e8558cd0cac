#include "stats/similarpassages.h"

#include <algorithm>
#include <map>
#include <optional>
#include <memory>
#include <thread>

#include "text/codeconverter.h"
#include "stats/passagetext.h"
#include "stats/similarseeds.h"

namespace nadr {

std::size_t SimilarPassage::Differences() const {
  return static_cast<std::size_t>(
      std::count_if(steps.begin(), steps.end(), [](const SimilarStep& s) { return s.op != AlignOp::kSame; }));
}

void SimilarPassage::MoveDocs(std::int64_t by) {
  const auto move = [by](std::uint32_t& number) { number = static_cast<std::uint32_t>(number + by); };
  move(doc);
  move(endDoc);
  for (SimilarStep& step : steps)
    if (step.op != AlignOp::kDropped) move(step.text.doc);
}

namespace {

// Candidates aligned for each place asked for: a copy that runs across a
// page break is a candidate on both pages, and a few candidates fall below
// the least score.
constexpr std::size_t kCandidatesPerPlace = 4;
constexpr std::size_t kLeastCandidates = 64;
constexpr std::size_t kMostCandidates = 4000;
// Below this many alignment cells one thread does all.
constexpr std::size_t kCellsWorthAThread = 4'000'000;

std::vector<int> LookupSlots(const CIndex& index, std::span<const std::uint32_t> passage, bool variants) {
  std::vector<int> slots;
  slots.reserve(passage.size());
  for (std::uint32_t c : passage) {
    int slot = SlotOfCodePoint(c);
    if (variants) index.Variants().FindVariantSlot(c, slot);
    slots.push_back(slot);
  }
  return slots;
}

std::uint64_t PlaceKey(std::uint32_t doc, std::uint32_t position) { return std::uint64_t{doc} << 32 | position; }

struct Aligner {
  const IndexSet& indexes;
  const SimilarOptions& options;
  const CharEquality& equality;
  // The volumes of each member, in its numbering.
  std::span<const VolumeRuns* const> volumes;
  std::span<const AlignChar> passage;

  std::optional<SimilarPassage> Align(PassageWindowReader& reader, const SeedCandidate& candidate,
                                      std::vector<WindowChar>& window, std::vector<AlignChar>& text) const {
    const std::int64_t spread = DiagonalSpread(passage.size());
    const std::int64_t from = candidate.diagonalLow - spread;
    const std::int64_t to = candidate.diagonalHigh + static_cast<std::int64_t>(passage.size()) + spread;
    if (!reader.Read(candidate.doc, from, to, window) || window.empty()) return std::nullopt;
    text.clear();
    for (const WindowChar& c : window) text.push_back(c.c);
    const Alignment alignment = AlignLocal(passage, text, equality);
    if (alignment.empty() || alignment.score <= 0 || alignment.textEnd == 0) return std::nullopt;

    SimilarPassage found;
    const WindowChar& first = window[alignment.textBegin];
    const WindowChar& last = window[alignment.textEnd - 1];
    found.doc = first.doc;
    found.start = first.position;
    found.endDoc = last.doc;
    found.end = last.position;
    found.alignmentScore = alignment.score;
    found.score = 100.0 * alignment.score / (AlignScoring{}.same * static_cast<double>(passage.size()));
    found.passageBegin = alignment.passageBegin;
    found.passageEnd = alignment.passageEnd;
    found.steps.reserve(alignment.steps.size());
    for (const AlignStep& step : alignment.steps) {
      SimilarStep out;
      out.op = step.op;
      out.passageIndex = step.passage;
      if (step.op != AlignOp::kAdded) out.passageChar = passage[step.passage].codePoint;
      if (step.op != AlignOp::kDropped) {
        const WindowChar& c = window[step.text];
        out.text = {c.c.codePoint, c.doc, c.position};
      }
      found.steps.push_back(out);
    }
    return found;
  }

  // Aligns candidates [begin, end) into `out` (parallel to the candidates),
  // each read in its member, its place numbered in the set.
  void AlignRange(std::span<const SeedCandidate> candidates, std::size_t begin, std::size_t end,
                  std::vector<std::optional<SimilarPassage>>& out, bool reportProgress) const {
    std::vector<std::unique_ptr<PassageWindowReader>> readers(indexes.Members().size());
    std::vector<WindowChar> window;
    std::vector<AlignChar> text;
    for (std::size_t k = begin; k < end; ++k) {
      if (options.cancel && options.cancel->load(std::memory_order_relaxed)) return;
      const std::size_t m = indexes.MemberOf(candidates[k].doc);
      const std::uint32_t offset = indexes.Members()[m].offset;
      if (!readers[m])
        readers[m] =
            std::make_unique<PassageWindowReader>(*indexes.Members()[m].index, options.scope, equality, *volumes[m]);
      SeedCandidate own = candidates[k];
      own.doc -= offset;
      out[k] = Align(*readers[m], own, window, text);
      if (out[k]) out[k]->MoveDocs(offset);
      if (reportProgress && options.progress)
        options.progress(0.5 + 0.5 * static_cast<double>(k + 1 - begin) / static_cast<double>(end - begin));
    }
  }
};

// Whether place `x` goes before place `y` in a result.
bool Better(const SimilarPassage& x, const SimilarPassage& y) {
  if (x.alignmentScore != y.alignmentScore) return x.alignmentScore > y.alignmentScore;
  // Of two places that score alike, the one with fewer differences (an
  // exact copy before one that agrees through variants).
  if (x.Differences() != y.Differences()) return x.Differences() < y.Differences();
  return PlaceKey(x.doc, x.start) < PlaceKey(y.doc, y.start);
}

// The best places whose spans do not overlap, best first.
std::vector<SimilarPassage> BestApart(std::vector<std::optional<SimilarPassage>>& aligned,
                                      const SimilarOptions& options) {
  std::vector<SimilarPassage> all;
  for (auto& a : aligned)
    if (a && a->score >= options.minScore && a->doc >= options.firstDoc && a->doc < options.endDoc)
      all.push_back(std::move(*a));
  std::sort(all.begin(), all.end(), Better);
  std::vector<SimilarPassage> kept;
  std::map<std::uint64_t, std::uint64_t> spans;  // first place -> last place of the kept ones
  for (SimilarPassage& p : all) {
    if (options.top != 0 && kept.size() >= options.top) break;
    const std::uint64_t first = PlaceKey(p.doc, p.start), last = PlaceKey(p.endDoc, p.end);
    auto after = spans.lower_bound(first);
    if (after != spans.end() && after->first <= last) continue;
    if (after != spans.begin() && std::prev(after)->second >= first) continue;
    spans.emplace(first, last);
    kept.push_back(std::move(p));
  }
  return kept;
}

}  // namespace

Status FindSimilarPassages(const CIndex& index, std::span<const std::uint32_t> passage, const SimilarOptions& options,
                           SimilarResult& result) {
  return FindSimilarPassages(IndexSet(index), passage, options, result);
}

Status FindSimilarPassages(const IndexSet& indexes, std::span<const std::uint32_t> passage,
                           const SimilarOptions& options, SimilarResult& result) {
  result = {};
  if (Status s = CheckPassageLength(passage.size()); !s.ok()) return s;
  const CIndex& index = indexes.First();
  if (!index.IsOpen()) return Status::Usage("no data set is open to search for similar passages");

  const bool variants = options.variants && !index.Variants().Groups().empty();
  const CharEquality equality = variants ? CharEquality(index.Variants()) : CharEquality();
  std::vector<AlignChar> passageChars;
  for (std::uint32_t c : passage) passageChars.push_back(equality.Char(c));

  SeedSearch search;
  search.slots = LookupSlots(index, passage, variants);
  // A place may start on the page before the range's first (and run on into
  // it); such places are aligned and then left out by where they start.
  search.firstDoc = options.firstDoc > 0 ? options.firstDoc - 1 : 0;
  search.endDoc = options.endDoc;
  search.maxCandidates = options.top == 0
                             ? kMostCandidates
                             : std::clamp(options.top * kCandidatesPerPlace, kLeastCandidates, kMostCandidates);
  search.cancel = options.cancel;
  if (options.progress) search.progress = [&](double done) { options.progress(0.5 * done); };
  const std::vector<SeedCandidate> candidates = SimilarSeeds(indexes).Find(search);
  if (options.cancel && options.cancel->load()) {
    result.cancelled = true;
    return {};
  }

  // A data set reads the volumes as given; a library's members each their
  // own share of them, in their numbering.
  const VolumeRuns alone;
  std::vector<VolumeRuns> shares;
  std::vector<const VolumeRuns*> volumes;
  for (std::size_t m = 0; m < indexes.Members().size(); ++m) {
    const std::uint32_t offset = indexes.Members()[m].offset;
    if (!options.volumes || indexes.Members().size() == 1)
      volumes.push_back(options.volumes ? options.volumes : &alone);
    else
      shares.push_back(options.volumes->Within(offset, offset + indexes.DocCount(m)));
  }
  for (const VolumeRuns& share : shares) volumes.push_back(&share);
  const Aligner aligner{indexes, options, equality, volumes, passageChars};
  std::vector<std::optional<SimilarPassage>> aligned(candidates.size());
  const std::size_t cells = candidates.size() * passage.size() * (passage.size() + 2 * DiagonalSpread(passage.size()));
  if (cells < kCellsWorthAThread || std::thread::hardware_concurrency() < 2) {
    aligner.AlignRange(candidates, 0, candidates.size(), aligned, true);
  } else {
    // Pages are read from mapped memory and cached per reader: two threads
    // share nothing but the index.
    const std::size_t half = candidates.size() / 2;
    std::thread second([&] { aligner.AlignRange(candidates, half, candidates.size(), aligned, false); });
    aligner.AlignRange(candidates, 0, half, aligned, true);
    second.join();
  }
  if (options.cancel && options.cancel->load()) {
    result.cancelled = true;
    return {};
  }
  result.candidates = candidates.size();
  result.passages = BestApart(aligned, options);
  return {};
}

}  // namespace nadr
