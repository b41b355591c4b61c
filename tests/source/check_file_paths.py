#!/usr/bin/env python3
"""Paths travel through the program as UTF-8 text and reach the system only through
file_path() (src/core/common/paths.h): on Windows a narrow std::string handed to
std::filesystem or a file stream is read in the ANSI code page, so a file named "Süd.csv"
or a folder under "C:\\Users\\Jürgen" is silently missed.

The rule this check holds, outside src/core/common/paths.* and src/platform/posix/ (where
the system's own narrow text is the path):
  1. std::filesystem::path is built only from file_path(...), a wide string (std::wstring,
     L"...") or nothing: `std::filesystem::path(x)`, `fs::path(x)`, `fs::path name(x)`.
  2. A file stream (ifstream, ofstream, fstream: constructor or open()), a directory
     iterator and a std::filesystem function get no narrow string as their first argument:
     no string literal, and no name the same file declares as std::string, std::string_view
     or char pointer.
  3. No path is turned back with .string(): path_text() gives the UTF-8 text.
A line that must break the rule says why in a comment holding "path rule:".
Prints every breach as file:line and exits 1 when there is one."""
import pathlib
import re
import sys

root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".")
src = root / "src"

FS = r"(?:std::filesystem::|fs::)"
FS_FUNCTION = re.compile(FS + r"(?!path\b)([a-z_]+)\s*\(\s*([^,)]*)")
PATH_BUILT = re.compile(FS + r"path(?:\s+\w+)?\s*[({]\s*([^)}]*)")
STREAM = re.compile(r"std::(?:i|o)?fstream\s*(?:\w+\s*)?[({]\s*([^,)}]*)|\b(?:in|out|file|stream)\.open\(\s*([^,)]*)")
ITERATOR = re.compile(FS + r"(?:recursive_)?directory_iterator\s+\w+\s*\(\s*([^,)]*)")
STRING_DECL = re.compile(r"(?:std::string(?:_view)?|const\s+char\s*\*|char\s*\*)\s*&?\s*(\w+)\s*(?:[=;,){]|$)")
TO_STRING = re.compile(r"\.string\(\)")
# std::filesystem functions that take no path first.
NOT_A_PATH_FIRST = {"perms", "perm_options", "file_status", "file_type", "copy_options", "directory_options",
                    "current_path", "temp_directory_path", "status_known"}


def narrow(argument: str, strings: set) -> bool:
  argument = argument.strip()
  name = re.match(r"(\w+)\s*$", argument)
  return argument.startswith('"') or (bool(name) and name.group(1) in strings)


def wide_or_converted(argument: str) -> bool:
  argument = argument.strip()
  parameters = argument.startswith("const ") or "&" in argument  # a function returning a path
  return (parameters or argument == "" or argument.startswith("file_path(") or argument.startswith("std::wstring")
          or argument.startswith('L"'))


def check(file: pathlib.Path) -> list:
  text = file.read_text(encoding="utf-8")
  strings = set(STRING_DECL.findall(text))
  breaches = []
  for number, line in enumerate(text.splitlines(), start=1):
    code = line.split("//", 1)[0]
    if "path rule:" in line or not code.strip():
      continue
    found = []
    for m in PATH_BUILT.finditer(code):
      if not wide_or_converted(m.group(1)):
        found.append("std::filesystem::path from " + m.group(1).strip())
    for m in FS_FUNCTION.finditer(code):
      if m.group(1) not in NOT_A_PATH_FIRST and narrow(m.group(2), strings):
        found.append("std::filesystem::" + m.group(1) + " of the narrow string " + m.group(2).strip())
    for m in list(STREAM.finditer(code)) + list(ITERATOR.finditer(code)):
      argument = next(g for g in m.groups() if g is not None)
      if narrow(argument, strings):
        found.append("a file stream or directory iterator of the narrow string " + argument.strip())
    if TO_STRING.search(code):
      found.append("path.string() (path_text() gives UTF-8)")
    breaches += [f"{file.relative_to(root)}:{number}: {what}" for what in found]
  return breaches


def exempt(file: pathlib.Path) -> bool:
  relative = file.relative_to(src).as_posix()
  return relative.startswith("core/common/paths.") or relative.startswith("platform/posix/")


breaches = []
for file in sorted(src.rglob("*")):
  if file.suffix in (".cpp", ".h") and not exempt(file):
    breaches += check(file)
for breach in breaches:
  print(breach)
if breaches:
  print(f"{len(breaches)} path(s) handed to the system without file_path(); see the rule at the top of "
        "tests/source/check_file_paths.py")
  sys.exit(1)
print("every path reaches the system through file_path()")
