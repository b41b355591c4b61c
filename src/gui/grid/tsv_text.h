#pragma once
#include <QList>
#include <QString>
#include <QStringList>

namespace mosaicor::gui {

// The clipboard text of a spreadsheet block: rows end with a line break, cells are
// separated by tabs. Cells holding a tab, a line break or a leading quote are quoted, with
// inner quotes doubled, the way spreadsheets write them.
QString format_tsv(const QList<QStringList>& rows);

// Reads such a text back into rows of cells. Line breaks may be "\r\n" or "\n"; the break
// after the last row is optional; an empty text gives no rows.
QList<QStringList> parse_tsv(const QString& text);

}  // namespace mosaicor::gui
