// Output of nadr-cli commands that print many lines: bytes gathered in
// chunks and written to stdout, contents names converted once.
#pragma once

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "cli.h"
#include "text/codeconverter.h"
#include "data/contents.h"

namespace nadr::cli {

// The same few hundred category, book and volume names label every line,
// so each is converted once; a line is copied into the chunk with its room
// made once, not byte string by byte string.
class ChunkWriter {
 public:
  // `json`: names come back as JSON string literals.
  explicit ChunkWriter(bool json)
      : m_json(json), m_buffer(kChunk + 4096), m_none(json ? JsonString("") : std::string()) {}

  // Room for `n` more bytes; a line calls this once, then Put and Number.
  void Reserve(std::size_t n) {
    if (m_length + n <= m_buffer.size()) return;
    Flush();
    if (n > m_buffer.size()) m_buffer.resize(n);
  }
  void Put(std::string_view bytes) {
    std::memcpy(m_buffer.data() + m_length, bytes.data(), bytes.size());
    m_length += bytes.size();
  }
  // At most kNumberSize bytes.
  void Number(std::uint64_t value) {
    char* begin = m_buffer.data() + m_length;
    m_length += static_cast<std::size_t>(std::to_chars(begin, begin + kNumberSize, value).ptr - begin);
  }
  void Text(std::string_view text) {
    Reserve(text.size());
    Put(text);
  }
  // Ends a line: flushes a full chunk.
  void EndLine() {
    if (m_length >= kChunk) Flush();
  }

  // The node's name in UTF-8 (a JSON literal in JSON mode); "" for null.
  // A data set's names; its rows ask for them a hundred thousand times, so
  // they take this look-up of their own.
  const std::string& Name(const ContentsNodeTag* node) { return NameIn(node, m_first); }
  // The same in member `table` of a library (0: the first), whose nodes
  // share slot numbers with the other members'.
  const std::string& Name(const ContentsNodeTag* node, std::size_t table) {
    return NameIn(node, table == 0 ? m_first : Table(table));
  }

  // False when stdout could not be written.
  bool Flush() {
    m_ok = m_ok && std::fwrite(m_buffer.data(), 1, m_length, stdout) == m_length;
    m_length = 0;
    return m_ok;
  }
  bool Finish() { return Flush() && std::fflush(stdout) == 0; }

  static constexpr std::size_t kNumberSize = 24;

 private:
  static constexpr std::size_t kChunk = 1 << 16;
  std::string Convert(const ContentsNodeTag& node) const {
    const std::string utf8 = Utf16ToUtf8(node.name);
    return m_json ? JsonString(utf8) : utf8;
  }

  struct Named {
    const ContentsNodeTag* node = nullptr;
    std::string name;
  };
  [[gnu::always_inline]] const std::string& NameIn(const ContentsNodeTag* node, std::deque<Named>& names) {
    if (!node) return m_none;
    // Nodes read from the contents file have a slot of their own, so most
    // names sit in a table by slot (a deque: a line holds references to
    // three names while the table grows); the root and hand-made nodes,
    // slot 0, are looked up by address.
    if (node->slot <= 0) {
      auto it = m_unslotted.find(node);
      if (it == m_unslotted.end()) it = m_unslotted.emplace(node, Convert(*node)).first;
      return it->second;
    }
    const auto slot = static_cast<std::size_t>(node->slot);
    if (slot >= names.size()) names.resize(slot + 1);
    Named& named = names[slot];
    if (named.node != node) named = {node, Convert(*node)};
    return named.name;
  }
  // The names of member `table` (from 1) of a library.
  std::deque<Named>& Table(std::size_t table) {
    if (table > m_others.size()) m_others.resize(table);
    return m_others[table - 1];
  }

  bool m_json;
  bool m_ok = true;
  std::vector<char> m_buffer;
  std::size_t m_length = 0;
  // By the node's slot: growing a deque at its end moves none of its
  // elements, so a line may hold references to three names while a table
  // grows.
  std::deque<Named> m_first;               // table 0
  std::deque<std::deque<Named>> m_others;  // tables 1, 2, ...
  std::unordered_map<const ContentsNodeTag*, std::string> m_unslotted;
  std::string m_none;  // the name of a missing node
};

}  // namespace nadr::cli
