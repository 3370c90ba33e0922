/*
 * Runs the methods of classes read from an XML project document against a live SQLite database,
 * line by line, so that tests can watch what such a program does. ReadClasses turns the XML into
 * GeneratedClass records. A GeneratedObject gives the properties their defaults, runs the
 * Constructor, and then serves Assign, Get and Call. Run walks the lines of a body and gives each
 * non-blank one its own Evaluator, which shares the object and the body's locals. Mistakes in the
 * program are added to the failure list and execution goes on where it can. IdentifierOffences
 * reads the same classes but checks names without running anything.
 */
#include "tests/codegen/GeneratedProgram.h"

#include <QXmlStreamReader>
#include <cmath>
#include <cstdio>
#include <set>

#include "framework/core/Text.h"

// Owns its SQLite handle and finalizes it on destruction, so it is held through a shared_ptr: a
// copy of the struct would finalize the same handle twice. Values copied from a Prepare result
// share one statement and its binds.
struct ProgramStatement {
  sqlite3_stmt* handle = nullptr;
  // Keys are the program's own indexes, counted from 0. BindType and Bind each fill one half of an
  // entry, in either order, so a type without a value leaves nil here, which Execute reports.
  std::map<int64_t, std::pair<std::string, ProgramValue>> binds;  // index -> type, value
  ~ProgramStatement() { sqlite3_finalize(handle); }
};

// Holds at most one row, because Execute steps the statement once and there is no member that
// moves on to a next row.
struct ProgramRecords {
  bool eof = true;
  // If a select returns two columns whose names differ only in letter case, the later one replaces
  // the earlier.
  std::map<std::string, ProgramValue> row;  // lower-case column name -> stored value
};

namespace {

std::string Lower(std::string_view text) { return Lowercase(text); }

// Drops the header and the closing line. Sources of no, one or two lines all give an empty body.
std::vector<std::string> Body(std::vector<std::string> lines) {
  if (!lines.empty()) lines.erase(lines.begin());
  if (!lines.empty()) lines.pop_back();
  return lines;
}

bool IsIdentifier(std::string_view word) {
  // The cast keeps isalpha defined for bytes above 127, where a plain char may be negative. The
  // separate test against 127 refuses such bytes even under a locale that counts them as letters.
  if (word.empty() || !std::isalpha(static_cast<unsigned char>(word[0])) || static_cast<unsigned char>(word[0]) > 127)
    return false;
  for (char c : word) {
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_') || static_cast<unsigned char>(c) > 127) return false;
  }
  return true;
}

// The text of a Literal has lost its outer quotes, so the kind is what tells the string "then"
// from the keyword then.
struct Token {
  enum Kind { Literal, Number, Name, Punct } kind;
  std::string text;
};

// Cuts a source line into tokens; `error` names what no generated line holds.
std::vector<Token> Tokens(std::string_view line, std::string& error) {
  std::vector<Token> tokens;
  size_t i = 0;
  while (i < line.size()) {
    char c = line[i];
    if (c == ' ') {
      ++i;
    } else if (c == '"') {
      std::string text;
      // Starts behind the opening quote. A doubled quote stands for one quote inside the string,
      // so "a""b" yields the five source characters a""b as a"b, and a single quote ends the
      // literal.
      for (++i;; ++i) {
        if (i >= line.size()) {
          error = "open string literal";
          return tokens;
        }
        if (line[i] == '"') {
          if (i + 1 < line.size() && line[i + 1] == '"') {
            text += '"';
            ++i;
          } else {
            ++i;
            break;
          }
        } else {
          text += line[i];
        }
      }
      tokens.push_back({Token::Literal, text});
    } else if (std::isdigit(static_cast<unsigned char>(c))) {
      size_t start = i;
      while (i < line.size() && (std::isdigit(static_cast<unsigned char>(line[i])) || line[i] == '.')) ++i;
      // A number has no sign: a minus outside a string ends in the error branch below.
      tokens.push_back({Token::Number, std::string(line.substr(start, i - start))});
    } else if (std::isalpha(static_cast<unsigned char>(c)) && static_cast<unsigned char>(c) < 128) {
      size_t start = i;
      while (i < line.size() && static_cast<unsigned char>(line[i]) < 128 &&
             (std::isalnum(static_cast<unsigned char>(line[i])) || line[i] == '_'))
        ++i;
      tokens.push_back({Token::Name, std::string(line.substr(start, i - start))});
    } else if (line.substr(i, 2) == "<>") {
      // Tested as a pair before the single characters. A lone < or > is not in the set below and
      // is reported as an error.
      tokens.push_back({Token::Punct, "<>"});
      i += 2;
    } else if (std::string_view("().,+=").find(c) != std::string_view::npos) {
      tokens.push_back({Token::Punct, std::string(1, c)});
      ++i;
    } else {
      // The tokens cut so far are returned along with the error, so callers must look at error
      // before they trust the list to be the whole line.
      error = "character " + std::to_string(static_cast<unsigned char>(c)) + " outside a string literal";
      return tokens;
    }
  }
  return tokens;
}

// A Literal or Number does not match whatever its text, so quoted words cannot act as keywords or
// operators.
bool Is(const Token& token, std::string_view word) {
  return (token.kind == Token::Name || token.kind == Token::Punct) && TextEquals(token.text, word);
}

}  // namespace

