/*
 * Produces one statistic, either as rows ready for a table or as a dispersion plot. Run opens the
 * index and the contents, turns contents slots into document ranges and hands them to Count, which
 * finds the query's hits where the kind needs them and calls that kind's counting function. What
 * goes wrong travels back as a status inside the result, while a stop by the reader has a flag of
 * its own.
 */
#include "panel/statsjob.h"

#include "data/contents.h"
#include "data/formfilter.h"
#include "data/search.h"
#include "data/searchedtext.h"
#include "session/readerdata.h"
#include "stats/frequencylist.h"
#include "stats/keyness.h"

#include <algorithm>
#include <cstdio>

namespace {

// Two decimals, for the LL and MI columns: 10.828 becomes "10.83". snprintf cuts a text of more
// than 39 characters to fit the buffer.
std::string Score(double value)
{
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.2f", value);
    return buf;
}

// The range of contents slot nItem (0: the whole work) and its node.
const nadr::ContentsNodeTag* RangeNode(const nadr::ContentsTable& contents, int nItem, std::uint32_t nDocs,
                                       nadr::DocRange& range)
{
    // A negative slot and one past the end of the table also mean the whole work.
    if (nItem <= 0 || nItem >= contents.m_nNodeCount()) {
        range = {0, nDocs};
        return contents.m_pRootNode.get();
    }
    const nadr::ContentsNodeTag* pNode =
        nadr::FindNode(contents.m_pRootNode.get(), contents.m_NodeItem[std::size_t(nItem)]);
    // A slot whose node is not found gives a default range but still the root as its node, because
    // Run dereferences the pointer returned.
    range = pNode ? nadr::RangeOfNode(*pNode, nDocs) : nadr::DocRange{};
    return pNode ? pNode : contents.m_pRootNode.get();
}

// The hits of the search in the range, without the written forms left out.
void FindHits(const nadr::IndexSet& indexes, const CConcordanceJob& search, nadr::DocRange range,
              std::vector<std::uint32_t>& docs, std::vector<nadr::DocumentHits>& hits)
{
    for (std::uint32_t d : search.vecDocs)
        if (range.Holds(d))
            docs.push_back(d);
    // Sorted and without repeats, so that a document is counted once: 9, 3, 9 becomes 3, 9. From
    // here on hits[i] belongs to docs[i], and the two lists must keep the same order and length.
    std::sort(docs.begin(), docs.end());
    docs.erase(std::unique(docs.begin(), docs.end()), docs.end());
    hits = nadr::FindHitsInDocuments(indexes, search.query, search.bVariants, docs);
    // With no written forms left out, the texts need not be read at all.
    if (search.options.excluded.empty())
        return;
    nadr::SearchedTextReader reader;
    for (std::size_t i = 0; i < docs.size(); ++i) {
        // Document numbers run on across the members, and the offset leads back to a member's own
        // numbering: with an offset of 1000, document 1005 is read as 5. The text is read only as
        // far as CharsReached gives for the hits.
        const nadr::IndexSet::Member& member = indexes.Members()[indexes.MemberOf(docs[i])];
        reader.Read(*member.index, docs[i] - member.offset, nadr::CharsReached(hits[i]));
        // Replaced in place: a document that loses its hits here stays in the list, which keeps
        // docs and hits paired.
        hits[i] = nadr::FilterDocumentHits(search.query, hits[i], reader.chars, search.options.excluded);
    }
}

// The contents file cannot be read: the tab says so first, then the
// file's own reason ("目録を読めませんでした: nadr.dir: ..."), of the same kind.
nadr::Status ContentsUnreadable(const nadr::Status& error)
{
    std::string strWhat = "目録を読めませんでした: " + error.message();
    // The status is rebuilt through the factory of its own kind; a kind without a case here comes
    // out as Io.
    switch (error.kind()) {
    case nadr::ErrorKind::kCorrupt:
        return nadr::Status::Corrupt(std::move(strWhat));
    case nadr::ErrorKind::kLimit:
        return nadr::Status::Limit(std::move(strWhat));
    case nadr::ErrorKind::kUsage:
        return nadr::Status::Usage(std::move(strWhat));
    default:
        return nadr::Status::Io(std::move(strWhat));
    }
}

} // namespace

CStatsJob::Result CStatsJob::Run(const nadr::StatsControl& control) const
{
    Result result;
    CReaderData data;
    if (!data.Open(search.strDataFolder, nadr::IndexTypeOf(static_cast<nadr::Scope>(search.nScope)))) {
        result.status = data.LastError();
        return result;
    }
    // A library's contents are one table in the library's numbering, as the
    // session's range and documents are.
    nadr::ContentsTable contents;
    nadr::Status error;
    if (!data.ReadContents(search.strDataFolder, contents, &error)) {
        result.status = ContentsUnreadable(error);
        return result;
    }
    // The node is kept only for the counted range, where the plot uses it; of the reference just
    // the documents matter.
    nadr::DocRange range, against;
    const nadr::ContentsNodeTag* pNode = RangeNode(contents, search.nRangeItem, data.GetDocCount(), range);
    RangeNode(contents, nAgainstItem, data.GetDocCount(), against);
    result = Count(data.Indexes(), *pNode, range, against, control);
    // Set after the assignment above, which replaces the whole result. The flag is asked once more
    // here, so a stop that comes just as the counting ends still marks the result as cancelled.
    result.bCancelled = control.Cancelled();
    return result;
}

