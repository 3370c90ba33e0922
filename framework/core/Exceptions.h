#pragma once

#include <memory>
#include <stdexcept>
#include <string>

// The framework's exception family. ClassName() is what the default handling
// of unhandled exceptions shows to the user.
class RuntimeException : public std::runtime_error {
 public:
  explicit RuntimeException(const std::string& message = "", int errorNumber = 0)
      : std::runtime_error(message), mErrorNumber(errorNumber) {}
  virtual std::string ClassName() const { return "RuntimeException"; }
  std::string Message() const { return what(); }
  int ErrorNumber() const { return mErrorNumber; }

 private:
  int mErrorNumber;
};

#define VANTREL_EXCEPTION(Name, Base)                        \
  class Name : public Base {                                 \
   public:                                                   \
    using Base::Base;                                        \
    std::string ClassName() const override { return #Name; } \
  };

VANTREL_EXCEPTION(NilObjectException, RuntimeException)
VANTREL_EXCEPTION(OutOfBoundsException, RuntimeException)
VANTREL_EXCEPTION(IOException, RuntimeException)
VANTREL_EXCEPTION(InvalidArgumentException, RuntimeException)
VANTREL_EXCEPTION(UnsupportedFormatException, RuntimeException)
// A database read that failed after the statement was prepared (a corrupt
// page, an I/O error): never to be mistaken for the end of the rows.
VANTREL_EXCEPTION(DatabaseException, IOException)

// Dereferences a reference-counted object the way the platform does: a nil
// object raises NilObjectException instead of crashing.
template <class T>
T& Deref(const std::shared_ptr<T>& object) {
  if (!object) throw NilObjectException("The object is nil.");
  return *object;
}