ProgramValue ProgramValue::Int(int64_t v) {
  ProgramValue value;
  value.kind = Kind::Integer;
  value.integer = v;
  return value;
}
ProgramValue ProgramValue::Real(double v) {
  ProgramValue value;
  value.kind = Kind::Double;
  value.real = v;
  return value;
}
ProgramValue ProgramValue::Str(std::string v) {
  ProgramValue value;
  value.kind = Kind::Text;
  value.text = std::move(v);
  return value;
}
ProgramValue ProgramValue::Bool(bool v) {
  ProgramValue value;
  value.kind = Kind::Boolean;
  value.boolean = v;
  return value;
}

// Stricter than the language's own "=" in Evaluator::Equal: the kinds must agree, so Int(1)
// differs from Real(1.0), and text is compared with its letter case. Objects are equal when they
// share the same underlying statement, records and field.
bool ProgramValue::operator==(const ProgramValue& other) const {
  if (kind != other.kind) return false;
  switch (kind) {
    case Kind::Nil:
      return true;
    case Kind::Integer:
      return integer == other.integer;
    case Kind::Double:
      return real == other.real;
    case Kind::Text:
      return text == other.text;
    case Kind::Boolean:
      return boolean == other.boolean;
    default:
      return statement == other.statement && records == other.records && field == other.field;
  }
}

std::string ProgramValue::Describe() const {
  switch (kind) {
    case Kind::Nil:
      return "nil";
    case Kind::Integer:
      return std::to_string(integer);
    case Kind::Double: {
      char buffer[40];
      // 17 significant digits tell any two different doubles apart, so a failure message shows a
      // difference that the 15 digits of RealText would hide.
      std::snprintf(buffer, sizeof buffer, "%.17g", real);
      return buffer;
    }
    case Kind::Text:
      return "\"" + text + "\"";
    case Kind::Boolean:
      return boolean ? "true" : "false";
    default:
      return "<object>";
  }
}

namespace {

// A method as the compiler takes it: the header and closing line must read
// as its ItemParams and ItemResult say, whichever of the two it goes by.
GeneratedMethod MethodOf(const std::string& name, const std::vector<std::string>& source, const std::string& params,
                         const std::string& result, GeneratedClass& c) {
  GeneratedMethod method;
  // An empty ItemResult marks a Sub, which decides both the expected header and the closing line.
  method.function = !result.empty();
  // With the name Load, no parameters and the result Boolean this is "Function Load() As Boolean";
  // without a result it is "Sub Load()". The comparison below is exact, including letter case and
  // spaces.
  const std::string header =
      method.function ? "Function " + name + "(" + params + ") As " + result : "Sub " + name + "(" + params + ")";
  const std::string closing = method.function ? "End Function" : "End Sub";
  if (source.empty() || source.front() != header)
    c.faults.push_back(c.name + ": " + name + " is declared \"" + (source.empty() ? "" : source.front()) +
                       "\", its ItemParams and ItemResult say \"" + header + "\"");
  if (source.empty() || source.back() != closing)
    c.faults.push_back(c.name + ": " + name + " ends with \"" + (source.empty() ? "" : source.back()) +
                       "\" instead of \"" + closing + "\"");
  // A mismatch is recorded as a fault, but the body is still cut and kept, so the method can be
  // run all the same.
  method.lines = Body(source);
  return method;
}

}  // namespace

std::vector<GeneratedClass> ReadClasses(const std::string& document) {
  std::vector<GeneratedClass> classes;
  QXmlStreamReader reader(QByteArray::fromStdString(document));
  std::vector<std::string> path;
  std::string text;
  GeneratedClass current;
  bool isClass = false;
  std::string itemName, declaration, params, result;
  std::vector<std::string> source, setter;
  while (!reader.atEnd()) {
    auto token = reader.readNext();
    if (token == QXmlStreamReader::StartElement) {
      path.push_back(reader.name().toString().toStdString());
      // Drops the white space between elements, so that text holds just what the element being
      // closed contains.
      text.clear();
    } else if (token == QXmlStreamReader::Characters) {
      // Appended rather than assigned, since the reader may deliver the text of one element in
      // several pieces.
      text += reader.text().toString().toStdString();
    } else if (token == QXmlStreamReader::EndElement) {
      const std::string name = path.back();
      path.pop_back();
      // The path has lost the closed element by now, so its last entry is the parent. The tests
      // below check it because the same element name can stand under different parents.
      const std::string parent = path.empty() ? "" : path.back();
      if (name == "ObjName" && parent == "block") current.name = text;
      if (name == "IsClass" && parent == "block") isClass = text == "1";
      if (name == "ItemName" && (parent == "Method" || parent == "Property")) itemName = text;
      if (name == "ItemDeclaration" && parent == "Property") declaration = text;
      if (name == "ItemParams" && parent == "Method") params = text;
      if (name == "ItemResult" && parent == "Method") result = text;
      // Here the path ends in Method, ItemSource, so the entry before the last is the owner of the
      // source. Setter lines come from SetAccessor below instead.
      if (name == "SourceLine" && parent == "ItemSource" && path.size() >= 2 && path[path.size() - 2] == "Method")
        source.push_back(text);
      if (name == "SourceLine" && parent == "SetAccessor") setter.push_back(text);
      // Stored under the lower-case name, as the lookups expect; a second method of that name
      // replaces the first. MethodOf puts the class name into its faults, so ObjName has to come
      // before the methods in the block.
      if (name == "Method") current.methods[Lower(itemName)] = MethodOf(itemName, source, params, result, current);
      if (name == "Property") {
        size_t as = declaration.find(" As ");
        // Skips the four characters of " As ": "Count As Integer" gives the type "Integer". A
        // declaration without it gives an empty type.
        current.properties.emplace_back(itemName, as == std::string::npos ? "" : declaration.substr(as + 4));
        if (!setter.empty()) current.setters[Lower(itemName)] = Body(setter);
      }
      // These collect over several elements, so without the reset the lines of one method would
      // run on into the next, and a Sub would inherit the result type of a Function before it.
      if (name == "Method" || name == "Property") {
        source.clear();
        setter.clear();
        params.clear();
        result.clear();
      }
      if (name == "block") {
        // Whether the block is a class is known for certain only at its end, so everything is
        // gathered first and dropped here if the flag was not set.
        if (isClass) classes.push_back(current);
        current = GeneratedClass();
        isClass = false;
      }
      text.clear();
    }
  }
  // Malformed XML ends the loop too, as the reader then reports its end; the classes whose blocks
  // had closed by then are returned.
  return classes;
}

