#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

// A calendar date and time of day (no time zone), as the database gives it.
class Date {
 public:
  Date() = default;
  Date(int year, int month, int day, int hour = 0, int minute = 0, int second = 0, int nanosecond = 0);

  // Reads "YYYY-MM-DD", "YYYY-MM-DD HH:MM", "YYYY-MM-DD HH:MM:SS" (also with
  // "T", fractional seconds and a trailing "Z"); nothing else is a date. The
  // fraction is kept to the nanosecond (further digits are dropped).
  static std::shared_ptr<Date> FromSQLText(std::string_view text);

  int Year() const { return mYear; }
  int Month() const { return mMonth; }
  int Day() const { return mDay; }
  int Hour() const { return mHour; }
  int Minute() const { return mMinute; }
  int Second() const { return mSecond; }
  int Nanosecond() const { return mNanosecond; }  // the fraction of the second

  std::string SQLDate() const;      // "YYYY-MM-DD"
  std::string SQLDateTime() const;  // "YYYY-MM-DD HH:MM:SS", without the fraction
  // Seconds since 1904-01-01 00:00:00, the platform's epoch, with the
  // fraction.
  double TotalSeconds() const;

 private:
  int mYear = 1904, mMonth = 1, mDay = 1, mHour = 0, mMinute = 0, mSecond = 0, mNanosecond = 0;
};
