// The reader's character aids on a whole data set, in process: reading the
// Unihan database into its table (once per process, the first hover or
// finder), a lookup in it, the count of one character in the data set (a
// rare and a common one; what the tooltip adds), and a radical's list with
// every member counted (what the finder shows).
//
//   char_bench DATA [--repeat N]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "data/charcount.h"
#include "data/format.h"
#include "data/index.h"
#include "text/codeconverter.h"
#include "unihan/radicallist.h"
#include "unihan/unihan.h"

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::time_point t0) { return std::chrono::duration<double, std::milli>(Clock::now() - t0).count(); }

double MedianMs(int repeat, const std::function<void()>& run) {
  std::vector<double> times;
  for (int i = 0; i < repeat; ++i) {
    const auto t0 = Clock::now();
    run();
    times.push_back(Ms(t0));
  }
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: char_bench DATA [--repeat N]\n");
    return 2;
  }
  int repeat = 5;
  for (int i = 2; i < argc; ++i)
    if (std::strcmp(argv[i], "--repeat") == 0 && i + 1 < argc) repeat = std::max(1, std::atoi(argv[++i]));

  auto t0 = Clock::now();
  nadr::Status status;
  const nadr::CharTable& table = nadr::SharedCharTable(&status);
  if (!status.ok()) {
    std::fprintf(stderr, "char_bench: %s\n", status.message().c_str());
    return 1;
  }
  std::printf("Unihan table read: %.0f ms, %zu characters, %.1f MiB\n", Ms(t0), table.size(),
              double(table.MemoryBytes()) / (1 << 20));

  nadr::CIndex index;
  t0 = Clock::now();
  if (nadr::Status s = index.OpenFolder(argv[1], nadr::format::kBaseName, nadr::format::kWholeText); !s.ok()) {
    std::fprintf(stderr, "char_bench: %s\n", s.message().c_str());
    return 1;
  }
  std::printf("data set opened: %.1f ms\n", Ms(t0));

  nadr::CharInfo info;
  const double lookupMs = MedianMs(repeat, [&] {
    for (int i = 0; i < 1000; ++i) table.Find(U'鼉', info);
  });
  std::printf("lookup of 鼉 in the table: %.2f us\n", lookupMs);  // 1000 lookups: ms -> us each

  for (char32_t c : {U'鼉', U'不'}) {
    std::uint64_t count = 0;
    const double ms = MedianMs(repeat, [&] { count = nadr::CountCharacter(index, c); });
    std::string utf8;
    nadr::AppendUtf8(c, utf8);
    std::printf("count of %s: %llu, %.2f ms\n", utf8.c_str(), static_cast<unsigned long long>(count), ms);
  }

  // The finder's listing as it runs on its worker: members, counts, order.
  const nadr::IndexSet counted(index);
  for (int radical : {205, 30}) {  // 30 (口) is the longest list
    std::size_t members = 0;
    std::size_t found = 0;
    const double radicalMs = MedianMs(repeat, [&] {
      const std::vector<nadr::RadicalCharCount> rows = nadr::ListRadicalCharacters(table, radical, -1, &counted);
      members = rows.size();
      found = static_cast<std::size_t>(std::count_if(
          rows.begin(), rows.end(), [](const nadr::RadicalCharCount& r) { return r.count.value_or(0) > 0; }));
    });
    std::printf("radical %d listed and counted: %zu characters, %zu in the data set, %.2f ms\n", radical, members,
                found, radicalMs);
  }
  return 0;
}
