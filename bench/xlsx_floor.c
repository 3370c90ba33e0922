/* The floor for the workbook export: a minimal C program that reads every
 * table and writes the same cells, formats and column widths with
 * libxlsxwriter in constant-memory mode, with nothing in between. Usage:
 *   vantrel_bench_xlsx_floor DATABASE OUTPUT.xlsx                          */
#include <ctype.h>
#include <sqlite3.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <xlsxwriter.h>

/* The order matters: do_table uses these values as indexes into its widths array, so a new group
   needs a width at the matching place. */
enum group { G_OTHER, G_TEXT, G_INTEGER, G_CURRENCY, G_DOUBLE, G_DATE };

/* Matches the whole declared type, ignoring ASCII case, so "DateTime" is a date while
   "varchar(20)" falls to G_OTHER and keeps the default column width. */
static enum group group_of(const char *declared) {
  char lower[64];
  size_t i = 0;
  for (; declared[i] && i < sizeof lower - 1; ++i) lower[i] = (char)tolower((unsigned char)declared[i]);
  lower[i] = 0;
  /* The copy stops after 63 characters. If text is still left, the type is longer than any known
     word, and comparing the cut copy would be pointless. */
  if (declared[i]) return G_OTHER;
  if (!strcmp(lower, "text")) return G_TEXT;
  if (!strcmp(lower, "integer") || !strcmp(lower, "int64") || !strcmp(lower, "int32")) return G_INTEGER;
  if (!strcmp(lower, "currency")) return G_CURRENCY;
  if (!strcmp(lower, "double")) return G_DOUBLE;
  if (!strcmp(lower, "date") || !strcmp(lower, "datetime") || !strcmp(lower, "timestamp")) return G_DATE;
  return G_OTHER;
}

/* Reads exactly count digits and leaves *p just past them, or on the first character that is no
   digit. The terminating zero is no digit either, so a short string ends the read there. */
static int digits(const char **p, int count, int *value) {
  *value = 0;
  for (int i = 0; i < count; ++i, ++*p) {
    if (**p < '0' || **p > '9') return 0;
    *value = *value * 10 + (**p - '0');
  }
  return 1;
}

