/*
 * Turns SQL date text into calendar fields and back, and measures a date in seconds from 1904.
 * Parsing walks one position through the text: the small readers move it past what they accept,
 * and the first refusal makes the whole result null. Ranges are checked only on that path; the
 * constructor stores its numbers as given, so the text writer must cope with odd values.
 */
#include "framework/core/Date.h"

#include <cstdio>

namespace {

bool IsLeap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// month must be 1 to 12, since it indexes the table unchecked; FromSQLText tests the month earlier
// in the same condition that calls this.
int DaysInMonth(int year, int month) {
  static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeap(year) ? 29 : days[month - 1];
}

// Days from 1970-01-01 (Howard Hinnant's algorithm).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
  // January and February count as the end of the previous year, so a leap day falls last in its
  // year and the month formula needs no leap case. For 1904-01-01: y 1903, era 4, yoe 303, doy
  // 306, doe 110973, which gives -24107 days.
  y -= m <= 2;
  // Division truncates toward zero, so negative years are shifted by 399 first to round down; yoe
  // then stays within 0 to 399.
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

// Takes exactly count digits, with no sign or spaces. pos moves only on success, but value may
// hold a partial number after a failure.
bool ReadDigits(std::string_view text, size_t& pos, size_t count, int& value) {
  if (pos + count > text.size()) return false;
  value = 0;
  for (size_t i = 0; i < count; ++i) {
    char c = text[pos + i];
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  pos += count;
  return true;
}

// Writes "YYYY-MM-DD" (and " HH:MM:SS") without printf, which dominated the
// cost of a date in a dump; the rare value outside four-digit years goes
// through printf for the same text.
std::string DateText(int year, int month, int day, const int* time) {
  auto inRange = [](int value, int limit) { return value >= 0 && value < limit; };
  // The hand-written path puts out two digits per pair, so every field must fit: a year of 10000
  // would give year / 100 = 100 and a character that is not a digit.
  bool plain = inRange(year, 10000) && inRange(month, 100) && inRange(day, 100) &&
               (!time || (inRange(time[0], 100) && inRange(time[1], 100) && inRange(time[2], 100)));
  if (!plain) {
    char buffer[96];
    if (time)
      std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d", year, month, day, time[0], time[1],
                    time[2]);
    else
      std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d", year, month, day);
    return buffer;
  }
  // Holds the 19 characters without a terminating null, so the strings below are built with an
  // explicit length.
  char text[19];
  auto two = [&](size_t at, int value) {
    text[at] = static_cast<char>('0' + value / 10);
    text[at + 1] = static_cast<char>('0' + value % 10);
  };
  two(0, year / 100);
  two(2, year % 100);
  text[4] = '-';
  two(5, month);
  text[7] = '-';
  two(8, day);
  if (!time) return std::string(text, 10);
  text[10] = ' ';
  two(11, time[0]);
  text[13] = ':';
  two(14, time[1]);
  text[16] = ':';
  two(17, time[2]);
  return std::string(text, 19);
}

bool Expect(std::string_view text, size_t& pos, char c) {
  if (pos >= text.size() || text[pos] != c) return false;
  ++pos;
  return true;
}

}  // namespace

Date::Date(int year, int month, int day, int hour, int minute, int second, int nanosecond)
    : mYear(year), mMonth(month), mDay(day), mHour(hour), mMinute(minute), mSecond(second), mNanosecond(nanosecond) {}

std::shared_ptr<Date> Date::FromSQLText(std::string_view text) {
  size_t pos = 0;
  int year, month, day, hour = 0, minute = 0, second = 0, nanosecond = 0;
  if (!ReadDigits(text, pos, 4, year) || !Expect(text, pos, '-') || !ReadDigits(text, pos, 2, month) ||
      !Expect(text, pos, '-') || !ReadDigits(text, pos, 2, day))
    return nullptr;
  // The day is tested against its own month: 2024-02-29 passes, 2023-02-29 gives null.
  if (month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month)) return nullptr;
  if (pos < text.size()) {
    if (text[pos] != ' ' && text[pos] != 'T') return nullptr;
    ++pos;
    if (!ReadDigits(text, pos, 2, hour) || !Expect(text, pos, ':') || !ReadDigits(text, pos, 2, minute)) return nullptr;
    // Seconds may be left out, so "12:30" and "12:30Z" both skip this block and keep second at 0.
    if (pos < text.size() && text[pos] != 'Z' && text[pos] != 'z') {
      if (!Expect(text, pos, ':') || !ReadDigits(text, pos, 2, second)) return nullptr;
      if (pos < text.size() && text[pos] == '.') {
        ++pos;
        size_t digits = pos;
        // The first digit is worth 100000000 ns and the next ones a tenth each: ".25" adds
        // 200000000 and 50000000. After nine digits unit is 0, so further digits are consumed but
        // add nothing.
        for (int unit = 100000000; pos < text.size() && text[pos] >= '0' && text[pos] <= '9'; ++pos, unit /= 10)
          nanosecond += (text[pos] - '0') * unit;
        if (pos == digits) return nullptr;
      }
    }
    // A trailing "Z" marks the time as UTC, as SQLite's date functions
    // read it; the date keeps that time of day.
    if (pos + 1 == text.size() && (text[pos] == 'Z' || text[pos] == 'z')) ++pos;
    // Text left over after the time refuses the whole value, and so does a second of 60.
    if (pos != text.size() || hour > 23 || minute > 59 || second > 59) return nullptr;
  }
  return std::make_shared<Date>(year, month, day, hour, minute, second, nanosecond);
}

std::string Date::SQLDate() const { return DateText(mYear, mMonth, mDay, nullptr); }

std::string Date::SQLDateTime() const {
  const int time[3] = {mHour, mMinute, mSecond};
  return DateText(mYear, mMonth, mDay, time);
}

// 1904-01-02 00:00:01.5 gives 86401.5. The 64-bit day count keeps the whole seconds exact, but for
// present-day dates a double resolves only about half a microsecond, so nanoseconds are rounded.
double Date::TotalSeconds() const {
  int64_t days =
      DaysFromCivil(mYear, static_cast<unsigned>(mMonth), static_cast<unsigned>(mDay)) - DaysFromCivil(1904, 1, 1);
  return static_cast<double>(days * 86400 + mHour * 3600 + mMinute * 60 + mSecond) + mNanosecond / 1e9;
}
