/*
 * Builds the text of the gateway's MIB module from the enabled SNMP rows and writes it to a file.
 * The rows become two lists in document order, and an entry's index plus one is its object number,
 * both in the text and in the numeric OIDs given to callers. Any change to the filtering or order
 * therefore renumbers the objects that managers address. The read list is used twice, for the read
 * values and for the traps. Building the text does not check the descriptions; writing the file
 * does so first.
 */
#include "core/mib/snmp_mib.h"

#include "core/build_settings.h"
#include "core/common/atomic_file.h"
#include "core/common/strings.h"
#include "core/common/text_decoding.h"
#include "core/compiler/snmp_records.h"
#include "core/mib/mib_tree.h"

namespace mosaicor {
namespace {

constexpr const char* kEol = "\r\n";
// These pieces are joined straight between the object's name and its quoted description, so the
// blanks at both ends are needed.
constexpr const char* kReadOnlyInt =
    " OBJECT-TYPE SYNTAX INTEGER MAX-ACCESS read-only STATUS current DESCRIPTION ";
constexpr const char* kReadOnlyString =
    " OBJECT-TYPE SYNTAX OCTET STRING MAX-ACCESS read-only STATUS current DESCRIPTION ";
constexpr const char* kReadWriteInt =
    " OBJECT-TYPE SYNTAX INTEGER MAX-ACCESS read-write STATUS current DESCRIPTION ";
constexpr const char* kReadWriteString =
    " OBJECT-TYPE SYNTAX OCTET STRING MAX-ACCESS read-write STATUS current DESCRIPTION ";

// The tree's numbers (mib/mib_tree.h) as the module writes them.
std::string num(std::uint32_t number) { return std::to_string(number); }

// The node that holds a branch's objects.
const char* branch_node(MibBranch branch) {
  switch (branch) {
    case MibBranch::ReadValues: return "bufferinval";
    case MibBranch::WriteValues: return "bufferoutval";
    case MibBranch::Traps: return "trapsval";
  }
  // Reached only by a value outside the enumerators; the switch has no default.
  return "";
}

// Skipped rows leave no gap in the numbering: with rows 1 and 3 enabled, row 3 becomes object 2,
// while its row field stays 3 for messages.
std::vector<MibObject> enabled_objects(const std::vector<SnmpDocRow>& rows) {
  std::vector<MibObject> list;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const SnmpDocRow& row = rows[i];
    if (!snmp_row_enabled(row)) continue;
    // Type is compared without regard to ASCII case. A missing Type, or one other than INT, makes
    // the object an OCTET STRING.
    const auto& type = row.get(SnmpAttr::Type);
    list.push_back({row.get(SnmpAttr::Description).value_or(""), type && upper_ascii(*type) == "INT",
                    static_cast<int>(i) + 1});
  }
  return list;
}

// Collects the module's text and ends each added line with CR LF, so callers pass lines without a
// line end.
class Lines {
 public:
  void add(std::string_view line) {
    text_ += line;
    text_ += kEol;
  }
  std::string& text() { return text_; }

