#include "core/common/utf8.h"

#include <cstdint>
#include <cstring>

namespace mosaicor {
namespace {

bool continuation(unsigned char c, unsigned char low = 0x80, unsigned char high = 0xBF) {
  return c >= low && c <= high;
}

}  // namespace

char32_t next_code_point(std::string_view s, std::size_t& at) {
  const auto lead = static_cast<unsigned char>(s[at++]);
  if (lead < 0x80) return lead;
  int length;
  char32_t cp;
  // The second byte's range rules out the overlong forms, the surrogates and what lies
  // above U+10FFFF.
  unsigned char low = 0x80, high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, cp = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, cp = lead & 0x0F;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, cp = lead & 0x07;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return kReplacementCharacter;  // C0, C1, F5 to FF, or a continuation byte alone
  }
  for (int k = 1; k < length; ++k) {
    if (at >= s.size()) return kReplacementCharacter;
    const auto c = static_cast<unsigned char>(s[at]);
    if (k == 1 ? !continuation(c, low, high) : !continuation(c)) return kReplacementCharacter;
    cp = (cp << 6) | (c & 0x3F);
    ++at;
  }
  return cp;
}

void append_utf8(std::string& out, char32_t cp) {
  if ((cp >= 0xD800 && cp < 0xE000) || cp > 0x10FFFF) cp = kReplacementCharacter;
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// The measurement that keeps the eight-byte scan: BM_LoadEdeFile (bench/ede_bench.cpp),
// 10,000 objects in Windows-1252, about a fifth slower with the byte loop alone.
std::size_t ascii_run_end(std::string_view s, std::size_t from) {
  std::size_t run = from;
  for (std::uint64_t word; run + 8 <= s.size(); run += 8) {
    std::memcpy(&word, s.data() + run, 8);
    if (word & 0x8080808080808080ull) break;
  }
  while (run < s.size() && static_cast<unsigned char>(s[run]) < 0x80) ++run;
  return run;
}

std::string valid_utf8(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size();) {
    const std::size_t run = ascii_run_end(s, i);  // ASCII is copied a run at a time
    out.append(s.data() + i, run - i);
    if (run == s.size()) break;
    i = run;
    const std::size_t start = i;
    const char32_t cp = next_code_point(s, i);
    if (cp == kReplacementCharacter) append_utf8(out, cp);  // U+FFFD itself too, the same bytes
    else out.append(s.data() + start, i - start);
  }
  return out;
}

}  // namespace mosaicor
