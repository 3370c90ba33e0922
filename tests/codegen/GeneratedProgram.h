#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

// Reads the table classes of a generated project document back and runs
// their methods as the generated program would, against a real SQLite
// connection: the executable check that generated code reads and writes the
// row it names. Only the forms the generator writes are understood; any
// other line, and anything the real program would stop on or the compiler
// refuse (a nil object, a name it does not know, a value returned from or
// taken from a Sub, a header unlike the method's ItemParams and ItemResult),
// is reported in `failures`. The stored values are read as the platform
// reads them: a Double through its text form (15 digits), a Currency to 4
// decimals, a date as SQLite reads dates (nil when it reads none), NULL as
// the type's empty value. "=" and "<>" on Strings ignore ASCII letter case,
// as the language's do; StrComp(a, b, 0) compares their bytes.

struct GeneratedMethod {
  std::vector<std::string> lines;  // the body, without header and closing line
  bool function = false;           // declared with a result
};

struct GeneratedClass {
  std::string name;
  // Property names in declaration order (backing fields included) and types.
  std::vector<std::pair<std::string, std::string>> properties;
  // Each method and the body of each computed property's Set code, without
  // its Set and End Set lines; keyed in lower case.
  std::map<std::string, GeneratedMethod> methods;
  std::map<std::string, std::vector<std::string>> setters;
  // What the compiler would refuse in the declarations.
  std::vector<std::string> faults;
};
std::vector<GeneratedClass> ReadClasses(const std::string& document);

// A value of the generated program. Dates are held as their SQL text.
struct ProgramValue {
  enum class Kind { Nil, Integer, Double, Text, Boolean, Connection, Statement, Records, Field } kind = Kind::Nil;
  int64_t integer = 0;
  double real = 0;
  std::string text;
  bool boolean = false;
  std::shared_ptr<struct ProgramStatement> statement;
  std::shared_ptr<struct ProgramRecords> records;
  std::shared_ptr<ProgramValue> field;  // the stored value a Field gives

  static ProgramValue Int(int64_t v);
  static ProgramValue Real(double v);
  static ProgramValue Str(std::string v);
  static ProgramValue Bool(bool v);
  bool operator==(const ProgramValue& other) const;
  std::string Describe() const;
};

inline void PrintTo(const ProgramValue& value, std::ostream* out) { *out << value.Describe(); }

// One object of a generated class, made by its Constructor.
class GeneratedObject {
 public:
  GeneratedObject(const GeneratedClass& c, sqlite3* db, std::vector<std::string>& failures);
  // What user code `object.P = v` does (a computed property runs its Set code).
  void Assign(const std::string& property, const ProgramValue& value);
  ProgramValue Get(const std::string& property) const;
  void Call(const std::string& method);
  bool DatabaseError() const { return mError; }

 private:
  ProgramValue Run(const std::vector<std::string>& lines, std::map<std::string, ProgramValue> locals,
                   bool function = false);
  void Fail(const std::string& what);

  const GeneratedClass& mClass;
  sqlite3* mDb;
  std::vector<std::string>& mFailures;
  std::map<std::string, ProgramValue> mProperties;  // keyed in lower case
  std::map<std::string, std::string> mTypes;        // property type by lower-case name
  bool mError = false;
  int mDepth = 0;
  friend class Evaluator;
};

// The language's reserved words and built-in type names, and the classes
// and functions generated code names: no member may be called so. Written
// here, apart from the generator's own list, so the one checks the other.
const std::vector<std::string>& LanguageWords();

// Every class and property name, every name after "dim", left of "=" and
// bound by ps.Bind is a valid identifier of the generated language and none
// of LanguageWords; outside string literals a source line holds nothing but
// identifiers, numbers, blanks and ( ) . , + = < >; every method is declared
// as its ItemParams and ItemResult say. Returns the offences.
std::vector<std::string> IdentifierOffences(const std::string& document);