/* "YYYY-MM-DD", optionally followed by " HH:MM", ":SS" and ".fraction". */
static int parse_date(const char *p, lxw_datetime *out) {
  static const int days[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  int y, mo, d, h = 0, mi = 0, s = 0;
  /* The short-circuit order keeps p inside the string: each part is read only after the one before
     it matched, and a terminator met by *p++ differs from '-', which ends the chain. */
  if (!digits(&p, 4, &y) || *p++ != '-' || !digits(&p, 2, &mo) || *p++ != '-' || !digits(&p, 2, &d)) return 0;
  if (mo < 1 || mo > 12 || d < 1 || d > days[mo - 1]) return 0;
  /* The table allows 29 days in February and this line takes the day back outside leap years:
     2000-02-29 passes, 1900-02-29 does not. */
  if (mo == 2 && d == 29 && !((y % 4 == 0 && y % 100 != 0) || y % 400 == 0)) return 0;
  if (*p) {
    if (*p != ' ' && *p != 'T') return 0;
    ++p;
    if (!digits(&p, 2, &h) || *p++ != ':' || !digits(&p, 2, &mi)) return 0;
    if (*p) {
      if (*p++ != ':' || !digits(&p, 2, &s)) return 0;
      if (*p == '.') {
        const char *start = ++p;
        while (*p >= '0' && *p <= '9') ++p;
        /* A fraction needs at least one digit after the point. Its digits are checked but not
           kept, so the time is cut to whole seconds. */
        if (p == start) return 0;
      }
    }
    if (*p || h > 23 || mi > 59 || s > 59) return 0;
  }
  /* The result is filled in only after the whole text has been accepted; on a 0 return the caller
     must not read it. */
  out->year = y, out->month = mo, out->day = d, out->hour = h, out->min = mi, out->sec = s;
  return 1;
}

static char *quoted(const char *name, char quote) {
  size_t n = strlen(name), k = 0;
  /* The worst case is a name made only of quote characters: 2n bytes, two outer quotes and the
     terminator. With a single quote, it's becomes 'it''s'. The caller frees the result. */
  char *out = malloc(2 * n + 3);
  out[k++] = quote;
  for (size_t i = 0; i < n; ++i) {
    if (name[i] == quote) out[k++] = quote;
    out[k++] = name[i];
  }
  out[k++] = quote;
  out[k] = 0;
  return out;
}

/* These formats belong to the workbook and are shared by all its sheets. main creates them before
   the first do_table call, and workbook_close frees them. */
static lxw_format *head, *txt, *intf, *curr, *num, *date, *dateLong;

static void do_table(sqlite3 *db, lxw_workbook *wb, const char *table) {
  lxw_worksheet *ws = workbook_add_worksheet(wb, table);
  /* The library refuses a name that is too long for a sheet, holds a forbidden character or
     repeats another sheet's name. Such a table is reported and the export goes on. */
  if (!ws) {
    fprintf(stderr, "skipped table %s: not a sheet name\n", table);
    return;
  }
  worksheet_set_zoom(ws, 125);

  char *literal = quoted(table, '\'');
  char sql[4096];
  snprintf(sql, sizeof sql, "pragma table_info(%s)", literal);
  free(literal);
  sqlite3_stmt *st;
  int count = 0;
  enum group groups[2000];
  if (sqlite3_prepare_v2(db, sql, -1, &st, NULL) == SQLITE_OK) {
    while (sqlite3_step(st) == SQLITE_ROW && count < 2000) {
      /* In a table_info row, column 1 is the name and column 2 the declared type, which is empty
         for a column declared without one. */
      const char *name = (const char *)sqlite3_column_text(st, 1);
      const char *type = (const char *)sqlite3_column_text(st, 2);
      groups[count] = group_of(type ? type : "");
      worksheet_write_string(ws, 0, (lxw_col_t)count, name ? name : "", head);
      static const double widths[] = {0, 30, 10, 15, 15, 12};
      if (groups[count] != G_OTHER) worksheet_set_column(ws, count, count, widths[groups[count]], NULL);
      ++count;
    }
  }
  /* A failed prepare leaves st NULL, and finalizing NULL does nothing. */
  sqlite3_finalize(st);

  char *identifier = quoted(table, '"');
  char *select = malloc(strlen(identifier) + 16);
  sprintf(select, "select * from %s", identifier);
  free(identifier);
  if (sqlite3_prepare_v2(db, select, -1, &st, NULL) == SQLITE_OK) {
    char widened[2000] = {0};
    /* Row 0 holds the header. Rows must be written in rising order, because constant-memory mode
       flushes a row once a later one is begun. */
    lxw_row_t row = 1;
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
      int columns = sqlite3_column_count(st);
      for (int c = 0; c < columns && c < count; ++c) {
        /* The cell follows the value's storage class; the column's declared
         * group picks the number format and reads text as dates. */
        lxw_col_t col = (lxw_col_t)c;
        switch (sqlite3_column_type(st, c)) {
          case SQLITE_INTEGER:
            /* Whole numbers can sit in a currency or double column, as SQLite types each value by
               itself. They take that column's format so the column looks uniform. */
            worksheet_write_number(ws, row, col, (double)sqlite3_column_int64(st, c),
                                   groups[c] == G_CURRENCY ? curr
                                   : groups[c] == G_DOUBLE ? num
                                                           : intf);
            break;
          case SQLITE_FLOAT:
            /* A fractional value in an integer column takes the six-decimal format, since the
               integer format would hide its decimals. */
            worksheet_write_number(ws, row, col, sqlite3_column_double(st, c), groups[c] == G_CURRENCY ? curr : num);
            break;
          case SQLITE_TEXT: {
            const char *text = (const char *)sqlite3_column_text(st, c);
            lxw_datetime when;
            /* Text that is no valid date, or whose year is outside 1900 to 9999, stays in the cell
               as plain text. The year test relies on parse_date having succeeded first. */
            if (groups[c] == G_DATE && parse_date(text, &when) && when.year >= 1900 && when.year <= 9999) {
              /* A time of exactly midnight is shown as a date alone, even when the text spells out
                 00:00:00. */
              if (when.hour || when.min || when.sec) {
                worksheet_write_datetime(ws, row, col, &when, dateLong);
                /* "dd-mmm-yyyy hh:mm:ss" shows 20 characters, too many for the date width of 12.
                   The flag makes the widening happen once per column, not once per row. */
                if (!widened[c]) worksheet_set_column(ws, col, col, 20, NULL), widened[c] = 1;
              } else {
                worksheet_write_datetime(ws, row, col, &when, date);
              }
            } else {
              worksheet_write_string(ws, row, col, text, txt);
            }
            break;
          }
          default:
            break; /* NULL and BLOB: no cell */
        }
      }
      ++row;
    }
    /* The loop ends on an error as well as on the last row, so rc tells them apart. Exiting here
       skips workbook_close, which is what writes the output file. */
    if (rc != SQLITE_DONE) {
      fprintf(stderr, "read error in %s: %s\n", table, sqlite3_errmsg(db));
      exit(1);
    }
  }
  sqlite3_finalize(st);
  free(select);
}

