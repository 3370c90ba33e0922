/* The floor for the SQL and JSON dumps: what merely reading the rows costs.
 * Steps "select *" of every table and reads each value in its own storage
 * class (the type, then the integer, the double, or the bytes of a text or
 * BLOB), as a dump must, and writes nothing but one line per table: its
 * name, a tab and its row count. Usage:
 *   vantrel_bench_read_floor DATABASE > COUNTS                              */
#include <sqlite3.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static char *quoted(const char *name) {
  size_t n = strlen(name), k = 0;
  char *out = malloc(2 * n + 3);
  out[k++] = '"';
  for (size_t i = 0; i < n; ++i) {
    if (name[i] == '"') out[k++] = '"';
    out[k++] = name[i];
  }
  out[k++] = '"';
  out[k] = 0;
  return out;
}

/* Folds every value in, so no read can be left out by the compiler. */
static unsigned long long fold;

static long long read_table(sqlite3 *db, const char *table) {
  char *identifier = quoted(table);
  char *select = malloc(strlen(identifier) + 16);
  sprintf(select, "select * from %s", identifier);
  free(identifier);
  sqlite3_stmt *st;
  long long rows = 0;
  if (sqlite3_prepare_v2(db, select, -1, &st, NULL) != SQLITE_OK) {
    fprintf(stderr, "cannot read %s: %s\n", table, sqlite3_errmsg(db));
    exit(1);
  }
  free(select);
  int rc;
  while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    int columns = sqlite3_column_count(st);
    for (int c = 0; c < columns; ++c) {
      switch (sqlite3_column_type(st, c)) {
        case SQLITE_INTEGER:
          fold += (unsigned long long)sqlite3_column_int64(st, c);
          break;
        case SQLITE_FLOAT: {
          double value = sqlite3_column_double(st, c);
          unsigned long long bits;
          memcpy(&bits, &value, sizeof bits);
          fold += bits;
          break;
        }
        case SQLITE_TEXT: {
          const unsigned char *text = sqlite3_column_text(st, c);
          int size = sqlite3_column_bytes(st, c);
          fold += (unsigned long long)size + (size > 0 ? text[size - 1] : 0);
          break;
        }
        case SQLITE_BLOB: {
          const unsigned char *blob = sqlite3_column_blob(st, c);
          int size = sqlite3_column_bytes(st, c);
          fold += (unsigned long long)size + (size > 0 ? blob[size - 1] : 0);
          break;
        }
        default:
          break;
      }
    }
    ++rows;
  }
  if (rc != SQLITE_DONE) {
    fprintf(stderr, "read error in %s: %s\n", table, sqlite3_errmsg(db));
    exit(1);
  }
  sqlite3_finalize(st);
  return rows;
}

int main(int argc, char **argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: %s DATABASE > COUNTS\n", argv[0]);
    return 2;
  }
  sqlite3 *db;
  if (sqlite3_open_v2(argv[1], &db, SQLITE_OPEN_READONLY, NULL) != SQLITE_OK) {
    fprintf(stderr, "cannot open %s\n", argv[1]);
    return 1;
  }
  sqlite3_stmt *st;
  sqlite3_prepare_v2(db, "select name from sqlite_master where type = 'table' order by name", -1, &st, NULL);
  while (sqlite3_step(st) == SQLITE_ROW) {
    const char *table = (const char *)sqlite3_column_text(st, 0);
    printf("%s\t%lld\n", table, read_table(db, table));
  }
  sqlite3_finalize(st);
  sqlite3_close(db);
  fprintf(stderr, "fold %llx\n", fold);
  return 0;
}