 private:
  std::string text_;
};

// One object line: its name, the syntax piece, its quoted description and its place.
void add_object(Lines& out, const std::string& name, const char* syntax, const std::string& description,
                const std::string& parent, std::size_t number) {
  // The description goes between the quotes unescaped, so a quote or line break in it would break
  // the module. check_rows refuses such text before a file is written.
  out.add(name + syntax + "\"" + description + "\" ::= { " + parent + " " + std::to_string(number) + " }");
}

// The prefix is both the stem of the block names and the parent node: "bufferin" gives
// bufferinblk1 to bufferinblk8 at bufferin 1 to 8. The node for the row values follows at 9, so
// more blocks would collide with it.
void add_blocks(Lines& out, const std::string& prefix, const char* access) {
  for (std::uint32_t n = 1; n <= mib::kBlocks; ++n) {
    const std::string k = num(n);
    out.add(prefix + "blk" + k + " OBJECT-TYPE SYNTAX OCTET STRING MAX-ACCESS " + access +
            " STATUS current DESCRIPTION \"data block n." + k + "\" ::= { " + prefix + " " + k + " }");
  }
}

void add_values(Lines& out, const std::vector<MibObject>& list, MibBranch branch, const char* int_syntax,
                const char* string_syntax) {
  for (std::size_t i = 0; i < list.size(); ++i) {
    const MibObject& o = list[i];
    // The number here must stay the one mib_object_oid is called with, or the module's names and
    // the numeric OIDs would point at different objects.
    add_object(out, mib_object_name(branch, i + 1, o.description), o.is_int ? int_syntax : string_syntax,
               o.description, branch_node(branch), i + 1);
  }
}

// Writes the fixed opening of the module, from the imports to the data node and its three plain
// objects. Just the organization, the contact, the enterprise number and the tree numbers are
// filled in.
void add_header(Lines& out) {
  out.add("GATEWAY DEFINITIONS ::= BEGIN");
  out.add("IMPORTS");
  out.add("       MODULE-IDENTITY,OBJECT-TYPE");
  out.add("         FROM SNMPv2-SMI");
  out.add("         DisplayString, TimeStamp");
  out.add("         FROM SNMPv2-TC");
  out.add("         enterprises");
  out.add("         FROM RFC1155-SMI;");
  out.add("");
  out.add("identity MODULE-IDENTITY");
  out.add("    LAST-UPDATED \"201701310000Z\"");
  out.add(std::string("    ORGANIZATION \"") + build::kMibOrganization + "\"");
  out.add("    CONTACT-INFO");
  // The four contact pieces form one quoted string over four lines: the quote opens here and
  // closes after the last piece.
  out.add(std::string("\t \"") + build::kMibContact[0]);
  out.add(std::string("    ") + build::kMibContact[1]);
  out.add(std::string("    ") + build::kMibContact[2]);
  out.add(std::string("    ") + build::kMibContact[3] + "\"");
  out.add("    DESCRIPTION");
  out.add("\t\"MIB objects for agent module \"");
  out.add("    REVISION     \"201701310000Z\"");
  out.add("    DESCRIPTION");
  out.add("\t\"Corrected notification \"");
  out.add("    REVISION     \"200202060000Z\"");
  out.add("    DESCRIPTION");
  out.add("\t\"First draft\"");
  // Refers to velmora one line before it is defined, which the notation allows.
  out.add("    ::= { velmora " + num(mib::kIdentity) + " }");
  out.add(std::string("velmora          OBJECT IDENTIFIER ::= { enterprises ") + build::kMibEnterprise + " }");
  out.add("gateway OBJECT IDENTIFIER::= { velmora " + num(mib::kGateway) + " }");
  out.add("application OBJECT IDENTIFIER::= { gateway " + num(mib::kApplication) + " }");
  out.add("data OBJECT IDENTIFIER::= { application " + num(mib::kData) + " }");
  out.add("hellostring OBJECT-TYPE SYNTAX OCTET STRING MAX-ACCESS read-only  STATUS current  "
          "DESCRIPTION \"\" ::= { data " + num(mib::kHelloString) + "}");
  out.add("countin  OBJECT-TYPE SYNTAX INTEGER       MAX-ACCESS read-only  STATUS current  "
          "DESCRIPTION \"\" ::= { data " + num(mib::kCountIn) + "}");
  out.add("countout  OBJECT-TYPE SYNTAX INTEGER       MAX-ACCESS read-write STATUS current  "
          "DESCRIPTION \"\" ::= { data " + num(mib::kCountOut) + "}");
}

// Whether `name` is `prefix` followed by one digit or more.
bool numbered(std::string_view name, std::string_view prefix) {
  // The bare prefix is refused here: "bufferinval12" matches, "bufferinval" and "bufferinval1a" do
  // not. The bare node names are matched by the fixed list in is_template_name.
  if (name.size() <= prefix.size() || name.substr(0, prefix.size()) != prefix) return false;
  return name.substr(prefix.size()).find_first_not_of("0123456789") == std::string_view::npos;
}

// Plain range tests do not depend on the locale, and they reject the bytes of UTF-8 letters
// outside ASCII.
bool is_ascii_lower(char c) { return c >= 'a' && c <= 'z'; }
bool is_ascii_alnum(char c) { return is_ascii_lower(c) || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

// A Description as a message quotes it: control characters as '?', so that a hostile
// document cannot write on the terminal.
std::string shown(std::string_view text) {
  std::string out;
  // The cast matters where char is signed: UTF-8 bytes from 0x80 up would be negative, fall below
  // 0x20 and turn into '?'.
  for (char c : text) out += static_cast<unsigned char>(c) < 0x20 || c == 0x7F ? '?' : c;
  return out;
}

// An empty description passes, since mib_object_name then makes a name from the number. The table
// argument opens the message, and the row number is the document's, not the object number.
Status check_rows(const std::vector<MibObject>& list, const char* table) {
  for (const MibObject& o : list)
    if (!o.description.empty() && !is_mib_identifier(o.description))
      return Status::failure(std::string(table) + " row " + std::to_string(o.row) + ": the Description \"" +
                                 shown(o.description) +
                                 "\" cannot name an object of the MIB module (ASCII letters, digits and hyphens, "
                                 "a lower-case letter first)",
                             Error_Kind::Refused);
  return {};
}

}  // namespace

bool is_mib_identifier(std::string_view name) {
  if (name.empty() || !is_ascii_lower(name.front()) || name.back() == '-') return false;
  // Starting at 1 makes the look back at i - 1 valid; the first character was checked above.
  // "temp-1" passes, while "temp--1", "temp-" and "Temp" fail.
  for (std::size_t i = 1; i < name.size(); ++i) {
    if (name[i] == '-') {
      if (name[i - 1] == '-') return false;
    } else if (!is_ascii_alnum(name[i])) {
      return false;
    }
  }
  return true;
}

Status check_mib_objects(const MibObjects& objects) {
  // Read rows are checked first, so a bad write row is reported only when the read rows pass.
  if (Status s = check_rows(objects.read, "SNMP read"); !s) return s;
  return check_rows(objects.write, "SNMP write");
}

bool is_template_name(std::string_view name) {
  const std::string lower = lower_ascii(name);
  static constexpr std::string_view kFixed[] = {
      "velmora",  "identity",  "gateway",     "application", "data",         "hellostring", "countin",
      "countout", "bufferin",  "bufferout",   "bufferinval", "bufferoutval", "traps",       "trapsval",
      "enterprises"};
  for (std::string_view fixed : kFixed)
    if (lower == fixed) return true;
  // Any run of digits counts, not just numbers in use: "bufferinblk99" is a template name although
  // the blocks end at 8.
  for (std::string_view prefix : {"bufferinblk", "bufferoutblk", "bufferinval", "bufferoutval", "trapval"})
    if (numbered(lower, prefix)) return true;
  return false;
}

std::string mib_object_name(MibBranch branch, std::size_t number, const std::string& description) {
  // Traps come from the read list, so using the description here would define the same name twice.
  // Read object 2 described as "pump" is named "pump" and its trap "trapval2"; without a
  // description the object is "bufferinval2".
  if (branch == MibBranch::Traps) return "trapval" + std::to_string(number);
  return description.empty() ? branch_node(branch) + std::to_string(number) : description;
}

// Takes the object number counted from 1 among the enabled rows, not the row number in the
// document. A branch that is neither of the value branches is treated as Traps.
std::string mib_object_oid(MibBranch branch, std::size_t number) {
  const auto n = static_cast<std::uint32_t>(number);
  const mib::Oid oid = branch == MibBranch::ReadValues    ? mib::read_value_oid(n)
                       : branch == MibBranch::WriteValues ? mib::write_value_oid(n)
                                                          : mib::trap_oid(n);
  return mib::oid_text(oid);
}

Result<MibObjects> Load_MIB_Objects(const std::string& snmp_trap_path) {
  auto doc = read_snmp_trap_document(snmp_trap_path);
  // Passes on the reader's failure. The descriptions are not checked here, so a successful load
  // can still be refused by Write_MIB_File.
  if (!doc) return Result<MibObjects>::failure(doc);
  return mib_objects(*doc);
}

MibObjects mib_objects(const SnmpTrapDocument& doc) {
  return MibObjects{enabled_objects(doc.read), enabled_objects(doc.write)};
}

// Puts the module together in tree order, each parent node before the objects under it. Callers
// that use the text directly should run check_mib_objects first.
std::string mib_module_text(const MibObjects& objects) {
  Lines out;
  add_header(out);
  out.add("bufferin OBJECT IDENTIFIER::= { data " + num(mib::kBufferIn) + " }");
  add_blocks(out, "bufferin", "read-only");
  out.add(" bufferinval OBJECT IDENTIFIER::= { bufferin " + num(mib::kValues) + " }");
  add_values(out, objects.read, MibBranch::ReadValues, kReadOnlyInt, kReadOnlyString);
  out.add("bufferout OBJECT IDENTIFIER::= { data " + num(mib::kBufferOut) + " }");
  add_blocks(out, "bufferout", "read-write");
  out.add(" bufferoutval OBJECT IDENTIFIER::= { bufferout " + num(mib::kValues) + " }");
  add_values(out, objects.write, MibBranch::WriteValues, kReadWriteInt, kReadWriteString);
  out.add("traps OBJECT IDENTIFIER::= { application " + num(mib::kTraps) + " }");
  out.add(" trapsval OBJECT IDENTIFIER::= { traps " + num(mib::kTrapValues) + " }");
  // The read list again, in the same order, so trap i belongs to read object i and has the same
  // integer or string syntax.
  add_values(out, objects.read, MibBranch::Traps, kReadOnlyInt, kReadOnlyString);
  out.add("END");
  // Descriptions are held as UTF-8; the file is 8-bit text.
  return to_windows_1252(out.text());
}

Status Write_MIB_File(const MibObjects& objects, const std::string& file_name) {
  // Returns before the file is touched, so refused objects leave an existing module as it was.
  if (Status s = check_mib_objects(objects); !s) return s;
  return write_file_atomically(file_name, mib_module_text(objects));
}

}  // namespace mosaicor
