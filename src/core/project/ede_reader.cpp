#include "core/project/ede_reader.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <filesystem>

#include "core/common/integer_text.h"
#include "core/common/strings.h"
#include "core/common/text_decoding.h"
#include "core/common/utf8.h"
#include "core/project/bacnet_vocabulary.h"
#include "core/common/paths.h"

namespace mosaicor {
namespace {

constexpr std::string_view kMandatory = "mandatory";
constexpr std::string_view kDefaultSeparator = ";";
constexpr int kSeparatedFields = 15;  // field 16 takes the rest of the line

// A line with a leading "#" dropped, trimmed before and after.
std::string_view without_hash(std::string_view line) {
  line = trim(line);
  if (!line.empty() && line.front() == '#') line = trim(line.substr(1));
  return line;
}

bool is_mandatory_line(std::string_view line) { return without_hash(line).starts_with(kMandatory); }

std::size_t utf8_characters(std::string_view s) {
  return static_cast<std::size_t>(std::count_if(s.begin(), s.end(), [](char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }));
}

int integer_field(std::string_view field) { return read_integer(field).value_or(-1); }

// Object types whose present value is commandable when the settable field is empty.
bool commandable_by_default(int object_type) {
  constexpr std::array<int, 11> kTypes{1, 2, 4, 5, 14, 19, 30, 45, 46, 48, 54};
  return std::find(kTypes.begin(), kTypes.end(), object_type) != kTypes.end();
}

bool commandable_of(std::string_view settable, int object_type) {
  if (is_blank(settable)) return commandable_by_default(object_type);
  return is_yes(settable);
}

using Fields = std::array<std::string_view, 16>;

// Splits a data line into `f` (every entry is set): fields 1 to 15 each up to the next
// separator, trimmed; a field without a separator after it comes out empty, and so do all
// after it. Field 16 is the remainder, trimmed, with one trailing separator cut off. The
// caller keeps one `f` for all lines: clearing a fresh one for each line cost more than
// the rest of the split.
void split_fields(std::string_view line, std::string_view sep, Fields& f) {
  // The separator is never a blank (FindSeparetor trims), so trimming each field gives
  // the same fields as trimming what remains after each separator.
  std::string_view rest = line;
  for (int k = 0; k < kSeparatedFields; ++k) {
    const std::size_t p = sep.size() == 1 ? rest.find(sep[0]) : rest.find(sep);
    if (p == std::string_view::npos) {
      for (int e = k; e < 16; ++e) f[e] = {};
      return;
    }
    f[k] = trim(rest.substr(0, p));
    rest = rest.substr(p + sep.size());
  }
  rest = trim(rest);
  if (rest.ends_with(sep)) rest = trim(rest.substr(0, rest.size() - sep.size()));
  f[15] = rest;
}

// Fills a new object in place (the list holds thousands; moving each costs as much as
// filling it). `object_type` is field 4, already read; the fields are views into `source`.
void fill_variable(TBACnet_Var& v, const Fields& f, int object_type,
                   const std::shared_ptr<const std::string>& source) {
  v.source = source;
  v.keyname = f[0];
  v.device_obj_instance = integer_field(f[1]);
  v.object_name = f[2];
  v.object_type = object_type;
  v.object_instance = integer_field(f[4]);
  v.description = f[5];
  v.present_value_default = f[6];
  v.min_present_value = f[7];
  v.max_present_value = f[8];
  v.commandable = commandable_of(f[9], v.object_type);
  v.support_COV = is_yes(f[10]);
  v.hi_limit = f[11];
  v.low_limit = f[12];
  v.stete_text_reference = f[13];
  v.unit_code = f[14];
  v.vendor_specific_address = f[15];
  v.write = v.commandable;
}

// UTF-16 written without a byte-order mark shows a zero in every other byte of its
// (mostly ASCII) text; returns the mark that decode_text needs, or an empty view.
std::string_view missing_utf16_mark(std::string_view bytes) {
  if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF")) return {};
  const std::size_t sample = std::min<std::size_t>(bytes.size(), 512) & ~std::size_t{1};
  if (sample < 4) return {};
  std::size_t zero_even = 0, zero_odd = 0;
  for (std::size_t i = 0; i < sample; ++i)
    if (bytes[i] == '\0') ++(i % 2 ? zero_odd : zero_even);
  const std::size_t units = sample / 2;
  if (zero_even == 0 && zero_odd * 10 >= units * 9) return "\xFF\xFE";
  if (zero_odd == 0 && zero_even * 10 >= units * 9) return "\xFE\xFF";
  return {};
}

bool has_byte_order_mark(std::string_view bytes) {
  return bytes.starts_with("\xEF\xBB\xBF") || bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF");
}

}  // namespace

std::string FindSeparetor(std::string_view line, std::string_view default_separator) {
  if (!line.starts_with(kMandatory)) return std::string(default_separator);
  std::string_view after = line.substr(kMandatory.size());
  after = trim(after.substr(0, after.find(kMandatory)));
  if (!after.empty() && utf8_characters(after) == 1) return std::string(after);
  return std::string(default_separator);
}

EdeFile parse_ede_text(std::string decoded, std::size_t max_variables) {
  EdeFile file;
  const auto source = std::make_shared<const std::string>(std::move(decoded));
  const std::string_view text = *source;
  // Lines are read as they come: a list of them all would cost as much as the fields.
  LineReader head(text);
  std::string_view line;
  std::size_t count = 0;
  while (count < 7 && head.next(line)) ++count;
  // A file without a line 7 is too short to be an EDE file: it holds no objects.
  if (count < 7) return file;
  std::size_t data_start = 0;
  if (is_mandatory_line(line)) {
    file.mandatory_line_found = true;
    file.separator = FindSeparetor(without_hash(line), kDefaultSeparator);
    data_start = 8;
  } else {
    // The last "mandatory" line of the file wins.
    LineReader all(text);
    for (std::size_t i = 0; all.next(line); ++i) {
      if (!is_mandatory_line(line)) continue;
      file.mandatory_line_found = true;
      file.separator = FindSeparetor(without_hash(line), kDefaultSeparator);
      data_start = i + 2;
    }
  }
  if (!file.mandatory_line_found) return file;

  LineReader lines(text);
  std::size_t line_number = 0;
  for (; line_number < data_start && lines.next(line);) ++line_number;
  // Room for an object a line (counted at LF; lines ending in CR alone grow the list).
  std::size_t line_feeds = 0;
  for (const char* p = text.data(), *end = p + text.size();
       (p = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)))); ++p)
    ++line_feeds;
  if (line_feeds > data_start) file.variables.reserve(std::min(line_feeds - data_start + 1, max_variables));
  Fields fields;
  while (lines.next(line)) {
    ++line_number;
    if (is_blank(line)) continue;
    split_fields(line, file.separator, fields);
    const int object_type = integer_field(fields[3]);
    if (!is_known_ede_object_type(object_type)) continue;
    if (file.variables.size() >= max_variables) {
      ++file.objects_left_out;
      continue;
    }
    TBACnet_Var& v = file.variables.emplace_back();
    fill_variable(v, fields, object_type, source);
    v.line = static_cast<int>(line_number);
  }
  return file;
}

