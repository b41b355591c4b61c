/*
 * Writes rows of cells as tab-separated text and reads such text back one character at a time.
 * Both directions share one rule: a quote has a special meaning only at the start of a cell, so
 * format_tsv leaves quotes further in alone and parse_tsv takes them as plain text.
 */
#include "gui/grid/tsv_text.h"

namespace mosaicor::gui {

namespace {

// A cell that starts with a quote must be wrapped, or parse_tsv would take that quote as an
// opening one: "a becomes """a", while a"b stays as it is.
QString quoted_if_needed(const QString& cell) {
  if (!cell.contains(QLatin1Char('\t')) && !cell.contains(QLatin1Char('\n')) && !cell.contains(QLatin1Char('\r')) &&
      !cell.startsWith(QLatin1Char('"')))
    return cell;
  QString inner = cell;
  inner.replace(QStringLiteral("\""), QStringLiteral("\"\""));
  return QLatin1Char('"') + inner + QLatin1Char('"');
}

}  // namespace

QString format_tsv(const QList<QStringList>& rows) {
  QString text;
  for (const QStringList& row : rows) {
    for (qsizetype i = 0; i < row.size(); ++i) {
      if (i > 0) text += QLatin1Char('\t');
      text += quoted_if_needed(row[i]);
    }
    text += QLatin1Char('\n');
  }
  return text;
}

QList<QStringList> parse_tsv(const QString& text) {
  QList<QStringList> rows;
  QStringList row;
  QString cell;
  qsizetype i = 0;
  const qsizetype n = text.size();
  auto end_row = [&] {
    row.append(cell);
    rows.append(row);
    row.clear();
    cell.clear();
  };
  while (i < n) {
    const QChar ch = text[i];
    if (ch == QLatin1Char('"') && cell.isEmpty()) {
      // A quoted cell: up to the quote that is not doubled; text after it joins the cell.
      ++i;
      while (i < n) {
        if (text[i] == QLatin1Char('"')) {
          if (i + 1 < n && text[i + 1] == QLatin1Char('"')) {
            cell += QLatin1Char('"');
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        cell += text[i++];
      }
      // The index already stands past the closing quote; the shared step at the end would skip a
      // separator.
      continue;
    }
    if (ch == QLatin1Char('\t')) {
      row.append(cell);
      cell.clear();
    } else if (ch == QLatin1Char('\r') && i + 1 < n && text[i + 1] == QLatin1Char('\n')) {
      // The extra step takes "\r\n" as one break; otherwise the "\n" would add a row with one
      // empty cell.
      end_row();
      ++i;
    } else if (ch == QLatin1Char('\n') || ch == QLatin1Char('\r')) {
      end_row();
    } else {
      cell += ch;
    }
    ++i;
  }
  // The last row needs no line break after it.
  if (!cell.isEmpty() || !row.isEmpty()) end_row();
  return rows;
}

}  // namespace mosaicor::gui
