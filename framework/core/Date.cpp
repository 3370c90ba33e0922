#include "framework/core/Date.h"

#include <cstdio>

namespace {

bool IsLeap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month) {
  static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeap(year) ? 29 : days[month - 1];
}

// Days from 1970-01-01 (Howard Hinnant's algorithm).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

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

bool Expect(std::string_view text, size_t& pos, char c) {
  if (pos >= text.size() || text[pos] != c) return false;
  ++pos;
  return true;
}

}  // namespace

Date::Date(int year, int month, int day, int hour, int minute, int second)
    : mYear(year), mMonth(month), mDay(day), mHour(hour), mMinute(minute), mSecond(second) {}

std::shared_ptr<Date> Date::FromSQLText(std::string_view text) {
  size_t pos = 0;
  int year, month, day, hour = 0, minute = 0, second = 0;
  if (!ReadDigits(text, pos, 4, year) || !Expect(text, pos, '-') || !ReadDigits(text, pos, 2, month) ||
      !Expect(text, pos, '-') || !ReadDigits(text, pos, 2, day))
    return nullptr;
  if (month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month)) return nullptr;
  if (pos < text.size()) {
    if (text[pos] != ' ' && text[pos] != 'T') return nullptr;
    ++pos;
    if (!ReadDigits(text, pos, 2, hour) || !Expect(text, pos, ':') || !ReadDigits(text, pos, 2, minute))
      return nullptr;
    if (pos < text.size()) {
      if (!Expect(text, pos, ':') || !ReadDigits(text, pos, 2, second)) return nullptr;
      if (pos < text.size() && text[pos] == '.') {
        ++pos;
        size_t digits = pos;
        while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') ++pos;
        if (pos == digits) return nullptr;
      }
    }
    if (pos != text.size() || hour > 23 || minute > 59 || second > 59) return nullptr;
  }
  return std::make_shared<Date>(year, month, day, hour, minute, second);
}

std::string Date::SQLDate() const {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d", mYear, mMonth, mDay);
  return buffer;
}

std::string Date::SQLDateTime() const {
  char buffer[48];
  std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d", mYear, mMonth, mDay, mHour, mMinute,
                mSecond);
  return buffer;
}

double Date::TotalSeconds() const {
  int64_t days = DaysFromCivil(mYear, static_cast<unsigned>(mMonth), static_cast<unsigned>(mDay)) -
                 DaysFromCivil(1904, 1, 1);
  return static_cast<double>(days * 86400 + mHour * 3600 + mMinute * 60 + mSecond);
}
