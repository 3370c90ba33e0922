#!/bin/bash
# Builds the seed databases of the database fuzz targets from SQL text: small
# files (512-byte pages) covering the shapes the program meets. The fuzzer
# grows its corpus from these. Usage: fuzz/make-seeds.sh OUTPUT_DIR
set -euo pipefail
out=$1
mkdir -p "$out"

seed() {
  local name=$1 sql=$2
  rm -f "$out/$name.db"
  sqlite3 "$out/$name.db" "PRAGMA page_size=512; $sql VACUUM;" >/dev/null
}

seed empty "PRAGMA user_version=1;"
seed types "CREATE TABLE t(id INTEGER PRIMARY KEY, name TEXT, born DATE, at DATETIME, n INT, r DOUBLE, f FLOAT,
  price CURRENCY, misc VARCHAR(20), b BLOB, untyped);
  INSERT INTO t VALUES(1,'Ann','2001-02-03','2001-02-03 04:05:06',7,1.5,-2.25,12.3456,'x',x'00ff10',NULL);
  INSERT INTO t VALUES(2,NULL,NULL,'word',-9223372036854775808,1e308,NULL,-0.0001,NULL,NULL,3);
  INSERT INTO t VALUES(3,'O''Brien','2001-13-45','24:61:61',9223372036854775807,'text',x'41','1e400','',zeroblob(3),'');"
seed keys "CREATE TABLE c(a INT, b TEXT, c DATE, PRIMARY KEY(b, a)); INSERT INTO c VALUES(1,'x','2020-01-01');
  CREATE TABLE w(k TEXT PRIMARY KEY, v) WITHOUT ROWID; INSERT INTO w VALUES('a',1),('b',2.5);
  CREATE TABLE s(id INTEGER PRIMARY KEY AUTOINCREMENT, v TEXT); INSERT INTO s(v) VALUES('one'),('two');"
seed schema "CREATE TABLE p(id INTEGER PRIMARY KEY, name TEXT UNIQUE, score DOUBLE DEFAULT 0.5 CHECK(score >= 0));
  CREATE INDEX p_score ON p(score DESC);
  CREATE VIEW v AS SELECT name, score FROM p WHERE score > 1;
  CREATE TRIGGER tr AFTER INSERT ON p BEGIN SELECT 1; END;
  CREATE TABLE g(a INT, b INT GENERATED ALWAYS AS (a * 2) VIRTUAL, c TEXT GENERATED ALWAYS AS (a || 'x') STORED);
  INSERT INTO p VALUES(1,'a',2.5),(2,'b',0.25); INSERT INTO g(a) VALUES(1),(2),(NULL);"
seed names "CREATE TABLE \"we\"\"ird\" (\"col \"\"q\"\"\" TEXT, [br[acket] INT, \"x]y\" TEXT, \`tick\` DATE);
  CREATE TABLE 'it''s' (\"new
line\" TEXT); CREATE TABLE \"😀 emoji\" (\"é\" INTEGER PRIMARY KEY);
  CREATE TABLE \"select\" (\"from\" TEXT, \"order\" INT); CREATE TABLE \"  \" (x);
  INSERT INTO \"we\"\"ird\" VALUES('a','1','2','3');  INSERT INTO \"select\" VALUES('where', 1);"
seed overflow "CREATE TABLE o(id INTEGER PRIMARY KEY, body TEXT, data BLOB);
  INSERT INTO o VALUES(1, printf('%.2000c', 'x'), randomblob(1500)), (2, 'short', NULL);"
seed deep "CREATE TABLE d(id INTEGER PRIMARY KEY, v TEXT, n INTEGER); CREATE INDEX d_v ON d(v);
  WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM c WHERE i < 120)
  INSERT INTO d SELECT i, 'row ' || i, i * i FROM c;"
seed wide "CREATE TABLE wide($(for i in $(seq 1 120); do printf 'c%d INT,' "$i"; done) last TEXT);
  INSERT INTO wide(c1, c60, last) VALUES(1, 2, 'end');"
seed autovacuum "PRAGMA auto_vacuum=FULL; CREATE TABLE a(x TEXT); INSERT INTO a VALUES('one'),(printf('%.900c','y'));
  DELETE FROM a WHERE rowid = 1;"
seed sequence_only "CREATE TABLE z(id INTEGER PRIMARY KEY AUTOINCREMENT);
  INSERT INTO z DEFAULT VALUES; ANALYZE;"
seed wal "CREATE TABLE j(a TEXT); INSERT INTO j VALUES('wal'); PRAGMA journal_mode=WAL;"
ls -l "$out"