int main(int argc, char **argv) {
  if (argc != 3) {
    fprintf(stderr, "usage: %s DATABASE OUTPUT.xlsx\n", argv[0]);
    return 2;
  }
  sqlite3 *db;
  /* Read-only mode also makes a missing file an error instead of creating an empty database. */
  if (sqlite3_open_v2(argv[1], &db, SQLITE_OPEN_READONLY, NULL) != SQLITE_OK) {
    fprintf(stderr, "cannot open %s\n", argv[1]);
    return 1;
  }
  lxw_workbook_options options = {.constant_memory = LXW_TRUE, .tmpdir = NULL};
  lxw_workbook *wb = workbook_new_opt(argv[2], &options);
  if (!wb) {
    fprintf(stderr, "cannot create %s\n", argv[2]);
    return 1;
  }
  head = workbook_add_format(wb), txt = workbook_add_format(wb), intf = workbook_add_format(wb);
  curr = workbook_add_format(wb), num = workbook_add_format(wb), date = workbook_add_format(wb);
  dateLong = workbook_add_format(wb);
  format_set_bold(head);
  format_set_align(head, LXW_ALIGN_CENTER);
  format_set_bg_color(head, 0xFFFFD2);
  format_set_text_wrap(txt);
  format_set_align(txt, LXW_ALIGN_VERTICAL_CENTER);
  /* The sections stand for positive, negative and zero: 12 shows as 12, -12 as (12), and 0 as a
     blank. */
  format_set_num_format(intf, "#;(#); ");
  format_set_align(intf, LXW_ALIGN_VERTICAL_CENTER);
  format_set_num_format(curr, "#,###,###,##0.00;[Red] (#,###,###,##0.00); ");
  format_set_align(curr, LXW_ALIGN_VERTICAL_CENTER);
  format_set_num_format(num, "#,###,###,##0.000000;[Red] (#,###,###,##0.000000); ");
  format_set_align(num, LXW_ALIGN_VERTICAL_CENTER);
  format_set_num_format(date, "dd-mmm-yyyy");
  format_set_align(date, LXW_ALIGN_VERTICAL_CENTER);
  format_set_align(date, LXW_ALIGN_CENTER);
  format_set_num_format(dateLong, "dd-mmm-yyyy hh:mm:ss");
  format_set_align(dateLong, LXW_ALIGN_VERTICAL_CENTER);
  format_set_align(dateLong, LXW_ALIGN_CENTER);

  sqlite3_stmt *st;
  sqlite3_prepare_v2(db, "select name from sqlite_master where type = 'table' order by name", -1, &st, NULL);
  while (sqlite3_step(st) == SQLITE_ROW) do_table(db, wb, (const char *)sqlite3_column_text(st, 0));
  sqlite3_finalize(st);

  /* Closing assembles the file and frees the workbook and its formats whether or not it succeeds,
     so only the returned code is used afterwards. */
  lxw_error error = workbook_close(wb);
  sqlite3_close(db);
  if (error) {
    fprintf(stderr, "cannot write %s: %s\n", argv[2], lxw_strerror(error));
    return 1;
  }
  return 0;
}
