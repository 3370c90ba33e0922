#pragma once

#include <string_view>

// One fuzz input through one piece of the program. A harness lets the
// program's own failures (RuntimeException and its kind: the error a user is
// shown) pass silently; a crash, a sanitizer report, a hang or any other
// exception is a finding. The regression tests replay the corpus and every
// input that once failed through these same functions.

// The main window's way into a database made of the input bytes: the file
// test, the connection, the table list, a table model per table, then every
// field of every row read in every form the exporters ask for.
void FuzzDatabaseRecords(std::string_view input);

// "Generate Source Code" on a database made of the input: either an error
// and no file, or a well-formed document with one class per table.
void FuzzDatabaseGeneration(std::string_view input);

// The three exports of a database made of the input, each into a file that
// already exists: a failure leaves that file as it was and no staged file
// behind; a success writes a file other programs read (the SQL dump of a
// sound database loads again, the JSON parses, the workbook's parts are
// well-formed XML).
void FuzzSqlDump(std::string_view input);
void FuzzJsonDump(std::string_view input);
void FuzzWorkbookDump(std::string_view input);

// The SQL dump's normaliser of create statements: whatever the engine
// makes of a stored statement, it must make the same of the normalised one
// (same objects, columns, keys, indexes and default values).
void FuzzSqlNormaliser(std::string_view input);

// An update packet: split at its first line break, its body's records read
// as the dry run reads them, and the second piece of the input used as the
// skip list and as a preferences file, which must be written back sound.
void FuzzUpdatePacket(std::string_view input);

// A version text: parsed or rejected with the updater's error. The first 40
// bytes also give five numbers whose version text must always read back.
void FuzzVersionToDouble(std::string_view input);

// A project document whose names, types, parameters, bodies and values are
// pieces of the input (cut at NUL bytes): it must always be well-formed XML,
// and a name XML can carry must read back unchanged.
void FuzzXmlRendering(std::string_view input);