Result<EdeFile> Load_EDE_File(const std::string& path) {
  // Only a regular file has a size to check (a device would be read forever).
  std::error_code ec;
  if (std::filesystem::exists(file_path(path), ec) && !std::filesystem::is_regular_file(file_path(path), ec))
    return Result<EdeFile>::failure(path + " is not a file", Error_Kind::Cannot_Read);
  const std::uintmax_t size = std::filesystem::file_size(file_path(path), ec);
  if (!ec && size > kMaxEdeFileBytes)
    return Result<EdeFile>::failure(path + " is larger than " +
                                    std::to_string(kMaxEdeFileBytes / (1024 * 1024)) +
                                    " MB: it is not an EDE file",
                                    Error_Kind::Malformed);
  auto bytes = read_file_bytes(path, {kMaxEdeFileBytes, "an EDE file"});
  if (!bytes) return Result<EdeFile>::failure(bytes);
  const std::string_view mark = missing_utf16_mark(*bytes);
  if (!mark.empty()) return parse_ede_text(decode_text(std::string(mark).append(*bytes)));
  EdeFile file = parse_ede_text(decode_text(*bytes));
  file.windows_1252_but_utf8 = !has_byte_order_mark(*bytes) && ascii_run_end(*bytes, 0) < bytes->size() &&
                               valid_utf8(*bytes) == *bytes;
  return file;
}

}  // namespace mosaicor
