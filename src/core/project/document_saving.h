#pragma once
#include <functional>
#include <optional>
#include <string>

#include "core/common/file_stamp.h"
#include "core/common/folder_lock.h"
#include "core/common/result.h"

namespace mosaicor {

// Saves of a project are serialised and checked. Every writer of a project's documents
// holds the project's lock while it saves (a command from its first read to its last
// write), and a document is only replaced while it still holds what was read: else the
// save is refused with "<file>: changed by another program since it was opened: nothing
// saved" (Cannot_Write, the documents' exit code), and the window keeps its edits.

// The lock of a project folder with the message of a lock not taken: another program
// saving the project all the time of kFolderLockWait, or the system's failure.
class Project_Save_Lock {
 public:
  explicit Project_Save_Lock(const std::string& project_folder);
  const Status& status() const { return status_; }

 private:
  Folder_Lock lock_;
  Status status_;
};

// Projects travel as zip files from hand to hand, and the twin may run as root: a link in a
// project folder is followed only while it stays inside the folder. A file at path whose
// link (or a link on the way) leads out of `folder` is refused with a message; one that
// stays inside, or no link at all, passes. (Output files the user names on the command line
// or in a file dialog are no project files: they follow their links as before.)
Status check_stays_inside(const std::string& path, const std::string& folder);
// Reads likewise: a project document (ParGen.xml, BACnet_Master_Access.xml, SNMP_Trap.xml,
// whose folder is the project's) whose link leads out of its folder is not read: the
// documents' readers refuse it with a message (Cannot_Read).
Status check_document_read(const std::string& document_path);
// The bin folder and the bank files follow no link at all: a link there is refused.
Status check_no_link(const std::string& path);

// Saves the document at path with `write` under its folder's lock when the file is still
// the one stamped `read_as` at load (none: not read from a file, nothing to compare), and
// then stamps what was written into `read_as` (the next save of the same window compares
// with its own).
Status save_project_document(const std::string& document_path, std::optional<File_Stamp>& read_as,
                             const std::function<Status()>& write);

}  // namespace mosaicor
