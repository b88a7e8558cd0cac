// Output of nadr-cli commands that print many lines: bytes gathered in
// chunks and written to stdout, contents names converted once.
#pragma once

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "cli.h"
#include "data/codeconverter.h"
#include "data/contents.h"

namespace nadr::cli {

// The same few hundred category, book and volume names label every line,
// so each is converted once; a line is copied into the chunk with its room
// made once, not byte string by byte string.
class ChunkWriter {
 public:
  // `json`: names come back as JSON string literals.
  explicit ChunkWriter(bool json) : m_json(json), m_buffer(kChunk + 4096) {}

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
  const std::string& Name(const ContentsNodeTag* node) {
    // Lines sorted by page alternate between a few hundred volumes: a small
    // cache by address answers most of them before the map.
    Cached& cached = m_cache[(reinterpret_cast<std::uintptr_t>(node) >> 4) % kCacheSize];
    if (cached.node == node && cached.name) return *cached.name;
    auto it = m_names.find(node);
    if (it == m_names.end()) {
      std::string utf8 = node ? Utf16ToUtf8(node->name) : std::string();
      it = m_names.emplace(node, m_json ? JsonString(utf8) : utf8).first;
    }
    cached = {node, &it->second};
    return it->second;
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
  static constexpr std::size_t kCacheSize = 1024;
  struct Cached {
    const ContentsNodeTag* node = nullptr;
    const std::string* name = nullptr;
  };

  bool m_json;
  bool m_ok = true;
  std::vector<char> m_buffer;
  std::size_t m_length = 0;
  std::unordered_map<const ContentsNodeTag*, std::string> m_names;  // node-based: addresses stay
  std::vector<Cached> m_cache = std::vector<Cached>(kCacheSize);
};

}  // namespace nadr::cli
