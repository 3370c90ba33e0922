#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <random>
#include <string>

#include "framework/core/NumberText.h"
#include "framework/db/SQLiteReal.h"

namespace {

// What the linked library makes of a number text.
class LibraryReader {
 public:
  LibraryReader() {
    sqlite3_open(":memory:", &mDB);
    sqlite3_prepare_v2(mDB, "select cast(?1 as real)", -1, &mStatement, nullptr);
  }
  ~LibraryReader() {
    sqlite3_finalize(mStatement);
    sqlite3_close(mDB);
  }
  double Read(const std::string& text) {
    sqlite3_bind_text(mStatement, 1, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
    sqlite3_step(mStatement);
    double value = sqlite3_column_double(mStatement, 0);
    sqlite3_reset(mStatement);
    return value;
  }
  // As a literal in a statement, the way a dump is read.
  double ReadLiteral(const std::string& text) {
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(mDB, ("select " + text).c_str(), -1, &statement, nullptr);
    sqlite3_step(statement);
    double value = sqlite3_column_double(statement, 0);
    sqlite3_finalize(statement);
    return value;
  }

 private:
  sqlite3* mDB = nullptr;
  sqlite3_stmt* mStatement = nullptr;
};

uint64_t Bits(double value) {
  uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

}  // namespace

// The conversion is SQLite's own, not a correct one: compared with the
// library on the texts a dump writes (shortest, 17 to 20 digits) of random
// bit patterns, where the library is often one bit off, and on other forms.
TEST(SQLiteReal, ReadsNumberTextsAsTheLibraryDoes) {
  LibraryReader library;
  std::mt19937_64 random(7);
  int differentFromCorrect = 0;
  for (int i = 0; i < 200000; ++i) {
    double value;
    uint64_t bits = random();
    std::memcpy(&value, &bits, sizeof value);
    if (!std::isfinite(value)) continue;
    char text[kRoundTripDoubleSize];
    std::string forms[] = {
        std::string(text, WriteRoundTripDouble(text, value)), std::string(text, WriteDoubleDigits(text, value, 17)),
        std::string(text, WriteDoubleDigits(text, value, 19)), std::string(text, WriteDoubleDigits(text, value, 20))};
    for (const auto& form : forms) {
      double read = library.Read(form);
      ASSERT_EQ(Bits(SQLiteRealOfLiteral(form)), Bits(read)) << form;
      differentFromCorrect += Bits(read) != Bits(std::strtod(form.c_str(), nullptr));
    }
  }
  EXPECT_GT(differentFromCorrect, 0);
  for (const char* form : {"0",
                           "-0",
                           "+7",
                           "1e5",
                           "1E+5",
                           ".5",
                           "5.",
                           "0.000",
                           "-1.5e-300",
                           "1e999",
                           "-1e999",
                           "1e-400",
                           "12345678901234567890123",
                           "9223372036854775807",
                           "9223372036854775808.5",
                           "0.1234567890123456789012345",
                           "4.9406564584124654e-324",
                           "2.4703282292062328e-324",
                           "1.7976931348623158e308",
                           "8.651472899065772e-308",
                           "123e-330",
                           "1e-325",
                           "1e+330"}) {
    EXPECT_EQ(Bits(SQLiteRealOfLiteral(form)), Bits(library.Read(form))) << form;
    // In a statement, a text without point or exponent is an integer.
    if (std::string(form).find_first_of(".eE") != std::string::npos) {
      EXPECT_EQ(Bits(SQLiteRealOfLiteral(form)), Bits(library.ReadLiteral(form))) << form;
    }
  }
}