// Evaluates the expressions of one line against an object and its locals.
class Evaluator {
 public:
  Evaluator(GeneratedObject& object, std::map<std::string, ProgramValue>& locals, std::vector<Token> tokens)
      : o(object), locals(locals), t(std::move(tokens)) {}

  ProgramValue Expression() { return Or(); }
  bool AtEnd() const { return i >= t.size(); }
  // Moves the cursor only on a match, so the parsing methods can try one word after another on the
  // same token.
  bool Accept(std::string_view word) {
    if (i < t.size() && Is(t[i], word)) {
      ++i;
      return true;
    }
    return false;
  }
  const Token* Peek(size_t ahead = 0) const { return i + ahead < t.size() ? &t[i + ahead] : nullptr; }

  // Run must have cut "then" off the tokens first, or it would be reported here as unread text.
  bool Condition() {
    ProgramValue v = Expression();
    if (!AtEnd()) Fail("unread text");
    return Truth(v);
  }

  GeneratedObject& o;
  std::map<std::string, ProgramValue>& locals;
  std::vector<Token> t;
  // Index of the next unread token. Run also sets it directly to step over the left side of an
  // assignment or the head of a Dim.
  size_t i = 0;

 private:
  // While skipping (the right side of a false "and", which the language
  // does not evaluate) nothing runs and nothing fails.
  bool skipping = false;
  // Records the problem and returns, with no exception thrown, so code that calls it still has to
  // produce some value for the rest of the line.
  void Fail(const std::string& what) {
    if (!skipping) o.Fail(what);
  }
  bool Truth(const ProgramValue& v) {
    if (skipping) return false;
    if (v.kind != ProgramValue::Kind::Boolean) Fail("not a Boolean: " + v.Describe());
    return v.boolean;
  }
  // The language's precedence, lowest first: Or, And, comparisons, +, Not;
  // Or and And do not evaluate their right side when the left decides.
  ProgramValue Or() {
    // A true left side still has to move the cursor past the right operand. In "a or b and c" with
    // a true, Skip walks over "b and c" and the comma expression yields true.
    ProgramValue left = And();
    while (Accept("or")) left = ProgramValue::Bool(Truth(left) ? (Skip(&Evaluator::And), true) : Truth(And()));
    return left;
  }
  ProgramValue And() {
    // The same scheme with the roles turned round: a false left side skips one comparison and the
    // result stays false.
    ProgramValue left = Compare();
    while (Accept("and"))
      left = ProgramValue::Bool(Truth(left) ? Truth(Compare()) : (Skip(&Evaluator::Compare), false));
    return left;
  }
  void Skip(ProgramValue (Evaluator::*operand)()) {
    // Restores the earlier state instead of setting false. In "false and (x and y)" the inner
    // "and" skips as well, and clearing the flag there would make the rest of the outer operand
    // run for real.
    bool outer = skipping;
    skipping = true;
    (this->*operand)();
    skipping = outer;
  }
  ProgramValue Not() {
    // Recursion allows "not not x". As Not sits below the comparisons, "not a = b" is read as
    // "(not a) = b".
    if (Accept("not")) return ProgramValue::Bool(!Truth(Not()));
    return Postfix();
  }
  // "=" and "<>" of the language: a String equals another that differs
  // only in ASCII letter case.
  static bool Equal(const ProgramValue& a, const ProgramValue& b) {
    using K = ProgramValue::Kind;
    if (a.kind == K::Text && b.kind == K::Text) return TextEquals(a.text, b.text);
    // An Integer and a Double are compared as doubles, so 1 = 1.0 holds. Values of other mixed
    // kinds reach the strict comparison at the end and are unequal.
    bool an = a.kind == K::Integer || a.kind == K::Double, bn = b.kind == K::Integer || b.kind == K::Double;
    if (an && bn) {
      double x = a.kind == K::Integer ? static_cast<double>(a.integer) : a.real;
      double y = b.kind == K::Integer ? static_cast<double>(b.integer) : b.real;
      return x == y;
    }
    return a == b;
  }
  ProgramValue Compare() {
    // Takes at most one comparison. In "a = b = c" the second "=" stays unread for the caller to
    // report.
    ProgramValue left = Sum();
    if (Accept("is")) {
      if (!Accept("nil")) Fail("is without nil");
      return ProgramValue::Bool(left.kind == ProgramValue::Kind::Nil);
    }
    if (Accept("=")) return ProgramValue::Bool(Equal(left, Sum()));
    if (Accept("<>")) return ProgramValue::Bool(!Equal(left, Sum()));
    return left;
  }
  ProgramValue Sum() {
    ProgramValue left = Not();
    // Joins text from left to right. There is no numeric addition: a number on either side is a
    // failure.
    while (Accept("+")) {
      ProgramValue right = Not();
      if (left.kind != ProgramValue::Kind::Text || right.kind != ProgramValue::Kind::Text) Fail("+ on non-text");
      left = ProgramValue::Str(left.text + right.text);
    }
    return left;
  }
  std::vector<ProgramValue> Arguments() {
    std::vector<ProgramValue> args;
    // Parentheses are optional, so "ps.SQLExecute" and "ps.SQLExecute()" both give an empty list.
    if (!Accept("(")) return args;
    if (Accept(")")) return args;
    do {
      args.push_back(Expression());
    } while (Accept(","));
    if (!Accept(")")) Fail("missing )");
    return args;
  }
  ProgramValue Primary() {
    if (AtEnd()) {
      Fail("expression expected");
      return {};
    }
    const Token token = t[i++];
    if (token.kind == Token::Literal) return ProgramValue::Str(token.text);
    if (token.kind == Token::Number) {
      // The dot alone decides the kind: 1.0 becomes a Double and 1 an Integer. Binding depends on
      // it, as Execute does not convert between the two.
      if (token.text.find('.') != std::string::npos) return ProgramValue::Real(std::stod(token.text));
      return ProgramValue::Int(std::stoll(token.text));
    }
    if (Is(token, "(")) {
      ProgramValue v = Expression();
      if (!Accept(")")) Fail("missing )");
      return v;
    }
    if (token.kind != Token::Name) {
      Fail("unexpected " + token.text);
      return {};
    }
    if (TextEquals(token.text, "nil")) return {};
    if (TextEquals(token.text, "true") || TextEquals(token.text, "false"))
      return ProgramValue::Bool(TextEquals(token.text, "true"));
    if (TextEquals(token.text, "new")) {
      if (!Accept("Date")) Fail("new of something but Date");
      return ProgramValue::Str("2001-02-03 04:05:06");  // the generated program's "now"
    }
    // The cursor stands on the dot here, so Peek(1) is the word behind it. It is checked before
    // Accept takes the dot. The text built must match the type names that Execute compares
    // against.
    if (TextEquals(token.text, "SQLitePreparedStatement") && Peek(1) && Peek(1)->kind == Token::Name && Accept(".")) {
      return ProgramValue::Str("SQLitePreparedStatement." + t[i++].text);  // a type constant
    }
    if (TextEquals(token.text, "Chr")) {
      auto args = Arguments();
      return ProgramValue::Str(std::string(1, static_cast<char>(args.at(0).integer)));
    }
    if (TextEquals(token.text, "StrComp")) return StrComp(Arguments());
    const std::string key = Lower(token.text);
    // Locals hide properties, and properties hide methods of the same name. The assignment branch
    // in Run keeps the order of the first two.
    if (auto it = locals.find(key); it != locals.end()) return it->second;
    if (auto it = o.mProperties.find(key); it != o.mProperties.end()) return it->second;
    if (auto it = o.mClass.methods.find(key); it != o.mClass.methods.end()) {
      // A method may write to the database or change properties, so it must not run inside an
      // operand that the language does not evaluate.
      if (skipping) return {};
      if (!it->second.function) Fail("value taken from Sub " + token.text);
      // The method starts with no locals of its caller and sees just the properties of the object.
      return o.Run(it->second.lines, {}, it->second.function);
    }
    Fail("unknown name " + token.text);
    return {};
  }
  // StrComp(a, b, 0): -1, 0 or 1 as the bytes of a sort before, as or
  // after those of b. The generator uses no other mode.
  ProgramValue StrComp(const std::vector<ProgramValue>& args) {
    using K = ProgramValue::Kind;
    if (skipping) return {};
    if (args.size() != 3 || args[0].kind != K::Text || args[1].kind != K::Text || args[2].kind != K::Integer ||
        args[2].integer != 0) {
      Fail("StrComp takes two Strings and the binary mode 0");
      return {};
    }
    const int order = args[0].text.compare(args[1].text);  // as memcmp: unsigned bytes
    // compare may return any negative or positive number, hence the reduction to -1, 0 or 1. "a"
    // against "B" gives 1, since byte 97 is above 66.
    return ProgramValue::Int(order < 0 ? -1 : order > 0 ? 1 : 0);
  }
  ProgramValue Postfix() {
    ProgramValue value = Primary();
    // Follows a chain from left to right: in rs.Field("x").StringValue, Primary finds rs, the
    // first round yields a Field and the second reads it as text.
    while (Accept(".")) {
      if (AtEnd() || t[i].kind != Token::Name) {
        Fail("member expected");
        return {};
      }
      // Lower case here is what lets Member and FieldAccessor compare with plain lower-case names.
      const std::string member = Lower(t[i++].text);
      std::vector<ProgramValue> args = Arguments();
      value = Member(value, member, args);
    }
    return value;
  }
  ProgramValue Member(const ProgramValue& v, const std::string& member, const std::vector<ProgramValue>& args) {
    using K = ProgramValue::Kind;
    if (skipping) return {};
    if (v.kind == K::Nil) {
      Fail("nil object: ." + member);
      return {};
    }
    if (v.kind == K::Connection) {
      // Reports the outcome of the latest Execute on this object, whichever statement it ran.
      if (member == "error") return ProgramValue::Bool(o.mError);
      if (member == "prepare" || member == "sqlselect") {
        auto statement = std::make_shared<ProgramStatement>();
        if (sqlite3_prepare_v2(o.mDb, args.at(0).text.c_str(), -1, &statement->handle, nullptr) != SQLITE_OK) {
          Fail("cannot prepare " + args.at(0).text + ": " + sqlite3_errmsg(o.mDb));
          return {};
        }
        ProgramValue result;
        result.kind = K::Statement;
        result.statement = statement;
        // SQLSelect on the connection runs the fresh statement at once with nothing bound, so SQL
        // that contains parameters is reported there as a count mismatch.
        return member == "prepare" ? result : Member(result, "sqlselect", {});
      }
    }
    if (v.kind == K::Statement) {
      // A reference into the shared statement, so that what BindType and Bind store is still there
      // when a later line executes it.
      ProgramStatement& s = *v.statement;
      if (member == "bindtype") {
        s.binds[args.at(0).integer].first = args.at(1).text;
        return {};
      }
      if (member == "bind") {
        s.binds[args.at(0).integer].second = args.at(1);
        return {};
      }
      if (member == "sqlselect" || member == "sqlexecute") return Execute(s, member == "sqlselect");
    }
    if (v.kind == K::Records) {
      if (member == "eof") return ProgramValue::Bool(v.records->eof);
      if (member == "field") {
        auto it = v.records->row.find(Lower(args.at(0).text));
        // A NULL column is present in the row as nil and passes this test; a column that was not
        // selected, or a record set without a row, fails.
        if (v.records->eof || it == v.records->row.end()) {
          Fail("no field " + args.at(0).text);
          return {};
        }
        ProgramValue field;
        field.kind = K::Field;
        field.field = std::make_shared<ProgramValue>(it->second);
        return field;
      }
    }
    if (v.kind == K::Field) return FieldAccessor(*v.field, member);
    // Dates are kept as text, so their seconds and SQL form are that same text. Two dates written
    // alike therefore compare equal through TotalSeconds.
    if (v.kind == K::Text && (member == "totalseconds" || member == "sqldatetime")) return v;
    if (v.kind == K::Text && member == "mid" && args.size() == 1 && args[0].kind == K::Integer &&
        args[0].integer >= 1) {
      // Positions count from 1: "abc".Mid(2) starts at offset 1 and gives "bc". A start behind the
      // end gives an empty string, where substr alone could throw.
      size_t start = static_cast<size_t>(args[0].integer - 1);
      return ProgramValue::Str(start < v.text.size() ? v.text.substr(start) : "");
    }
    Fail("unknown member ." + member + " of " + v.Describe());
    return {};
  }
  ProgramValue FieldAccessor(const ProgramValue& stored, const std::string& member) {
    using K = ProgramValue::Kind;
    if (member == "stringvalue") {
      if (stored.kind == K::Nil) return ProgramValue::Str("");
      if (stored.kind == K::Text) return stored;
      return ProgramValue::Str(stored.kind == K::Integer ? std::to_string(stored.integer) : RealText(stored.real));
    }
    if (member == "integervalue" || member == "int64value") {
      if (stored.kind == K::Integer) return stored;
      // The cast cuts towards zero, so 2.9 reads as 2 and -2.9 as -2. Text below is read up to its
      // first non-digit, so "12abc" gives 12 and "abc" gives 0, as NULL does.
      if (stored.kind == K::Double) return ProgramValue::Int(static_cast<int64_t>(stored.real));
      return ProgramValue::Int(stored.kind == K::Text ? std::atoll(stored.text.c_str()) : 0);
    }
    if (member == "doublevalue" || member == "currencyvalue") {
      double real = 0;
      if (stored.kind == K::Double) real = stored.real;
      if (stored.kind == K::Integer) real = static_cast<double>(stored.integer);
      if (stored.kind == K::Text) real = std::atof(stored.text.c_str());
      // Read through its text form; a Currency holds 4 decimals.
      real = std::atof(RealText(real).c_str());
      // 1.23456 becomes 12345.6, rounds to 12346 and comes back as 1.2346.
      if (member == "currencyvalue") real = std::round(real * 10000) / 10000;
      return ProgramValue::Real(real);
    }
    if (member == "datevalue") return DateOf(stored);
    Fail("unknown field accessor ." + member);
    return {};
  }
  static std::string RealText(double real) {
    char buffer[40];
    // With 15 digits the sum of 0.1 and 0.2 reads "0.3", where 17 digits would show the binary
    // remainder.
    std::snprintf(buffer, sizeof buffer, "%.15g", real);
    return buffer;
  }
  // A date is its SQL text here, as SQLite reads the stored value; nil
  // when it reads none (NULL, or text that is no date).
  ProgramValue DateOf(const ProgramValue& stored) {
    using K = ProgramValue::Kind;
    sqlite3_stmt* statement = nullptr;
    // SQLite does the parsing: the text "2001-02-03" comes back as "2001-02-03 00:00:00", and a
    // number is taken as a Julian day. For nil nothing is bound, the parameter stays NULL and the
    // result is NULL too.
    sqlite3_prepare_v2(o.mDb, "select datetime(?1)", -1, &statement, nullptr);
    if (stored.kind == K::Integer) sqlite3_bind_int64(statement, 1, stored.integer);
    if (stored.kind == K::Double) sqlite3_bind_double(statement, 1, stored.real);
    if (stored.kind == K::Text)
      sqlite3_bind_text(statement, 1, stored.text.data(), static_cast<int>(stored.text.size()), SQLITE_TRANSIENT);
    ProgramValue date;
    if (sqlite3_step(statement) == SQLITE_ROW && sqlite3_column_type(statement, 0) == SQLITE_TEXT)
      date = ProgramValue::Str(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
    // The text column belongs to the statement, so it had to be copied into date before this call.
    sqlite3_finalize(statement);
    return date;
  }
  ProgramValue Execute(ProgramStatement& s, bool select) {
    using K = ProgramValue::Kind;
    int count = sqlite3_bind_parameter_count(s.handle);
    // A mismatch is recorded but the statement still runs; SQLite treats a parameter without a
    // value as NULL.
    if (static_cast<int>(s.binds.size()) != count)
      Fail(std::to_string(s.binds.size()) + " values bound to " + std::to_string(count) + " parameters of " +
           sqlite3_sql(s.handle));
    // SQLite refuses new values on a statement that has been stepped and not reset, so this must
    // come before the binding for a statement to be executed a second time.
    sqlite3_reset(s.handle);
    for (const auto& [index, bind] : s.binds) {
      const auto& [type, value] = bind;
      // The program counts parameters from 0 and SQLite from 1, so index 0 fills the first
      // parameter.
      int at = static_cast<int>(index) + 1;
      if (value.kind == K::Nil) Fail("nil bound at " + std::to_string(index));
      // The declared type has to fit the kind of the value, without conversion: an Integer bound
      // as SQLITE_DOUBLE is a failure. A nil fits none of the branches and is reported both above
      // and in the last one.
      if (TextEquals(type, "SQLitePreparedStatement.SQLITE_TEXT") && value.kind == K::Text) {
        sqlite3_bind_text(s.handle, at, value.text.data(), static_cast<int>(value.text.size()), SQLITE_TRANSIENT);
      } else if (TextEquals(type, "SQLitePreparedStatement.SQLITE_INT64") && value.kind == K::Integer) {
        sqlite3_bind_int64(s.handle, at, value.integer);
      } else if (TextEquals(type, "SQLitePreparedStatement.SQLITE_DOUBLE") && (value.kind == K::Double)) {
        sqlite3_bind_double(s.handle, at, value.real);
      } else if (TextEquals(type, "SQLitePreparedStatement.SQLITE_BLOB") && value.kind == K::Text) {
        sqlite3_bind_blob(s.handle, at, value.text.data(), static_cast<int>(value.text.size()), SQLITE_TRANSIENT);
      } else {
        Fail("value " + value.Describe() + " bound as " + type);
      }
    }
    // One step carries out a writing statement completely and brings a select to its first row,
    // which is as much as ProgramRecords holds.
    int rc = sqlite3_step(s.handle);
    // Set on every run, so a success clears an earlier error. A failed step is not added to the
    // failures, because the program itself can ask for it through the connection's Error.
    o.mError = rc != SQLITE_ROW && rc != SQLITE_DONE;
    if (!select) return {};
    ProgramValue result;
    result.kind = K::Records;
    result.records = std::make_shared<ProgramRecords>();
    // A program that reads the result without testing Error first then meets the nil object
    // failure in Member.
    if (o.mError) return {};  // the real program gets no record set
    result.records->eof = rc != SQLITE_ROW;
    for (int c = 0; rc == SQLITE_ROW && c < sqlite3_column_count(s.handle); ++c) {
      ProgramValue stored;
      switch (sqlite3_column_type(s.handle, c)) {
        case SQLITE_INTEGER:
          stored = ProgramValue::Int(sqlite3_column_int64(s.handle, c));
          break;
        case SQLITE_FLOAT:
          stored = ProgramValue::Real(sqlite3_column_double(s.handle, c));
          break;
        case SQLITE_NULL:
          break;
        case SQLITE_BLOB:
          // A String holds a BLOB's bytes.
          stored = ProgramValue::Str(std::string(static_cast<const char*>(sqlite3_column_blob(s.handle, c)),
                                                 static_cast<size_t>(sqlite3_column_bytes(s.handle, c))));
          break;
        default:
          // The length is passed explicitly, so zero bytes inside the text are kept.
          stored = ProgramValue::Str(std::string(reinterpret_cast<const char*>(sqlite3_column_text(s.handle, c)),
                                                 static_cast<size_t>(sqlite3_column_bytes(s.handle, c))));
      }
      result.records->row[Lower(sqlite3_column_name(s.handle, c))] = stored;
    }
    return result;
  }
};

// Gives the properties their defaults before it runs the Constructor, whose code may read and
// assign them. The connection reaches that code as the local "db", and a property can keep it for
// later methods.
GeneratedObject::GeneratedObject(const GeneratedClass& c, sqlite3* db, std::vector<std::string>& failures)
    : mClass(c), mDb(db), mFailures(failures) {
  for (const auto& [name, type] : c.properties) {
    const std::string key = Lower(name);
    // Names are compared in lower case, so Name and name collide; the later declaration then sets
    // the type and default.
    if (mProperties.count(key)) Fail("two properties named " + name);
    // Kept for the number conversions that Run makes when it assigns to a property.
    mTypes[key] = type;
    if (TextEquals(type, "String"))
      mProperties[key] = ProgramValue::Str("");
    else if (TextEquals(type, "Integer"))
      mProperties[key] = ProgramValue::Int(0);
    else if (TextEquals(type, "Double") || TextEquals(type, "Currency"))
      mProperties[key] = ProgramValue::Real(0);
    else if (TextEquals(type, "Boolean"))
      mProperties[key] = ProgramValue::Bool(false);
    else
      mProperties[key] = ProgramValue();
  }
  ProgramValue connection;
  connection.kind = ProgramValue::Kind::Connection;
  if (!c.methods.count("constructor"))
    Fail("no Constructor");
  else
    Run(c.methods.at("constructor").lines, {{"db", connection}});
}

void GeneratedObject::Fail(const std::string& what) { mFailures.push_back(mClass.name + ": " + what); }

// Sets a property from outside the program. With a setter its body runs with the new value in the
// local "value", and whether anything is stored is up to that code. Without one the value is
// stored as it is, with no conversion to the property's type, unlike an assignment in Run.
void GeneratedObject::Assign(const std::string& property, const ProgramValue& value) {
  const std::string key = Lower(property);
  if (!mProperties.count(key)) return Fail("no property " + property);
  if (mClass.setters.count(key)) {
    Run(mClass.setters.at(key), {{"value", value}});
  } else {
    mProperties[key] = value;
  }
}

// Reads the stored value directly. An unknown name gives nil and records no failure, so a misspelt
// name looks like an empty property.
ProgramValue GeneratedObject::Get(const std::string& property) const {
  auto it = mProperties.find(Lower(property));
  return it == mProperties.end() ? ProgramValue() : it->second;
}

void GeneratedObject::Call(const std::string& method) {
  auto it = mClass.methods.find(Lower(method));
  if (it == mClass.methods.end()) return Fail("no method " + method);
  Run(it->second.lines, {}, it->second.function);
}

// Goes through the lines once, with a stack of If blocks to tell which of them take effect. The
// locals are passed by value, so what the body assigns to them is gone when it ends.
ProgramValue GeneratedObject::Run(const std::vector<std::string>& lines, std::map<std::string, ProgramValue> locals,
                                  bool function) {
  // Stops, among others, a setter that assigns its own property, since that assignment calls the
  // setter again. A setter has to store its value under another name.
  if (++mDepth > 20) {
    Fail("endless recursion");
    --mDepth;
    return {};
  }
  struct Block {
    // outer tells whether the code around the If was running, active whether the current branch
    // runs, and taken whether the condition held, which rules out the Else.
    bool outer, active, taken;
  };
  std::vector<Block> blocks;
  ProgramValue result;
  for (const std::string& line : lines) {
    std::string error;
    std::vector<Token> tokens = Tokens(line, error);
    if (!error.empty()) {
      Fail(error + " in: " + line);
      // Leaves by break, as do the other early ends in this loop, so that the depth counted up at
      // the start is counted down again.
      break;
    }
    if (tokens.empty()) continue;
    // Looking at the innermost block is enough, because a block inside an inactive one is made
    // inactive when it is opened.
    bool active = blocks.empty() || blocks.back().active;
    // The evaluator gets its own copy of the tokens, so cutting e.t below leaves tokens whole for
    // the tests by position.
    Evaluator e(*this, locals, tokens);
    if (e.Accept("if")) {
      bool exitSub = tokens.size() >= 3 && Is(tokens[tokens.size() - 2], "exit") && Is(tokens.back(), "sub");
      // "if a then" loses one token and "if a then exit sub" three, so that "if a" remains in both
      // cases, with "if" already read.
      e.t.resize(tokens.size() - (exitSub ? 3 : 1));
      if (!Is(tokens[tokens.size() - (exitSub ? 3 : 1)], "then")) Fail("if without then: " + line);
      // A condition in an inactive part is not evaluated, so it can neither fail nor call methods.
      bool condition = active && e.Condition();
      if (exitSub) {
        if (condition) break;
        continue;
      }
      // Pushed in inactive parts as well; otherwise the matching End If would close the wrong
      // block.
      blocks.push_back({active, condition, condition});
      continue;
    }
    if (e.Accept("else")) {
      if (blocks.empty()) {
        Fail("else without if");
        break;
      }
      // Needs the surrounding code to run and the condition to have been false. Without outer, the
      // Else of an If nested in a skipped branch would start running.
      blocks.back().active = blocks.back().outer && !blocks.back().taken;
      continue;
    }
    if (Is(tokens[0], "end") && tokens.size() == 2 && Is(tokens[1], "if")) {
      if (blocks.empty()) {
        Fail("end if without if");
        break;
      }
      blocks.pop_back();
      continue;
    }
    // The If, Else and End If lines have to be handled above this test, since they keep the stack
    // right even where nothing runs.
    if (!active) continue;
    if (e.Accept("return")) {
      // Noted before the expression is read, because reading it moves the cursor to the end.
      const bool withValue = !e.AtEnd();
      if (withValue) result = e.Expression();
      if (!function && withValue) Fail("value returned from a Sub: " + line);
      if (function && !withValue) Fail("Return without a value in a Function: " + line);
      break;
    }
    if (e.Accept("dim")) {
      const Token* name = e.Peek();
      if (!name || name->kind != Token::Name || !e.Peek(1) || !Is(*e.Peek(1), "As")) {
        Fail("bad dim: " + line);
        continue;
      }
      e.i += 3;  // name As Type
      // The declared type is not used: without an initial value the local is nil, even for an
      // Integer or a String.
      locals[Lower(name->text)] = e.Accept("=") ? e.Expression() : ProgramValue();
    } else if (tokens.size() >= 2 && tokens[0].kind == Token::Name &&
               (Is(tokens[1], "=") ||
                (tokens.size() >= 4 && Is(tokens[1], ".") && Is(tokens[2], "TotalSeconds") && Is(tokens[3], "=")))) {
      bool throughDate = !Is(tokens[1], "=");
      // The value starts behind "name =" at token 2, or behind "name . TotalSeconds =" at token 4.
      e.i = throughDate ? 4 : 2;
      ProgramValue value = e.Expression();
      const std::string key = Lower(tokens[0].text);
      if (throughDate) {
        // Setting TotalSeconds changes an existing date, so the variable must hold one already. As
        // a date is just text here, the assignment then replaces the whole value.
        ProgramValue target = locals.count(key) ? locals[key] : Get(key);
        if (target.kind == ProgramValue::Kind::Nil) Fail("nil object: " + tokens[0].text + ".TotalSeconds");
        if (value.kind != ProgramValue::Kind::Text) Fail("no date assigned to " + tokens[0].text);
      }
      if (locals.count(key)) {
        locals[key] = value;
      } else if (mProperties.count(key)) {
        const std::string& type = mTypes[key];
        // A Double loses its fraction on the way into an integer property, so 2.9 is stored as 2.
        // This happens before a setter runs, so the setter sees the converted value too. Locals
        // are stored unconverted.
        if ((TextEquals(type, "Integer") || TextEquals(type, "Int64")) && value.kind == ProgramValue::Kind::Double)
          value = ProgramValue::Int(static_cast<int64_t>(value.real));
        if ((TextEquals(type, "Double") || TextEquals(type, "Currency")) && value.kind == ProgramValue::Kind::Integer)
          value = ProgramValue::Real(static_cast<double>(value.integer));
        if (mClass.setters.count(key)) {
          Run(mClass.setters.at(key), {{"value", value}});
        } else {
          mProperties[key] = value;
        }
      } else {
        Fail("assignment to unknown name " + tokens[0].text);
      }
    } else if (auto it = mClass.methods.find(Lower(tokens[0].text)); tokens.size() == 1 && it != mClass.methods.end()) {
      Run(it->second.lines, {}, it->second.function);  // a call of a method of the class, Sub or Function
      // The evaluator has read nothing on this path, so the check after the branches would report
      // the method's name as unread text.
      continue;
    } else {
      e.Expression();  // a call: ps.Bind(...), ps.SQLExecute
    }
    // Catches what the branches left over, such as a second "=" or a stray word behind a complete
    // expression.
    if (!e.AtEnd()) Fail("unread text in: " + line);
  }
  --mDepth;
  return result;
}

// Words that a name in generated code must not repeat. They are spelled as in the language, so
// users have to compare without regard to letter case. A class or function that generated code
// starts to name belongs in the last group, or a clash with it goes unnoticed.
const std::vector<std::string>& LanguageWords() {
  static const std::vector<std::string> kWords = {
      // Reserved words.
      "AddHandler", "AddressOf", "Aggregates", "And", "Array", "As", "Assigns", "Async", "Attributes", "Await", "Break",
      "ByRef", "ByVal", "Call", "Case", "Catch", "Class", "Const", "Continue", "CType", "Declare", "Delegate", "Dim",
      "Do", "DownTo", "Each", "Else", "ElseIf", "End", "Enum", "Event", "Exception", "Exit", "Extends", "False",
      "Finally", "For", "Function", "Global", "GoTo", "Handles", "If", "Implements", "In", "Inherits", "Interface",
      "Is", "IsA", "Lib", "Loop", "Me", "Mod", "Module", "Namespace", "New", "Next", "Nil", "Not", "Object", "Of",
      "Optional", "Or", "ParamArray", "Private", "Property", "Protected", "Public", "Raise", "RaiseEvent", "Redim",
      "Rem", "RemoveHandler", "Return", "Select", "Self", "Shared", "Soft", "Static", "Step", "Structure", "Sub",
      "Super", "Then", "To", "True", "Try", "Until", "Using", "Var", "WeakAddressOf", "Wend", "While", "With", "Xor",
      // Built-in types.
      "Auto", "Boolean", "CFStringRef", "Color", "CString", "Currency", "Double", "Int8", "Int16", "Int32", "Int64",
      "Integer", "OSType", "PString", "Ptr", "Single", "String", "Text", "UInt8", "UInt16", "UInt32", "UInt64",
      "UInteger", "Variant", "WindowPtr", "WString",
      // Classes and functions that generated code names.
      "Date", "RecordSet", "SQLiteDatabase", "SQLitePreparedStatement", "Chr", "StrComp"};
  return kWords;
}

// Lists names that are no plain ASCII identifier or that equal a language word, together with the
// header faults found while reading. It looks at the tokens alone, so lines in branches that a run
// would skip are covered too.
std::vector<std::string> IdentifierOffences(const std::string& document) {
  std::vector<std::string> offences;
  std::set<std::string> words;
  for (const std::string& word : LanguageWords()) words.insert(Lower(word));
  auto check = [&](const std::string& name, const std::string& where) {
    if (!IsIdentifier(name) || words.count(Lower(name))) offences.push_back("\"" + name + "\" in " + where);
  };
  for (const GeneratedClass& c : ReadClasses(document)) {
    offences.insert(offences.end(), c.faults.begin(), c.faults.end());
    check(c.name, "class name");
    for (const auto& [name, type] : c.properties) check(name, "property of " + c.name);
    std::vector<std::vector<std::string>> bodies;
    for (const auto& [name, method] : c.methods) bodies.push_back(method.lines);
    for (const auto& [name, lines] : c.setters) bodies.push_back(lines);
    for (const auto& lines : bodies) {
      for (const std::string& line : lines) {
        std::string error;
        std::vector<Token> t = Tokens(line, error);
        // The tokens before the unreadable character are still checked below, so one line can add
        // more than one entry.
        if (!error.empty()) offences.push_back(error + " in " + c.name + ": " + line);
        if (t.size() >= 2 && Is(t[0], "dim")) check(t[1].text, c.name + ": " + line);
        // Covers "name = ..." and "name.member = ...", where the "=" is token 3; the name checked
        // is the variable in front.
        if (t.size() >= 2 && t[0].kind == Token::Name && !Is(t[0], "if") &&
            (Is(t[1], "=") || (t.size() >= 4 && Is(t[1], ".") && Is(t[3], "="))))
          check(t[0].text, c.name + ": " + line);
        // "ps.Bind(0, Title)" splits into ps . Bind ( 0 , Title ), so the comma is token 5 and the
        // bound name token 6.
        if (t.size() >= 7 && Is(t[0], "ps") && Is(t[1], ".") && Is(t[2], "Bind") && Is(t[5], ","))
          check(t[6].text, c.name + ": " + line);
      }
    }
  }
  return offences;
}