CStatsJob::Result CStatsJob::Count(const nadr::IndexSet& indexes, const nadr::ContentsNodeTag& node,
                                   nadr::DocRange range, nadr::DocRange against,
                                   const nadr::StatsControl& control) const
{
    Result result;
    nadr::CharKeys keys(indexes, search.bVariants);
    std::vector<std::uint32_t> docs;
    std::vector<nadr::DocumentHits> hits;
    // These three kinds work on hits. Frequency and keyness go over the ranges themselves and need
    // no query, though they too take the variants setting from the search.
    const bool bQuery = kind == Kind::Collocates || kind == Kind::Clusters || kind == Kind::Plot;
    if (bQuery) {
        if (!search.query.ok()) {
            result.status = nadr::Status::Usage("検索してから集計して下さい。");
            return result;
        }
        FindHits(indexes, search, range, docs, hits);
    }
    // Expects one value for each column after the first, and the columns already set, since a
    // column's name decides the format of its cells. Rows past nMaxRows are counted but not
    // stored, so the table can still say how many there were.
    auto addRow = [&](const std::u32string& text, std::vector<double> values) {
        ++result.nAllRows;
        if (result.cells.size() >= nMaxRows)
            return;
        std::vector<std::string> cells{keys.Utf8Of(text)};
        // Scores with decimals, counts without.
        for (std::size_t c = 1; c < result.columns.size(); ++c)
            cells.push_back(result.columns[c] == "LL" || result.columns[c] == "MI"
                                ? Score(values[c - 1])
                                : std::to_string(std::uint64_t(values[c - 1])));
        // A dummy 0 for the text column makes values line up with cells: the LL of a collocate,
        // column 5, moves from values[4] to values[5]. The model uses one column number for both.
        values.insert(values.begin(), 0.0);
        result.cells.push_back(std::move(cells));
        result.values.push_back(std::move(values));
    };
    nadr::Status status;
    switch (kind) {
    case Kind::Collocates: {
        nadr::Collocates found;
        status = nadr::CountCollocates(indexes, keys, range, docs, hits, collocates, control, found);
        result.columns = {"語", "共起", "左", "右", "頻度", "LL", "MI"};
        result.numeric = {false, true, true, true, true, true, true};
        for (const nadr::CollocateRow& r : found.rows)
            addRow(r.keys, {double(r.window), double(r.left), double(r.right), double(r.freq), r.ll, r.mi});
        result.strSummary = std::to_string(found.hits) + " 件の前後 " + std::to_string(collocates.left) + "," +
                            std::to_string(collocates.right) + " 字";
        break;
    }
    case Kind::Clusters: {
        std::vector<nadr::ClusterRow> rows;
        status = nadr::CountClusters(indexes, keys, range, docs, hits, clusters, control, rows);
        result.columns = {"語", "頻度", "頁数"};
        result.numeric = {false, true, true};
        for (const nadr::ClusterRow& r : rows)
            addRow(r.keys, {double(r.freq), double(r.pages)});
        break;
    }
    case Kind::Frequency: {
        nadr::FrequencyList list;
        status = nadr::CountFrequencies(indexes, keys, range, nLength, nMaxRows, control, list);
        result.columns = {"語", "頻度", "頁数"};
        result.numeric = {false, true, true};
        for (const nadr::FrequencyRow& r : list.rows)
            addRow(r.keys, {double(r.freq), double(r.pages)});
        // CountFrequencies is given nMaxRows itself, so addRow may see fewer strings than were
        // found. The list's own number replaces the tally: with 50000 distinct strings and 20000
        // rows, the result says 50000.
        result.nAllRows = list.distinct;
        result.strSummary = "全部で " + std::to_string(list.total) + " 個";
        break;
    }
    case Kind::Keyness: {
        nadr::Keyness found;
        status = nadr::CountKeyness(indexes, keys, range, against, nLength, control, found);
        result.columns = {"語", "頻度", "参照", "LL"};
        result.numeric = {false, true, true, true};
        for (const nadr::KeynessRow& r : found.rows)
            addRow(r.keys, {double(r.freq), double(r.reference), r.ll});
        result.strSummary =
            "対象 " + std::to_string(found.total) + " 個、参照 " + std::to_string(found.referenceTotal) + " 個";
        break;
    }
    // Fills only the plot; columns, cells and values stay empty.
    case Kind::Plot:
        status = nadr::BuildDispersion(indexes, node, range, search.query, docs, hits, control, result.plot);
        break;
    }
    // After a stop the status stays as constructed, so the stop is told by bCancelled alone and
    // not as an error.
    if (!control.Cancelled())
        result.status = std::move(status);
    return result;
}
