#pragma once

#include <QString>

// Checks that a file is a whole, undamaged ESE database before anything is read from it. The database reader
// is forgiving: pages missing from a truncated copy or garbled in a damaged one silently become fewer rows, and
// an import from such a file would look complete. The check reads the file once, page by page:
// - the header carries the ESE signature and a valid checksum, and names a known page size;
// - the file holds whole pages;
// - every written page's checksum is valid (pages of 8 KiB or less; larger pages are laid out differently);
// - every page that a written page links to (its neighbours, and the children of a branch page) exists and has
//   been written, so no part of a tree was cut off.
class EseFileCheck {
public:
    // An empty text when the file passed; otherwise why it did not, for the log.
    static QString problemWith(const QString &path);
};
